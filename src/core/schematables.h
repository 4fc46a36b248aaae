#pragma once

#include <QList>

#include "core/schema.h"

namespace quorvel {

// The table descriptions, one list per area, appended in this order by allTableDefs().
QList<TableDef> foundationTables(); // operators, parameters and master data
QList<TableDef> frontdeskTables(); // rentals, consumption lines, staging and settled bills
QList<TableDef> cardTables(); // member cards and points
QList<TableDef> stockTables(); // stock and manager reports
QList<Migration> stockMigrations(); // steps of the stock tables after the first schema
QList<Migration> cardMigrations(); // steps of the card tables after the first schema

// Widths of values that travel between the master data and the front-desk tables, so a copied
// value always fits its destination.
namespace width {
inline constexpr int BoatNo = 40; // fjh
inline constexpr int BoatName = 80; // fjmc: boat number, a blank and the type
inline constexpr int BoatType = 80; // ftlx, clx, and the boat-type item's name
inline constexpr int BillNo = 20; // zdlsh, reallsh
inline constexpr int SlipNo = 30; // sgdh
inline constexpr int ItemName = 80; // xmmc
inline constexpr int Category = 80; // dl, xl
inline constexpr int Unit = 50; // dw
inline constexpr int Initials = 80; // pinyin initials: at most one letter per character of an 80-character name
inline constexpr int StaffName = 40; // a waiter's name, also stored as the waiter of a rental
inline constexpr int OperatorCode = 20; // dm of userk, or an operator's name where a Part writes that
inline constexpr int OperatorName = 20; // loginuser of userk
inline constexpr int CardId = 50; // the card ID a reader types for a boat
inline constexpr int TimeText = 20; // "YYYY-MM-DD HH:MM:SS" boarding time
inline constexpr int YesNo = 4; // "是" / "否"
} // namespace width

} // namespace quorvel
