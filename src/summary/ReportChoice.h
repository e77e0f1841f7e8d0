#pragma once

#include <QDate>
#include <array>
#include <optional>

namespace summary {

// A section of the common report: its caption key and the access target whose read
// right enables it.
struct ReportSection {
    const char* captionKey;
    int target;
};
inline constexpr int kReportSections = 16;
inline constexpr std::array<ReportSection, kReportSections> kReportSectionList{{
    {"TNS_WORKS", 10},
    {"TNS_GIVINGWORKS", 11},
    {"TNS_CATEGORY_MATERIAL_DISTRIBUTION", 21},
    {"TNS_CATEGORY_MATERIAL_SUPPLY", 20},
    {"TNS_PERSONAL", 30},
    {"TNS_PAY", 60},
    {"TNS_INCOMING", 61},
    {"TNS_DEFECTS", 70},
    {"TNS_TABEL", 33},
    {"TNS_DEVICE", 50},
    {"TNS_WORKPIVOT", 12},
    {"TNS_MATPIVOT", 25},
    {"TNS_BALANCE", 62},
    {"TNS_EXPLICATION", 40},
    {"TNS_SUMMARY", 62},
    {"TNS_COURSE", 62},
}};
// The separate documents.
inline constexpr std::array<const char*, 2> kReportDocuments{{"TNS_WAYBILL", "TNS_PAYSHEET"}};

// What the reports sheet has chosen, as the report builder reads it.
struct ReportChoice {
    enum class Mode { Common, Separate };
    Mode mode = Mode::Common;
    // Ticked and enabled sections of the common report.
    std::array<bool, kReportSections> sections{};
    // The chosen separate document (index in kReportDocuments), none when -1.
    int document = -1;
    // The period of the date panel (either end may be open) and its sort choice
    // (0 by date, 1 by name).
    std::optional<QDate> from;
    std::optional<QDate> to;
    int sort = 0;
    // The same period as the condition that follows "NDate" in a statement, and as
    // the text printed under a report's title; both empty for all dates.
    QString dateCondition;
    QString dateDescription;
};

}  // namespace summary
