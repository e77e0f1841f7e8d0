/*
 * Fills the %-places of a text template from an argument list in one left-to-right pass, keeping
 * anything it cannot fill.
 */
#include "db/Format.h"

namespace db {

QString formatText(const QString& pattern, const QStringList& args) {
    QString out;
    out.reserve(pattern.size() + 16);
    qsizetype next = 0;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = pattern[i];
        if (c != u'%' || i + 1 >= n) {
            out.append(c);
            continue;
        }
        if (pattern[i + 1] == u'%') {
            out.append(u'%');
            ++i;
            continue;
        }
        // Optional "N:" index.
        qsizetype j = i + 1;
        qsizetype index = -1;
        qsizetype k = j;
        while (k < n && pattern[k].isDigit()) {
            ++k;
        }
        if (k > j && k < n && pattern[k] == u':') {
            index = pattern.mid(j, k - j).toLongLong();
            j = k + 1;
        }
        if (j < n && (pattern[j] == u's' || pattern[j] == u'd')) {
            // An explicit index also moves the implicit counter: "%1:s %s" with a, b, c gives "b
            // c".
            qsizetype use = index >= 0 ? index : next;
            if (use < args.size()) {
                out.append(args[use]);
                next = use + 1;
                i = j;
                continue;
            }
        }
        // Only the percent sign is copied here, and the next characters are read as plain text, so
        // "%x" stays "%x".
        out.append(c);  // unknown or without argument: kept as written
    }
    return out;
}

}  // namespace db
