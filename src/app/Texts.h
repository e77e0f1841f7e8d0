#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "db/Texts.h"

namespace db {
class IniTexts;
}

namespace app {

// Where the interface texts come from: the first section of the language file.
class TextSource {
public:
    virtual ~TextSource() = default;
    // Name of the first section ("Russian", "English", ...); empty when the file has none.
    virtual QString languageName() const = 0;
    // The value of a key, or nothing when the section lacks it.
    virtual std::optional<QString> value(const QString& key) const = 0;
    // Writes one key into the first section and saves the file; false on failure.
    virtual bool write(const QString& key, const QString& value) = 0;
};

// The language file "Lang.ini" read by the database layer's INI reader.
class LanguageFile : public TextSource {
public:
    LanguageFile();
    ~LanguageFile() override;
    // Reads the file; false when it cannot be read (every key then shows itself).
    bool load(const QString& path);
    QString languageName() const override;
    std::optional<QString> value(const QString& key) const override;
    bool write(const QString& key, const QString& value) override;

private:
    std::unique_ptr<db::IniTexts> ini_;
};

// The interface texts of the run: every caption, hint and message is looked up here.
class Texts : public db::Texts {
public:
    explicit Texts(std::unique_ptr<TextSource> source);
    ~Texts() override;

    // The text of a key, or the key itself when the language file lacks it. Never fails.
    QString text(const QString& key) const override;
    // The text of a format key with its "%s" / "%d" places filled in order.
    QString format(const QString& key, const QStringList& args) const;
    QString languageName() const;
    bool write(const QString& key, const QString& value);

private:
    std::unique_ptr<TextSource> source_;
};

// The program version, "4.43" for this one; "No version" when the program carries none.
QString programVersion();

}  // namespace app
