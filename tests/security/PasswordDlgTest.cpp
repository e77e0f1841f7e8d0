/*
 * Checks TPasswordDlg's built-in texts, their replacement by setTexts through a lookup function,
 * and its keys inside exec(). The zero timers act once the modal loop runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "security/PasswordDlg.h"

namespace {

// Only two keys are translated; every other key comes back as it is, which shows up on the Close
// button.
QString lookup(const QString& key) {
    if (key == QLatin1String("TNS_LOGIN"))
        return QStringLiteral("Имя");
    if (key == QLatin1String("TNS_BUTTON_OK"))
        return QStringLiteral("Войти");
    return key;
}

}  // namespace

TEST(PasswordDlg, OwnTextsThenTextsOfTheLanguageFile) {
    security::TPasswordDlg dlg(lookup);
    auto* labName = dlg.findChild<QLabel*>(QStringLiteral("labName"));
    ASSERT_NE(labName, nullptr);
    // Before setTexts the dialog shows its own texts.
    EXPECT_EQ(labName->text(), QStringLiteral("Введите имя"));
    EXPECT_EQ(dlg.btnOk()->text(), QStringLiteral("Применить"));
    dlg.setTexts();
    EXPECT_EQ(labName->text(), QStringLiteral("Имя"));
    EXPECT_EQ(dlg.btnOk()->text(), QStringLiteral("Войти"));
    // A key the language lacks shows the key.
    EXPECT_EQ(dlg.btnClose()->text(), QStringLiteral("TNS_BUTTON_CLOSE"));
    EXPECT_EQ(dlg.editPassword()->echoMode(), QLineEdit::Password);
}

TEST(PasswordDlg, EnterAnywhereActsAsOkAndCloseCancels) {
    {
        security::TPasswordDlg dlg(lookup);
        // Typing a name and pressing Return in the name box accepts the dialog.
        QTimer::singleShot(0, [&] {
            QTest::keyClicks(dlg.editName(), "Boss");
            QTest::keyClick(dlg.editName(), Qt::Key_Return);
        });
        EXPECT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_EQ(dlg.editName()->text(), "Boss");
    }
    {
        security::TPasswordDlg dlg(lookup);
        QTimer::singleShot(0, [&] {
            // The focus starts in the password box.
            EXPECT_EQ(dlg.focusWidget(), dlg.editPassword());
            // Close rejects the dialog.
            dlg.btnClose()->click();
        });
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    }
}
