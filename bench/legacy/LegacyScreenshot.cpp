// legacy_screenshot LANG_INI PREFIX NEW_DB: imports a generated older file of
// 60 000 postings with their works into NEW_DB under the import's progress
// dialog and keeps a picture of the dialog half-way through the postings
// (PREFIX-progress.png).
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QProgressDialog>
#include <cstdio>

#include "Postings.h"
#include "app/JetImport.h"
#include "app/Messages.h"
#include "app/Texts.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: legacy_screenshot LANG_INI PREFIX NEW_DB\n");
        return 2;
    }
    auto language = std::make_unique<app::LanguageFile>();
    if (!language->load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    app::Texts texts(std::move(language));
    app::Messages messages(texts);
    const QString prefix = QString::fromLocal8Bit(argv[2]);

    QMainWindow window;
    window.resize(900, 600);
    window.show();
    legacy::MemorySource source = legacybench::postingsSource(12, 60000);
    bool shot = false;
    const bool made = app::runJetImport(
        &window, texts, messages, source, QString::fromLocal8Bit(argv[3]), [&](QWidget* dialog) {
            // The postings are the third table: the picture when half of them are in.
            auto* progress = qobject_cast<QProgressDialog*>(dialog);
            if (!shot && progress && progress->value() == 2 &&
                progress->labelText().contains(QStringLiteral("30000"))) {
                dialog->grab().save(prefix + QStringLiteral("-progress.png"));
                shot = true;
            }
        });
    std::printf("%s %s\n", made ? "made" : "not made", shot ? "shot" : "no shot");
    return made && shot ? 0 : 1;
}
