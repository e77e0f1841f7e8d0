/*
 * Reads a language INI file's bytes and settles its encoding: a UTF-8 byte-order mark first, then
 * valid UTF-8, else cp1251. It then splits the text into lines without their line ends and indexes
 * the keys of the first section. lines_ is the only source of truth. parse() rebuilds sections_,
 * texts_, keyLine_ and the first-section bounds from it after every load and every setText. save()
 * joins lines_ again with the remembered line end and encoding, so lines the parser ignores are
 * written back unchanged.
 */
#include "db/IniTexts.h"

#include <QFile>
#include <QStringDecoder>

#include "db/Cp1251.h"

namespace db {

namespace {

// Only space and tab count as blanks; a CR left inside a line or any other whitespace stays part
// of a key or value.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Shrinks from both ends, so " \tab\t " gives "ab"; a line of blanks alone gives an empty string.
QString trimBlanks(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b])) {
        ++b;
    }
    while (e > b && isBlank(s[e - 1])) {
        --e;
    }
    return s.mid(b, e - b);
}

// The whole buffer is decoded in one stateless pass, and any invalid sequence sets the error flag.
// An empty buffer has no error, so an empty file counts as Utf8.
bool validUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString ignored = decoder(bytes);
    return !decoder.hasError();
}

// "[Name]" -> Name; empty optional when the line is no section header.
bool sectionHeader(const QString& line, QString& name) {
    QString t = trimBlanks(line);
    if (!t.startsWith(u'[')) {
        return false;
    }
    qsizetype close = t.indexOf(u']');
    // Text after the first "]" is dropped and a missing "]" takes the rest of the line, so "  [
    // English ] x" gives "English" and "[Russian" gives "Russian".
    name = trimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1));
    return true;
}

}  // namespace

// Case folding plus blank trimming makes " tns_Sorting" and "TNS_SORTING" the same hash key.
QString IniTexts::normalKey(const QString& key) {
    return trimBlanks(key).toCaseFolded();
}

bool IniTexts::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Loading empty bytes resets every derived member, so a failed load leaves no texts and an
        // empty path; save() without a path then returns false.
        loadBytes(QByteArray());
        return false;
    }
    loadBytes(file.readAll());
    // Set only after loadBytes, because loadBytes clears path_.
    path_ = path;
    return true;
}

void IniTexts::loadBytes(const QByteArray& raw) {
    path_.clear();
    QByteArray bytes = raw;
    QString content;
    // The mark is tested before validUtf8 so that it is kept out of the text and remembered for
    // save().
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8Bom;
        content = QString::fromUtf8(bytes.mid(3));
    } else if (validUtf8(bytes)) {
        encoding_ = Encoding::Utf8;
        content = QString::fromUtf8(bytes);
    } else {
        encoding_ = Encoding::Cp1251;
        content = decodeCp1251(bytes);
    }
    // One CR LF anywhere is enough; save() then writes every line with CR LF.
    crlf_ = content.contains(u"\r\n");
    lines_.clear();
    // Splitting on LF and then chopping a trailing CR handles both line-end styles. "a\r\nb\r\n"
    // gives "a", "b" and "", and the empty last piece is removed below. An empty file gives one
    // empty line.
    const QStringList split = content.split(u'\n');
    for (QString line : split) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        lines_.push_back(line);
    }
    // A final line end leaves an empty last piece that is no line of the file.
    if (!lines_.empty() && lines_.back().isEmpty() && content.endsWith(u'\n')) {
        lines_.pop_back();
    }
    parse();
}

void IniTexts::parse() {
    sections_.clear();
    texts_.clear();
    keyLine_.clear();
    firstSectionLine_ = -1;
    firstSectionEnd_ = -1;
    for (int i = 0; i < int(lines_.size()); ++i) {
        const QString& line = lines_[std::size_t(i)];
        QString name;
        if (sectionHeader(line, name)) {
            if (sections_.isEmpty()) {
                firstSectionLine_ = i;
                // The end starts just past the header, so a first section without key lines
                // receives new keys right after its header.
                firstSectionEnd_ = i + 1;
            }
            sections_.append(name);
            continue;
        }
        if (sections_.size() != 1) {
            continue;  // before the first section, or in a later one
        }
        QString t = trimBlanks(line);
        if (t.isEmpty() || t.startsWith(u';')) {
            continue;
        }
        // Blanks hold no "=", so searching the untrimmed line finds the same separator as
        // searching the trimmed one.
        qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        QString key = normalKey(line.left(eq));
        QString value = trimBlanks(line.mid(eq + 1));
        // A value needs at least two characters to lose its quotes: "'abc'" becomes abc, while a
        // lone quote stays as it is.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        }
        // The end moves only on key lines. With a header at 0, keys at 1 and 2 and a comment at 3,
        // the end is 3, so a new key goes before the comment.
        firstSectionEnd_ = i + 1;
        if (!texts_.contains(key)) {
            texts_.insert(key, value);
            keyLine_.insert(key, i);
        }
    }
}

QString IniTexts::text(const QString& key) const {
    auto it = texts_.constFind(normalKey(key));
    // The fallback is the key exactly as passed, not its normal form.
    return it == texts_.constEnd() ? key : it.value();
}

bool IniTexts::contains(const QString& key) const {
    return texts_.contains(normalKey(key));
}

void IniTexts::setText(const QString& key, const QString& value, const QString& sectionIfNone) {
    // The stored line uses the trimmed key and the raw value. A value with surrounding blanks or a
    // matching pair of quotes reads back trimmed or unquoted after the next parse.
    const QString line = trimBlanks(key) + u'=' + value;
    const QString nk = normalKey(key);
    auto it = keyLine_.constFind(nk);
    if (it != keyLine_.constEnd()) {
        lines_[std::size_t(it.value())] = line;
    } else {
        if (firstSectionLine_ < 0) {
            lines_.insert(lines_.begin(), u'[' + sectionIfNone + u']');
            firstSectionLine_ = 0;
            firstSectionEnd_ = 1;
            sections_.prepend(sectionIfNone);
        }
        lines_.insert(lines_.begin() + firstSectionEnd_, line);
    }
    // Inserting shifts the line indices that keyLine_ holds, so all derived state is rebuilt from
    // lines_.
    parse();
}

bool IniTexts::save(const QString& path) const {
    // An empty argument falls back to the path read. When both are empty nothing is written.
    const QString target = path.isEmpty() ? path_ : path;
    if (target.isEmpty()) {
        return false;
    }
    QString content;
    const QString eol = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Every line, the last one included, is followed by the line end.
    for (const QString& line : lines_) {
        content += line;
        content += eol;
    }
    QByteArray bytes;
    switch (encoding_) {
        case Encoding::Utf8Bom:
            bytes = "\xEF\xBB\xBF" + content.toUtf8();
            break;
        case Encoding::Utf8:
            bytes = content.toUtf8();
            break;
        case Encoding::Cp1251:
            bytes = encodeCp1251(content);
            break;
    }
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // A short write counts as failure, even though the file has already been truncated.
    return file.write(bytes) == bytes.size();
}

}  // namespace db
