/*
 * Builds the about dialog: a painted picture in a label, three white text labels in a transparent
 * box laid over that picture, and an OK button centred in a panel below. setTexts fills the window
 * title and the labels. showEvent then sizes the box to its text and places it near the picture's
 * bottom-right corner, so the texts should be set before the dialog is shown. A fixed-size layout
 * makes the dialog exactly the picture plus the button panel.
 */
#include "app/AboutForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

// The fixed picture: a plan of a small house over a sky-blue ground.
QPixmap aboutPicture() {
    // A new pixmap's contents are undefined, so the gradient fill over pm.rect() must cover every
    // pixel before anything else is drawn.
    QPixmap pm(440, 260);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, pm.height());
    sky.setColorAt(0, QColor(0x2b, 0x5c, 0x9e));
    sky.setColorAt(1, QColor(0x9c, 0xc3, 0xea));
    p.fillRect(pm.rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // Translucent grid lines every 20 pixels: across a width of 440 that gives vertical lines at x
    // = 0, 20, …, 420 (22 lines), and across a height of 260 horizontal lines at y = 0 … 240 (13
    // lines).
    for (int x = 0; x < pm.width(); x += 20)
        p.drawLine(x, 0, x, pm.height());
    for (int y = 0; y < pm.height(); y += 20)
        p.drawLine(0, y, pm.width(), y);
    // a house
    p.setPen(QPen(Qt::white, 3));
    // This translucent brush stays set for every drawRect below and for the roof path, so the
    // walls, door, windows and roof all tint the sky slightly.
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRect(40, 120, 140, 100);
    QPainterPath roof;
    roof.moveTo(30, 122);
    roof.lineTo(110, 60);
    roof.lineTo(190, 122);
    p.drawPath(roof);
    p.drawRect(95, 170, 30, 50);
    p.drawRect(55, 140, 28, 24);
    p.drawRect(137, 140, 28, 24);
    // the name
    QFont f(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    // The name sits in a 230-pixel-wide box to the right of the house, which spans x 30 to 190.
    p.drawText(QRect(200, 50, 230, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Marvolin"));
    return pm;
}

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    Picture = new QLabel(this);
    Picture->setObjectName(QStringLiteral("ProgramIcon"));
    Picture->setPixmap(aboutPicture());
    // Fixing the label to the pixmap's size lets showEvent place the text box from the label's own
    // width and height.
    Picture->setFixedSize(Picture->pixmap().size());

    // A child of the picture rather than an item of the dialog's layout, so it floats over the
    // image; its position is set only in showEvent.
    ScrollBox1 = new QWidget(Picture);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // With no background fill, and with each label styled transparent below, the picture shows
    // through behind the texts.
    ScrollBox1->setAutoFillBackground(false);
    auto* tl = new QVBoxLayout(ScrollBox1);
    tl->setContentsMargins(10, 8, 10, 8);
    Version = new QLabel(ScrollBox1);
    Version->setObjectName(QStringLiteral("Version"));
    Corp = new QLabel(ScrollBox1);
    Corp->setObjectName(QStringLiteral("Corp"));
    RegBy = new QLabel(ScrollBox1);
    RegBy->setObjectName(QStringLiteral("RegBy"));
    for (QLabel* l : {Version, Corp, RegBy}) {
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        tl->addWidget(l);
    }

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK takes Enter and accepts the dialog through the connection below.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* bl = new QHBoxLayout(panel);
    bl->addStretch(1);
    bl->addWidget(OKButton);
    bl->addStretch(1);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Picture);
    l->addWidget(panel);
    // With SetFixedSize the dialog follows the layout's size hint and cannot be resized by the
    // user.
    l->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutForm::setTexts(const QString& caption, const QString& versionText, const QString& corp,
                          const QString& userText) {
    setWindowTitle(caption);
    Version->setText(versionText);
    Corp->setText(corp);
    RegBy->setText(userText);
}

// The box is measured only after the base show, once setTexts has run. For example, if the box
// comes out 200×70, it moves to (440−200−20, 260−70−20) = (220, 170).
void TAboutForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The text box sits 20 pixels inside the picture's bottom-right corner.
    ScrollBox1->adjustSize();
    ScrollBox1->move(Picture->width() - ScrollBox1->width() - 20,
                     Picture->height() - ScrollBox1->height() - 20);
}

}  // namespace app
