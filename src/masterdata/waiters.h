#pragma once

#include "core/tablerows.h"

namespace quorvel {

class Tdbhouse;

// The rules of a staff member (fwydjb), for new and edited rows alike.
class WaiterValidator : public RowValidator {
public:
    Outcome beforePost(Tdbhouse &db, TableRow &row, const TableRow *old) override;
    QString conflictMessage(Tdbhouse &db, const TableRow &row) override;
};

// The waiters and other staff of the register window.
class Waiters {
public:
    explicit Waiters(Tdbhouse &db);

    static TableRowsDef tableDef();
    TableRows &table() { return m_table; }

private:
    TableRows m_table;
};

} // namespace quorvel
