#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "core/tdbhouse.h"

// Master data for tests, one function per table with named fields:
//   seed::item(db(), {.xmmc = u"可乐"_s, .xl = u"饮料"_s, .pyjsm = u"kl"_s, .price = u"5"_s, .stockKept = true});
// A field left unset is not written, so the column keeps its default (or NULL).
// Numbers are given as text, as the counter types them.
namespace quorvel::test {
using namespace Qt::StringLiterals;
} // namespace quorvel::test

namespace quorvel::test::seed {

using Text = std::optional<QString>;
using Int = std::optional<int>;
using Flag = std::optional<bool>;

// ftlxb
struct BoatType {
    QString ftlx;
    Text dj;
    Text pyjsm;
};
void boatType(Tdbhouse &db, const BoatType &t);

// ftb
struct Boat {
    QString fjh;
    Text fjmc;
    Text fjzt;
    Text ftlx;
    Int xh;
    Int edrs;
    Text bxfy;
    Text snr; // the boat's card
};
void boat(Tdbhouse &db, const Boat &b);

// x_csb
struct Tariff {
    QString clx; // boat type
    QString sfjr; // holiday tariff: 是/否
    Text jbsj;
    Text jbjg;
    Text waitsj;
    Text cgsj;
    Text cgjg;
};
void tariff(Tdbhouse &db, const Tariff &t);

// sfxmb, and with stock a cpkcb row of that quantity.
struct Item {
    QString xmmc;
    Int xh;
    Text dl;
    Text xl;
    Text dw;
    Text pyjsm;
    Text cost; // cbdj
    Text price; // yhhdj
    Flag stockKept; // Sfcykc
    Flag points; // sfcyjf
    Flag discountable; // Sfcyyf
    Text commission; // Ygtc
    Text stock;
};
void item(Tdbhouse &db, const Item &i);

// cpkcb
struct Stock {
    QString xmmc;
    Text cplb;
    Text pyjsm;
    Text dw;
    Text dj;
    Text kcsl;
    Text kcje;
};
void stock(Tdbhouse &db, const Stock &s);

// tcmlb
struct Package {
    QString tcmc;
    Text pyjsmtc;
};
void package(Tdbhouse &db, const Package &p);

// tcszb
struct PackageItem {
    QString tcmc;
    QString xmmc;
    Text pyjsm;
    Text sl;
    Text dw;
    Text yfhdj;
    Text dl;
    Text xl;
    std::optional<QDateTime> djrq;
};
void packageItem(Tdbhouse &db, const PackageItem &p);

// fwydjb
struct Waiter {
    QString ygxm;
    Int xh;
};
void waiter(Tdbhouse &db, const Waiter &w);

// userk; the password is stored hashed, an unset one as an empty pd.
struct Operator {
    QString dm;
    QString loginuser;
    QString userid;
    Text password;
};
void operatorRow(Tdbhouse &db, const Operator &o);
// yhqxb: the operator code may use the menu item; the caption defaults to the item's name.
void right(Tdbhouse &db, const QString &operatorCode, const QString &menuItem, const QString &caption = {});

// The pick lists: item classes (xlb) and units (dwb).
void itemClass(Tdbhouse &db, const QString &xllx);
void unit(Tdbhouse &db, const QString &dwmc);

// fyklxb
struct CardType {
    QString klx;
    Flag sfymm;
    Flag sfczk;
    Text jfl;
    Text zk;
};
void cardType(Tdbhouse &db, const CardType &t);

// fkb; mm is stored as given, so encipher a password first.
struct Card {
    QString khkh;
    Text khmc;
    Text sfzh;
    Text addr;
    Text tell;
    std::optional<QDateTime> bkrq;
    Text cvalue;
    Text mm;
    Text ye;
    Text kbz; // 是/否
    Text klx;
    Text kdhzjf;
    Text fd;
};
void card(Tdbhouse &db, const Card &c);

// gsb: the holder's name and the loss flag (Y/N) of a card.
void lossFlag(Tdbhouse &db, const QString &khkh, const QString &sfzh, const QString &gsflag);

// Stock documents join here when their tests need them.

} // namespace quorvel::test::seed
