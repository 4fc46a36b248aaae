/*
 * Sizes table columns and dialog windows. fitColumnsToContents ties a zero-interval single-shot
 * timer to the model's reset, row, data and layout signals. Restarting an active single-shot timer
 * only postpones it, so a burst of changes within one event-loop turn ends in a single fitNow
 * pass. fitToScreen keeps a dialog between its layout's minimum size and the screen's free area
 * less a frame allowance.
 */
#include "widgets/windowsizing.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <QTimer>

namespace quorvel {

namespace {

constexpr int kMinimumColumn = 40;
// Room the window frame and title bar take around a dialog.
const QSize kFrame(16, 48);

void fitNow(QTableView *view, ColumnFit fit)
{
    const QHeaderView *header = view->horizontalHeader();
    // The call goes through the base class, but virtual dispatch still reaches the table's own
    // override.
    const QAbstractItemView *cells = view; // the table view keeps its size hint protected
    for (int i = 0; i < header->count(); ++i) {
        if (view->isColumnHidden(i))
            continue;
        // The widest of three values wins: contents needing 25 pixels and a caption needing 30
        // still give a 40-pixel column.
        const int needed = std::max({cells->sizeHintForColumn(i), header->sectionSizeHint(i), kMinimumColumn});
        // Under WidenOnly a designed width of 120 is kept when only 80 is needed.
        if (fit == ColumnFit::Contents || needed > view->columnWidth(i))
            view->setColumnWidth(i, needed);
    }
}

} // namespace

void fitColumnsToContents(QTableView *view, ColumnFit fit)
{
    // The timer is a child of the view, so it and its connections go away when the view is
    // destroyed.
    auto *pending = new QTimer(view);
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, view, [view, fit] { fitNow(view, fit); });
    const auto later = [pending] { pending->start(); };
    const QAbstractItemModel *model = view->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, pending, later);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, pending, later);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, pending, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, pending, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, pending, later);
}

void fitToScreen(QWidget *window, QSize designed)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(designed);
        return;
    }
    const QSize room = screen->availableGeometry().size() - kFrame;
    const QSize needed = window->layout() ? window->layout()->totalMinimumSize() : window->minimumSizeHint();
    // A larger screen gives the grids more room; nine tenths leave the desk visible.
    const QSize grown = designed.expandedTo(room * 0.9).expandedTo(needed);
    // The minimum is capped by the room, so a layout taller than the screen still lets the window
    // fit.
    window->setMinimumSize(needed.boundedTo(room));
    window->resize(grown.boundedTo(room));
}

} // namespace quorvel
