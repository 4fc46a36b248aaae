/*
 * Maps window class names to factories that build each working window from an AppContext. Most
 * entries wrap a constructor through make<>, card queries bind a CardQueryKind, and windows for
 * query definitions are added on the first call from the bill, analysis and stock query lists. The
 * map is one function-local static, so every caller sees the same entries, and insertions made
 * through the returned reference last for the life of the program.
 */
#include "app/windowregistry.h"

#include "admin/ui/tformcsh.h"
#include "admin/ui/tformqtcs.h"
#include "admin/ui/tformrzcx.h"
#include "admin/ui/tformxtbf.h"
#include "admin/ui/tuserfm.h"
#include "admin/ui/tyhsqglfm.h"
#include "cards/ui/cardquerywindow.h"
#include "cards/ui/tdgdwfm.h"
#include "cards/ui/tdgdwfmtk.h"
#include "cards/ui/tformblxk.h"
#include "cards/ui/tformczpzb.h"
#include "cards/ui/tformgsbb.h"
#include "cards/ui/tformgsk.h"
#include "cards/ui/tformgsqx.h"
#include "cards/ui/tformjfdh.h"
#include "cards/ui/tformjfdhcx.h"
#include "cards/ui/tformklx.h"
#include "frontdesk/rental/ui/tformarsfgl.h"
#include "frontdesk/rental/ui/tformftgl.h"
#include "frontdesk/rental/ui/tformftyd.h"
#include "frontdesk/rental/ui/tformftydcx.h"
#include "frontdesk/rental/ui/tformhbzh.h"
#include "frontdesk/rental/ui/tformhct.h"
#include "frontdesk/settlement/ui/tformqdbj.h"
#include "frontdesk/settlement/ui/tformqddw.h"
#include "frontdesk/settlement/ui/tformqkbj.h"
#include "frontdesk/settlement/ui/tformsygl.h"
#include "frontdesk/settlement/ui/tformyjzbwjz.h"
#include "frontdesk/settlement/ui/tformzdbdy.h"
#include "masterdata/ui/tformftsz.h"
#include "masterdata/ui/tformfwydj.h"
#include "masterdata/ui/tformfyxg.h"
#include "masterdata/ui/tformjfsz.h"
#include "masterdata/ui/tformjjrxz.h"
#include "masterdata/ui/tformsfxm.h"
#include "masterdata/ui/tformsfxmdjxg.h"
#include "masterdata/ui/tformtcsz.h"
#include "masterdata/ui/tformxmcx.h"
#include "reports/analyses.h"
#include "reports/billqueries.h"
#include "reports/memberqueries.h"
#include "reports/stockqueries.h"
#include "reports/ui/stockquerywindow.h"
#include "reports/ui/tformfwytjgl.h"
#include "reports/ui/tformjscscx.h"
#include "reports/ui/tformtdcx.h"
#include "reports/ui/tformxhmx.h"
#include "reports/ui/txs_cptsfm.h"
#include "stock/ui/tformcpck.h"
#include "stock/ui/tformcppd.h"
#include "stock/ui/tformcprk.h"
#include "widgets/querywindow.h"

