#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "core/money.h"
#include "core/outcome.h"

namespace quorvel {

class Tdbhouse;

// Upper-case initials of a boat-type name: one pinyin initial per GB2312
// level-1 character, ASCII letters, digits and ( ) + , - . < > _ ~ kept,
// everything else dropped.
QString BoatTypeInitials(QStringView name);

// Every rule that ties a boat type (ftlxb), its hourly price and its charge
// item of class "计时费用" in sfxmb (the mirror item) together.
class BoatTypeService {
public:
    explicit BoatTypeService(Tdbhouse &db);

    QStringList names(); // in entry order
    std::optional<Money> price(const QString &type);
    // The text a price box shows for the chosen type: "0" for an empty choice,
    // empty for a type that does not exist.
    QString priceText(const QString &typeText);

    // Saves a typed type and hourly price: a new type (upper-case initials)
    // with its mirror item, or a new price for an existing type and its
    // mirror item; alsoBoats reprices the boats of the type as well.
    Outcome savePrice(const QString &typeText, const QString &priceText, bool alsoBoats = false);

    // A tariff for the type was added: creates the type when it is missing,
    // priced at the tariff's base price and without initials, with its mirror.
    Outcome createForTariff(const QString &type, const Money &basePrice);
    // A tariff of the type was changed: the type takes the base price and its
    // mirror item is reset to the mirror values.
    void repriceForTariff(const QString &type, const Money &basePrice);

    // Deleting a type: the refusal, or the question to ask first.
    Outcome checkRemove(const QString &typeText);
    // Deletes the type and its mirror item; refused while boats of the type exist.
    Outcome remove(const QString &typeText);
    // The last tariff of the type was deleted: the type goes, its mirror item stays
    // (a type created again through a tariff takes it back).
    Outcome removeForTariff(const QString &typeText);

    // Gives every type without an item of its name its mirror item; returns how many were made.
    int mirrorMissing();

private:
    // False when a type of that name already exists.
    bool insertType(const QString &type, const Money &price, const QString &initials);
    // False when an item of that name already exists.
    bool insertMirror(const QString &type, const Money &price, const QString &initials);
    int boatsOfType(const QString &type);
    // Resets the type's own mirror item to the mirror values at this price; false when it has none.
    bool resetMirror(const QString &type, const Money &price);
    enum class Mirror { Delete, Keep };
    Outcome removeType(const QString &typeText, Mirror mirror);

    Tdbhouse &m_db;
};

// The login's pass over the boat types (see BoatTypeService::mirrorMissing).
void mirrorBoatTypesAsItems(Tdbhouse &db);

} // namespace quorvel
