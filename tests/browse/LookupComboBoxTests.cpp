#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "browse/LookupComboBox.h"

using namespace browse;

namespace {

// The persons of an object: key, name, status.
struct Persons {
    QStandardItemModel list{0, 3};
    LookupComboBox box;

    Persons() {
        list.setHorizontalHeaderLabels({"ID_Person", "FIO", "Name_PersonStatus"});
        auto item = [](const QVariant& v) {
            auto* i = new QStandardItem;
            i->setData(v, Qt::EditRole);
            return i;
        };
        list.appendRow({item(10), item("Petrov"), item("Painter")});
        list.appendRow({item(20), item("Antonov"), item("Welder")});
        list.appendRow({item(30), item("Sidorov"), item("Bricklayer")});
        box.setList(&list, 0, 1);
        box.resize(200, 24);
    }

    void show() {
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
};

}  // namespace

TEST(LookupComboBox, ShowsTheTextOfItsKey) {
    Persons p;
    struct Case {
        QVariant key;
        const char* text;
    } cases[] = {{20, "Antonov"}, {QVariant(30.0), "Sidorov"}, {99, ""}, {QVariant(), ""}};
    for (const Case& c : cases) {
        p.box.setKeyValue(c.key);
        EXPECT_EQ(p.box.text(), c.text) << c.key.toString().toStdString();
    }
    // The list changes under it: the text follows.
    p.box.setKeyValue(10);
    p.list.setData(p.list.index(0, 1), "Petrova");
    EXPECT_EQ(p.box.text(), "Petrova");
    p.list.removeRow(0);
    EXPECT_EQ(p.box.text(), "");
}

TEST(LookupComboBox, TheDropDownShowsItsColumnsSortsByTitleAndPicksARow) {
    Persons p;
    p.box.setDropDownColumns({2, 1}, true);
    p.box.setKeyValue(10);
    p.show();
    QSignalSpy changed(&p.box, &LookupComboBox::keyValueChanged);
    QSignalSpy closed(&p.box, &LookupComboBox::closedUp);

    p.box.dropDown();
    ASSERT_TRUE(p.box.isDroppedDown());
    QTableView* v = p.box.dropDownView();
    QHeaderView* h = v->horizontalHeader();
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(v->isColumnHidden(0));
    EXPECT_EQ(h->logicalIndex(0), 2);  // status first, as asked
    EXPECT_EQ(h->logicalIndex(1), 1);
    // The current key's row is current in the list.
    EXPECT_EQ(v->currentIndex().data().toString(), "Petrov");

    // Escape closes without a choice.
    QTest::keyClick(v, Qt::Key_Escape);
    EXPECT_FALSE(p.box.isDroppedDown());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(closed.last().at(0).toBool());
    EXPECT_EQ(p.box.keyValue().toInt(), 10);
    EXPECT_EQ(changed.count(), 0);

    // A click on the name title sorts by name; the first row is then Antonov.
    p.box.dropDown();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    v->setCurrentIndex(v->model()->index(0, 1));
    EXPECT_EQ(v->currentIndex().data().toString(), "Antonov");
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_FALSE(p.box.isDroppedDown());
    EXPECT_EQ(p.box.keyValue().toInt(), 20);
    EXPECT_EQ(p.box.text(), "Antonov");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toInt(), 20);
    EXPECT_TRUE(closed.last().at(0).toBool());

    // The name alone, without titles.
    p.box.setDropDownColumns({1}, false);
    EXPECT_TRUE(h->isHidden());
    EXPECT_FALSE(v->isColumnHidden(1));
    EXPECT_TRUE(v->isColumnHidden(2));
}

