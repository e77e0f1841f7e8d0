/*
 * Finds a field's column by name, ignoring case: the first match, or -1.
 */
#include "output/report/ReportModel.h"

namespace report {

int DataTable::fieldIndex(const QString& field) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace report
