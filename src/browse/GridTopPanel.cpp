/*
 * Builds the panel above the sheet's grid as one row: the show-all box, the read-only path box,
 * the two mark boxes and an italic state label. Captions come from a lookup the caller passes to
 * setTexts. showPath recolours and fills the path box, and the constructor calls it once, so the
 * box starts empty on yellow.
 */
#include "browse/GridTopPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace browse {

GridTopPanel::GridTopPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelGridTop"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    cbShowAll = new QCheckBox(this);
    cbShowAll->setObjectName(QStringLiteral("cbShowAll"));
    editObject = new QLineEdit(this);
    editObject->setObjectName(QStringLiteral("editObject"));
    editObject->setReadOnly(true);
    cbShowConfirmed = new QCheckBox(this);
    cbShowConfirmed->setObjectName(QStringLiteral("cbShowConfirmed"));
    cbShowActive = new QCheckBox(this);
    cbShowActive->setObjectName(QStringLiteral("cbShowActive"));
    labGridState = new QLabel(this);
    labGridState->setObjectName(QStringLiteral("labGridState"));
    QFont f = labGridState->font();
    f.setItalic(true);
    labGridState->setFont(f);
    l->addWidget(cbShowAll);
    // Stretch factor 1 gives the path box all the width the other widgets leave.
    l->addWidget(editObject, 1);
    l->addWidget(cbShowConfirmed);
    l->addWidget(cbShowActive);
    l->addWidget(labGridState);
    // An empty path with allObjects false gives the yellow background with no text.
    showPath(QString(), false);
}

// Each caption is the lookup's answer for its key; the state label and the path box get no text
// here.
void GridTopPanel::setTexts(const std::function<QString(const QString&)>& text) {
    cbShowAll->setText(text(QStringLiteral("TNS_SHOWALL")));
    cbShowConfirmed->setText(text(QStringLiteral("TNS_ONLY_COMMITED")));
    cbShowActive->setText(text(QStringLiteral("TNS_ONLY_ACTIVE")));
}

void GridTopPanel::showPath(const QString& path, bool allObjects) {
    QPalette p = editObject->palette();
    p.setColor(QPalette::Base, allObjects ? QColor(192, 192, 192) : QColor(255, 255, 205));
    // Black text is set with either background so the path stays readable whatever the style's
    // text colour is.
    p.setColor(QPalette::Text, Qt::black);
    editObject->setPalette(p);
    // While every object is shown, the path is dropped and the box stays empty.
    editObject->setText(allObjects ? QString() : path);
}

}  // namespace browse
