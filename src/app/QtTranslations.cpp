/*
 * Replaces Qt's own translator in the running application. A translator installed by an earlier
 * call is found by its fixed object name among the application's direct children, removed and
 * deleted, and then a new one is loaded for the checked code and installed.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>

namespace app {

namespace {

const char* const kTranslatorName = "QtTranslations";

}  // namespace

QString qtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installQtTranslations(const QString& code) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return false;
    }
    // Because the translator is a child of the application and carries this object name, the next
    // call can find it and replace it.
    if (auto* old = app->findChild<QTranslator*>(QString::fromLatin1(kTranslatorName),
                                                 Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // The code is trimmed and lowered before the check, so " RU " is accepted as "ru"; "pt-BR" or
    // "../x" is refused because of the "-", "." or "/".
    const QString language = code.trimmed().toLower();
    // Only a plain language code names a file: nothing taken from the language file
    // can point elsewhere.
    if (language.isEmpty() || language.size() > 8 ||
        !std::all_of(language.begin(), language.end(),
                     [](QChar c) { return (c >= u'a' && c <= u'z') || c == u'_'; })) {
        return false;
    }
    auto* translator = new QTranslator(app);
    translator->setObjectName(QString::fromLatin1(kTranslatorName));
    // If the load fails, the new translator is deleted at once. The old one is already gone at
    // this point, so Qt's English texts show.
    if (!translator->load(QStringLiteral("qtbase_") + language, qtTranslationsFolder())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace app
