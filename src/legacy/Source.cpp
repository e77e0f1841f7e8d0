/*
 * Turns a declared column into the Jet DDL type text used to create it, one case per column kind,
 * with sizes, precision and scale written in where the kind takes them.
 */
#include "legacy/Source.h"

namespace legacy {

std::string jetTypeOf(const SourceColumn& column) {
    switch (column.kind) {
        case ColumnKind::YesNo:
            return "bit";
        case ColumnKind::Byte:
            return "byte";
        case ColumnKind::Integer:
            return "smallint";
        case ColumnKind::Long:
            return "int";
        case ColumnKind::Counter:
            return "counter";
        case ColumnKind::Currency:
            return "currency";
        case ColumnKind::Single:
            return "single";
        case ColumnKind::Double:
            return "double";
        case ColumnKind::DateTime:
            return "datetime";
        case ColumnKind::Binary:
            return "binary";
        case ColumnKind::Text:
            // A text without a positive size gets 255: size 0 gives "text(255)", size 50 gives
            // "text(50)".
            return "text(" + std::to_string(column.size > 0 ? column.size : 255) + ")";
        case ColumnKind::Ole:
            return "longbinary";
        case ColumnKind::Memo:
            return "memo";
        case ColumnKind::Guid:
            return "text(38)";
        case ColumnKind::Decimal:
            return "decimal(" + std::to_string(column.precision) + "," +
                   std::to_string(column.scale) + ")";
    }
    // Reached only when the kind holds a value outside the listed kinds.
    return "text(255)";
}

}  // namespace legacy
