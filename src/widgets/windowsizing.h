#pragma once

#include <QSize>

class QTableView;
class QWidget;

namespace quorvel {

enum class ColumnFit {
    Contents, // as wide as contents and caption need, never below a short number
    WidenOnly, // the designed width, widened where contents or caption need more
};

// Sizes the grid's columns whenever its model loads or changes rows (once per
// turn of the event loop, however many rows came). The model must be set.
void fitColumnsToContents(QTableView *view, ColumnFit fit);

// A dialog opens at its designed size, or larger on a larger screen, and may
// be made smaller down to what its layout needs; neither exceeds the
// screen's free area.
void fitToScreen(QWidget *window, QSize designed);

} // namespace quorvel
