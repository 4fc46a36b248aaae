/*
 * Turns a ReportLayout and a list of records into a PageModel by flowing bands down columns and
 * pages. Each render call builds a Renderer. It first evaluates every row's group keys as text,
 * then walks the rows once. Before each row it closes the groups whose key changed, innermost
 * footer first, opens their new headers, and places the detail band. A cursor (m_y, m_column, the
 * last page) is advanced by makeRoom to the next column or page. startPage and startColumn repeat
 * the page header, title and column header, and finishPage pins the page footer to the bottom
 * margin.
 */
#include "core/report/reportengine.h"

#include <stdexcept>

#include <QSqlField>

namespace quorvel {

namespace {

// Tolerance in millimetres for makeRoom's fit test, so a band ending exactly on m_bottom after
// floating-point sums still fits.
constexpr double kEpsilon = 1e-6;

// The row an expression reads, plus the half-open range [begin, end) that SUM and COUNT run over;
// row -1 reads no record, so columns evaluate to null.
struct Scope {
    int row = -1;
    int begin = 0;
    int end = 0;
};

class Renderer {
public:
    // Example: 210 mm paper, 10 mm side margins, two columns 5 mm apart give (210 - 20 - 5) / 2 =
    // 92.5 mm per column. m_bottom is raised by the page footer's full height, children included,
    // even when the footer skips the last page.
    Renderer(const ReportLayout &layout, const QList<QSqlRecord> &rows, const QDateTime &printTime)
        : m_layout(layout)
        , m_rows(rows)
        , m_printTime(printTime)
    {
        m_model.title = layout.name();
        m_model.pageSize = layout.pageSize();
        m_model.orientation = layout.orientation();
        const QSizeF paper = m_model.paperSize();
        const QMarginsF margins = layout.margins();
        m_paperHeight = paper.height();
        const int columns = layout.columns();
        m_columnWidth
            = (paper.width() - margins.left() - margins.right() - (columns - 1) * layout.columnSpacing()) / columns;
        m_bottom = m_paperHeight - margins.bottom();
        if (layout.pageFooter().isPresent())
            m_bottom -= blockHeight(layout.pageFooter());
    }

    // Returns a model without pages when there are no rows and printIfEmpty is off; otherwise
    // startPage runs first, so there is at least one page. Checks throw before any page is made.
    PageModel run()
    {
        const int n = int(m_rows.size());
        if (n == 0 && !m_layout.printIfEmpty())
            return m_model;
        checkColumns();
        computeKeys();

        startPage();
        const auto &groups = m_layout.groups();
        const int groupCount = int(groups.size());
        QList<int> groupBegin(groupCount, 0);
        for (int i = 0; i < n; ++i) {
            // Row 0 opens every group; later rows open groups from the outermost changed key
            // inward, and level == groupCount means no key changed.
            const int level = i == 0 ? 0 : breakLevel(i);
            if (i > 0) {
                // Footers close innermost first, each over its group's rows groupBegin[g] up to i
                // - 1, with row i - 1 as the current row.
                for (int g = groupCount - 1; g >= level; --g)
                    flow(groups.at(g).footer, Scope {i - 1, groupBegin.at(g), i});
            }
            // Set before any page break this row causes, so a new page header shows this row
            // rather than the previous one.
            m_nextRow = i;
            if (level < groupCount) {
                // A group header goes to the next column together with its first detail.
                double together = blockHeight(m_layout.detail());
                for (int g = level; g < groupCount; ++g)
                    together += blockHeight(groups.at(g).header);
                // Example: headers of 5 and 8 mm and a 6 mm detail reserve 19 mm, so a header is
                // not left alone at the bottom of a column.
                makeRoom(together);
                for (int g = level; g < groupCount; ++g) {
                    groupBegin[g] = i;
                    // The header's range runs to the end of the rows sharing this and every outer
                    // key, so a SUM in a header totals the group ahead.
                    flow(groups.at(g).header, Scope {i, i, groupEnd(g, i)});
                }
            }
            flow(m_layout.detail(), Scope {i, 0, i + 1});
            // Counts rows through this one; a page footer placed at the next break sums this
            // page's rows up to here.
            m_printed = i + 1;
        }
        if (n > 0) {
            for (int g = groupCount - 1; g >= 0; --g)
                flow(groups.at(g).footer, Scope {n - 1, groupBegin.at(g), n});
        }
        // Summary and any last page header read the last row; with no rows this is -1, which reads
        // no record and gives COUNT 0.
        m_nextRow = n - 1;
        flow(m_layout.summary(), Scope {n - 1, 0, n});
        finishPage(true);
        return m_model;
    }

private:
    double mm(double units) const { return m_layout.toMillimetres(units); }

