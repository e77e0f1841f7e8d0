/*
 * A dialog that edits the three quantities of one posting, each in a number box bound to the given
 * data source. OK commits all three boxes and then accepts. Cancel rejects without committing. The
 * caller reads the values through the data source after exec.
 */
#include "sheets/dialogs/AmountForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "sheets/dialogs/DialogButtons.h"

namespace sheets {

TAmountForm::TAmountForm(const app::Texts& texts, data::DataSource* srcPost, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("AmountForm"));
    setWindowTitle(texts.text(QStringLiteral("TNS_AMOUNT")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Makes one number box bound to a field of srcPost, with its label taken from the texts.
    auto box = [&](const char* name, const char* field, const char* label) {
        auto* edit = new browse::DBNumberEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->bind(srcPost, QString::fromLatin1(field));
        form->addRow(texts.text(QString::fromLatin1(label)), edit);
        return edit;
    };
    editCurAmount = box("editCurAmount", "Amount", "TNS_CUR_AMOUNT");
    editSmetaAmount = box("editSmetaAmount", "Required", "TNS_ESTIMATE_AMOUNT");
    editPlanAmount = box("editPlanAmount", "Plan", "TNS_PLAN_AMOUNT");
    layout->addLayout(form);
    const DialogButtons bar =
        addDialogButtons(this, layout, texts.text(QStringLiteral("TNS_BUTTON_OK")),
                         texts.text(QStringLiteral("TNS_BUTTON_CANCEL")), false);
    btnOk = bar.ok;
    btnClose = bar.close;
    // Each box is committed before accept, so a value still being typed reaches the posting. The
    // dialog only accepts; the caller decides whether to post.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // What is typed in the focused box counts.
        for (auto* e : {editCurAmount, editSmetaAmount, editPlanAmount}) {
            e->commit();
        }
        accept();
    });
    // Cancel only closes the dialog; anything that a box already committed stays in the posting
    // row.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TAmountForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace sheets
