/*
 * Builds the grid's status texts from keys passed through the given lookup: a comma-joined list of
 * the grid's active states, a row-count and current-row line, and an export file name with its
 * extension ensured.
 */
#include "browse/core/BrowseTexts.h"

#include <QStringList>

namespace browse {

namespace {

// The sorting and grouping texts follow the others after a blank.
QString blankKeyed(const QString& key, const TextLookup& text) {
    return QLatin1Char(' ') + text(key);
}

}  // namespace

QString gridStateText(const GridStateFlags& flags, const TextLookup& text) {
    QStringList parts;
    if (flags.hiddenColumns)
        parts << text(QStringLiteral("TNS_INVISIBLE_COLUMNS"));
    if (flags.filtered)
        parts << text(QStringLiteral("TNS_FILTER"));
    if (flags.sorted)
        parts << blankKeyed(QStringLiteral("TNS_SORTING"), text);
    if (flags.grouped)
        parts << blankKeyed(QStringLiteral("TNS_GROUPING"), text);
    // With hidden columns and sorting set, the result is the hidden-columns text, a comma, then a
    // blank and the sorting text, so sorting reads as ", sorting".
    return parts.join(QLatin1Char(','));
}

QString statusLineText(bool open, int rowCount, int current, const TextLookup& text) {
    if (!open)
        return text(QStringLiteral("TNS_NODATA"));
    // With 12 rows and current 3, this gives the row-count text " = 12", two blanks, then the
    // current text " = 3".
    return text(QStringLiteral("TNS_ROWCOUNT")) + QStringLiteral(" = ") +
           QString::number(rowCount) + QStringLiteral("  ") + text(QStringLiteral("TNS_CURRENT")) +
           QStringLiteral(" = ") + QString::number(current);
}

QString withExportExtension(const QString& fileName, const QString& extension) {
    // Compares the last three characters case-insensitively, so "data.CSV" with "csv" is kept and
    // "data" becomes "data.csv".
    if (fileName.right(3).compare(extension, Qt::CaseInsensitive) == 0)
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

}  // namespace browse
