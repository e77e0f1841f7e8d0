// The program entry: the numeric conventions of the run, the program folder, the main
// window and its start-up, the message loop.
#include <QCommandLineParser>
#include <QFileInfo>

#include "app/Application.h"
#include "app/JetDatabase.h"
#include "app/MainForm.h"
#include "app/NumericLocale.h"
#include "app/ProgramFiles.h"
#include "app/QtTranslations.h"
#include "app/Texts.h"

int main(int argc, char* argv[]) {
    app::MarvolinApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marvolin"));
    QApplication::setApplicationVersion(app::programVersion());
    // "." is the decimal separator of the run; the user's comes back at exit.
    app::NumericLocaleGuard numeric;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Marvolin: works, materials and money of building sites"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dirOption(
        QStringLiteral("dir"),
        QStringLiteral("Use the database, language, layout and notes files of <folder> "
                       "instead of the program's own folder."),
        QStringLiteral("folder"));
    parser.addOption(dirOption);
    parser.process(application);

    const QString programName = QFileInfo(QApplication::applicationFilePath()).completeBaseName();
    const QString folder =
        parser.isSet(dirOption) ? parser.value(dirOption) : QApplication::applicationDirPath();
    const app::ProgramFiles files = app::ProgramFiles::forFolder(folder, programName);

    auto language = std::make_unique<app::LanguageFile>();
    language->load(files.languageFile());
    const QString languageName = language->languageName();
    // Qt's own buttons and dialogs speak the interface language too.
    app::installQtTranslations(
        language->value(QStringLiteral("TNS_LANGUAGE_CODE")).value_or(QString()));

    app::TMainForm form(
        files, std::move(language), [&files, &languageName](const app::Texts& texts) {
            return std::make_unique<app::JetDatabase>(files.database(), texts, languageName);
        });
    if (!form.startUp()) {
        return 1;  // the error box has been shown; nothing was created or changed
    }
    form.show();
    return application.exec();
}
