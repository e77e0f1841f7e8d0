// The posting editor: its controls, what the window gives it, the idle rules,
// entering and leaving, and the keys of its boxes.
#include "sheets/dialogs/PostEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "app/Messages.h"
#include "app/Texts.h"
#include "browse/DBCheckBox.h"
#include "browse/DBComboBox.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/Helpers.h"
#include "db/SqlRunner.h"
#include "sheets/dialogs/AmountForm.h"
#include "sheets/dialogs/LookupForms.h"

namespace sheets {

// The editor owns the currency list and the two lookup datasets, all on the runner's connection.
// srcPost_ feeds every bound box and the quantities dialog.
PostEditor::PostEditor(db::SqlRunner& runner, const app::Texts& texts,
                       const app::Messages& messages, app::Session& session, QWidget* parent)
    : QWidget(parent),
      runner_(runner),
      texts_(texts),
      messages_(messages),
      session_(session),
      srcPost_(new data::DataSource(this)),
      srcCurrency_(new data::DataSource(this)),
      currencies_(std::make_unique<data::Dataset>()),
      lookupCost_(std::make_unique<data::Dataset>()),
      lookupSumma_(std::make_unique<data::Dataset>()),
      hintTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("PanelPost"));
    currencies_->setObjectName(QStringLiteral("dsCurrency"));
    currencies_->setConnection(&runner_.connection());
    // Only the currency list gets its query here.
    currencies_->setCommandText("select * from [Currency] order by Name_Currency;");
    srcCurrency_->setDataset(currencies_.get());
    lookupCost_->setObjectName(QStringLiteral("dsLookupCost"));
    lookupCost_->setConnection(&runner_.connection());
    lookupSumma_->setObjectName(QStringLiteral("dsLookupSumma"));
    lookupSumma_->setConnection(&runner_.connection());
    // The boxes bind to srcPost_, which already exists. The posting dataset itself comes later
    // through setPostDataset.
    buildControls();

    LookupCostForm = new TLookupCostForm(texts, this);
    LookupSummaForm = new TLookupSummaForm(texts, this);
    LookupPersonForm = new TLookupPersonForm(texts, this);
    AmountForm = new TAmountForm(texts, srcPost_, this);
    // Each dialog keeps the editor as parent, so inEditor counts focus in them as inside. The
    // Window flag makes each one a top-level window instead of a child drawn in the panel.
    for (QDialog* d : std::initializer_list<QDialog*>{LookupCostForm, LookupSummaForm,
                                                      LookupPersonForm, AmountForm}) {
        d->setWindowFlag(Qt::Window);
    }

    // This is a repeating 10 ms interval, and each timeout calls refreshHint.
    hintTimer_->setInterval(10);
    connect(hintTimer_, &QTimer::timeout, this, &PostEditor::refreshHint);
    // Entering and leaving are judged from application-wide focus changes, so moves between
    // widgets are all seen in one place.
    connect(qApp, &QApplication::focusChanged, this, &PostEditor::focusChanged);
    // A failed open is swallowed here. refreshLookups checks isActive and opens the list later.
    try {
        currencies_->open();
    } catch (const std::exception&) {
        // No currency list yet: the box stays empty until refreshLookups().
    }
}

// This puts back the handler that setPostDataset replaced, so the dataset does not keep calling
// into a destroyed editor.
PostEditor::~PostEditor() {
    if (post_) {
        post_->events.afterPost = previousAfterPost_;
    }
}

