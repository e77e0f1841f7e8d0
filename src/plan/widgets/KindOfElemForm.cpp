/*
 * A modal dialog that lists the element kinds from kElemKinds with their icons and returns the
 * chosen row's index. Each item's key is kept in Qt::UserRole, and retranslate sets its text from
 * texts_ by that key, both when the dialog is made and each time it is shown. Return or Enter,
 * whether pressed in the list, on either button or on the dialog, clicks btnClose. So only btnOk
 * or a double-click accepts the dialog.
 */
#include "plan/widgets/KindOfElemForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "plan/ElemKinds.h"

namespace plan {

KindOfElemForm::KindOfElemForm(const db::Texts& texts, std::function<QImage(int)> icons,
                               QWidget* parent)
    : QDialog(parent), texts_(texts) {
    setObjectName(QStringLiteral("KindOfElemForm"));
    auto* layout = new QVBoxLayout(this);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::ListMode);
    ListView1->setIconSize(QSize(16, 16));
    // Row i is kElemKinds[i], so the index that choose returns is the kind's position in that
    // table.
    for (const ElemKind& kind : kElemKinds) {
        auto* item = new QListWidgetItem(QPixmap::fromImage(icons(kind.icon)),
                                         QString::fromLatin1(kind.key), ListView1);
        item->setData(Qt::UserRole, QString::fromLatin1(kind.key));
    }
    ListView1->setCurrentRow(0);
    ListView1->installEventFilter(this);
    layout->addWidget(ListView1);

    // The bar: the right button 20 pixels from the right edge, 20 apart.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 20, 0);
    bar->setSpacing(20);
    bar->addStretch(1);
    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnOk, btnClose}) {
        // With no default button, QDialog never turns Enter into an accept; the filter and
        // keyPressEvent turn it into a cancel.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
        bar->addWidget(b);
    }
    layout->addLayout(bar);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListView1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    retranslate();
}

void KindOfElemForm::retranslate() {
    setWindowTitle(texts_.text(QStringLiteral("TNS_ADD_ELEMENT")));
    btnOk->setText(texts_.text(QStringLiteral("TNS_BUTTON_OK")));
    btnClose->setText(texts_.text(QStringLiteral("TNS_BUTTON_CANCEL")));
    for (int i = 0; i < ListView1->count(); ++i) {
        QListWidgetItem* item = ListView1->item(i);
        // The translation reads the stored key, not the current text, so calling it again never
        // looks up an already translated caption.
        item->setText(texts_.text(item->data(Qt::UserRole).toString()));
    }
}

QStringList KindOfElemForm::captions() const {
    QStringList out;
    for (int i = 0; i < ListView1->count(); ++i) {
        out << ListView1->item(i)->text();
    }
    return out;
}

void KindOfElemForm::showEvent(QShowEvent* event) {
    retranslate();
    if (parentWidget()) {
        setFont(parentWidget()->window()->font());
    }
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Centres the dialog on the screen's available area. For example, an area of 1920x1040 at
        // the origin and a 300x400 dialog give centres (959,519) and (149,199), so the dialog
        // moves to (810,320).
        move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
}

std::optional<int> KindOfElemForm::choose() {
    // Cancel, closing the window or no current row all yield no choice.
    if (exec() != QDialog::Accepted || ListView1->currentRow() < 0) {
        return std::nullopt;
    }
    return ListView1->currentRow();
}

void KindOfElemForm::keyPressEvent(QKeyEvent* event) {
    // Catches Return and Enter that reach the dialog itself; the filter handles the list and the
    // buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool KindOfElemForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnClose->click();  // Enter cancels, wherever the focus is
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace plan
