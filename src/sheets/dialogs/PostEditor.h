#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace app {
class Texts;
class Messages;
struct Session;
}  // namespace app
#include "data/Dataset.h"

namespace data {
class DataSource;
}  // namespace data
namespace db {
class SqlRunner;
}
namespace browse {
class DBEdit;
class DBNumberEdit;
class DBDateEdit;
class DBComboBox;
class DBCheckBox;
class DBLookupComboBox;
}  // namespace browse
class QAction;
class QCheckBox;
class QDialog;
class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;

namespace sheets {

class TLookupCostForm;
class TLookupSummaForm;
class TLookupPersonForm;
class TAmountForm;

// The posting editor (the panel PanelPost with the scroll box
// ScrollBoxPostForm): the one panel that edits the posting (a row of Posts)
// of the shown sheet's current record, over the posting dataset dsPost whose
// master is the sheet's view. Controls in tab order: editAmount, editUnit,
// editCost, editDiscount, editMarkup, cbAutoSumma, editSumma, editCurrency,
// editCommited, editActive, editNDate; besides them btnAccountPlus,
// btnAccountMinus, btnCourse and btnPhoto.
//
// The window gives it the posting dataset, the sheet's view (CurrentView), the
// two view names of the sheet, the object tree and the person list, and calls
// updateEnabled() from its idle update. Everything the user starts runs here;
// database errors end the action with the error box, refusals are silent.
class PostEditor : public QWidget {
    Q_OBJECT
public:
    PostEditor(db::SqlRunner& runner, const app::Texts& texts, const app::Messages& messages,
               app::Session& session, QWidget* parent = nullptr);
    ~PostEditor() override;

    // --- What the window gives ----------------------------------------------------
    // dsPost ("select * from Posts\r\nwhere ID_Post = :ID_Post;", master field
    // ID_Post). Its afterPost reopens the master keeping the row number; an
    // afterPost handler already set runs first.
    void setPostDataset(data::Dataset* dsPost);
    data::Dataset* postDataset() const { return post_; }
    // The shown sheet's view (CurrentView): price and sum choices, Up/Down,
    // payments from a posting.
    void setMasterView(data::Dataset* view);
    data::Dataset* masterView() const { return view_; }
    void setPostViewName(const QString& name);        // "WorkPost", ... or empty
    void setPersonPostViewName(const QString& name);  // "PersonPost" or empty
    // The object tree: its current row gives the special rates.
    void setObjectTree(data::Dataset* objectTree);
    // The current object's people (dsPerson2) for the person pick.
    void setPersonList(data::Dataset* persons);
    data::Dataset* personList() const { return persons_; }
    // True while the payments or incoming-money sheet shows: the two payment
    // actions are then disabled.
    std::function<bool()> paySheetShown;
    // Shows a dialog modally and returns its result (QDialog::exec by default;
    // tests answer in its place).
    std::function<int(QDialog& dialog)> execDialog;
    // The shown sheet's edit dataset (the source of the Insert command): the record
    // whose picture PhotoView shows.
    std::function<data::Dataset*()> recordDataset;

    // The currency list of editCurrency ("select * from [Currency] order by
    // Name_Currency;"), read again by refreshLookups().
    data::Dataset* currencyList() const { return currencies_.get(); }
    void refreshLookups();

    // --- Behaviour ------------------------------------------------------------------
    // The idle rules: shown when it has a parent; boxes and choice buttons
    // enabled by the fields of the views.
    void updateEnabled();
    // Entering the editor: the master is reopened keeping its row number.
    void enterEditor();
    // Leaving it: the automatic sum question, then the post. False when the
    // post was refused or failed.
    bool leaveEditor();
    // The sum button (editSumma button 0).
    void countSum();
    // The price choice (editCost button 0) and the sum choice (editSumma button 1).
    void chooseCost();
    void chooseSumma();
    // The quantities dialog (editAmount button 0).
    void editAmounts();
    // The list of units (entering editUnit).
    void fillUnits();
    // Incoming money (AccountPlus) or a payment (AccountMinus) from the posting.
    void accountPlus();
    void accountMinus();
    // The amount hint of editCost or editSumma (empty for other boxes or an empty box).
    QString amountHint(QWidget* box) const;
    // Moves the view one row (Up: -1, Down: +1) and reopens it keeping the row.
    void moveView(int step);
    // The record's picture (PhotoView): its "ImageFile" in the image viewer; a name
    // changed there with OK is stored (edit, set, post).
    void photoView();
    // PhotoView's state: enabled when the record has the field "ImageFile", the button
    // greyed while the field is empty.
    void updatePhoto();
    bool photoGreyed() const;

