// The lay-out of a banded report: bands placed down the pages in order, rows of each
// section's table, stretched texts, page breaks, sums and page numbers.
#include <QHash>
#include <QPageSize>

#include "output/report/ReportEngine.h"
#include "output/report/ReportTemplate.h"
#include "output/report/TextMetrics.h"

namespace report {

namespace {

using detail::Template;

// Tolerance for millimetre comparisons, so that rounding neither forces a page break nor counts as
// a grown band.
constexpr double kEpsilonMm = 1e-6;

QSizeF paperMm(const PageSetup& page) {
    QSizeF size = QPageSize(page.size).size(QPageSize::Millimeter);
    // In landscape, width and height swap places.
    if (page.orientation == QPageLayout::Landscape)
        size.transpose();
    return size;
}

// Bands that belong to a section: within them sums run over the section, and the first one placed
// marks the section's first page.
bool isSectionKind(PlacedBandKind kind) {
    return kind == PlacedBandKind::Header || kind == PlacedBandKind::Data ||
           kind == PlacedBandKind::Detail || kind == PlacedBandKind::Footer;
}

// A visible text with its template and number format prepared once; each row only evaluates them.
struct CompiledText {
    const TextObject* object = nullptr;
    Template tpl;
    detail::NumberFormat format;
    int measureBox = -1;  // a stretched text's box in the measurer
};

// A band made ready for placing; when present is false, the other members stay empty and flow
// skips the band.
struct CompiledBand {
    const Band* band = nullptr;
    PlacedBandKind kind = PlacedBandKind::Data;
    int section = -1;
    std::vector<CompiledText> texts;  // the visible ones
    double nominalHeight = 0;
    bool present = false;
};

// A band's texts as they print, in the band's own coordinates.
struct EvaluatedBand {
    double height = 0;
    std::vector<PlacedText> texts;
    // One entry per text, which is not null only in the first pass for a text that shows the page
    // count.
    std::vector<const TextObject*> pendingCount;  // per text: holds the page count mark
};

// One lay-out pass: the constructor compiles every band and resolves field and sum references
// through resolver_, and run places the bands page by page. layOut makes one engine, or two when
// the page count is needed inside expressions.
class Engine final : public detail::EvalContext {
public:
    Engine(const ReportLayout& layout, const ReportData& data, int totalPages);

    // The page count is used inside a function or arithmetic: a second pass is needed.
    bool needsSecondPass() const { return totalPagesNested_; }
    LaidOutReport run();

    const QVariant& field(int ref) const override;
    double sum(int ref, bool pageOnly) const override;
    // The current page is already in result_, so this gives 1 on the first page.
    int page() const override { return static_cast<int>(result_.pages.size()); }
    int totalPages() const override { return totalPages_; }
    QString variable(const QString& name) const override;
    QString call(const QString& function, const QString& argument) const override;

private:
    struct TableState {
        const DataTable* table = nullptr;
        int current = -1;             // the last row read; -1: none yet (the first row serves)
        std::vector<int> aggregates;  // the sums over this table's fields
    };
    struct FieldRef {
        int table = -1;
        int column = -1;
    };
    // Three running sums per table column: section sums are reset per section, page sums per page
    // and all three per run.
    struct Aggregate {
        int table = -1;
        int column = -1;
        double section = 0, page = 0, report = 0;
    };
    struct SectionPlan {
        const Section* section = nullptr;
        CompiledBand header, data, detail, footer;
        int sourceTable = -1, detailTable = -1;
        int masterColumn = -1;
        // Row indexes of the detail table under each key's text, in table order.
        QHash<QString, std::vector<int>> detailRows;  // by the detail key's text
    };

    const ReportLayout& layout_;
    const ReportData& data_;
    int totalPages_ = 0;
    bool totalPagesNested_ = false;
    // The page index and the index within page.texts of a text whose page count mark is filled in
    // at the end of run.
    struct PendingCount {
        std::size_t page, text;
        const TextObject* object;
    };
    std::vector<PendingCount> pendingCounts_;

    std::vector<TableState> tables_;
    QHash<QString, int> tableIds_;  // by lower-case name
    std::vector<FieldRef> fields_;
    std::vector<Aggregate> aggregates_;
    detail::RefResolver resolver_;

    CompiledBand title_, pageHeader_, pageFooter_, summary_;
    std::vector<SectionPlan> sections_;

