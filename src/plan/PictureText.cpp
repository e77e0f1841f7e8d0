/*
 * Wraps a text at break characters into "\r\n"-joined lines; notFoundLabel builds the picture
 * box's missing-file label with it at width 16.
 */
#include "plan/PictureText.h"

namespace plan {

namespace {

bool isBreak(QChar c) {
    return c == '\t' || c == ' ' || c == '-' || c == '.' || c == '\\';
}

}  // namespace

QString wrapAtBreaks(const QString& text, int maxColumns) {
    QString out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (n - start > maxColumns) {
        qsizetype cut = -1;  // index of the break character ending this line
        // Searches back from the last column that fits: "abc def ghi" at width 5 cuts after the
        // blank at 3, then after 7, giving "abc \r\ndef \r\nghi".
        for (qsizetype i = start + maxColumns - 1; i >= start; --i) {
            if (isBreak(text[i])) {
                cut = i;
                break;
            }
        }
        if (cut < 0) {
            // No break within the width: the line runs to the next break.
            for (qsizetype i = start + maxColumns; i < n; ++i) {
                if (isBreak(text[i])) {
                    cut = i;
                    break;
                }
            }
        }
        // With no break left, or only the final character, the rest goes on whole below, so no
        // empty last line is made.
        if (cut < 0 || cut == n - 1) {
            break;
        }
        out += text.mid(start, cut - start + 1);
        out += QStringLiteral("\r\n");
        start = cut + 1;
    }
    out += text.mid(start);
    return out;
}

QString notFoundLabel(const db::Texts& texts, const QString& path) {
    return wrapAtBreaks(texts.text(QStringLiteral("TNS_NOTFOUND")) + QLatin1Char(' ') + path, 16);
}

}  // namespace plan