namespace quorvel {

namespace {
template<typename Window> WindowFactory make()
{
    // Window needs a constructor that takes a const AppContext&. Each call allocates a new window
    // with no parent; openCommandWindow hands it to the MDI area, which then owns it.
    return [](const AppContext &context) -> QWidget * { return new Window(context); };
}

WindowFactory cardQuery(CardQueryKind kind)
{
    // Every card-query class name builds the same CardQueryWindow, told apart only by the kind
    // captured here.
    return [kind](const AppContext &context) -> QWidget * { return new CardQueryWindow(kind, context); };
}

// A query window whose rows open the lines of their bill.
WindowFactory queryWindow(const QueryDef &query)
{
    // The QueryDef is copied into the lambda, so the factory stays valid after the definition
    // passed in has gone.
    return [query](const AppContext &context) -> QWidget * {
        auto *w = new QueryWindow(context, query);
        // Each detail request shows the bill's lines in a modal TFormxhmx on the stack, parented
        // to the given widget and destroyed when exec() returns.
        w->setDetailOpener([](QWidget *parent, const Rows &lines) {
            TFormxhmx view(lines, parent);
            view.exec();
        });
        return w;
    };
}
} // namespace

QHash<QString, WindowFactory> &windowFactories()
{
    // The initializer runs once, on the first call. Keys are window class names; a later insert
    // with the same key replaces the factory.
    static QHash<QString, WindowFactory> factories = {
        {QStringLiteral("TFormqtcs"), make<TFormqtcs>()},
        {QStringLiteral("Tuserfm"), make<Tuserfm>()},
        {QStringLiteral("Tyhsqglfm"), make<Tyhsqglfm>()},
        {QStringLiteral("TFormftgl"), make<TFormftgl>()},
        {QStringLiteral("TFormsygl"), make<TFormsygl>()},
        {QStringLiteral("TFormsfxm"),
            [](const AppContext &context) -> QWidget * {
                auto *w = new TFormsfxm(context);
                // The price window opens through this callback instead of from inside TFormsfxm.
                // The context is captured by value, so the callback uses the same database,
                // session and settings pointers as the window.
                w->setPriceWindow([context](QWidget *parent, bool fromBoatSetup) {
                    TFormfyxg::open(context, fromBoatSetup, parent);
                });
                return w;
            }},
        {QStringLiteral("TFormftsz"), make<TFormftsz>()},
        {QStringLiteral("TFormjfsz"), make<TFormjfsz>()},
        {QStringLiteral("TFormjjrxz"), make<TFormjjrxz>()},
        {QStringLiteral("TFormtcsz"), make<TFormtcsz>()},
        {QStringLiteral("TFormxmcx"), make<TFormxmcx>()},
        {QStringLiteral("TFormsfxmdjxg"), make<TFormsfxmdjxg>()},
        {QStringLiteral("TFormfwydj"), make<TFormfwydj>()},
        {QStringLiteral("TFormczpzb"), make<TFormczpzb>()},
        {QStringLiteral("TFormhbzh"), make<TFormhbzh>()},
        {QStringLiteral("TFormhct"), make<TFormhct>()},
        {QStringLiteral("TFormarsfgl"), make<TFormarsfgl>()},
        {QStringLiteral("TFormklx"), make<TFormklx>()},
        {QStringLiteral("Tdgdwfm"), make<Tdgdwfm>()},
        {QStringLiteral("Tdgdwfmtk"), make<Tdgdwfmtk>()},
        {QStringLiteral("TFormblxk"), make<TFormblxk>()},
        {QStringLiteral("TFormgsk"), make<TFormgsk>()},
        {QStringLiteral("TFormgsqx"), make<TFormgsqx>()},
        {QStringLiteral("TFormgsbb"), make<TFormgsbb>()},
        {QStringLiteral("TFormcprk"), make<TFormcprk>()},
        {QStringLiteral("TFormcpck"), make<TFormcpck>()},
        {QStringLiteral("TFormcppd"), make<TFormcppd>()},
        {QStringLiteral("TFormftyd"), make<TFormftyd>()},
        {QStringLiteral("TFormqddw"), make<TFormqddw>()},
        {QStringLiteral("TFormqdbj"), make<TFormqdbj>()},
        {QStringLiteral("TFormftydcx"), make<TFormftydcx>()},
        {QStringLiteral("TFormzdbdy"), make<TFormzdbdy>()},
        {QStringLiteral("TFormcsh"), make<TFormcsh>()},
        {QStringLiteral("TFormrzcx"), make<TFormrzcx>()},
        {QStringLiteral("TFormxtbf"), make<TFormxtbf>()},
        {QStringLiteral("TFormyjzbwjz"), make<TFormyjzbwjz>()},
        {QStringLiteral("TFormqkbj"), make<TFormqkbj>()},
        {QStringLiteral("TFormfkcx"), cardQuery(CardQueryKind::Issued)},
        {QStringLiteral("TFormczcx"), cardQuery(CardQueryKind::TopUps)},
        {QStringLiteral("TFormyecx"), cardQuery(CardQueryKind::Balances)},
        {QStringLiteral("TFormsrcx"), cardQuery(CardQueryKind::Birthdays)},
        {QStringLiteral("TFormtkcx"), cardQuery(CardQueryKind::Refunds)},
        {QStringLiteral("TFormgscx"), cardQuery(CardQueryKind::Lost)},
        {QStringLiteral("TFormbkcx"), cardQuery(CardQueryKind::Replacements)},
        {QStringLiteral("TFormjfdh"), make<TFormjfdh>()},
        {QStringLiteral("TFormjfdhcx"), make<TFormjfdhcx>()},
        {QStringLiteral("TFormjfsc"), make<TFormjfsc>()},
        {QStringLiteral("TFormfwytjgl"), make<TFormfwytjgl>()},
        {QStringLiteral("TFormtdcx"), make<TFormtdcx>()},
        {QStringLiteral("TFormfyxhcx"), queryWindow(memberConsumptionQuery())},
        {QStringLiteral("TFormjscscx"), make<TFormjscscx>()},
        {QStringLiteral("Txs_cptsfm"), make<Txs_cptsfm>()},
    };
    // A static bool set from a lambda runs that lambda only on the first call, right after the map
    // above exists. These inserts come after the literal entries, so a query window whose name
    // matches one of them replaces it. Only bill queries get a detail opener; analysis and stock
    // query windows do not.
    static const bool queriesAdded = [] {
        for (const QueryDef &query : billQueryDefs())
            factories.insert(query.window, queryWindow(query));
        for (const QueryDef &query : analysisQueryDefs()) {
            factories.insert(query.window,
                [query](const AppContext &context) -> QWidget * { return new QueryWindow(context, query); });
        }
        for (const StockQuery &query : stockQueries()) {
            factories.insert(query.query.window,
                [query](const AppContext &context) -> QWidget * { return new StockQueryWindow(context, query); });
        }
        return true;
    }();
    // The flag only exists to trigger the once-only run; Q_UNUSED silences the unused-variable
    // warning.
    Q_UNUSED(queriesAdded);
    return factories;
}

} // namespace quorvel
