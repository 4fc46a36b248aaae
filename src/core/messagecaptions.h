#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// The caption a message box gets for its text: the one named for that text
// (in the window that shows it, where windows differ), else the box's own.
// windows: objectNames of the widget showing the box and of its ancestors.
QString messageCaption(const QString &text, const QString &boxCaption, const QStringList &windows = {});

// The caption of a box the program gives its product title.
QString productTitleCaption();

} // namespace quorvel
