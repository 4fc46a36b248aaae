/*
 * Reads card types and loss flags from the database and checks typed birthdays. findCardType turns
 * a fyklxb row into a CardType, filling defaults for null figures. passwordNeed builds on it, so a
 * missing type gives Unknown rather than a yes or a no. The rest forwards to the installation
 * defaults and the configured card key.
 */
#include "cards/cardmodel.h"

#include <QDate>
#include <QSqlRecord>

#include "core/dbvalue.h"
#include "core/installdefaults.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"

namespace quorvel {

std::optional<CardType> findCardType(Tdbhouse &db, const QString &klx)
{
    const Rows rows = db.select(QStringLiteral("select klx, jfl, zk, sfymm, sfczk from fyklxb where klx = :klx"),
        {{QStringLiteral("klx"), klx}});
    // If several rows match, the first one returned is used.
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    CardType t;
    t.klx = dbText(r.value(0));
    t.jfl = r.value(1).isNull() ? 0 : dbDouble(r.value(1));
    t.zk = r.value(2).isNull() ? 10 : dbDouble(r.value(2)); // no discount, never zero
    // Any nonzero flag value counts as set.
    t.sfymm = dbInt(r.value(3)) != 0;
    t.sfczk = dbInt(r.value(4)) != 0;
    return t;
}

PasswordNeed passwordNeed(Tdbhouse &db, const QString &klx)
{
    const auto type = findCardType(db, klx);
    if (!type)
        return PasswordNeed::Unknown;
    return type->sfymm ? PasswordNeed::Needed : PasswordNeed::NotNeeded;
}

QString defaultCardPassword()
{
    return InstallDefaults::current().defaultPassword;
}

CardCipher cardCipher(const TGlobal &settings)
{
    return CardCipher(settings.database.cardkey);
}

bool isBirthdayText(const QString &typed)
{
    // The box is optional, so nothing typed passes.
    if (typed.isEmpty())
        return true;
    const auto digit = [&](int i) { return typed.at(i) >= u'0' && typed.at(i) <= u'9'; };
    // The shape is checked first so toInt only ever sees digits; "13-01" passes the shape, but
    // QDate then rejects month 13, just as it rejects "04-31".
    if (typed.size() != 5 || typed.at(2) != u'-' || !digit(0) || !digit(1) || !digit(3) || !digit(4))
        return false;
    // A leap year, so 02-29 is a day.
    return QDate(2000, typed.left(2).toInt(), typed.right(2).toInt()).isValid();
}

bool isCardLost(Tdbhouse &db, const QString &khkh)
{
    // True when at least one gsb row for the card carries the flag; any other flag value counts as
    // not lost.
    return !db.select(QStringLiteral("select khkh from gsb where khkh = :khkh and gsflag = 'Y'"),
                  {{QStringLiteral("khkh"), khkh}})
                .isEmpty();
}

} // namespace quorvel
