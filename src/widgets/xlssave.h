#pragma once

#include <QString>

#include "core/messages.h"
#include "core/texport2excel.h"

namespace quorvel {

// Writes an export's rows to the file chosen in the save dialog (".xls" added
// when missing) and says it is done, or shows why it could not be written.
// An empty name (the dialog cancelled) writes nothing. True when written.
inline bool saveXls(const TRowDatas &rows, const QString &chosen, const QString &doneText)
{
    if (chosen.isEmpty())
        return false;
    try {
        ExportRowsToXls(rows, xlsFileName(chosen));
    } catch (const ExportError &e) {
        Messages::instance().message(e.message());
        return false;
    }
    Messages::instance().message(doneText);
    return true;
}

} // namespace quorvel
