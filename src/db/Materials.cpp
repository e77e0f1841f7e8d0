#include "db/Materials.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/Helpers.h"

namespace db {

namespace {

// The length of the longest start of `s` that reads as a number with "." as the
// decimal point: blanks, a sign, digits, a fraction, an exponent. 0 when no digit
// leads.
std::size_t numberPrefix(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ++j;
            ++fraction;
        }
        if (digits + fraction > 0) {
            digits += fraction;
            i = j;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only with its digits.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t first = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > first)
            i = j;
    }
    return i;
}

}  // namespace

std::optional<double> leadingNumber(const QString& text) {
    const std::string s = text.toStdString();
    const std::size_t n = numberPrefix(s);
    if (n == 0)
        return std::nullopt;
    // The prefix holds only ASCII digits, signs, "." and "e": strtod reads it the same
    // way in every locale the program sets ("." as the decimal point).
    const std::string part = s.substr(0, n);
    char* end = nullptr;
    const double v = std::strtod(part.c_str(), &end);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

double roundToCents(double value) {
    // Through the shortest decimal text of the scaled value, so a product such as
    // 2.0999999999999996 counts as the 2.1 it stands for.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value * 100.0);
    const double scaled = std::strtod(buf, nullptr);
    return std::round(scaled) / 100.0;
}

RequiredQuantity requiredQuantity(const QString& area, const QString& rate) {
    RequiredQuantity r;
    const std::optional<double> a = leadingNumber(area);
    if (!a) {
        r.failedLabelKey = QStringLiteral("TNS_AREA");
        return r;
    }
    const std::optional<double> k = leadingNumber(rate);
    if (!k) {
        r.failedLabelKey = QStringLiteral("TNS_CONSUMPTION");
        return r;
    }
    r.value = roundToCents(*a * *k);
    return r;
}

QString digitNotFoundText(const Texts& texts, const QString& label) {
    QString pattern = texts.text(QStringLiteral("TNS_DIGIT_NOT_FOUND"));
    const qsizetype at = pattern.indexOf(QLatin1String("%s"));
    if (at >= 0)
        pattern.replace(at, 2, label);
    return pattern;
}

StoredRequired storeRequired(SqlRunner& runner, std::int64_t supplyId) {
    StoredRequired out;
    const jet::Params key{{"ID_Supply", jet::Value::integer(supplyId)}};
    const jet::Result rows = runner.query(
        "select S, Consumption, ID_Post from SupplyView where ID_Supply = :ID_Supply;", true, key);
    if (rows.rows.empty())
        return out;
    out.found = true;
    const auto& row = rows.rows.front();
    out.quantity = requiredQuantity(QString::fromStdString(row[0].toText()),
                                    QString::fromStdString(row[1].toText()));
    if (!out.quantity.value || row[2].isNull())
        return out;
    const jet::Params p{{"Required", jet::Value::real(*out.quantity.value)}, {"ID_Post", row[2]}};
    out.written = runner.execChecked(
                      "update Posts set Required = :Required where ID_Post = :ID_Post;", p) >= 0;
    return out;
}

namespace {

std::string restCore(std::int64_t objectId) {
    const std::string id = std::to_string(objectId);
    // Every material, joined with its supplies and consumption of the object: the
    // materials stand on the left so that the engine looks the rows up by material
    // instead of scanning them for each one.
    return "SELECT MaterialView.Mat, MaterialView.ID_Material, T.Unit, Sum(T.Amount) AS Rest "
           "FROM MaterialView LEFT JOIN [SELECT ID_Material, Unit, Amount from SupplyView Where "
           "Active = \"+\" and "
           "ID_Object = " +
           id +
           " UNION ALL SELECT ID_Material, Unit, -Amount from RasMAtView Where Active = \"+\" "
           "and ID_Object = " +
           id +
           "]. AS T ON T.ID_Material = MaterialView.ID_Material GROUP BY MaterialView.Mat, "
           "MaterialView.ID_Material, T.Unit";
}

}  // namespace

std::string materialRestStatement(std::int64_t objectId) {
    return restCore(objectId) + ";";
}

std::string materialRestOrderedStatement(std::int64_t objectId) {
    return restCore(objectId) + " ORDER BY MaterialView.Mat, T.Unit;";
}

QString materialRestHint(SqlRunner& runner, const Texts& texts, std::int64_t materialId,
                         std::int64_t objectId, const jet::Value& unit) {
    const jet::Value rest = runner.field(
        "select Rest from LookupMaterialRest where ID_Material = :ID_Material and ID_Object = "
        ":ID_Object and Unit = :Unit;",
        "Rest", true,
        {{"ID_Material", jet::Value::integer(materialId)},
         {"ID_Object", jet::Value::integer(objectId)},
         {"Unit", unit}});
    if (rest.isNull())
        return texts.text(QStringLiteral("TNS_NOT_SUPPLIED"));
    return texts.text(QStringLiteral("TNS_REST")) + QStringLiteral(": ") +
           QString::number(rest.toDouble(), 'g', 15);
}

bool renameMaterialPostings(SqlRunner& runner, std::int64_t materialId) {
    // The display text is read once from the view that defines it; the postings of the
    // material's supplies and consumption take it by their keys.
    const jet::Params key{{"ID_Material", jet::Value::integer(materialId)}};
    const jet::Value mat = runner.field(
        "select Mat from MaterialView where ID_Material = :ID_Material;", "Mat", true, key);
    const jet::Params p{{"Mat", mat}, {"ID_Material", jet::Value::integer(materialId)}};
    if (runner.execChecked("update Posts set Name_Post = :Mat where ID_Post in (select IPost "
                           "from Supply where IMaterial = :ID_Material);",
                           p) < 0)
        return false;
    return runner.execChecked(
               "update Posts set Name_Post = :Mat where ID_Post in (select IPost "
               "from RasMat where IMaterial = :ID_Material);",
               p) >= 0;
}

std::int64_t insertNamedRow(SqlRunner& runner, std::string_view table, std::string_view keyField,
                            std::string_view nameField, const QString& name) {
    std::string sql = "insert into ";
    sql.append(table).append(" (").append(nameField).append(") values (:Name);");
    if (runner.execChecked(sql, {{"Name", jet::Value::text(name.toStdString())}}) < 0)
        return 0;
    return MaxID(runner, table, keyField);
}

}  // namespace db
