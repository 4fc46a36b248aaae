/*
 * Builds the returns and gifts query on the shared query window, giving its print layout a hook
 * that asks the window which type is chosen. A proxy model sits between the grid and the query's
 * model, so that changing the type list only renames the quantity and reason headers and does not
 * query again. An event filter on the criteria panel closes the window when a click is released on
 * empty panel space.
 */
#include "reports/ui/tformtdcx.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIdentityProxyModel>
#include <QMouseEvent>
#include <QTableView>

#include "reports/analyses.h"
#include "widgets/rowsetmodel.h"
#include "widgets/windowsizing.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

// The grid's captions, with the quantity and reason columns renamed.
class CaptionProxy final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void setCaption(int section, const QString &caption)
    {
        // A later caption for the same section replaces the earlier one.
        m_captions.insert(section, caption);
        // Signalling just this section makes the view repaint that header only.
        emit headerDataChanged(Qt::Horizontal, section, section);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal display text is replaced; other roles, rows and sections without a
        // caption come from the source model.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_captions.contains(section))
            return m_captions.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QHash<int, QString> m_captions;
};

QueryDef withLayout(QueryDef query, const TFormtdcx *window)
{
    // The layout is built when it is asked for, so it follows the type chosen at that moment, not
    // at construction.
    query.layout = [window] { return returnsGiftsLayout(window->showsGifts()); };
    return query;
}

// Counts only shown columns before the named one, since the grid skips hidden ones: for columns a,
// b (hidden), sl the result for "sl" is 1. Gives -1 when no column has that name.
int shownColumn(const GridDef &grid, const QString &name)
{
    int at = 0;
    for (const GridColumn &c : grid.columns) {
        if (c.name == name)
            return at;
        if (!c.hidden)
            ++at;
    }
    return -1;
}

} // namespace

TFormtdcx::TFormtdcx(const AppContext &context, QWidget *parent)
    : QueryWindow(context, withLayout(returnsGiftsQuery(), this), parent)
{
    // May be null when the form has no such list; showsGifts allows for that.
    m_type = findChild<QComboBox *>(u"ComboBox1"_s);
    m_captions = new CaptionProxy(this);
    m_captions->setSourceModel(model());
    grid()->setModel(m_captions);
    // Fitted after the proxy is set, so the widths are measured on the grid's final model.
    fitColumnsToContents(grid(), ColumnFit::Contents);
    connect(m_type, &QComboBox::currentIndexChanged, this, &TFormtdcx::typeChanged);
    // A click on an empty spot of the criteria panel closes the window, as "返回" does.
    if (auto *panel = findChild<QGroupBox *>())
        panel->installEventFilter(this);
}

TFormtdcx::~TFormtdcx() = default;

bool TFormtdcx::showsGifts() const
{
    // Gifts only when the list reads the gifts entry; any other text, or no list, means returns.
    return m_type && m_type->currentText() == analysistext::giftsEntry();
}

void TFormtdcx::typeChanged()
{
    const bool gifts = showsGifts();
    auto *captions = static_cast<CaptionProxy *>(m_captions);
    captions->setCaption(shownColumn(query().grid, u"sl"_s), analysistext::quantityCaption(gifts));
    captions->setCaption(shownColumn(query().grid, u"bz"_s), analysistext::reasonCaption(gifts));
}

bool TFormtdcx::eventFilter(QObject *watched, QEvent *event)
{
    // Only the panel itself: a click on one of its labels or boxes is theirs.
    const auto *panel = qobject_cast<QGroupBox *>(watched);
    // childAt returns null only over the panel's own empty area; returning true keeps the release
    // from going further.
    if (panel && event->type() == QEvent::MouseButtonRelease
        && !panel->childAt(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        close();
        return true;
    }
    return QueryWindow::eventFilter(watched, event);
}

} // namespace quorvel