void PostEditor::buildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ScrollBoxPostForm = new QScrollArea(this);
    ScrollBoxPostForm->setObjectName(QStringLiteral("ScrollBoxPostForm"));
    ScrollBoxPostForm->setWidgetResizable(true);
    ScrollBoxPostForm->setFrameShape(QFrame::NoFrame);
    outer->addWidget(ScrollBoxPostForm);
    auto* body = new QWidget(ScrollBoxPostForm);
    ScrollBoxPostForm->setWidget(body);
    auto* grid = new QGridLayout(body);

    auto label = [&](const char* name, const char* key) {
        auto* l = new QLabel(texts_.text(QString::fromLatin1(key)), body);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // Each numeric box is bound to one field of the posting through srcPost_.
    auto number = [&](const char* name, const char* field) {
        auto* e = new browse::DBNumberEdit(body);
        e->setObjectName(QString::fromLatin1(name));
        e->bind(srcPost_, QString::fromLatin1(field));
        return e;
    };
    labAmount = label("labAmount", "TNS_AMOUNT");
    editAmount = number("editAmount", "Amount");
    editAmount->addEditButton();
    labUnit = label("labUnit", "TNS_UNIT");
    editUnit = new browse::DBComboBox(body);
    editUnit->setObjectName(QStringLiteral("editUnit"));
    editUnit->bind(srcPost_, QStringLiteral("Unit"));
    labCost = label("labCost", "TNS_PRICE");
    editCost = number("editCost", "Cost");
    editCost->addEditButton();
    labDiscount = label("labDiscount", "TNS_DISCOUNT");
    editDiscount = number("editDiscount", "Discount");
    labMarkup = label("labMarkup", "TNS_MARKUP");
    editMarkup = number("editMarkup", "Markup");
    cbAutoSumma = new QCheckBox(body);
    cbAutoSumma->setObjectName(QStringLiteral("cbAutoSumma"));
    cbAutoSumma->setToolTip(texts_.text(QStringLiteral("TNS_AUTOSUMMA")));
    labSumma = label("labSumma", "TNS_SUM");
    editSumma = number("editSumma", "Summa");
    editSumma->addEditButton(QStringLiteral("="));  // compute the sum
    editSumma->addEditButton();                     // the sum choice
    labCurrency = label("labCurrency", "TNS_CURRENCY");
    editCurrency = new browse::DBLookupComboBox(body);
    editCurrency->setObjectName(QStringLiteral("editCurrency"));
    editCurrency->bind(srcPost_, QStringLiteral("ICurrency"));
    editCurrency->setListSource(srcCurrency_, QStringLiteral("ID_Currency"),
                                QStringLiteral("Name_Currency"));
    btnCourse = new QToolButton(body);
    btnCourse->setObjectName(QStringLiteral("btnCourse"));
    btnCourse->setText(QStringLiteral("$"));
    btnCourse->setToolTip(texts_.text(QStringLiteral("TNS_COURSE")));
    editCommited = new browse::DBCheckBox(texts_.text(QStringLiteral("TNS_COMMITED")), body);
    editCommited->setObjectName(QStringLiteral("editCommited"));
    editCommited->setToolTip(texts_.text(QStringLiteral("TNS_COMMITED")));
    editCommited->bind(srcPost_, QStringLiteral("Commited"));
    editActive = new browse::DBCheckBox(texts_.text(QStringLiteral("TNS_ACTIVE")), body);
    editActive->setObjectName(QStringLiteral("editActive"));
    editActive->setToolTip(texts_.text(QStringLiteral("TNS_ACTIVE")));
    editActive->bind(srcPost_, QStringLiteral("Active"));
    labNDate = label("labNDate", "TNS_INPUTDATE");
    editNDate = new browse::DBDateEdit(body);
    editNDate->setObjectName(QStringLiteral("editNDate"));
    editNDate->bind(srcPost_, QStringLiteral("NDate"));
    // The input date is shown but cannot be typed into.
    editNDate->setReadOnly(true);

    AccountPlus = new QAction(this);
    AccountPlus->setObjectName(QStringLiteral("AccountPlus"));
    AccountPlus->setText(QStringLiteral("+"));
    AccountPlus->setToolTip(texts_.text(QStringLiteral("TNS_ACCOUNTPLUS_HINT")));
    AccountMinus = new QAction(this);
    AccountMinus->setObjectName(QStringLiteral("AccountMinus"));
    AccountMinus->setText(QStringLiteral("-"));
    AccountMinus->setToolTip(texts_.text(QStringLiteral("TNS_ACCOUNTMINUS_HINT")));
    PhotoView = new QAction(this);
    PhotoView->setObjectName(QStringLiteral("PhotoView"));
    PhotoView->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    PhotoView->setToolTip(texts_.text(QStringLiteral("TNS_IMAGE_VIEW")));
    PhotoView->setEnabled(false);  // until a record with a picture field is shown
    auto actionButton = [&](const char* name, QAction* action) {
        auto* b = new QToolButton(body);
        b->setObjectName(QString::fromLatin1(name));
        b->setDefaultAction(action);
        return b;
    };
    btnAccountPlus = actionButton("btnAccountPlus", AccountPlus);
    btnAccountMinus = actionButton("btnAccountMinus", AccountMinus);
    btnPhoto = actionButton("btnPhoto", PhotoView);

    // A new label is made on each call because a widget can sit in only one layout, and two rows
    // need a percent sign.
    auto percent = [&] { return new QLabel(QStringLiteral("%"), body); };
    int row = 0;
    grid->addWidget(labAmount, row, 0);
    grid->addWidget(editAmount, row, 1);
    grid->addWidget(labUnit, row, 2);
    grid->addWidget(editUnit, row, 3);
    // Two columns of boxes, each label beside its box, so the panel stays
    // narrow enough for the half of a sheet it is given.
    ++row;
    grid->addWidget(labCost, row, 0);
    grid->addWidget(editCost, row, 1);
    grid->addWidget(labDiscount, row, 2);
    auto* discountRow = new QHBoxLayout;
    discountRow->addWidget(editDiscount, 1);
    discountRow->addWidget(percent());
    grid->addLayout(discountRow, row, 3);
    ++row;
    grid->addWidget(labSumma, row, 0);
    auto* sumRow = new QHBoxLayout;
    sumRow->addWidget(cbAutoSumma);
    sumRow->addWidget(editSumma, 1);
    grid->addLayout(sumRow, row, 1);
    grid->addWidget(labMarkup, row, 2);
    auto* markupRow = new QHBoxLayout;
    markupRow->addWidget(editMarkup, 1);
    markupRow->addWidget(percent());
    grid->addLayout(markupRow, row, 3);
    ++row;
    auto* marks = new QHBoxLayout;
    marks->addWidget(editCommited);
    marks->addWidget(editActive);
    marks->addStretch(1);
    grid->addLayout(marks, row, 0, 1, 2);
    grid->addWidget(labCurrency, row, 2);
    auto* currencyRow = new QHBoxLayout;
    currencyRow->addWidget(editCurrency, 1);
    currencyRow->addWidget(btnCourse);
    grid->addLayout(currencyRow, row, 3);
    ++row;
    auto* actionsRow = new QHBoxLayout;
    actionsRow->addWidget(btnAccountPlus);
    actionsRow->addWidget(btnAccountMinus);
    actionsRow->addWidget(btnPhoto);
    actionsRow->addStretch(1);
    grid->addLayout(actionsRow, row, 0, 1, 2);
    grid->addWidget(labNDate, row, 2);
    grid->addWidget(editNDate, row, 3);
    // The empty row below the last one takes all extra height, which keeps the boxes packed at the
    // top.
    grid->setRowStretch(row + 1, 1);

    // The tab order of the panel.
    QWidget* order[] = {editAmount,   editUnit,    editCost,  editDiscount,
                        editMarkup,   cbAutoSumma, editSumma, editCurrency,
                        editCommited, editActive,  editNDate};
    // Each widget is chained to the next one. For example, editMarkup is followed by cbAutoSumma
    // and then editSumma, so the checkbox sits between markup and sum.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    // Edit buttons report their index, and each handler acts only on the index it expects.
    // editSumma has two buttons and uses the index to tell them apart.
    connect(editAmount, &browse::DBEdit::editButtonClicked, this, [this](int index) {
        if (index == kAmountButton) {
            editAmounts();
        }
    });
    connect(editCost, &browse::DBEdit::editButtonClicked, this, [this](int index) {
        if (index == kCostButton) {
            chooseCost();
        }
    });
    connect(editSumma, &browse::DBEdit::editButtonClicked, this, [this](int index) {
        if (index == kSumButton) {
            countSum();
        } else if (index == kSummaButton) {
            chooseSumma();
        }
    });
    // The unit list is filled each time the box is entered rather than once at build time.
    connect(editUnit, &browse::DBComboBox::entered, this, &PostEditor::fillUnits);
    connect(editCurrency, &browse::LookupComboBox::keyValueChanged, this,
            &PostEditor::currencyChosen);
    connect(btnCourse, &QToolButton::clicked, this, &PostEditor::courseRequested);
    connect(AccountPlus, &QAction::triggered, this, &PostEditor::accountPlus);
    connect(AccountMinus, &QAction::triggered, this, &PostEditor::accountMinus);
    connect(PhotoView, &QAction::triggered, this, &PostEditor::photoView);
    // The filter goes on the inner line edits, where keys and tool-tip events arrive, and
    // eventFilter maps each one back to its box.
    for (browse::DBEdit* box :
         {static_cast<browse::DBEdit*>(editCost), static_cast<browse::DBEdit*>(editSumma)}) {
        box->lineEdit()->installEventFilter(this);
    }
    for (browse::DBEdit* box : {editDiscount, editMarkup}) {
        box->lineEdit()->installEventFilter(this);
    }
}