TEST(LookupComboBox, TypedTextPicksTheRowThatShowsItOrIsToldAsNotInTheList) {
    Persons p;
    p.box.setTextEditable(true);
    p.box.setKeyValue(10);
    p.show();
    QSignalSpy changed(&p.box, &LookupComboBox::keyValueChanged);
    QSignalSpy missing(&p.box, &LookupComboBox::notInList);
    QLineEdit* e = p.box.lineEdit();
    e->setFocus();

    struct Case {
        const char* typed;
        QVariant key;
        bool notInList;
    } cases[] = {{"sidorov", 30, false}, {"Kuznetsov", QVariant(), true}, {"ANTONOV", 20, false}};
    int missingCount = 0;
    for (const Case& c : cases) {
        e->selectAll();
        QTest::keyClicks(e, c.typed);
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(p.box.keyValue(), c.key) << c.typed;
        if (c.notInList) {
            ++missingCount;
            ASSERT_EQ(missing.count(), missingCount);
            EXPECT_EQ(missing.last().at(0).toString(), c.typed);
        }
    }
    EXPECT_EQ(missing.count(), 1);
    EXPECT_EQ(changed.count(), 3);
    // A read-only box takes no typing.
    p.box.setTextEditable(false);
    QTest::keyClicks(e, "x");
    EXPECT_EQ(p.box.text(), "Antonov");
}

TEST(LookupComboBox, EditButtonsTellWhichWasPressed) {
    Persons p;
    EXPECT_EQ(p.box.addEditButton(), 0);
    EXPECT_EQ(p.box.addEditButton("$"), 1);
    p.show();
    QSignalSpy clicked(&p.box, &LookupComboBox::editButtonClicked);
    QTest::mouseClick(p.box.editButton(1), Qt::LeftButton);
    QTest::mouseClick(p.box.editButton(0), Qt::LeftButton);
    p.box.lineEdit()->setFocus();
    QTest::keyClick(p.box.lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(clicked.count(), 3);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 0);
    EXPECT_EQ(clicked.at(2).at(0).toInt(), 0);
    EXPECT_EQ(p.box.editButton(2), nullptr);
}

// A box destroyed while its line edit has the focus and a typed text: the line edit
// reports the end of editing as the focus leaves it, after the box's own part is
// gone. The box must not take that text any more (it is half destroyed).
TEST(LookupComboBox, ABoxDestroyedWhileTypingTakesNothing) {
    QStandardItemModel list(0, 2);
    list.appendRow({new QStandardItem("10"), new QStandardItem("Petrov")});
    QWidget window;
    auto* box = new LookupComboBox(&window);
    box->setList(&list, 0, 1);
    box->setTextEditable(true);
    window.resize(200, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int told = 0;
    QObject::connect(box, &LookupComboBox::notInList, [&told](const QString&) { ++told; });
    QObject::connect(box, &LookupComboBox::keyValueChanged, [&told](const QVariant&) { ++told; });
    QLineEdit* e = box->lineEdit();
    e->setFocus();
    ASSERT_TRUE(e->hasFocus());
    QTest::keyClicks(e, "Kuznetsov");
    ASSERT_TRUE(e->isModified());
    delete box;
    EXPECT_EQ(told, 0);
    EXPECT_EQ(window.findChildren<QLineEdit*>().size(), 0);
}

// The drop-down is tall enough for its rows: a short list shows every row whole, and a
// long one shows twelve whole rows with its scroll bar beside them, not under them.
TEST(LookupComboBox, TheDropDownShowsWholeRows) {
    for (int extra : {0, 20}) {
        Persons p;
        for (int i = 0; i < extra; ++i) {
            auto* key = new QStandardItem;
            key->setData(100 + i, Qt::EditRole);
            p.list.appendRow({key, new QStandardItem(QStringLiteral("Person %1").arg(i)),
                              new QStandardItem(QStringLiteral("Status"))});
        }
        p.show();
        p.box.dropDown();
        QTableView* view = p.box.dropDownView();
        ASSERT_TRUE(view->isVisible());
        QCoreApplication::processEvents();
        const int whole = std::min(p.list.rowCount(), 12);
        const int viewport = view->viewport()->height();
        EXPECT_GE(viewport, view->rowViewportPosition(whole - 1) + view->rowHeight(whole - 1))
            << p.list.rowCount() << " rows";
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << p.list.rowCount() << " rows";
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), p.list.rowCount() > 12);
    }
}