    // Same sum that place returns for the band, since place stacks each present child below its
    // parent.
    double blockHeight(const ReportBand &band) const
    {
        if (!band.isPresent())
            return 0;
        double h = mm(band.height);
        for (const ReportBand &child : band.children)
            h += blockHeight(child);
        return h;
    }

    // Example: margin 10, width 92.5, spacing 5: column 1 starts at 10 + 97.5 = 107.5 mm.
    double columnLeft(int column) const
    {
        return m_layout.margins().left() + column * (m_columnWidth + m_layout.columnSpacing());
    }

    // Group keys may not aggregate because computeKeys evaluates them one row at a time. Only the
    // first record's fields are checked; with no rows nothing is.
    void checkColumns() const
    {
        for (const ReportGroup &g : m_layout.groups()) {
            if (g.key.hasAggregate())
                throw std::invalid_argument("a group key cannot hold SUM or COUNT: " + g.key.source().toStdString());
        }
        if (m_rows.isEmpty())
            return;
        const QSqlRecord &first = m_rows.first();
        for (const QString &c : m_layout.columnsUsed()) {
            if (first.indexOf(c) < 0)
                throw std::invalid_argument("report column not found: " + c.toStdString());
        }
    }

    // Keys are compared as text, so values that print alike fall in one group. The page number is
    // still 0 here.
    void computeKeys()
    {
        const auto &groups = m_layout.groups();
        m_keys.resize(groups.size());
        for (qsizetype g = 0; g < groups.size(); ++g) {
            QStringList &keys = m_keys[g];
            keys.reserve(m_rows.size());
            for (int i = 0; i < m_rows.size(); ++i)
                keys << groups.at(g).key.evaluate(scopeFor(Scope {i, i, i + 1})).toText();
        }
    }

    // The outermost group whose key changes between row i-1 and row i.
    int breakLevel(int i) const
    {
        for (int g = 0; g < m_keys.size(); ++g) {
            if (m_keys.at(g).at(i) != m_keys.at(g).at(i - 1))
                return g;
        }
        return int(m_keys.size());
    }

    // Returns the exclusive end of the run matching first on this key and every outer key; keys A,
    // A, B with first 0 give 2.
    int groupEnd(int group, int first) const
    {
        int j = first + 1;
        for (; j < m_rows.size(); ++j) {
            bool same = true;
            for (int g = 0; g <= group && same; ++g)
                same = m_keys.at(g).at(j) == m_keys.at(g).at(first);
            if (!same)
                break;
        }
        return j;
    }

    ReportScope scopeFor(const Scope &s) const
    {
        ReportScope r;
        r.rows = &m_rows;
        r.row = s.row;
        r.begin = s.begin;
        r.end = s.end;
        r.pageNumber = m_pageNumber;
        r.printTime = m_printTime;
        return r;
    }

    // Clamps the row into range so a page header or title always reads a real record when rows
    // exist; the range spans all rows.
    Scope wholeReport(int row) const
    {
        const int n = int(m_rows.size());
        return Scope {n == 0 ? -1 : qBound(0, row, n - 1), 0, n};
    }

    // m_pageFirstRow limits the page footer's range to this page's rows. The page header prints on
    // page 1 only with printOnFirstPage; the title only on page 1, below it.
    void startPage()
    {
        m_model.pages << ReportPage();
        ++m_pageNumber;
        m_pageFirstRow = m_printed;
        const double left = m_layout.margins().left();
        m_y = m_layout.margins().top();
        const ReportBand &header = m_layout.pageHeader();
        if (header.isPresent() && (m_pageNumber > 1 || header.printOnFirstPage))
            m_y += place(header, wholeReport(m_nextRow), left, m_y);
        if (m_pageNumber == 1 && m_layout.title().isPresent())
            m_y += place(m_layout.title(), wholeReport(0), left, m_y);
        m_columnTop = m_y;
        m_column = 0;
        startColumn();
    }

    // The column header repeats atop every column; m_columnStart marks the empty-column level that
    // makeRoom tests.
    void startColumn()
    {
        m_y = m_columnTop;
        const ReportBand &header = m_layout.columnHeader();
        if (header.isPresent())
            m_y += place(header, wholeReport(m_nextRow), columnLeft(m_column), m_y);
        m_columnStart = m_y;
    }

    // Places the footer at the bottom margin rather than at m_y, in the room the constructor
    // reserved.
    void finishPage(bool last)
    {
        const ReportBand &footer = m_layout.pageFooter();
        if (!footer.isPresent() || (last && !footer.printOnLastPage))
            return;
        const double y = m_paperHeight - m_layout.margins().bottom() - blockHeight(footer);
        place(footer, Scope {m_printed - 1, m_pageFirstRow, m_printed}, m_layout.margins().left(), y);
    }

