#pragma once

#include <utility>

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quorvel {

class Tdbhouse;
class TGlobal;
struct Session;

// The pick lists kept in the parameters window.
enum class PickList { Units, Posts, Departments, Classes };

// What a parameter operation reports: done or refused, the texts to show in
// this order, and the value as stored where the save normalises what was typed.
struct ParameterResult {
    bool ok = true;
    QStringList messages;
    QString value;

    static ParameterResult refused(const QString &message) { return {false, {message}, {}}; }
};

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
    static const QString DeleteQuestion; // "您确定要删除此条记录吗？"

    explicit Parameters(Tdbhouse &db);

    // The table and column a pick list is kept in.
    static std::pair<QString, QString> listColumn(PickList list);
    QStringList entries(PickList list); // in entry order
    ParameterResult addEntry(PickList list, const QString &text);
    // The refusal, or (ok) the question to ask before removeEntry.
    ParameterResult checkRemoveEntry(PickList list, const QString &text);
    ParameterResult removeEntry(PickList list, const QString &text);

    // Also seeds the discount password when it is missing.
    ParameterValues load();

    ParameterResult savePrintInfo(
        const QString &companyName, const QString &remark, const QString &leftMargin, TGlobal &settings);
    ParameterResult saveDiscountPassword(const QString &typed);
    ParameterResult savePhoneAndPlace(
        const QString &helpPhone, const QString &ticketOffice, const QString &handheldPrints, TGlobal &settings);
    // The saved rate comes back in value as the database holds it.
    ParameterResult saveCommissionRate(const QString &rate);
    // Takes effect for this PC at once.
    ParameterResult saveDepositFlag(const QString &flag, Session &session);

    static QStringList mealPeriods(); // the rows of ccb, in the day's order
    // "HH:MM" start and end of a meal period; empty texts for an unknown one.
    QStringList mealTimes(const QString &period);
    ParameterResult saveMealPeriod(const QString &period, const QString &start, const QString &end);
    // The refusal a box of the hour rounding gets when it is left holding no number.
    static ParameterResult checkHourBox(const QString &text);
    ParameterResult saveHourRounding(const QString &over, const QString &under);
    ParameterResult saveOvertimeAmount(const QString &amount, const QString &minutes, TGlobal &settings);

private:
    // Runs an update of a single-row table; a failure message when no row took it.
    bool updateSingleRow(const QString &sql, const QVariantMap &params);

    Tdbhouse &m_db;
};

} // namespace quorvel
