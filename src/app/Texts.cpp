/*
 * LanguageFile adapts the database layer's INI reader to the TextSource interface, and Texts looks
 * every key up through whichever source it holds, falling back to the key itself. format runs
 * db::formatText on that looked-up text, so a missing format key is filled in as its own name.
 */
#include "app/Texts.h"

#include "db/Format.h"
#include "db/IniTexts.h"

namespace app {

LanguageFile::LanguageFile() : ini_(std::make_unique<db::IniTexts>()) {}
LanguageFile::~LanguageFile() = default;

bool LanguageFile::load(const QString& path) {
    return ini_->load(path);
}

QString LanguageFile::languageName() const {
    return ini_->languageName();
}

// contains is asked first so that a key present with an empty value still counts as found and is
// not replaced by its name in Texts::text.
std::optional<QString> LanguageFile::value(const QString& key) const {
    if (!ini_->contains(key)) {
        return std::nullopt;
    }
    return ini_->text(key);
}

// Only the save's result is reported; setText itself gives nothing back.
bool LanguageFile::write(const QString& key, const QString& value) {
    ini_->setText(key, value);
    return ini_->save();
}

Texts::Texts(std::unique_ptr<TextSource> source) : source_(std::move(source)) {}
Texts::~Texts() = default;

// Without a source, or when the source has no value, the key comes back unchanged; for example,
// text("TNS_OK") gives "TNS_OK".
QString Texts::text(const QString& key) const {
    if (source_) {
        if (auto v = source_->value(key)) {
            return *v;
        }
    }
    return key;
}

QString Texts::format(const QString& key, const QStringList& args) const {
    return db::formatText(text(key), args);
}

QString Texts::languageName() const {
    return source_ ? source_->languageName() : QString();
}

// Without a source nothing is written and false is returned.
bool Texts::write(const QString& key, const QString& value) {
    return source_ && source_->write(key, value);
}

QString programVersion() {
    // The product version is built into the executable (see the library's CMakeLists.txt).
#ifdef MARVOLIN_PRODUCT_VERSION
    const QString v = QStringLiteral(MARVOLIN_PRODUCT_VERSION);
#else
    const QString v;
#endif
    // An empty version becomes "No version", whether the macro is undefined or defined empty.
    return v.isEmpty() ? QStringLiteral("No version") : v;
}

}  // namespace app
