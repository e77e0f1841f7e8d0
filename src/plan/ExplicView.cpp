/*
 * Builds the SQL of the explication view and its column captions. explicViewText adds one summed
 * column, extN, for each dimension found in ExplicParamView to a fixed select. explicCaptions
 * pairs fixed fields with text keys, and pairs ext columns with parameter and dimension names read
 * one query per column. setExplicCaptions then puts those labels on a dataset.
 */
#include "plan/ExplicView.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace plan {

const char* const kExplicViewSelect =
    "SELECT ObjectTree.Path AS Title, Explication.Name_ExplicElem, PostView.Name_Post, "
    "Explication.Kind_ExplicElem, Explication.ClassName_ExplicElem, "
    "Explication.Cycled_ExplicElem, Explication.BadgePicIndex, Explication.ImageFile, "
    "Explication.X_ExplicElem, Explication.Y_ExplicElem, PostView.Amount, PostView.Unit, "
    "PostView.Cost, PostView.Name_Currency, PostView.Summa, PostView.Comments, PostView.NDate, "
    "PostView.Active, PostView.Commited, Explication.Calculation, Explication.IObject AS "
    "ID_Object, Explication.ID_ExplicElem, PostView.ID_Post, PostView.ID_Currency FROM "
    "(Explication INNER JOIN ObjectTree ON Explication.IObject = ObjectTree.ID) LEFT JOIN "
    "PostView ON Explication.IPost = PostView.ID_Post;";

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

std::string explicViewText(db::SqlRunner& runner) {
    const jet::Result pairs = runner.query(
        "select ID_Parameter, ID_Dimention, Name_Parameter + \",\" + Name_Dimention as A from "
        "ExplicParamView Group by ID_Parameter,ID_Dimention, Name_Parameter + \",\" + "
        "Name_Dimention;");
    // The grouped query can return several rows for one dimension, one for each parameter, so the
    // loop sees the same ID_Dimention more than once.
    const int dCol = pairs.columnIndex("ID_Dimention");
    std::string columns;
    std::set<long long> seen;  // one column per dimension, whatever its rows say
    for (const auto& row : pairs.rows) {
        const jet::Value& v = row[std::size_t(dCol)];
        // A null dimension is treated as 0 and gets the column ext0.
        const long long d = v.isNull() ? 0 : v.toInt();
        if (!seen.insert(d).second) {
            continue;
        }
        const std::string n = std::to_string(d);
        // Worked example: dimensions 3 and 7 produce ",(select ... ID_Dimention = 3 ) as
        // ext3,(select ... ID_Dimention = 7 ) as ext7". Each subquery sums the values for the
        // current Explication row.
        columns +=
            ",(select Sum(Cdbl(Value_ExplicParam)) from ExplicParamView where "
            "ExplicParamView.ID_ExplicElem = Explication.ID_ExplicElem and "
            "ExplicParamView.ID_Dimention = " +
            n + " ) as ext" + n;
    }
    std::string text = kExplicViewSelect;
    // The search is done on a lower-cased copy so letter case is ignored. The columns go just
    // before the FROM, after ID_Currency, and the added space keeps them apart from FROM.
    const std::size_t at = lower(text).find("from (explication");
    text.insert(at, columns + " ");
    return text;
}

const std::vector<std::string>& explicShownFields() {
    static const std::vector<std::string> fields{
        "Title", "Name_ExplicElem", "Kind_ExplicElem", "Amount", "Unit",   "Cost",
        "Summa", "Name_Currency",   "Comments",        "NDate",  "Active", "Commited"};
    return fields;
}

bool isExtField(std::string_view field) {
    // The match is on "ext" anywhere in the name, ignoring case, not only at the start.
    return lower(field).find("ext") != std::string::npos;
}

int extDimention(std::string_view field) {
    const std::string l = lower(field);
    const std::size_t at = l.find("ext");
    if (at == std::string::npos) {
        return -1;
    }
    // Only the text after the first "ext" is read. At most 9 digits are allowed, so stoi always
    // fits in int. For example, "ext12" gives 12, "Ext" gives -1 and "ext1a" gives -1.
    const std::string digits = l.substr(at + 3);
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return -1;
    }
    return std::stoi(digits);
}

ExplicCaptions explicCaptions(const data::Dataset& view, db::SqlRunner& runner,
                              const db::Texts& texts) {
    static const std::pair<const char*, const char*> fixed[] = {
        {"Title", "TNS_KIT"},
        {"Name_ExplicElem", "TNS_NAME"},
        {"Kind_ExplicElem", "TNS_CATEGORY2"},
        {"Amount", "TNS_AMOUNT"},
        {"Unit", "TNS_UNIT"},
        {"Cost", "TNS_PRICE"},
        {"Summa", "TNS_SUMMA"},
        {"Name_Currency", "TNS_CURRENCY"},
        {"Comments", "TNS_COMMENTS"},
        {"NDate", "TNS_INPUTDATE"},
        {"Active", "TNS_ACTIVE"},
        {"Commited", "TNS_COMMITED"},
    };
    ExplicCaptions out;
    // Fixed captions come first, in table order, and only for fields the dataset actually has.
    for (const auto& [field, key] : fixed) {
        if (view.hasField(field)) {
            out.emplace_back(field, texts.text(QString::fromLatin1(key)));
        }
    }
    for (int i = 0; i < view.fieldCount(); ++i) {
        const std::string& name = view.fieldDef(i).name;
        if (!isExtField(name)) {
            continue;
        }
        const int d = extDimention(name);
        QString label;
        // An ext field whose number cannot be read is still listed, but with an empty label.
        if (d >= 0) {
            const jet::Value a = runner.field(
                "select Name_Parameter + \",\" + Name_Dimention as A from ParamView where "
                "ID_Dimention = " +
                    std::to_string(d) + ";",
                "A");
            label = QString::fromStdString(a.toText());
        }
        out.emplace_back(name, label);
    }
    return out;
}

void setExplicCaptions(data::Dataset& view, const ExplicCaptions& captions) {
    for (const auto& [field, label] : captions) {
        // Labels are applied in list order; a field listed twice ends up with the later label.
        view.setDisplayLabel(field, label);
    }
}

}  // namespace plan
