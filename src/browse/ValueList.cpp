#include "browse/ValueList.h"

namespace browse {

QString valueListStatement(const QString& sheetStatement, const QString& field) {
    QString s = sheetStatement;
    int semicolon = s.indexOf(';');
    if (semicolon >= 0)
        s.remove(semicolon, 1);
    return QStringLiteral("select  \"'\" + ") + field + QStringLiteral(" + \"'\" as ") + field +
           QStringLiteral(" from ( ") + s + QStringLiteral(" ) group by ") + field +
           QStringLiteral(";");
}

QStringList readValueList(jet::Connection& connection, const QString& statement,
                          const jet::Params& params) {
    QStringList out;
    jet::Statement st = connection.prepare(statement.toStdString());
    st.bind(params);
    while (st.next()) {
        jet::Value v = st.value(0);
        if (v.isNull())
            continue;
        out << QString::fromStdString(v.toText());
    }
    return out;
}

}  // namespace browse
