// The explication sheet in the main window: shown from its section, the Insert
// button of the button column makes an element through the kind dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "ProgramFolder.h"
#include "app/MainForm.h"
#include "app/Sheet.h"
#include "app/Sheets.h"
#include "browse/GridColumn.h"
#include "browse/GridTopPanel.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "plan/PlanEditor.h"
#include "plan/sheet/ExplicationSheet.h"
#include "plan/sheet/ParameterSheet.h"
#include "plan/widgets/KindOfElemForm.h"

namespace {

QByteArray programLanguage() {
    QFile f(QStringLiteral(FRAME_TEST_LANG_FILE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(WindowPlan, TheInsertButtonMakesABadgeThroughTheKindDialog) {
    ProgramFolder folder{ProgramFolder::Database::Supplied, programLanguage()};
    BoxRecorder boxes;
    std::unique_ptr<app::TMainForm> form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    ASSERT_TRUE(form->Login());
    boxes.sink.boxes.clear();  // the first start's notice
    form->resize(1300, 800);
    form->show();
    for (const app::Section& s : app::sections()) {
        for (const char* n : s.sheets) {
            if (QLatin1String(n) == QLatin1String("TabSheetExplication")) {
                form->ShowSection(form->texts().text(QString::fromLatin1(s.key)));
            }
        }
    }
    form->FormPanel->setCurrentIndex(form->pageIndexOf("TabSheetExplication"));
    auto* sheet = dynamic_cast<plan::ExplicationSheet*>(form->activeSheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->editor(), nullptr);
    EXPECT_TRUE(sheet->editor()->dsExplicView.isActive());
    QToolButton* insert = form->buttons.at("btnInsert");
    ASSERT_TRUE(insert->isVisible());
    ASSERT_TRUE(insert->isEnabled());
    // The kind dialog opens modally: choose the window (row 2) and press OK.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<plan::KindOfElemForm*>(w); d && d->isVisible()) {
                d->ListView1->setCurrentRow(2);
                d->btnOk->click();
            }
        }
    });
    insert->click();
    ASSERT_EQ(sheet->editor()->ElemList.size(), 1u);
    EXPECT_GT(sheet->editor()->ElemList[0]->ID, 0);
    EXPECT_EQ(sheet->editor()->dsExplicView.recordCount(), 1);
    // The posting editor sits on this page and shows the element's posting; its
    // price list is the elements' postings.
    ASSERT_NE(form->PanelPost, nullptr);
    EXPECT_TRUE(sheet->postSlot()->isAncestorOf(form->PanelPost));
    EXPECT_EQ(form->sheetState().CurrentView.data(), sheet->view());
    ASSERT_TRUE(form->dsPost()->isActive());
    ASSERT_FALSE(form->dsPost()->isEmpty());
    EXPECT_EQ(form->dsPost()->field("ID_Post").asInteger(),
              sheet->editor()->dsExplicView.field("ID_Post").asInteger());
    EXPECT_EQ(form->dsPost()->field("Name_Post").asString(),
              sheet->editor()->ElemList[0]->Kind);  // named after the kind
    EXPECT_EQ(form->sheetState().PostViewName, QStringLiteral("ExplicCost"));
    // The show-all box follows the Title column: off after the view was made,
    // on again when the sheet comes back with every object's rows shown.
    QCheckBox* all = form->gridTop()->cbShowAll;
    EXPECT_FALSE(all->isChecked());
    all->click();
    EXPECT_TRUE(sheet->grid()->columnByField(QStringLiteral("Title"))->isVisible());
    form->FormPanel->setCurrentIndex(form->pageIndexOf("TabSheetParameter"));
    EXPECT_NE(dynamic_cast<plan::ParameterSheet*>(form->activeSheet()), nullptr);
    EXPECT_FALSE(form->PanelPost->isVisible());  // no postings on the reference sheet
    form->FormPanel->setCurrentIndex(form->pageIndexOf("TabSheetExplication"));
    EXPECT_TRUE(all->isChecked());
    EXPECT_EQ(sheet->editor()->dsExplicView.master(), nullptr);
    all->click();
    EXPECT_FALSE(sheet->grid()->columnByField(QStringLiteral("Title"))->isVisible());
    EXPECT_EQ(sheet->editor()->dsExplicView.recordCount(), 1);
    if (const QByteArray shot = qgetenv("MARVOLIN_PLAN_SHOT"); !shot.isEmpty()) {
        QApplication::processEvents();
        form->grab().save(QString::fromLocal8Bit(shot));
    }
    for (const auto& b : boxes.sink.boxes) {
        ADD_FAILURE() << "box: " << b.title.toStdString() << ": " << b.text.toStdString();
    }
    form->close();
}
