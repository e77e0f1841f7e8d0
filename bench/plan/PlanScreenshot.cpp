// plan_screenshot PREFIX: the explication panel on a small plan of contours
// and badges, saved twice: PREFIX-selected.png with a badge selected (its
// handles) and its picture in the picture panel, PREFIX-drawing.png with a
// contour being drawn and its rubber band.
#include <QApplication>
#include <QPainter>
#include <QSplitter>
#include <QTemporaryDir>
#include <iostream>

#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "plan/PlanEditor.h"
#include "plan/widgets/ExplicationPanel.h"
#include "plan/widgets/PlanView.h"

namespace {

class EnglishKinds : public db::Texts {
public:
    QString text(const QString& key) const override {
        static const QHash<QString, QString> t{
            {"TNS_ELEMENT", "Element"}, {"TNS_CONTOUR", "Outline"},      {"TNS_WINDOW", "Window"},
            {"TNS_DOOR", "Door"},       {"TNS_ELECTRIC", "Electrics"},   {"TNS_NAME", "Name"},
            {"TNS_CATEGORY2", "Kind"},  {"TNS_PARAMETERS", "Parameters"}};
        return t.value(key, key);
    }
};

void click(plan::PlanEditor& ed, int x, int y) {
    ed.ImageExplicMouseDown(x, y);
    ed.ImageExplicMouseUp();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: plan_screenshot PREFIX\n";
        return 1;
    }
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/plan.mdb").toStdString();
    db::createSuppliedDatabase(path);
    auto connection = jet::Connection::open(path);
    db::SqlRunner runner(*connection);
    EnglishKinds texts;
    db::UpgradeContext context;
    context.languageName = "English";
    db::checkVersionAndUpgrade(runner, texts, context);

    plan::PlanEditor ed(runner, texts);
    ed.setObjectId(2);
    plan::ExplicationPanel panel(ed, texts);
    panel.resize(1300, 700);
    panel.splitPlan->setSizes({760, 300});
    ed.showSheet();
    panel.show();
    QApplication::processEvents();

    // A room, closed on its first vertex; a wall left open by Escape.
    click(ed, 41, 41);
    click(ed, 321, 41);
    click(ed, 321, 241);
    click(ed, 41, 241);
    click(ed, 42, 42);
    ed.Insert(0);
    click(ed, 361, 41);
    click(ed, 361, 241);
    click(ed, 461, 241);
    ed.FormKeyDown(true);
    // Badges, dragged into place.
    ed.Insert(2);
    ed.ImageExplicMouseDown(58, 58);
    ed.ImageExplicMouseMove(148, 38, true);
    ed.ImageExplicMouseUp();
    ed.Insert(3);
    ed.ImageExplicMouseDown(58, 58);
    ed.ImageExplicMouseMove(318, 148, true);
    ed.ImageExplicMouseUp();
    ed.Insert(9);
    ed.ImageExplicMouseDown(58, 58);
    ed.ImageExplicMouseMove(98, 218, true);
    ed.ImageExplicMouseUp();
    // A picture for the socket, in the panel.
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(230, 236, 245));
    {
        QPainter p(&picture);
        p.setPen(QPen(QColor(60, 90, 140), 6));
        p.drawRect(40, 40, 240, 160);
        p.drawLine(40, 200, 160, 90);
        p.drawLine(160, 90, 280, 200);
    }
    const QString file = dir.path() + "/socket.png";
    picture.save(file);
    panel.choosePicture = [&] { return file; };
    panel.ImageLoadExecute();
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    auto save = [&](const char* name) {
        panel.ImageExplic->update();
        QApplication::processEvents();
        const QString out = prefix + "-" + name + ".png";
        if (!panel.grab().save(out)) {
            std::cerr << "cannot write " << out.toStdString() << '\n';
            return false;
        }
        return true;
    };
    // The socket stays selected, with its handles and its picture.
    if (!save("selected")) {
        return 1;
    }
    // A new contour being drawn, the mouse away from its last vertex.
    ed.Insert(0);
    click(ed, 521, 61);
    click(ed, 641, 61);
    click(ed, 641, 181);
    ed.ImageExplicMouseMove(540, 196, false);
    if (!save("drawing")) {
        return 1;
    }
    return 0;
}
