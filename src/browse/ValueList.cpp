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
        // The statement wraps each value in quotes; a quote inside the value is doubled
        // so that the entry, used as a filter, finds the value.
        QString text = QString::fromStdString(v.toText());
        if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) &&
            text.endsWith(QLatin1Char('\''))) {
            QString inner = text.mid(1, text.size() - 2);
            inner.replace(QLatin1Char('\''), QStringLiteral("''"));
            text = QLatin1Char('\'') + inner + QLatin1Char('\'');
        }
        out << text;
    }
    return out;
}

}  // namespace browse
