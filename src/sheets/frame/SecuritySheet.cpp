/*
 * Builds the security page: a login box and a masked password box with caption-keyed labels, in a
 * form at most 420 pixels wide. btnSecurityApplyClick passes both texts to
 * security::applyAdministrator along with a question callback. It reports a message only when the
 * outcome is Stored.
 */
#include "sheets/frame/SecuritySheet.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/Messages.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "security/Login.h"

namespace sheets {

SecuritySheet::SecuritySheet(app::SheetContext& context, QWidget* page) : Sheet(context, page) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* box = new QWidget(page);
    box->setObjectName(QStringLiteral("ScrollBoxSecurity"));
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignLeft);
    editSecurityLogin = new QLineEdit(box);
    editSecurityLogin->setObjectName(QStringLiteral("editSecurityLogin"));
    // The login takes up to 20 characters and the password up to 10.
    editSecurityLogin->setMaxLength(20);
    editSecurityPassword = new QLineEdit(box);
    editSecurityPassword->setObjectName(QStringLiteral("editSecurityPassword"));
    editSecurityPassword->setMaxLength(10);
    editSecurityPassword->setEchoMode(QLineEdit::Password);
    auto* labLogin = new QLabel(box);
    labLogin->setObjectName(QStringLiteral("labSecurityLogin"));
    // The label gets only its captionKey property; no text is set here.
    labLogin->setProperty("captionKey", QStringLiteral("TNS_LOGIN"));
    auto* labPassword = new QLabel(box);
    labPassword->setObjectName(QStringLiteral("labSecurityPassword"));
    labPassword->setProperty("captionKey", QStringLiteral("TNS_PASSWORD"));
    form->addRow(labLogin, editSecurityLogin);
    form->addRow(labPassword, editSecurityPassword);
    box->setMaximumWidth(420);
    outer->addWidget(box);
    outer->addStretch(1);
}

void SecuritySheet::btnSecurityApplyClick() {
    // Without an access store, the click does nothing and shows no message.
    security::AccessStore* store = context().accessStore();
    if (!store)
        return;
    const app::Texts& t = context().texts();
    const app::Messages& m = context().messages();
    // The callback shows the TNS_DEL_ADMIN text as a question and returns the answer. It captures
    // t and m by reference, so it is only valid during this call.
    const auto r = security::applyAdministrator(
        *store, editSecurityLogin->text(), editSecurityPassword->text(),
        [&] { return m.question(t.text(QStringLiteral("TNS_DEL_ADMIN"))); });
    // Any other outcome shows nothing here.
    if (r == security::ApplyOutcome::Stored)
        m.info(t.text(QStringLiteral("TNS_CHANGE_ADMIN")));
}

// This is the factory named in TabSheetSecurity's row of the sheet table.
std::unique_ptr<app::Sheet> makeSecuritySheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<SecuritySheet>(context, page);
}

}  // namespace sheets
