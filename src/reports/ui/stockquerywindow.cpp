/*
 * Adds commands to the shared query window for stock lists: an .xls export when the query carries
 * export settings and, when the query names an archived document kind, voiding a whole document,
 * deleting one line and a help button. The export gathers its rows from the database with the
 * window's current criteria and writes them to the file picked in the replaceable save dialog.
 * Both corrections go through correct(), which takes the grid's current line, lets a check refuse
 * or ask for confirmation, runs the change and then re-runs the query.
 */
#include "reports/ui/stockquerywindow.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTableView>

#include "stock/stockarchive.h"
#include "stock/texts.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"
#include "widgets/xlssave.h"

using namespace Qt::StringLiterals;

namespace quorvel {

StockQueryWindow::StockQueryWindow(const AppContext &context, StockQuery query, QWidget *parent)
    : QueryWindow(context, query.query, parent)
    , m_stock(std::move(query))
    , m_saveDialog([](QWidget *p, const QString &proposed, const QString &filter) {
        return QFileDialog::getSaveFileName(p, {}, proposed, filter);
    })
{
    if (m_stock.xls) {
        connect(addCommand(u"BitBtn3"_s, u"导出Excel"_s, m_stock.xls->beforePrint ? u"BitBtn2"_s : u"BitBtn4"_s),
            &QPushButton::clicked, this, &StockQueryWindow::exportXls);
    }
    if (m_stock.archive) {
        // The archived kind picks the void button's caption: a receipt names the receipt document,
        // any other kind the issue document.
        const bool receipt = *m_stock.archive == StockDoc::Receipt;
        connect(addCommand(u"BitBtn5"_s, receipt ? u"入库单整张作废"_s : u"出库单整张作废"_s), &QPushButton::clicked,
            this, &StockQueryWindow::voidDocument);
        connect(
            addCommand(u"BitBtn6"_s, u"删除一条记录"_s), &QPushButton::clicked, this, &StockQueryWindow::deleteLine);
        connect(addCommand(u"btnHelp"_s, u"帮助&H"_s, QString()), &QPushButton::clicked, this, [] { showHelp(); });
    }
}

StockQueryWindow::~StockQueryWindow() = default;

void StockQueryWindow::exportXls()
{
    // When the export settings need shown rows, nothing is exported before a query has filled the
    // grid.
    if (m_stock.xls->needsShownRows && model()->rowCount() == 0)
        return;
    Result<TRowDatas> rows;
    // A database error is reported by showingDbErrors and ends the export; a refused result is
    // then reported by outcome::show and ends it too.
    if (!showingDbErrors([&] { rows = stockExportRows(*context().db, m_stock, input()); }))
        return;
    if (!outcome::show(rows, this))
        return;
    // With no save dialog set, the chosen name is empty and saveXls is given it as it is.
    const QString chosen
        = m_saveDialog ? m_saveDialog(this, m_stock.xls->proposedName, m_stock.xls->filter) : QString();
    saveXls(rows.value, chosen, stocktext::exported());
}

std::optional<QVariantMap> StockQueryWindow::currentLine() const
{
    const QModelIndex current = grid()->currentIndex();
    // An empty grid gives no line; with rows but no valid cursor, the first row is taken.
    if (model()->rowCount() == 0)
        return std::nullopt;
    return model()->row(current.isValid() ? current.row() : 0);
}

void StockQueryWindow::correct(const std::function<Outcome(const QVariantMap &)> &check,
    const std::function<Outcome(const QVariantMap &)> &perform)
{
    const std::optional<QVariantMap> shown = currentLine();
    if (!shown)
        return;
    const QVariantMap line = *shown; // the grid is reloaded below
    const Outcome asked = check(line);
    // Stops when the check refuses or outcome::confirm returns false, so perform only ever sees a
    // line its check accepted.
    if (!outcome::show(asked, this) || !outcome::confirm(asked))
        return;
    showingDbErrors([&] { outcome::show(perform(line), this); });
    // The query is run again whatever perform returned, so the grid shows the database after each
    // attempt.
    requery();
}

void StockQueryWindow::voidDocument()
{
    // Dereferenced without a check: the buttons that reach here are only created when the query
    // names an archive.
    const StockDoc doc = *m_stock.archive;
    correct([doc](const QVariantMap &line) { return checkVoidDocument(doc, line); },
        [&](const QVariantMap &line) {
            // The whole document is found by the line's "djh" value, the same line the check was
            // given.
            return quorvel::voidDocument(*context().db, doc, dbText(line.value(u"djh"_s)));
        });
}

void StockQueryWindow::deleteLine()
{
    const StockDoc doc = *m_stock.archive;
    correct([doc](const QVariantMap &line) { return checkDeleteArchivedLine(doc, line); },
        [&](const QVariantMap &line) {
            // Only one archived line goes, found by its "iid" value read as a 64-bit integer.
            return deleteArchivedLine(*context().db, doc, line.value(u"iid"_s).toLongLong());
        });
}

} // namespace quorvel
