/*
 * Holds the rows of a grid in one flat row-major list of values, with one position per column
 * name. Positions hold every described column and then any extra key. The shown columns are mapped
 * onto those positions, and the colour callback is given the full row. setRows and setRecords
 * rebuild everything inside a model reset. fetchMore and fetchAll append pages from a RowPages
 * source, and each text value goes through a per-position set so equal strings share one copy.
 */
#include "widgets/rowsetmodel.h"

#include "core/tablerows.h"
#include "widgets/formhelpers.h"

namespace quorvel {

namespace {

// Texts kept per column for sharing: beyond these (a column of unique texts) each row keeps its own.
constexpr qsizetype SharedTexts = 4096;

} // namespace

// m_all keeps every column so that row() returns hidden values. m_def holds only the shown
// columns, which become the view's columns.
RowSetModel::RowSetModel(GridDef def, QObject *parent)
    : QAbstractTableModel(parent)
    , m_all(def)
{
    for (const GridColumn &c : def.columns) {
        if (!c.hidden)
            m_def.columns << c;
    }
}

void RowSetModel::setRows(QList<QVariantMap> rows)
{
    beginResetModel();
    reset(nullptr, 0);
    // Extra keys join m_names in the order they are first seen. For example, with columns A and
    // hidden B and a row {A, C}, the names are A, B, C, and that row stores a, an invalid value,
    // c.
    for (const QVariantMap &r : std::as_const(rows)) {
        for (auto it = r.keyBegin(); it != r.keyEnd(); ++it) {
            if (!m_names.contains(*it))
                m_names << *it;
        }
    }
    m_texts.resize(m_names.size());
    m_cells.reserve(rows.size() * m_names.size());
    for (const QVariantMap &r : std::as_const(rows)) {
        for (qsizetype p = 0; p < m_names.size(); ++p)
            store(r.value(m_names.at(p)), p);
    }
    m_rowCount = rows.size();
    for (const GridColumn &c : std::as_const(m_def.columns))
        m_shown << m_names.indexOf(c.name);
    endResetModel();
}

void RowSetModel::reset(std::shared_ptr<RowPages> more, int pageSize)
{
    m_names.clear();
    for (const GridColumn &c : std::as_const(m_all.columns))
        m_names << c.name;
    m_shown.clear();
    m_cells = {};
    m_texts = {};
    m_rowCount = 0;
    // Passing null, as setRows does, leaves nothing more to fetch.
    m_more = std::move(more); // pages of an earlier result never join these rows
    m_pageSize = pageSize;
}

void RowSetModel::store(QVariant value, qsizetype position)
{
    if (value.metaType() == QMetaType::fromType<QString>()) {
        QSet<QString> &kept = m_texts[position];
        const QString text = value.toString();
        // When an equal text is found, the stored copy replaces the new one, so both cells share
        // one string. Once SharedTexts distinct texts are kept, new texts are stored on their own,
        // while texts already kept are still shared.
        const auto it = kept.constFind(text);
        if (it != kept.constEnd())
            value = *it;
        else if (kept.size() < SharedTexts)
            kept.insert(text);
    }
    m_cells << std::move(value);
}

void RowSetModel::store(const Rows &records)
{
    if (records.isEmpty())
        return;
    // The field positions are looked up once, from the first record, and each record is checked
    // against them.
    QList<int> fields; // the records of one statement share their fields
    for (const GridColumn &c : std::as_const(m_all.columns))
        fields << records.front().indexOf(c.name);
    for (const Row &r : records) {
        // On this path m_names holds exactly m_all's columns, because setRecords resets without
        // adding extra keys, so p indexes both lists.
        for (qsizetype p = 0; p < m_names.size(); ++p) {
            const GridColumn &c = m_all.columns.at(p);
            int f = fields.at(p);
            if (f >= r.count() || (f >= 0 && r.fieldName(f).compare(c.name, Qt::CaseInsensitive) != 0))
                f = r.indexOf(c.name); // a record of other fields than the first
            // A column missing from the record stores an invalid value. Any other value is
            // converted to its column's kind by TableRows::cellOf.
            store(f < 0 ? QVariant() : TableRows::cellOf(c, r.value(f)), p);
        }
    }
    m_rowCount += records.size();
}

void RowSetModel::setRecords(const Rows &records)
{
    setRecords(records, nullptr, 0);
}

void RowSetModel::setRecords(const Rows &first, std::shared_ptr<RowPages> more, int pageSize)
{
    beginResetModel();
    reset(std::move(more), pageSize);
    m_texts.resize(m_names.size());
    for (const GridColumn &c : std::as_const(m_def.columns))
        m_shown << m_names.indexOf(c.name);
    store(first);
    endResetModel();
}

QVariantMap RowSetModel::row(int row) const
{
    QVariantMap out;
    // Values sit row-major. For example, with 3 names, row 2 is at cells 6 to 8. row must be below
    // rowCount.
    const qsizetype at = row * m_names.size();
    for (qsizetype p = 0; p < m_names.size(); ++p)
        out.insert(m_names.at(p), m_cells.at(at + p));
    return out;
}

bool RowSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more && !m_more->atEnd();
}

void RowSetModel::fetchAll()
{
    if (canFetchMore({}))
        append(&RowPages::rest);
}

void RowSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // A page size of zero still reads one row per fetch, rather than nothing.
    append([this](RowPages &pages) { return pages.next(std::max(m_pageSize, 1)); });
}

void RowSetModel::append(const std::function<Rows(RowPages &)> &read)
{
    Rows page;
    // The view asks from its event handling: a failed read ends the list there.
    if (!showingDbErrors([&] { page = read(*m_more); }))
        m_more.reset();
    if (page.isEmpty())
        return;
    // For example, with 200 rows held and a page of 50, rows 200 to 249 are inserted.
    beginInsertRows({}, int(m_rowCount), int(m_rowCount + page.size() - 1));
    store(page);
    endInsertRows();
}

int RowSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rowCount);
}

int RowSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_def.columns.size());
}

QVariant RowSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_shown.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const qsizetype p = m_shown.at(index.column());
        return p < 0 ? QVariant() : m_cells.at(index.row() * m_names.size() + p);
    }
    case Qt::ForegroundRole: {
        // The callback is given the whole row, built anew for each cell it colours, hidden columns
        // included.
        const QColor colour = m_colour ? m_colour(row(index.row())) : QColor();
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags RowSetModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_def.columns.size())
        return m_def.columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace quorvel
