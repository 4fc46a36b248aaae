#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/tablerows.h"

namespace quorvel {

class Tdbhouse;
class TGlobal;

// The boxes of the tariff dialogs as typed.
struct TariffInput {
    QString sfjr; // "是" holiday, "否" ordinary day
    QString clx; // boat type
    QString jbsj; // base minutes
    QString jbjg; // base price
    QString cgsj; // overtime unit in minutes
    QString cgjg; // price per started overtime unit
    QString waitsj; // waiting minutes
};

// The filter of the tariff list; empty texts filter nothing.
struct TariffFilter {
    QString type; // prefix of the boat type
    QString holiday;
};

// The tariffs (x_csb), one per boat type and holiday flag, and the boat type
// each of them keeps alive.
class Tariffs {
public:
    explicit Tariffs(Tdbhouse &db);

    static GridDef listDef(); // the columns of the tariff list
    static QStringList holidayFlags(); // "是", "否"

    QList<TableRow> query(const TariffFilter &filter = {});
    QStringList types(); // the boat types that have a tariff
    static TariffInput inputOf(const TableRow &listed); // a listed row as the change dialog shows it

    // "保存" of the add dialog: the tariff, and the boat type with its mirror item when the
    // type is new, in one transaction. Done may carry a note ("项目名称相同！").
    Outcome add(const TariffInput &input);
    // "保存" of the change dialog: the tariff of the pair, the type's price and its mirror item.
    Outcome change(const TariffInput &input);
    // Deletes the tariff row, and its boat type when nothing else uses the type.
    Outcome remove(qint64 iid);

    static QString deleteQuestion();

private:
    struct Values;
    // Refusal text, or empty with the values read; emptyOvertimeIsOne: the change dialog's rule.
    static QString read(const TariffInput &input, bool emptyOvertimeIsOne, Values &out);

    Tdbhouse &m_db;
};

// The holiday switch: "是" when the holiday tariffs apply on this PC.
bool HolidayTariffsApply(const TGlobal &settings);
// Sets the holiday flag and saves the settings file; the error text when the file could
// not be written (the flag then stays as it was).
std::optional<QString> SetHolidayTariffs(TGlobal &settings, bool holiday);

} // namespace quorvel
