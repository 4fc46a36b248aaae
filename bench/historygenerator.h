#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace quorvel {

class Tdbhouse;

// Fills a freshly created database with a year of business, all in SQL (recursive
// common table expressions, no statement per row), so the counter's operations can
// be measured over a realistic history. The same configuration gives the same rows.
class HistoryGenerator {
public:
    struct Config {
        QDate firstDay {2024, 1, 1};
        int days = 365;
        int billsPerDay = 300;
        int boats = 200;
        int items = 300; // charge items, the boat-type items included
        int waiters = 20;
        int operators = 8; // besides the built-in operator, who works "today"
        int occupiedToday = 60; // boats 001.. still out on the day after the history
        int cards = 100000; // member cards issued over the history, numbers 80000001..
        int topUpsPerDay = 274;
        int cardBillEvery = 5; // every fifth bill is paid by card
        int seed = 1;
    };

    // Bumped whenever the rows generated change: cached databases are keyed by it.
    static constexpr int Version = 4;

    // Boat types, in entry order; boat n has type (n - 1) % 4.
    static QStringList boatTypes();
    // The day after the history: today for the benchmarks.
    static QDate today(const Config &config) { return config.firstDay.addDays(config.days); }
    // A boat number as the generator writes it: 1 -> "001".
    static QString boatNumber(int n) { return QString::number(n).rightJustified(3, u'0'); }
    // A card number as the generator writes it: 1 -> "80000001".
    static QString cardNumber(int n) { return QString::number(80000000 + n); }

    // The database must hold the schema and nothing but its seed rows.
    static void generate(Tdbhouse &db, const Config &config);
};

} // namespace quorvel
