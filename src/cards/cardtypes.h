#pragma once

#include "core/tablerows.h"

namespace quorvel {

class Tdbhouse;

namespace cardtypetext {
QString emptyName(); // "会员类型不能为空！"
QString duplicateName(); // "会员类型相同不能保存！"
QString inUse(); // deleting a type that cards still carry
QString renameInUse(); // renaming one
QString discountOutOfRange(); // a discount outside 0 to 10 tenths
QString discountHint(); // the blue hint of the window
QString deleteQuestion(const QString &klx);
} // namespace cardtypetext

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
