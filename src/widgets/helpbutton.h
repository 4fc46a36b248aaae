#pragma once

class QPushButton;
class QWidget;

namespace quorvel {

// The "帮助&H" button of a window's tool row: opens the help through
// MasterDataWindow::helpOpener(), so a test presses it without a viewer.
QPushButton *makeHelpButton(QWidget *window);

} // namespace quorvel