    detail::TextMeasurer measurer_;
    EvaluatedBand row_;  // the band being flowed (its vectors are kept from row to row)
    // The largest counts seen on any earlier page, used to size each new page's vectors.
    std::size_t lastPageTexts_ = 0, lastPageBands_ = 0, lastPageLines_ = 0;
    QSizeF paper_;
    double bodyBottom_ = 0;  // the lowest a band may reach: above the page footer
    // Top of the next band in millimetres from the paper's top edge.
    double y_ = 0;
    // Stays false until a flowed band lands on the page: the first band of a page never moves on,
    // even when too tall, so pages cannot break forever.
    bool pageHasBody_ = false;
    bool sumsOverSection_ = false;
    int sectionFirstPage_ = -1;
    LaidOutReport result_;

    int tableId(const QString& name);
    int fieldColumn(int table, const QString& field) const;
    CompiledBand compile(const Band& band, PlacedBandKind kind, int section);
    void addRow(int table, bool sectionScope, bool pageAndReport);

    void evaluate(const CompiledBand& band, EvaluatedBand& e);
    void place(const CompiledBand& band, EvaluatedBand& evaluated, double top);
    void flow(const CompiledBand& band, int rowTable = -1, double keepWithMm = 0);
    void startPage();
    void finishPage();
    void runSection(SectionPlan& plan);
};

Engine::Engine(const ReportLayout& layout, const ReportData& data, int totalPages)
    : layout_(layout), data_(data), totalPages_(totalPages), paper_(paperMm(layout.page)) {
    // Every reference gets its own entry, repeats included; an unknown table or field yields an
    // entry that reads as empty.
    resolver_.field = [this](const QString& table, const QString& field) {
        const int t = tableId(table);
        fields_.push_back({t, fieldColumn(t, field)});
        return static_cast<int>(fields_.size()) - 1;
    };
    // Sums share one entry per table and column, so the same sum used in two texts is counted
    // once.
    resolver_.aggregate = [this](const QString& table, const QString& field) {
        const int t = tableId(table);
        const int column = fieldColumn(t, field);
        for (int a : tables_[t].aggregates)
            if (aggregates_[a].column == column)
                return a;
        aggregates_.push_back({t, column});
        const int id = static_cast<int>(aggregates_.size()) - 1;
        tables_[t].aggregates.push_back(id);
        return id;
    };

    // Compiling reads the templates through resolver_, so both lambdas must be set first.
    title_ = compile(layout.title, PlacedBandKind::Title, -1);
    pageHeader_ = compile(layout.pageHeader, PlacedBandKind::PageHeader, -1);
    pageFooter_ = compile(layout.pageFooter, PlacedBandKind::PageFooter, -1);
    summary_ = compile(layout.summary, PlacedBandKind::Summary, -1);
    sections_.reserve(layout.sections.size());
    for (std::size_t i = 0; i < layout.sections.size(); ++i) {
        const Section& s = layout.sections[i];
        const int index = static_cast<int>(i);
        SectionPlan plan;
        plan.section = &s;
        plan.header = compile(s.header, PlacedBandKind::Header, index);
        plan.data = compile(s.data, PlacedBandKind::Data, index);
        plan.detail = compile(s.detail, PlacedBandKind::Detail, index);
        plan.footer = compile(s.footer, PlacedBandKind::Footer, index);
        if (!s.source.isEmpty())
            plan.sourceTable = tableId(s.source);
        if (plan.detail.present && !s.detailSource.isEmpty() && plan.sourceTable >= 0) {
            plan.detailTable = tableId(s.detailSource);
            plan.masterColumn = fieldColumn(plan.sourceTable, s.masterKey);
            const DataTable* detail = tables_[plan.detailTable].table;
            const int keyColumn = fieldColumn(plan.detailTable, s.detailKey);
            // Keys are compared as text, so 1 and "1" match; rows too short to hold the key column
            // are left out.
            if (detail && keyColumn >= 0)
                for (std::size_t r = 0; r < detail->rows.size(); ++r)
                    if (keyColumn < static_cast<int>(detail->rows[r].size()))
                        plan.detailRows[detail->rows[r][keyColumn].toString()].push_back(
                            static_cast<int>(r));
        }
        sections_.push_back(std::move(plan));
    }
    // Paper 297 mm, bottom margin 10 and a 15 mm page footer leave bands 272 mm.
    bodyBottom_ = paper_.height() - layout.page.marginsMm.bottom() -
                  (pageFooter_.present ? pageFooter_.nominalHeight : 0);
}

int Engine::tableId(const QString& name) {
    const QString key = name.toLower();
    const auto found = tableIds_.constFind(key);
    if (found != tableIds_.constEnd())
        return *found;
    TableState state;
    // An exact name wins; otherwise the first case-blind match in the map's order is used.
    const auto exact = data_.tables.find(name);
    if (exact != data_.tables.end())
        state.table = &exact->second;
    else
        for (const auto& [tableName, table] : data_.tables)
            if (tableName.compare(name, Qt::CaseInsensitive) == 0)
                state.table = &table;
    // A name that matches no table still gets an id, with a null table.
    tables_.push_back(std::move(state));
    const int id = static_cast<int>(tables_.size()) - 1;
    tableIds_.insert(key, id);
    return id;
}

int Engine::fieldColumn(int table, const QString& field) const {
    const DataTable* t = tables_[table].table;
    return t ? t->fieldIndex(field) : -1;
}

CompiledBand Engine::compile(const Band& band, PlacedBandKind kind, int section) {
    CompiledBand c;
    c.band = &band;
    c.kind = kind;
    c.section = section;
    c.present = band.present();
    if (!c.present)
        return c;
    double bottom = 0;
    for (const TextObject& t : band.texts) {
        if (!t.visible)
            continue;
        // A variable of the text's name replaces its text (memo texts set by name).
        const auto byName = t.name.isEmpty() ? data_.variables.end() : data_.variables.find(t.name);
        const QString& text = byName != data_.variables.end() ? byName->second : t.text;
        c.texts.push_back({&t, Template(text, resolver_), detail::NumberFormat(t.format),
                           t.stretch ? measurer_.box(t.font, t.rectMm.width(), t.wordWrap) : -1});
        // One nested use of the page count in any band is enough to call for a second pass.
        totalPagesNested_ = totalPagesNested_ || c.texts.back().tpl.totalPagesNested();
        bottom = std::max(bottom, t.rectMm.bottom());
    }
    for (const LineObject& l : band.lines)
        bottom = std::max({bottom, l.lineMm.y1(), l.lineMm.y2()});
    // With no declared height, texts ending at 8 mm and a line reaching 9 mm give 9.
    c.nominalHeight = band.heightMm > 0 ? band.heightMm : bottom;
    return c;
}

const QVariant& Engine::field(int ref) const {
    static const QVariant none;
    const FieldRef& f = fields_[ref];
    const TableState& t = tables_[f.table];
    if (!t.table || f.column < 0 || t.table->rows.empty())
        return none;
    // Before the first row is read the first row serves, so a section header can show its first
    // row's fields.
    const auto& row = t.table->rows[t.current < 0 ? 0 : t.current];
    return f.column < static_cast<int>(row.size()) ? row[f.column] : none;
}

double Engine::sum(int ref, bool pageOnly) const {
    const Aggregate& a = aggregates_[ref];
    if (pageOnly)
        return a.page;
    // Outside section bands the report-wide sum is given.
    return sumsOverSection_ ? a.section : a.report;
}

QString Engine::variable(const QString& name) const {
    const auto found = data_.variables.find(name);
    return found != data_.variables.end() ? found->second : QString();
}

QString Engine::call(const QString& function, const QString& argument) const {
    const auto found = data_.functions.find(function);
    return found != data_.functions.end() && found->second ? found->second(argument) : QString();
}

// Adds the current row of the table to each of its sums: to the section sum when sectionScope is
// set, to the page and report sums when pageAndReport is. Callers call it twice per row so that a
// page sum counts the row on the page where it lands.
void Engine::addRow(int table, bool sectionScope, bool pageAndReport) {
    const TableState& t = tables_[table];
    if (t.aggregates.empty())
        return;
    const auto& row = t.table->rows[t.current];
    for (int id : t.aggregates) {
        Aggregate& a = aggregates_[id];
        if (a.column < 0 || a.column >= static_cast<int>(row.size()))
            continue;
        const detail::Value v = detail::valueOfField(row[a.column]);
        double x = v.number;
        // A text that readNumber cannot read adds nothing.
        if (!v.isNumber && !detail::readNumber(v.text, x))
            continue;
        if (sectionScope)
            a.section += x;
        if (pageAndReport) {
            a.page += x;
            a.report += x;
        }
    }
}

void Engine::evaluate(const CompiledBand& band, EvaluatedBand& e) {
    // Sums in a section's bands run over the section's rows; elsewhere over the report's.
    sumsOverSection_ = isSectionKind(band.kind);
    e.height = band.nominalHeight;
    e.texts.clear();
    e.pendingCount.clear();
    e.texts.reserve(band.texts.size());
    e.pendingCount.reserve(band.texts.size());
    for (const CompiledText& c : band.texts) {
        const TextObject& o = *c.object;
        PlacedText p;
        p.text = c.tpl.evaluate(*this, c.format, p.number);
        // A number of 0 or less prints as an empty text.
        if (o.blankUnlessPositive && p.number && *p.number <= 0) {
            p.text.clear();
            p.number.reset();
        }
        // A cut text no longer stands for its number.
        if (o.maxChars > 0 && p.text.size() > o.maxChars) {
            p.text.truncate(o.maxChars);
            p.number.reset();
        }
        p.rectMm = o.rectMm;
        if (o.stretch) {
            // A stretched box grows to its measured height and never shrinks below its declared
            // one.
            const double needed = measurer_.heightMm(c.measureBox, p.text);
            if (needed > p.rectMm.height())
                p.rectMm.setHeight(needed);
        }
        e.height = std::max(e.height, p.rectMm.bottom());
        p.font = o.font;
        p.align = o.align;
        p.valign = o.valign;
        p.frames = o.frames;
        p.frameWidthMm = o.frameWidthMm;
        p.wordWrap = o.wordWrap;
        // In the second pass totalPages_ is known, so nothing is pending.
        e.pendingCount.push_back(totalPages_ < 0 && c.tpl.usesTotalPages() ? &o : nullptr);
        e.texts.push_back(std::move(p));
    }
    // A grown band keeps its boxed row closed: framed texts that reached its foot
    // reach the new foot.
    if (e.height > band.nominalHeight + kEpsilonMm)
        for (PlacedText& p : e.texts)
            if (p.frames != FrameNone && p.rectMm.bottom() >= band.nominalHeight - 0.01)
                p.rectMm.setBottom(e.height);
}

void Engine::place(const CompiledBand& band, EvaluatedBand& evaluated, double top) {
    LaidOutPage& page = result_.pages.back();
    const double left = layout_.page.marginsMm.left();
    const double width = paper_.width() - left - layout_.page.marginsMm.right();
    const int index = static_cast<int>(page.bands.size());
    // The band's box spans the paper's width inside the left and right margins.
    page.bands.push_back({band.kind, QRectF(left, top, width, evaluated.height), band.section});
    for (std::size_t i = 0; i < evaluated.texts.size(); ++i) {
        PlacedText& t = evaluated.texts[i];
        // The texts are shifted into paper coordinates and moved out of `evaluated`, so a band
        // must be evaluated again before it is placed again.
        t.rectMm.translate(left, top);
        t.band = index;
        if (evaluated.pendingCount[i])
            pendingCounts_.push_back(
                {result_.pages.size() - 1, page.texts.size(), evaluated.pendingCount[i]});
        page.texts.push_back(std::move(t));
    }
    for (const LineObject& l : band.band->lines)
        page.lines.push_back({l.lineMm.translated(left, top), l.widthMm, index});
    if (sectionFirstPage_ < 0 && isSectionKind(band.kind))
        sectionFirstPage_ = static_cast<int>(result_.pages.size()) - 1;
}

// Places a band where the last one ended, on the next page when it (and `keepWithMm`
// below it) does not fit. A row of `rowTable` enters the page's and the report's sums
// once its page is known.
void Engine::flow(const CompiledBand& band, int rowTable, double keepWithMm) {
    if (!band.present)
        return;
    evaluate(band, row_);
    // Past the body's foot, the page is closed with its footer and a new page opens. The band is
    // evaluated again because its page number and page sums have changed.
    if (pageHasBody_ && y_ + row_.height + keepWithMm > bodyBottom_ + kEpsilonMm) {
        finishPage();
        startPage();
        evaluate(band, row_);
    }
    place(band, row_, y_);
    y_ += row_.height;
    pageHasBody_ = true;
    // Only now is the row's page known, so its page and report sums are added here.
    if (rowTable >= 0)
        addRow(rowTable, false, true);
}

void Engine::startPage() {
    if (!result_.pages.empty()) {
        const LaidOutPage& last = result_.pages.back();
        lastPageTexts_ = std::max(lastPageTexts_, last.texts.size());
        lastPageBands_ = std::max(lastPageBands_, last.bands.size());
        lastPageLines_ = std::max(lastPageLines_, last.lines.size());
    }
    LaidOutPage& page = result_.pages.emplace_back();
    // Pages of a report hold about as many texts as the fullest one before.
    page.texts.reserve(lastPageTexts_);
    page.bands.reserve(lastPageBands_);
    page.lines.reserve(lastPageLines_);
    y_ = layout_.page.marginsMm.top();
    pageHasBody_ = false;
    // Page sums restart before the title and the page header are evaluated.
    for (Aggregate& a : aggregates_)
        a.page = 0;
    const bool first = result_.pages.size() == 1;
    // The title goes only on the first page, above the page header. Neither band is flowed, so
    // neither checks for room.
    for (const CompiledBand* band : {first ? &title_ : nullptr, &pageHeader_}) {
        if (!band || !band->present)
            continue;
        EvaluatedBand e;
        evaluate(*band, e);
        place(*band, e, y_);
        y_ += e.height;
    }
}

void Engine::finishPage() {
    if (!pageFooter_.present)
        return;
    EvaluatedBand e;
    evaluate(pageFooter_, e);
    // The footer either follows the last band directly or sits at the page's foot above the bottom
    // margin.
    const double top =
        layout_.pageFooterUnderLastRow
            ? y_
            : paper_.height() - layout_.page.marginsMm.bottom() - pageFooter_.nominalHeight;
    place(pageFooter_, e, top);
}

void Engine::runSection(SectionPlan& plan) {
    const Section& s = *plan.section;
    if (!s.visible)
        return;
    const DataTable* source = plan.sourceTable >= 0 ? tables_[plan.sourceTable].table : nullptr;
    const int rows = source ? static_cast<int>(source->rows.size()) : 0;
    // A sourced section without rows is skipped unless printIfEmpty is set; a section without a
    // source prints its header and footer once.
    if (!s.source.isEmpty() && rows == 0 && !s.printIfEmpty)
        return;
    for (Aggregate& a : aggregates_)
        a.section = 0;
    sectionFirstPage_ = -1;

    // A section header does not stay alone at the foot of a page: it goes on with room
    // for its first row.
    flow(plan.header, -1, rows > 0 && plan.data.present ? plan.data.nominalHeight : 0);
    if (plan.data.present && rows > 0) {
        for (int r = 0; r < rows; ++r) {
            tables_[plan.sourceTable].current = r;
            // The section sum counts the row before it is placed; flow adds the page and report
            // sums after placing it.
            addRow(plan.sourceTable, true, false);
            flow(plan.data, plan.sourceTable);
            if (plan.detailTable < 0 || plan.masterColumn < 0)
                continue;
            const auto& masterRow = source->rows[r];
            if (plan.masterColumn >= static_cast<int>(masterRow.size()))
                continue;
            const auto found = plan.detailRows.constFind(masterRow[plan.masterColumn].toString());
            if (found == plan.detailRows.constEnd())
                continue;
            // The matching detail rows follow their master row in the detail table's order.
            for (int d : *found) {
                tables_[plan.detailTable].current = d;
                addRow(plan.detailTable, true, false);
                flow(plan.detail, plan.detailTable);
            }
        }
    }
    flow(plan.footer);
    if (!s.name.isEmpty())
        result_.outline.push_back({s.name, sectionFirstPage_ >= 0
                                               ? sectionFirstPage_
                                               : static_cast<int>(result_.pages.size()) - 1});
}

LaidOutReport Engine::run() {
    result_ = {};
    result_.name = layout_.name;
    result_.page = layout_.page;
    for (TableState& t : tables_)
        t.current = -1;
    for (Aggregate& a : aggregates_)
        a = {a.table, a.column};
    startPage();
    for (SectionPlan& plan : sections_)
        runSection(plan);
    // The summary flows after the last section, then the last page gets its footer.
    flow(summary_);
    finishPage();
    // The page count is known now: it replaces its marks.
    const int total = static_cast<int>(result_.pages.size());
    for (const PendingCount& p : pendingCounts_) {
        PlacedText& t = result_.pages[p.page].texts[p.text];
        const QString& format = p.object->format;
        const QString count =
            format.isEmpty() ? QString::number(total) : formatNumber(total, format);
        // A text that is nothing but the mark also gets the count as its number.
        if (t.text == detail::kTotalPagesMark)
            t.number = total;
        t.text.replace(detail::kTotalPagesMark, count);
    }
    pendingCounts_.clear();
    return std::move(result_);
}

}  // namespace

LaidOutReport layOut(const ReportLayout& layout, const ReportData& data) {
    // The page count is known once the pages are laid out. Alone in its brackets it is
    // written in afterwards; inside a function or a sum the pages are laid out again.
    Engine engine(layout, data, -1);
    LaidOutReport report = engine.run();
    if (!engine.needsSecondPass())
        return report;
    // The second engine gets the first pass's page count and returns its own lay-out.
    Engine second(layout, data, static_cast<int>(report.pages.size()));
    return second.run();
}

}  // namespace report