// The editor's afterPost is chained after any handler the dataset already had. On a switch, the
// old dataset's handler is restored first. For example, dataset A with handler h gets wrapper(h,
// afterPost). Switching to B puts h back on A, and B's own handler is wrapped instead.
void PostEditor::setPostDataset(data::Dataset* dsPost) {
    if (post_) {
        post_->events.afterPost = previousAfterPost_;
    }
    post_ = dsPost;
    // This is cleared so that a null dataset leaves nothing stale for the next switch to restore.
    previousAfterPost_ = nullptr;
    srcPost_->setDataset(dsPost);
    if (dsPost) {
        previousAfterPost_ = dsPost->events.afterPost;
        dsPost->events.afterPost = [this](data::Dataset& d) {
            if (previousAfterPost_) {
                previousAfterPost_(d);
            }
            afterPost(d);
        };
    }
}

void PostEditor::setMasterView(data::Dataset* view) {
    view_ = view;
}

void PostEditor::setPostViewName(const QString& name) {
    postViewName_ = name;
}

void PostEditor::setPersonPostViewName(const QString& name) {
    personPostViewName_ = name;
}

void PostEditor::setObjectTree(data::Dataset* objectTree) {
    objectTree_ = objectTree;
}

void PostEditor::setPersonList(data::Dataset* persons) {
    persons_ = persons;
}

