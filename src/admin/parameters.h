#pragma once

#include <utility>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/outcome.h"

namespace quorvel {

class Tdbhouse;
class TGlobal;
struct Session;

// The pick lists kept in the parameters window.
enum class PickList { Units, Posts, Departments, Classes };

// The single-row values the window shows that come from the database.
struct ParameterValues {
    QString companyName; // dycsb.gsmc
    QString remark; // dycsb.dz
    QString over; // xsb.dy45
    QString under; // xsb.xy30
    QString depositStartsTiming; // x_szb.sfqy
};

// Stores the default manual-discount password (hashed) when the table has no row yet.
void seedDiscountPassword(Tdbhouse &db);

// The small lists and single settings of an installation: units, staff posts,
// departments, item classes, slip texts, the manual-discount password, the
// help phone and ticket office, the commission rate and the timing mode.
class Parameters {
public:
    explicit Parameters(Tdbhouse &db);

    // The table and column a pick list is kept in.
    static std::pair<QString, QString> listColumn(PickList list);
    QStringList entries(PickList list); // in entry order
    // value: the entry as stored.
    Result<QString> addEntry(PickList list, const QString &text);
    // The refusal, or the question to ask before removeEntry.
    Outcome checkRemoveEntry(PickList list, const QString &text);
    Outcome removeEntry(PickList list, const QString &text);

    // Also seeds the discount password when it is missing.
    ParameterValues load();

    // value: the left margin as stored.
    Result<QString> savePrintInfo(
        const QString &companyName, const QString &remark, const QString &leftMargin, TGlobal &settings);
    Outcome saveDiscountPassword(const QString &typed);
    Outcome savePhoneAndPlace(
        const QString &helpPhone, const QString &ticketOffice, const QString &handheldPrints, TGlobal &settings);
    // The saved rate comes back in value as the database holds it.
    Result<QString> saveCommissionRate(const QString &rate);
    // Takes effect for this PC at once.
    Result<QString> saveDepositFlag(const QString &flag, Session &session);

    static QStringList mealPeriods(); // the rows of ccb, in the day's order
    // "HH:MM" start and end of a meal period; empty texts for an unknown one.
    QStringList mealTimes(const QString &period);
    Outcome saveMealPeriod(const QString &period, const QString &start, const QString &end);
    // The refusal a box of the hour rounding gets when it is left holding no number.
    static Outcome checkHourBox(const QString &text);
    Outcome saveHourRounding(const QString &over, const QString &under);
    Outcome saveOvertimeAmount(const QString &amount, const QString &minutes, TGlobal &settings);

private:
    // Runs an update of a single-row table; a failure message when no row took it.
    bool updateSingleRow(const QString &sql, const QVariantMap &params);

    Tdbhouse &m_db;
};

} // namespace quorvel
