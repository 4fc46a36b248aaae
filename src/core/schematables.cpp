// The tables of the program, one description each, in creation order.
#include "core/schema.h"

namespace quorvel {

using namespace col;

QList<TableDef> allTableDefs()
{
    QList<TableDef> t;

    // Every issued bill number.
    t << TableDef {QStringLiteral("zdlshb"), {varchar(QStringLiteral("zdlsh"), 20)}, {},
        {{QStringLiteral("zdlshb_zdlsh"), {QStringLiteral("zdlsh")}, true}}};

    // Reserved document-number serials per stem (prefix + date + operator id).
    t << TableDef {QStringLiteral("docnum"),
        {varchar(QStringLiteral("stem"), 20), integer(QStringLiteral("serial"), QStringLiteral("0"))},
        {QStringLiteral("stem")}, {}};

    // The login log.
    t << TableDef {QStringLiteral("yhczrz"),
        {identity(QStringLiteral("yhid")), varchar(QStringLiteral("yhmc"), 50), varchar(QStringLiteral("sbsj"), 50),
            varchar(QStringLiteral("xbsj"), 50), datetime(QStringLiteral("drq"))},
        {}, {{QStringLiteral("yhczrz_drq"), {QStringLiteral("drq")}}}};

    return t;
}

QList<Migration> migrations()
{
    return {};
}

} // namespace quorvel
