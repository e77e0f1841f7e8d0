#pragma once

#include <QString>
#include <QStringList>

namespace app {

// Skins are Qt style sheets "<name>.qss" in the program's "Skins" folder. The
// applied sheet is the application's, so every window and message box follows it.
class SkinManager {
public:
    static constexpr const char* kDefaultSkin = "Office2003";

    // Reads the list of skin names from the folder (sorted by name); empty when the
    // folder is missing.
    void setFolder(const QString& folder);
    const QStringList& names() const { return names_; }
    bool has(const QString& name) const { return names_.contains(name); }

    // Applies a skin; false (and nothing changed) when it cannot be read.
    bool apply(const QString& name);
    const QString& current() const { return current_; }
    // True while a skin is being applied (the window's paint and idle handlers wait).
    bool changing() const { return changing_; }

    // The skin to start with: "Office2003" when present, else the first name.
    QString initialSkin() const;

private:
    QString folder_;
    QStringList names_;
    QString current_;
    bool changing_ = false;
};

}  // namespace app
