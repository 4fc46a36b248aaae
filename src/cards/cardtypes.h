#pragma once

#include "cards/texts.h"
#include "core/tablerows.h"

namespace quorvel {

class Tdbhouse;

// The rules of a card type (fyklxb). A new type needs a name of its own; an edited one is
// posted as it stands, but cannot take a name in use nor drop the name its cards carry.
class CardTypeValidator : public RowValidator {
public:
    Outcome beforePost(Tdbhouse &db, TableRow &row, const TableRow *old) override;
    QString conflictMessage(Tdbhouse &db, const TableRow &row) override;
};

// The card types of the card-type window, in entry order.
class CardTypes {
public:
    explicit CardTypes(Tdbhouse &db);

    static TableRowsDef tableDef();
    TableRows &table() { return m_table; }

    // Removes the types left with an empty name (never one that cards carry).
    Outcome removeUnnamed();
    // Whether the type may be deleted: refused while cards carry it.
    Outcome checkRemove(qint64 iid);
    // Deletes the type, checking again inside the transaction.
    Outcome remove(qint64 iid);

    static bool inUse(Tdbhouse &db, const QString &klx);

private:
    Tdbhouse &m_db;
    TableRows m_table;
};

} // namespace quorvel