void PostEditor::refreshLookups() {
    guarded([this] {
        // An open list is reopened at the same row, so the chosen currency stays current. A list
        // that failed to open in the constructor is opened here.
        if (currencies_->isActive()) {
            data::ReopenKeepPosition(*currencies_);
        } else {
            currencies_->open();
        }
    });
}

void PostEditor::updateEnabled() {
    // Without a parent the panel has no place, so it is hidden and no enabled states are touched.
    if (!parentWidget()) {
        hide();
        return;
    }
    show();
    // Amount, cost and unit follow the posting's master: each is enabled only while the master is
    // open and has that field. With no master, their states stay as they were.
    data::Dataset* master = post_ ? post_->master() : nullptr;
    if (master) {
        auto has = [master](const char* f) { return master->isActive() && master->hasField(f); };
        editAmount->setEnabled(has("Amount"));
        labAmount->setEnabled(has("Amount"));
        editCost->setEnabled(has("Cost"));
        labCost->setEnabled(has("Cost"));
        editUnit->setEnabled(has("Unit"));
        labUnit->setEnabled(has("Unit"));
    }
    auto viewHas = [this](const char* f) {
        return view_ && view_->isActive() && view_->hasField(f);
    };
    if (master) {
        // The price choice needs Name_Post in the view and a posting view name. The sum choice
        // needs FIO and a person-posting view name. For example, an empty postViewName_ disables
        // the price button even when Name_Post exists.
        editCost->editButton(kCostButton)
            ->setEnabled(viewHas("Name_Post") && !postViewName_.isEmpty());
        editSumma->editButton(kSummaButton)
            ->setEnabled(viewHas("FIO") && !personPostViewName_.isEmpty());
    }
    // Account plus and minus need both ID_Post and ID_Object in the open view, and they are off
    // while paySheetShown returns true. An unset callback counts as false.
    const bool pays =
        viewHas("ID_Post") && viewHas("ID_Object") && !(paySheetShown && paySheetShown());
    AccountPlus->setEnabled(pays);
    AccountMinus->setEnabled(pays);
    updatePhoto();
}

