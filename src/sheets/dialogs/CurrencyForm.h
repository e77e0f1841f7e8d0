#pragma once

#include <QDialog>
#include <QString>
#include <functional>

namespace app {
class Texts;
class Messages;
struct Session;
}  // namespace app
namespace data {
class Dataset;
class DataSource;
}  // namespace data
namespace db {
class SqlRunner;
}
namespace browse {
class DBNumberEdit;
}
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace sheets {

// Where the rates dialog keeps the workstation's general rates and default
// currency: the window's layout store, by property path.
class RateLayout {
public:
    virtual ~RateLayout() = default;
    virtual void writeLayoutValue(const QString& path, const QString& value) = 0;
};

// The layout paths of the rates (captions) and of the default currency (tags).
struct RateLayoutPaths {
    QString usdCaption = QStringLiteral("labUSD.<P>.Caption");
    QString eurCaption = QStringLiteral("labEUR.<P>.Caption");
    QString usdTag = QStringLiteral("labUSD.<P>.Tag");
    QString eurTag = QStringLiteral("labEUR.<P>.Tag");
};

// The rates dialog (caption "TNS_CURRENCY_COURSE"): the general rates of the
// workstation (editDoll, editEuro, shown as 27.40), btnDown copying them into
// the special rates of the current object (editSpecUSD, editSpecEURO, bound to
// SpecCourseUSD and SpecCourseEURO of the object tree's current row), btnUp
// copying back, the default currency (cbRub, cbDoll, cbEuro) with the names of
// the three currencies (ceRub, ceDoll, ceEuro), btnOk and btnClose. Enter
// anywhere acts as btnOk.
//
// Applying (btnOk): both general rates must be numbers ("," or "."), else an
// error box names the box, nothing is applied and the dialog stays open. Then
// the rates go to the session and to the layout captions, the default currency
// to the session and the layout tags, each changed name to the language file
// and to its row of [Currency], the object's row is posted, and, when a name
// changed, onNamesChanged runs (the window reopens its view and refreshes its
// lookups). A database error shows its box; the dialog then closes.
class TCurrencyForm : public QDialog {
    Q_OBJECT
public:
    TCurrencyForm(app::Texts& texts, const app::Messages& messages, app::Session& session,
                  db::SqlRunner& runner, QWidget* parent = nullptr);

    void setRateLayout(RateLayout* layout, RateLayoutPaths paths = {});
    // The object tree: its current row gives the special rates and the title.
    void setObjectTree(data::Dataset* objectTree);

    // Fills the boxes from the session and the texts (done when shown).
    void prepare();
    // btnOk: true when the values were applied and the dialog closed.
    bool apply();
    bool namesChanged() const { return namesChanged_; }
    std::function<void()> onNamesChanged;

    QLineEdit* editDoll;
    QLineEdit* editEuro;
    QToolButton* btnDown;
    QToolButton* btnUp;
    QGroupBox* groupSpec;
    browse::DBNumberEdit* editSpecUSD;
    browse::DBNumberEdit* editSpecEURO;
    QRadioButton* cbRub;
    QRadioButton* cbDoll;
    QRadioButton* cbEuro;
    QLineEdit* ceRub;
    QLineEdit* ceDoll;
    QLineEdit* ceEuro;
    QPushButton* btnOk;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void copyDown();
    void copyUp();
    void applyNames();

    app::Texts& texts_;
    const app::Messages& messages_;
    app::Session& session_;
    db::SqlRunner& runner_;
    RateLayout* layout_ = nullptr;
    RateLayoutPaths paths_;
    data::Dataset* objectTree_ = nullptr;
    data::DataSource* srcObject_;
    QString shownNames_[3];
    bool namesChanged_ = false;
};

}  // namespace sheets
