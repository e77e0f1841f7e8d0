#pragma once

#include <QDate>
#include <QString>
#include <array>

namespace report {

// The sections of the common report, in the order of the reports sheet's list; the
// last two (grand totals, exchange rates) have no data of their own.
enum CommonSection {
    SecWork,
    SecPersonWork,
    SecRasMat,
    SecSupply,
    SecPerson,
    SecPay,
    SecIncoming,
    SecProblem,
    SecTabel,
    SecDevice,
    SecWorkRest,
    SecMaterialRest,
    SecBalance,
    SecExplication,
    SecSummary,
    SecCourse,
};
inline constexpr int kDataSections = 14;
inline constexpr int kAllSections = 16;

// The table name under which each data section's rows reach the layout.
inline constexpr std::array<const char*, kDataSections> kSectionTables{
    {"frxWork", "frxPersonWork", "frxRasMat", "frxSupply", "frxPerson", "frxPay", "frxIncoming",
     "frxProblem", "frxTabel", "frxDevice", "frxWorkRest", "frxMaterialRest", "frxBalance",
     "frxExplication"}};

// What the common report is made of: the ticked sections, the chosen object's path
// (empty for the root: everything), the period condition that follows "NDate" with
// its printed text, the sort choice (0 by date, 1 by name) and the timesheet's month.
struct CommonReportRequest {
    std::array<bool, kAllSections> sections{};
    QString objectPath;
    QString dateCondition;
    QString dateDescription;
    int sort = 0;
    QDate tabelDate;
};

// The statements of the fourteen data sections ("select 1;" for an unticked one) and
// of the explication's parameter lines (empty when the explication is not ticked),
// with the object, period and order conditions appended.
struct SectionStatements {
    std::array<QString, kDataSections> sections;
    QString explicParam;
};
SectionStatements commonStatements(const CommonReportRequest& request);

// The object condition: the object itself and everything below it, and nothing else
// (a sibling whose name merely starts the same stays out):
//   and (Title = "P" or Title like "P/%")
// with the text safely quoted and the pattern characters of P bracketed. Empty for
// the root (empty path).
QString objectCondition(const QString& path);
// The text as a LIKE pattern that matches exactly that text: * ? # [ % _ bracketed.
QString likeLiteral(const QString& text);

}  // namespace report
