#pragma once

#include "masterdata/masterdatatable.h"

namespace quorvel {

class Tdbhouse;

// The rules of a staff member (fwydjb), for new and edited rows alike.
class WaiterValidator : public MasterValidator {
public:
    MasterResult beforePost(Tdbhouse &db, MasterRow &row, const MasterRow *old) override;
    QString conflictMessage(Tdbhouse &db, const MasterRow &row) override;
};

// The waiters and other staff of the register window.
class Waiters {
public:
    explicit Waiters(Tdbhouse &db);

    static MasterTableDef tableDef();
    MasterDataTable &table() { return m_table; }

    static QString duplicateNameMessage();

private:
    MasterDataTable m_table;
};

} // namespace quorvel
