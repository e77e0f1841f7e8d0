#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace sheets {

// A form area of the people sheets: boxes under each other, each with its label at the
// left (labels found by name when the texts are set).
class FormRows {
public:
    explicit FormRows(QWidget* area) : area_(area), layout_(new QGridLayout(area)) {}
    template <class Box>
    Box* add(Box* box, const char* boxName, const char* labelName) {
        box->setObjectName(QString::fromLatin1(boxName));
        auto* lab = new QLabel(area_);
        lab->setObjectName(QString::fromLatin1(labelName));
        lab->setBuddy(box);
        layout_->addWidget(lab, row_, 0);
        layout_->addWidget(box, row_, 1);
        ++row_;
        return box;
    }
    void finish() {
        layout_->setRowStretch(row_, 1);
        layout_->setColumnStretch(1, 1);
    }

private:
    QWidget* area_;
    QGridLayout* layout_;
    int row_ = 0;
};

// Sets the text of a label of a page by its name.
inline void setLabel(QWidget* page, const char* name, const QString& text) {
    if (auto* l = page->findChild<QLabel*>(QString::fromLatin1(name)))
        l->setText(text);
}

}  // namespace sheets
