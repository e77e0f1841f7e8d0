#include "browse/ValueList.h"

#include "data/Filter.h"
#include "data/StatementText.h"
#include "db/Quote.h"

namespace browse {

QString valueListStatement(const QString& sheetStatement, const QString& field) {
    const QString s = QString::fromStdString(data::withoutTerminator(sheetStatement.toStdString()));
    const QString quote = QString::fromStdString(db::jetQuote("'"));
    return QStringLiteral("select  ") + quote + QStringLiteral(" + ") + field +
           QStringLiteral(" + ") + quote + QStringLiteral(" as ") + field +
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
        // The statement wraps each value in quotes; the entry is written again as the
        // filter engine reads it back (a quote inside doubled), so that, used as a
        // filter, it keeps exactly the rows holding the value.
        std::string text = v.toText();
        if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
            text = text.substr(1, text.size() - 2);
        out << QString::fromStdString(data::filterValueText(text));
    }
    return out;
}

}  // namespace browse
