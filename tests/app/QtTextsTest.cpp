// Qt's own texts in the interface language, and the backup and restore dialogs.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <memory>

#include "app/FileDialogs.h"
#include "app/QtTranslations.h"

namespace {

// Builds a Yes/No box without showing it and returns the Yes button's text with the mnemonic '&'
// removed, so it reflects whichever translator is installed.
QString yesText() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&'));
}

// Reads the "look in" label of the database file dialog; returns an empty string if the dialog has
// no such child.
QString lookInText() {
    std::unique_ptr<QFileDialog> dialog(
        app::makeDatabaseFileDialog(nullptr, "t", QDir::tempPath() + "/copy.mdb", false));
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
    return label ? label->text() : QString();
}

}  // namespace

// installQtTranslations reports whether a translation was loaded; when it is not, the texts stay
// English.
TEST(QtTexts, TheLanguageCodeChoosesQtsOwnTexts) {
    ASSERT_TRUE(QDir(app::qtTranslationsFolder()).exists("qtbase_ru.qm"))
        << "Qt's translations are not installed (scripts/install-deps.sh)";
    struct Case {
        const char* code;
        bool loaded;
        const char* yes;
    };
    const std::vector<Case> cases = {
        {"ru", true, "Да"}, {"en", true, "Yes"},  {"RU", true, "Да"},
        {"", false, "Yes"}, {"xx", false, "Yes"}, {"../ru", false, "Yes"},  // a code, never a path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(app::installQtTranslations(c.code), c.loaded);
        EXPECT_EQ(yesText(), QString::fromUtf8(c.yes));
    }
    // The file dialogs follow.
    ASSERT_TRUE(app::installQtTranslations("ru"));
    const QString russian = lookInText();
    ASSERT_TRUE(app::installQtTranslations("en"));
    EXPECT_EQ(lookInText(), "Look in:");
    EXPECT_NE(russian, "Look in:");
    EXPECT_FALSE(russian.isEmpty());
    // An empty code removes the translation, so later tests see English.
    app::installQtTranslations(QString());
}

TEST(QtTexts, TheDatabaseDialogsShowSizeAndDateWhole) {
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        std::unique_ptr<QFileDialog> dialog(app::makeDatabaseFileDialog(
            nullptr, "t", QDir::tempPath() + "/Marvolin3_backup.mdb", save));
        EXPECT_EQ(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->defaultSuffix(), "mdb");
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const QFontMetrics fm(view->font());
        // A date with two-digit fields and a late time, in the locale's short format, as text the
        // date column must fit.
        const QString date =
            QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
        // Sections 1 and 3 are the size and date-modified columns of the file dialog's list.
        EXPECT_GT(view->header()->sectionSize(1), fm.horizontalAdvance("123.4 KiB"));
        EXPECT_GT(view->header()->sectionSize(3), fm.horizontalAdvance(date));
    }
}
