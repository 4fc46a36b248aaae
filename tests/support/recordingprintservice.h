#pragma once

#include <QList>

#include "widgets/printservice.h"

namespace quorvel::test {

// Installs itself for its lifetime and keeps every report it was given
// instead of showing or printing it. Window tests only: it needs the ui library.
class RecordingPrintService : public PrintService {
public:
    RecordingPrintService() { PrintService::install(this); }
    ~RecordingPrintService() override { PrintService::install(nullptr); }
    RecordingPrintService(const RecordingPrintService &) = delete;
    RecordingPrintService &operator=(const RecordingPrintService &) = delete;

    void preview(const PageModel &pages) override { previewed << pages; }
    bool printDirect(const PageModel &pages) override
    {
        printed << pages;
        return printResult;
    }

    QList<PageModel> previewed;
    QList<PageModel> printed;
    bool printResult = true; // what printDirect answers
};

} // namespace quorvel::test