    // Moves to the next column or page unless height fits below m_y; a band
    // taller than an empty column is placed anyway.
    void makeRoom(double height)
    {
        // Example: m_y 280, height 10, m_bottom 285 moves on, unless m_y is still at
        // m_columnStart, where moving would gain no room.
        if (m_y + height <= m_bottom + kEpsilon || m_y <= m_columnStart + kEpsilon)
            return;
        if (m_column + 1 < m_layout.columns()) {
            ++m_column;
            startColumn();
        } else {
            finishPage(false);
            startPage();
        }
    }

    void flow(const ReportBand &band, const Scope &scope)
    {
        if (!band.isPresent())
            return;
        // A band and its children move as one block and are not split across columns.
        makeRoom(blockHeight(band));
        m_y += place(band, scope, columnLeft(m_column), m_y);
    }

    // Puts a band and its children at (x, y) on the current page; returns the height used.
    double place(const ReportBand &band, const Scope &scope, double x, double y)
    {
        // Draws on the last page, so a page must already be started.
        ReportPage &page = m_model.pages.last();
        const ReportScope evalScope = scopeFor(scope);
        for (const ReportElement &e : band.elements) {
            if (!e.visible)
                continue;
            // Element rectangles are offsets in layout units from the band's corner; a line runs
            // from the rectangle's top-left to its bottom-right.
            const QRectF r(x + mm(e.rect.x()), y + mm(e.rect.y()), mm(e.rect.width()), mm(e.rect.height()));
            switch (e.kind) {
            case ReportElement::Kind::Line:
                page.lines << PageLine {QLineF(r.topLeft(), r.bottomRight()), e.penWidth};
                continue;
            case ReportElement::Kind::Frame:
                page.frames << PageFrame {r, e.penWidth};
                continue;
            default:
                break;
            }
            PageText t;
            t.rect = r;
            t.font = e.font.value_or(m_layout.defaultFont());
            t.alignment = e.alignment;
            t.wordWrap = e.wordWrap;
            if (e.kind == ReportElement::Kind::Label) {
                t.text = e.text;
                t.source = e.name;
            } else {
                t.text = formatReportValue(e.expression.evaluate(evalScope), e.mask);
                // Unnamed fields use their expression text as source, so ReportPage::textsFrom
                // finds them by either.
                t.source = e.name.isEmpty() ? e.expression.source() : e.name;
            }
            // Empty texts, such as null columns, add nothing to the page.
            if (!t.text.isEmpty())
                page.texts << t;
        }
        // Children stack directly below the band and share its scope and x.
        double used = mm(band.height);
        for (const ReportBand &child : band.children) {
            if (child.isPresent())
                used += place(child, scope, x, y + used);
        }
        return used;
    }

    const ReportLayout &m_layout;
    const QList<QSqlRecord> &m_rows;
    const QDateTime m_printTime;
    PageModel m_model;
    QList<QStringList> m_keys; // per group, the key text of every row

    double m_paperHeight = 0;
    double m_columnWidth = 0;
    double m_bottom = 0; // lowest y a flowing band may reach
    int m_pageNumber = 0;
    int m_column = 0;
    double m_y = 0;
    double m_columnTop = 0; // below the page header and title
    double m_columnStart = 0; // below the column header
    int m_nextRow = 0; // the row a page header shows
    int m_printed = 0; // rows printed so far
    int m_pageFirstRow = 0;
};

} // namespace

PageModel ReportEngine::render(const ReportLayout &layout, const QList<QSqlRecord> &rows, const QDateTime &printTime)
{
    return Renderer(layout, rows, printTime).run();
}

// Each field's type comes from the first valid non-null value in its column, else QString;
// ReportValue::fromColumn parses text as a number only in numeric fields.
QList<QSqlRecord> makeReportRows(const QStringList &columns, const QList<QVariantList> &values)
{
    QSqlRecord prototype;
    for (int c = 0; c < columns.size(); ++c) {
        QMetaType type = QMetaType::fromType<QString>();
        for (const QVariantList &row : values) {
            if (c < row.size() && row.at(c).isValid() && !row.at(c).isNull()) {
                type = row.at(c).metaType();
                break;
            }
        }
        prototype.append(QSqlField(columns.at(c), type));
    }
    QList<QSqlRecord> out;
    out.reserve(values.size());
    for (const QVariantList &row : values) {
        QSqlRecord r = prototype;
        for (int c = 0; c < columns.size(); ++c)
            r.setValue(c, c < row.size() ? row.at(c) : QVariant());
        out << r;
    }
    return out;
}

} // namespace quorvel
