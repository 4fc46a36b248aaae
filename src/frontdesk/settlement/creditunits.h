#pragma once

#include "core/tablerows.h"

namespace quorvel {

class Tdbhouse;

// The rules of a credit unit (qddwb): a code and a name are required, the code names the
// unit's bills so no two units share it, and a unit with unpaid credit bills stays.
class CreditUnitValidator : public RowValidator {
public:
    Outcome beforePost(Tdbhouse &db, TableRow &row, const TableRow *old) override;
    Outcome beforeDelete(Tdbhouse &db, const TableRow &row) override;
    QString conflictMessage(Tdbhouse &db, const TableRow &row) override;
};

// The credit units of the maintenance window, in entry order.
class CreditUnits {
public:
    explicit CreditUnits(Tdbhouse &db);

    static TableRowsDef tableDef();
    TableRows &table() { return m_table; }

    static QString findCaption();
    static QString findPrompt();
    static QString notFound();

private:
    TableRows m_table;
};

} // namespace quorvel
