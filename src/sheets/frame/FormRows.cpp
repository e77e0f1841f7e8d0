/*
 * Lays a form area out as a two-column grid, with the label left and the box right, one row per
 * add. finish, called after the last row, puts the spare height into an empty row below and the
 * spare width into the boxes' column.
 */
#include "sheets/frame/FormRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace sheets {

FormRows::FormRows(QWidget* area) : area_(area), layout_(new QGridLayout(area)) {}

void FormRows::place(QWidget* box, const char* boxName, const char* labelName) {
    box->setObjectName(QString::fromLatin1(boxName));
    auto* lab = new QLabel(area_);
    lab->setObjectName(QString::fromLatin1(labelName));
    lab->setBuddy(box);
    layout_->addWidget(lab, row_, 0);
    layout_->addWidget(box, row_, 1);
    // Chains each box after the previous one, so Tab follows the row order.
    if (last_)
        QWidget::setTabOrder(last_, box);
    last_ = box;
    ++row_;
}

void FormRows::setText(const char* labelName, const QString& text) const {
    if (auto* l = area_->findChild<QLabel*>(QString::fromLatin1(labelName)))
        l->setText(text);
}

void FormRows::finish() {
    layout_->setRowStretch(row_, 1);
    layout_->setColumnStretch(1, 1);
}

}  // namespace sheets
