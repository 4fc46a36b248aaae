#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/tablerows.h"

namespace quorvel {

class Tdbhouse;
struct Session;

// What "设置>>>" is given: the boxes as typed and the item chosen in the item list.
struct PackageItemRequest {
    QString package; // the name box
    QString price; // package price of one unit
    QString quantity; // empty counts as 1
    QString item; // xmmc of the chosen charge item; empty when the list is empty
};

// The boxes of the creation dialog a refusal of "设置>>>" points at (their objectNames).
namespace packagebox {
inline QString name()
{
    return QStringLiteral("edtName");
}
inline QString price()
{
    return QStringLiteral("edtPrice");
}
inline QString quantity()
{
    return QStringLiteral("edtQuantity");
}
} // namespace packagebox

// The packages: headers (tcmlb) and their items (tcszb), and the item search of the
// creation dialog.
class Packages {
public:
    Packages(Tdbhouse &db, const Session &session);

    static GridDef listDef(); // the package names
    static GridDef itemsDef(); // a package's items in the package window
    static GridDef chosenDef(); // a package's items in the creation dialog
    static GridDef chargeItemsDef(); // the charge items to choose from

    static QString allClasses(); // "所有类别"
    static QString nameMissingOnEnter();
    static QString packageDeleteQuestion(const QString &package);
    static QString itemDeleteQuestion(const QString &item);

    QList<TableRow> packages(); // in entry order
    QList<TableRow> items(const QString &package); // in entry order

    // The class box: "所有类别", then every class of the charge items.
    QStringList classes();
    QList<TableRow> chargeItems(); // in entry order
    // By initials prefix in either letter case, within the class unless it is "所有类别";
    // an empty text lists the whole class.
    QList<TableRow> searchChargeItems(const QString &initials, const QString &itemClass);
    QList<TableRow> chargeItemsOfClass(const QString &itemClass); // by name

    // The refusal, or the questions to ask; the request's empty quantity becomes "1".
    Outcome check(PackageItemRequest &request);
    // Checks again and writes the header (when new) and the item in one transaction.
    Outcome add(PackageItemRequest request);

    // Deletes the header and every item of the package in one transaction.
    void removePackage(const QString &package);
    void removeItem(qint64 iid);

private:
    QList<TableRow> chargeItemRows(const QString &sql, const QVariantMap &params);

    Tdbhouse &m_db;
    const Session &m_session;
};

} // namespace quorvel
