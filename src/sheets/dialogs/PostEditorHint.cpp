// The amount hint of the posting editor's price and sum boxes: the value in
// the three currencies by the general rates, on pale yellow, followed while
// the user types.
#include <QColor>
#include <QCursor>
#include <QPalette>
#include <QTimer>
#include <QToolTip>

#include "app/Session.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "sheets/dialogs/PostEditor.h"
#include "sheets/rules/AmountHint.h"

namespace sheets {

// Only the price and sum boxes have a hint; the text is parsed as typed, not the field's stored
// value.
QString PostEditor::amountHint(QWidget* box) const {
    if (box != editCost && box != editSumma) {
        return {};
    }
    const QString text = static_cast<browse::DBEdit*>(box)->text().trimmed();
    if (text.isEmpty()) {
        return {};
    }
    const auto value = parseRate(text);
    if (!value) {
        return {};
    }
    // Without a chosen currency the hint text is built with no currency given.
    std::optional<int> currency;
    const QVariant key = editCurrency->keyValue();
    if (key.isValid() && !key.isNull()) {
        currency = key.toInt();
    }
    // The hint always uses the session's general USD and EUR rates, never an object's special
    // rates.
    return amountHintText(texts_, *value, currency, Rates{session_.RateUSD, session_.RateEUR});
}

void PostEditor::showHint(QWidget* box, const QPoint& globalPos) {
    const QString text = amountHint(box);
    if (text.isEmpty()) {
        QToolTip::hideText();
        hintTimer_->stop();
        return;
    }
    QPalette palette = QToolTip::palette();
    // The pale-yellow palette is set on QToolTip globally, so it applies to every tooltip shown
    // afterwards.
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 205));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
    QString shown = text;
    // Carriage returns in the hint text become newlines for the tooltip.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QToolTip::showText(globalPos, shown, box);
    // The box is remembered, and the timer calls refreshHint so the hint follows the text while
    // the user types.
    hintBox_ = box;
    hintTimer_->start();
}

void PostEditor::refreshHint() {
    // The timer stops once the box is gone or the tooltip has closed.
    if (!hintBox_ || !QToolTip::isVisible()) {
        hintTimer_->stop();
        return;
    }
    QString shown = amountHint(hintBox_);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (shown.isEmpty()) {
        QToolTip::hideText();
        hintTimer_->stop();
    } else if (shown != QToolTip::text()) {
        QToolTip::showText(QCursor::pos(), shown, hintBox_);
    }
}

}  // namespace sheets
