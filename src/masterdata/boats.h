#pragma once

#include <QString>
#include <QStringList>

#include "core/money.h"
#include "core/tablerows.h"

namespace quorvel {

class Tdbhouse;
struct Session;

// The rules of a boat row (ftb) saved from the setup grid, for new and edited rows alike.
class BoatValidator : public RowValidator {
public:
    // New rows take the setup price of the session (BoatSetupPrice).
    explicit BoatValidator(const Session &session);
    Outcome beforePost(Tdbhouse &db, TableRow &row, const TableRow *old) override;
    // The name or number another boat has.
    QString conflictMessage(Tdbhouse &db, const TableRow &row) override;

private:
    static bool inUse(Tdbhouse &db, const TableRow &stored);

    const Session &m_session;
};

// What "开始生成" is given: the boxes as typed.
struct BoatBatch {
    QString from;
    QString to;
    QString type;
    QString letter; // empty: no letter
};

// The boat numbers of a batch, or the refusal.
struct BoatNumbering {
    QString refusal; // empty when the numbers are good
    QStringList numbers;
};

// The boats (ftb) as the boat setup window maintains them: the grid, batch
// generation, clearing every boat and binding a card ID to a boat.
class Boats {
public:
    Boats(Tdbhouse &db, Session &session);

    static TableRowsDef tableDef();
    TableRows &table() { return m_table; }

    static QStringList states(); // "空闲", "占用", "预订"
    static QStringList letters(); // A to Z without L
    static QString deleteQuestion();
    static QString clearQuestion();

    // What a row appended in the grid starts with.
    static QVariantMap newRowValues(const QString &type);

    QStringList types(); // in entry order
    // The type box's choice: BoatSetupPrice takes the type's price (0 for an empty choice).
    Money chooseType(const QString &type);
    Money setupPrice() const;

    // The boat numbers "开始生成" makes from the boxes.
    static BoatNumbering numbering(const BoatBatch &batch);
    // Inserts the boats that do not exist yet, named "<number> <type>", at the given price;
    // done carries "设置成功！".
    Outcome generate(const BoatBatch &batch, const Money &price);

    qint64 count();
    void clearAll(); // "清空数据": every boat
    // Binds the typed card ID to the boat (an empty text clears it).
    Outcome setCardId(qint64 iid, const QString &cardId);

private:
    Tdbhouse &m_db;
    Session &m_session;
    TableRows m_table;
};

} // namespace quorvel
