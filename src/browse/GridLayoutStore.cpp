/*
 * Keeps a grid's layout values in one section of an INI file through QSettings. Each property path
 * becomes one key under that section. Reads give nothing for absent keys, and writes stay pending
 * until sync.
 */
#include "browse/GridLayoutStore.h"

namespace browse {

IniGridLayoutStore::IniGridLayoutStore(const QString& fileName, const QString& section)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)), section_(section) {}

QString IniGridLayoutStore::key(const QString& path) const {
    // "/" and "\" divide groups in the settings' keys; paths do not use them.
    QString k = path;
    k.replace('/', '_').replace('\\', '_');
    // For example, with the default section the path "A/B\C.<P>.X" becomes the key
    // "Layout/A_B_C.<P>.X", so it stays one key instead of nested groups.
    return section_ + '/' + k;
}

std::optional<QString> IniGridLayoutStore::value(const QString& path) const {
    QVariant v = settings_->value(key(path));
    // An absent key gives nullopt, which keeps it apart from a stored empty text.
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void IniGridLayoutStore::setValue(const QString& path, const QString& value) {
    settings_->setValue(key(path), value);
}

bool IniGridLayoutStore::sync() {
    settings_->sync();
    // The status is read after the flush, so a failed write shows up as false here.
    return settings_->status() == QSettings::NoError;
}

}  // namespace browse
