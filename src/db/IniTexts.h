#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "db/Texts.h"

namespace db {

// The language file: an INI file whose first section holds the interface
// texts of one language.
//
// Reading rules (those of the Windows INI functions the file was made for):
// - A section starts at a line "[Name]"; the name is the text between the
//   brackets with surrounding blanks removed. Only the FIRST section of the
//   file is used for texts; its name is the language name ("Russian",
//   "English", ...). sectionNames() lists all of them in file order.
// - A text line is "key=value". The key is everything before the first "=",
//   the value everything after it; blanks (spaces and tabs) around both are
//   removed. Keys may hold inner blanks ("TNS_MATERIALS_NOT SELECTED").
//   A value wholly enclosed in a matching pair of double or single quotes
//   loses that pair.
// - Keys are compared without regard to case and without their surrounding
//   blanks: " TNS_SORTING" finds the line "TNS_SORTING=...". When a key occurs
//   twice in the section, the first line wins.
// - Lines starting with ";" are comments; blank lines, lines without "=" and
//   lines before the first section are ignored. Line ends may be LF or CR LF.
// - text(key) answers the key itself, exactly as given (leading blank kept),
//   when the section has no such key, and also when no file was read.
//
// Encoding: a file starting with the UTF-8 byte-order mark, or whose bytes are
// valid UTF-8, is read as UTF-8; any other file is read in the Windows code
// page of Russian (cp1251). save() writes the file back in the encoding it was
// read in (cp1251 files stay cp1251; characters cp1251 lacks become "?").
//
// Writing: setText() changes (or adds, at the end of the first section) one
// key of the first section in memory; save() writes the file, keeping every
// other line, comment and section as it was.
class IniTexts : public Texts {
public:
    enum class Encoding { Utf8, Utf8Bom, Cp1251 };

    IniTexts() = default;

    // Reads a file. Returns false (and leaves the texts empty) when the file
    // cannot be read; the object then answers every key with the key itself.
    bool load(const QString& path);
    // Reads the content of a file already in memory (path stays empty).
    void loadBytes(const QByteArray& bytes);

    QString text(const QString& key) const override;
    bool contains(const QString& key) const;

    // Name of the first section; empty when the file has none.
    QString languageName() const { return sections_.isEmpty() ? QString() : sections_.first(); }
    const QStringList& sectionNames() const { return sections_; }
    Encoding encoding() const { return encoding_; }
    const QString& path() const { return path_; }

    // Sets a text of the first section (adds the key when missing; creates a
    // first section named `sectionIfNone` when the file has no section).
    void setText(const QString& key, const QString& value,
                 const QString& sectionIfNone = QStringLiteral("Russian"));
    // Writes the file to `path` (the file read when empty). False on failure.
    bool save(const QString& path = QString()) const;

private:
    static QString normalKey(const QString& key);
    void parse();

    QString path_;
    Encoding encoding_ = Encoding::Utf8;
    std::vector<QString> lines_;  // the file's lines, without line ends
    bool crlf_ = false;           // the file used CR LF line ends
    QStringList sections_;
    QHash<QString, QString> texts_;  // first section: normal key -> value
    QHash<QString, int> keyLine_;    // first section: normal key -> line index
    int firstSectionLine_ = -1;      // line of the first "[...]"
    int firstSectionEnd_ = -1;       // one past the last line of the first section
};

}  // namespace db
