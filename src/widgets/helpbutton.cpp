#include "widgets/helpbutton.h"

#include <QPushButton>

#include "widgets/formhelpers.h"
#include "widgets/masterdatawindow.h"

namespace quorvel {

QPushButton *makeHelpButton(QWidget *window)
{
    auto *b = makeButton(window, QStringLiteral("btnHelp"), QStringLiteral("帮助&H"));
    QObject::connect(b, &QPushButton::clicked, window, [window] {
        if (MasterDataWindow::helpOpener())
            MasterDataWindow::helpOpener()(window);
    });
    return b;
}

} // namespace quorvel