    // --- Controls -------------------------------------------------------------------
    QScrollArea* ScrollBoxPostForm;
    browse::DBNumberEdit* editAmount;
    browse::DBComboBox* editUnit;
    browse::DBNumberEdit* editCost;
    browse::DBNumberEdit* editDiscount;
    browse::DBNumberEdit* editMarkup;
    QCheckBox* cbAutoSumma;  // kept in the layout by the window
    browse::DBNumberEdit* editSumma;
    browse::DBLookupComboBox* editCurrency;
    browse::DBCheckBox* editCommited;
    browse::DBCheckBox* editActive;
    browse::DBDateEdit* editNDate;
    QLabel* labAmount;
    QLabel* labUnit;
    QLabel* labCost;
    QLabel* labSumma;
    QLabel* labNDate;
    QLabel* labCurrency;
    QLabel* labDiscount;
    QLabel* labMarkup;
    QToolButton* btnAccountPlus;
    QToolButton* btnAccountMinus;
    QToolButton* btnCourse;
    QToolButton* btnPhoto;
    QAction* AccountPlus;
    QAction* AccountMinus;
    QAction* PhotoView;

    // Index of the buttons of the boxes.
    static constexpr int kAmountButton = 0;  // editAmount: the quantities
    static constexpr int kCostButton = 0;    // editCost: the price choice
    static constexpr int kSumButton = 0;     // editSumma: compute the sum
    static constexpr int kSummaButton = 1;   // editSumma: the sum choice

    // The dialogs (created once).
    TLookupCostForm* LookupCostForm;
    TLookupSummaForm* LookupSummaForm;
    TLookupPersonForm* LookupPersonForm;
    TAmountForm* AmountForm;

signals:
    // btnCourse: the window shows the rates dialog.
    void courseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void focusChanged(QWidget* old, QWidget* now);
    bool inEditor(QWidget* w) const;
    void afterPost(data::Dataset& post);
    void currencyChosen();
    bool currencyBoxFocused() const;
    void makePay(bool incoming);
    void showHint(QWidget* box, const QPoint& globalPos);
    void refreshHint();
    int runDialog(QDialog& dialog);
    // Runs a user action: database errors show the error box, refusals are silent.
    void guarded(const std::function<void()>& action);
    template <class Form>
    void choose(Form* form, data::Dataset* lookup, const QString& viewName, const char* linkField,
                const char* valueField);

    db::SqlRunner& runner_;
    const app::Texts& texts_;
    const app::Messages& messages_;
    app::Session& session_;
    data::DataSource* srcPost_;
    data::DataSource* srcCurrency_;
    std::unique_ptr<data::Dataset> currencies_;
    std::unique_ptr<data::Dataset> lookupCost_;
    std::unique_ptr<data::Dataset> lookupSumma_;
    QPointer<data::Dataset> post_;
    data::Dataset::Handler previousAfterPost_;  // the posting's own handler, run first
    QPointer<data::Dataset> view_;
    QPointer<data::Dataset> objectTree_;
    QPointer<data::Dataset> persons_;
    QString postViewName_;
    QString personPostViewName_;
    bool inside_ = false;  // the focus is in the editor
    bool currencyBusy_ = false;
    QTimer* hintTimer_;
    QPointer<QWidget> hintBox_;
};

}  // namespace sheets
