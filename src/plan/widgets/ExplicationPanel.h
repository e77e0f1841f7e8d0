#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "db/Texts.h"

class QCheckBox;
class QLabel;
class QSplitter;
class QToolButton;

namespace browse {
class DBEdit;
class DatasetGridSource;
class TZarnDBGrid;
}  // namespace browse
namespace data {
class DataSource;
class DatasetModel;
}  // namespace data

namespace plan {

class PlanEditor;
class PlanView;
class PictureBox;
class TElem;

// The widgets of the explication sheet around one plan editor: the element
// grid (GridExplic) over the element rows, the plan (ImageExplic) with the
// picture panel (PanelImage: Box and its bar) beside it, and the element form
// (ScrollBoxExplicForm: name, kind, the measurements grid). The panel feeds
// the editor the focus of the grid and shows the picture of the selected
// element; the sheet around it opens and closes the datasets.
class ExplicationPanel : public QWidget {
    Q_OBJECT
public:
    ExplicationPanel(PlanEditor& editor, const db::Texts& texts, QWidget* parent = nullptr);
    ~ExplicationPanel() override;

    browse::TZarnDBGrid* GridExplic;
    PlanView* ImageExplic;
    PictureBox* Box;
    QToolButton* btnLoadImage;
    QToolButton* btnClearImage;
    QToolButton* btnShowImage;
    QCheckBox* cbShowImage;
    browse::DBEdit* editExplicName;
    browse::DBEdit* editExplicKind;
    browse::TZarnDBGrid* GridExplicParam;
    QWidget* navExplicParam;  // First, Prior, Next, Last, Insert, Delete
    QToolButton* btnCalculation;
    QWidget* ScrollBoxExplicForm;
    QSplitter* splitPlan;  // PanelExplicGraph: the plan and the picture panel
    QWidget* PanelGridExplic;
    QWidget* PanelImage;
    QWidget* PanelImageTop;
    QSplitter* splitMain;   // the element grid beside the plan and the form
    QSplitter* splitRight;  // the plan over the form

    // The ellipsis of a measurement's parameter (false) or dimension (true)
    // column: the sheet jumps to the reference sheet.
    std::function<void(bool dimention)> jumpToReference;
    // The calculation text's window: edits the text, true on OK.
    std::function<bool(QString& text)> editCalculation;

    // The element grid's columns made from the fields of the element rows: the
    // listed ones and every dimension column, Title hidden, sums under the
    // dimension columns, titles from the captions.
    void rebuildColumns();
    // The titles from the editor's captions (after each open of the rows).
    void updateTitles();
    // The measurements grid's drop-down lists (after the lists were opened).
    void bindParamLookups();
    // CalculationView: enabled while the element row is open, greyed while
    // the element has no calculation text.
    void updateCalculation();
    void CalculationViewExecute();
    bool calculationShownGreyed() const;

    // Asks for a picture file (ImageLoad); empty when none chosen. The sheet
    // may replace it (tests do).
    std::function<QString()> choosePicture;
    // The image viewer: shows a file, returns the file it closed on with OK.
    std::function<std::optional<QString>(const QString& file)> viewPicture;
    // A picture that cannot be read: the message box.
    std::function<void(const QString& message)> loadFailed;

    void ImageLoadExecute();
    void ImageClearExecute();
    void ImageViewExecute();
    // Enables the picture commands as the editor's state allows.
    void updateActions();
    // The picture panel for the element whose selection changed.
    void FormElemSelected(TElem& elem);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildParamNavigator(QWidget* parent);
    void wireParamGrid();

    PlanEditor& editor_;
    const db::Texts& texts_;
    browse::DatasetGridSource* viewSource_;  // owned by its grid, which outlives no source
    browse::DatasetGridSource* paramSource_;
    data::DataSource* srcExplication_;
    data::DatasetModel* parameterList_ = nullptr;
    data::DatasetModel* dimentionList_ = nullptr;
};

}  // namespace plan
