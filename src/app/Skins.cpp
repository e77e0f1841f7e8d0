/*
 * Scans a folder for .qss files and applies one of them as the application's style sheet over the
 * Fusion-based SkinStyle. It records the current name and sets a flag while the change runs.
 */
#include "app/Skins.h"

#include "app/ShellIcons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>

namespace app {

void SkinManager::setFolder(const QString& folder) {
    folder_ = folder;
    names_.clear();
    QDir dir(folder);
    if (!dir.exists()) {
        return;
    }
    const QStringList files =
        dir.entryList({QStringLiteral("*.qss")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& f : files) {
        // Drops the four-character ".qss" suffix: "Office2003.qss" is listed as "Office2003".
        names_ << f.left(f.size() - 4);
    }
}

QString SkinManager::initialSkin() const {
    if (names_.contains(QLatin1String(kDefaultSkin))) {
        return QString::fromLatin1(kDefaultSkin);
    }
    return names_.isEmpty() ? QString() : names_.first();
}

bool SkinManager::apply(const QString& name) {
    // Only names found by the last setFolder are accepted, so setFolder must be called first.
    if (!names_.contains(name)) {
        return false;
    }
    QFile f(QDir(folder_).filePath(name + QStringLiteral(".qss")));
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QString sheet = QString::fromUtf8(f.readAll());
    changing_ = true;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Fusion draws every control the same way on every platform; the sheet colours it.
        if (app->style()->objectName() != QLatin1String("SkinStyle")) {
            app->setStyle(makeSkinStyle());
        }
        app->setStyleSheet(sheet);
    }
    current_ = name;
    changing_ = false;
    return true;
}

}  // namespace app
