// The table properties dialog's own layout, read and set by the layout file's paths.
#include <QSplitter>

#include "browse/TablePropForm.h"

namespace browse {

// Each path here is matched exactly, letter for letter, by layoutValue and setLayoutValue. A path
// outside this list reads as an empty string and is ignored when written.
QStringList TTablePropForm::layoutPaths() {
    return {QStringLiteral("<P>.ActiveControl"),
            QStringLiteral("<P>.Height"),
            QStringLiteral("<P>.Left"),
            QStringLiteral("<P>.PixelsPerInch"),
            QStringLiteral("<P>.Top"),
            QStringLiteral("<P>.Width"),
            QStringLiteral("<P>.WindowState"),
            QStringLiteral("ColumnListPanel.<P>.Width"),
            QStringLiteral("Panel1.Panel2.<P>.Height")};
}

QString TTablePropForm::layoutValue(const QString& path) const {
    // While the normal geometry is valid it is used, so a maximized dialog still records the size
    // and place it goes back to. Otherwise the current geometry is taken.
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    // Gives the focused widget's object name only when that widget lies inside the dialog; focus
    // anywhere else gives an empty string.
    if (path == QLatin1String("<P>.ActiveControl"))
        return focusWidget() && isAncestorOf(focusWidget()) ? focusWidget()->objectName()
                                                            : QString();
    if (path == QLatin1String("<P>.Height"))
        return QString::number(g.height());
    if (path == QLatin1String("<P>.Left"))
        return QString::number(g.x());
    if (path == QLatin1String("<P>.PixelsPerInch"))
        return QString::number(logicalDpiY());
    if (path == QLatin1String("<P>.Top"))
        return QString::number(g.y());
    if (path == QLatin1String("<P>.Width"))
        return QString::number(g.width());
    if (path == QLatin1String("<P>.WindowState"))
        return isMaximized() ? QStringLiteral("wsMaximized") : QStringLiteral("wsNormal");
    // The first pane's size stands for the width; value(0) yields 0 when the splitter has no
    // panes.
    if (path == QLatin1String("ColumnListPanel.<P>.Width"))
        return QString::number(main_->sizes().value(0));
    if (path == QLatin1String("Panel1.Panel2.<P>.Height"))
        return QString::number(right_->sizes().value(0));
    return {};
}

// The value is parsed once. Numeric paths are skipped when parsing fails, and sizes that are too
// small are ignored: a height of 100 or less, or a width of 200 or less.
void TTablePropForm::setLayoutValue(const QString& path, const QString& value) {
    bool ok = false;
    const int n = value.toInt(&ok);
    auto splitTo = [n](QSplitter* s) {
        const QList<int> sizes = s->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // A split is applied only when the first pane gets more than 20 pixels and, if the total
        // is known, the second keeps more than 20. With a total of 500, n from 21 to 479 is
        // accepted, and n = 300 gives 300 and 200. With no total, both panes get n.
        if (n > 20 && (total <= 0 || n < total - 20))
            s->setSizes({n, total > 0 ? total - n : n});
    };
    if (path == QLatin1String("<P>.ActiveControl")) {
        // An empty name is refused even when findChild matches some child.
        if (auto* w = findChild<QWidget*>(value); w && !value.isEmpty())
            w->setFocus();
    } else if (path == QLatin1String("<P>.Height") && ok && n > 100) {
        resize(width(), n);
    } else if (path == QLatin1String("<P>.Width") && ok && n > 200) {
        resize(n, height());
    } else if (path == QLatin1String("<P>.Left") && ok) {
        move(n, y());
    } else if (path == QLatin1String("<P>.Top") && ok) {
        move(x(), n);
    } else if (path == QLatin1String("<P>.WindowState")) {
        // Only the maximized bit is set or cleared; other state bits such as minimized stay as
        // they are, and any other value changes nothing.
        if (value == QLatin1String("wsMaximized"))
            setWindowState(windowState() | Qt::WindowMaximized);
        else if (value == QLatin1String("wsNormal"))
            setWindowState(windowState() & ~Qt::WindowMaximized);
    } else if (path == QLatin1String("ColumnListPanel.<P>.Width") && ok) {
        splitTo(main_);
    } else if (path == QLatin1String("Panel1.Panel2.<P>.Height") && ok) {
        splitTo(right_);
    }
    // "<P>.PixelsPerInch" is written for the record only.
}

}  // namespace browse
