/*
 * Keeps a flat set of path-to-text values in one INI-style section. `load` parses the file, copies
 * every entry of that section into `stored_`, then pushes each listed, bound path's value into its
 * setter. `save` takes each listed path's value from its getter, falling back to `stored_`, and
 * rewrites the whole file. A path must be listed through `addPath` or `bind` to be applied on load
 * or written on save; entries read for unlisted paths stay only in `stored_`.
 */
#include "app/LayoutStore.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace app {

namespace {

// Only backslash, LF and CR are escaped, so every value fits on one line: a, backslash, b, newline
// becomes a, two backslashes, b, backslash, n.
QString escapeValue(const QString& v) {
    QString out;
    for (QChar c : v) {
        if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses `escapeValue`: a backslash consumes the next character, turning n and r into LF and CR
// and keeping any other as it is, so two backslashes give one.
QString unescapeValue(const QString& v) {
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        // A backslash that is the last character has nothing after it and is kept literally.
        if (v[i] == QLatin1Char('\\') && i + 1 < v.size()) {
            const QChar n = v[++i];
            out += n == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                   : n == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                           : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

}  // namespace

// A linear search keeps `paths_` free of duplicates, so the order of first addition is the order
// in which `save` writes.
void LayoutStore::addPath(const QString& path) {
    if (!paths_.contains(path)) {
        paths_ << path;
    }
}

// Binding a path again replaces its earlier getter and setter.
void LayoutStore::bind(const QString& path, Getter get, Setter set) {
    addPath(path);
    bindings_[path] = Binding{std::move(get), std::move(set)};
}

bool LayoutStore::isBound(const QString& path) const {
    return bindings_.count(path) != 0;
}

// Returns nothing for bytes that are not valid UTF-8 or that contain a NUL. Only keys under the
// `kSection` header are returned. Lines in other sections are still checked for shape, so one bad
// line anywhere rejects the whole file. A key seen twice keeps its last value.
std::optional<std::map<QString, QString>> LayoutStore::parse(const QByteArray& data) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    if (utf8.hasError() || text.contains(QChar(0))) {
        return std::nullopt;
    }
    std::map<QString, QString> values;
    bool inOurSection = false;
    bool sawSection = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Splitting on LF leaves the CR of a CRLF file at the end of each line; it is dropped
        // here.
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']'))) {
                return std::nullopt;
            }
            sawSection = true;
            inOurSection = t.mid(1, t.size() - 2).trimmed() == QLatin1String(kSection);
            continue;
        }
        // The position is taken on the untrimmed line. Zero means an empty key and -1 means no '='
        // at all; both reject the file, as does any entry that comes before the first header.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || !sawSection) {
            return std::nullopt;
        }
        if (inOurSection) {
            // The key is trimmed but the value keeps its spaces, so "Width = 5" gives the key
            // "Width" and the value " 5".
            values[line.left(eq).trimmed()] = unescapeValue(line.mid(eq + 1));
        }
    }
    return values;
}

// A failed open or parse returns false before `stored_` or any control is touched.
bool LayoutStore::load(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    auto parsed = parse(f.readAll());
    if (!parsed) {
        return false;
    }
    // This merges rather than replaces: stored values for paths absent from the file survive.
    for (auto& [path, v] : *parsed) {
        stored_[path] = v;
    }
    // Setters run in `paths_` order, and only for paths that are in the file and bound with a
    // setter.
    for (const QString& path : paths_) {
        auto it = parsed->find(path);
        auto b = bindings_.find(path);
        if (it != parsed->end() && b != bindings_.end() && b->second.set) {
            b->second.set(it->second);
        }
    }
    return true;
}

// A bound getter wins over `stored_`, so what gets written is the control's current state.
std::optional<QString> LayoutStore::value(const QString& path) const {
    auto b = bindings_.find(path);
    if (b != bindings_.end() && b->second.get) {
        return b->second.get();
    }
    auto it = stored_.find(path);
    if (it != stored_.end()) {
        return it->second;
    }
    return std::nullopt;
}

// The value also goes into `stored_`, so it is kept even when the binding has no getter.
void LayoutStore::setValue(const QString& path, const QString& value) {
    auto b = bindings_.find(path);
    if (b != bindings_.end() && b->second.set) {
        b->second.set(value);
    }
    stored_[path] = value;
}

// The hook runs first, so any values it sets are seen by `value()` in the loop below.
bool LayoutStore::save(const QString& fileName) {
    if (beforeSave) {
        beforeSave();
    }
    QString out;
    out += QLatin1Char('[') + QLatin1String(kSection) + QStringLiteral("]\n");
    for (const QString& path : paths_) {
        // A listed path with no getter and no stored value is left out of the file rather than
        // written empty.
        if (auto v = value(path)) {
            out += path + QLatin1Char('=') + escapeValue(*v) + QLatin1Char('\n');
        }
    }
    // `QSaveFile` writes to a temporary file and only `commit` replaces the target, so a failed
    // save leaves the old file in place.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    f.write(out.toUtf8());
    return f.commit();
}

}  // namespace app