bool PostEditor::inEditor(QWidget* w) const {
    // This walks the parent chain up to the top, so the editor's own dialogs count as inside even
    // though they are separate windows.
    for (; w; w = w->parentWidget()) {
        if (w == this) {
            return true;
        }
    }
    return false;
}

void PostEditor::focusChanged(QWidget* /*old*/, QWidget* now) {
    // While a modal window outside the editor's chain is active, no focus move counts as leaving.
    // Focus landing inside only sets inside_, without the reopen that enterEditor would do.
    if (QApplication::activeModalWidget() && !inEditor(QApplication::activeModalWidget())) {
        // A dialog or a question box of the editor's own: the editor is not left.
        if (now && inEditor(now)) {
            inside_ = true;
        }
        return;
    }
    const bool nowInside = now && inEditor(now);
    // Only a change of side matters, so moving between two boxes of the panel does nothing here.
    if (nowInside == inside_) {
        return;
    }
    // A null focus target means no widget of this application holds focus, so inside_ stays true
    // and a later return does not count as entering.
    if (!now && !nowInside) {
        // The window lost the focus to another program: nothing is left yet.
        return;
    }
    // The flag is set before enterEditor or leaveEditor runs, so a focus change raised while they
    // run compares against the new side.
    inside_ = nowInside;
    if (nowInside) {
        enterEditor();
    } else {
        leaveEditor();
    }
}

void PostEditor::enterEditor() {
    guarded([this] {
        data::Dataset* master = post_ ? post_->master() : nullptr;
        // A posting being edited (the quantities dialog) is not dropped by a reopen.
        if (master && post_->state() == data::State::Browse) {
            data::ReopenKeepPosition(*master);
        }
    });
}

// After every post, the master is reopened at the same position so its rows show the saved values.
void PostEditor::afterPost(data::Dataset& post) {
    if (data::Dataset* master = post.master()) {
        data::ReopenKeepPosition(*master);
    }
}

int PostEditor::runDialog(QDialog& dialog) {
    // A set execDialog replaces the modal run entirely, and then the font copy below is skipped.
    if (execDialog) {
        return execDialog(dialog);
    }
    // The dialogs are separate windows and do not take the editor window's font through
    // propagation, so it is copied before exec.
    if (QWidget* w = window()) {
        dialog.setFont(w->font());
    }
    return dialog.exec();
}

bool PostEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) {
        return QWidget::eventFilter(watched, event);
    }
    browse::DBEdit* box = nullptr;
    // This finds which of the four filtered boxes owns the line edit. Any other line edit passes
    // through unchanged.
    for (browse::DBEdit* b :
         {static_cast<browse::DBEdit*>(editCost), static_cast<browse::DBEdit*>(editSumma),
          static_cast<browse::DBEdit*>(editDiscount), static_cast<browse::DBEdit*>(editMarkup)}) {
        if (b->lineEdit() == edit) {
            box = b;
        }
    }
    if (!box) {
        return QWidget::eventFilter(watched, event);
    }
    // Cost and sum show their own hint instead of the standard tool tip, and returning true
    // suppresses the standard one.
    if (event->type() == QEvent::ToolTip && (box == editCost || box == editSumma)) {
        showHint(box, static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    // Up or Down without modifiers in cost, discount or markup steps the view. The sum box is left
    // out, and keys with a modifier go on to the box.
    if (event->type() == QEvent::KeyPress && box != editSumma) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // The typed text is committed to its field first, so the post inside moveView saves
            // it.
            box->commit();
            moveView(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A negative step moves to the prior row and any other value moves to the next one.
void PostEditor::moveView(int step) {
    guarded([this, step] {
        if (!view_ || !view_->isActive()) {
            return;
        }
        // The posting is saved before its view moves on.
        if (data::isEditing(post_) && !post_->post()) {
            return;
        }
        if (step < 0) {
            view_->prior();
        } else {
            view_->next();
        }
        // The view is reopened at the row it just moved to, so the new position is kept.
        data::ReopenKeepPosition(*view_);
    });
}

}  // namespace sheets
