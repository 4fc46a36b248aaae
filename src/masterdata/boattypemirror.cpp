/*
 * Gives each boat type with no sfxmb item of the same name a charge item priced at the type's dj.
 * The item takes the type's pyjsm, class 计时费用, unit 小时 and the next xh.
 */
#include "masterdata/boattypemirror.h"

#include "core/tdbhouse.h"

namespace quorvel {

void mirrorBoatTypesAsItems(Tdbhouse &db)
{
    const Rows types = db.select(QStringLiteral(
        "select ftlx, dj, pyjsm from ftlxb where not exists (select 1 from sfxmb where sfxmb.xmmc = ftlxb.ftlx) "
        "order by ftlx"));
    // The insert selects an aggregate from sfxmb, so it yields one row even on an empty table: xh
    // becomes 1 there and max plus one otherwise.
    for (const Row &t : types) {
        // The unique item name decides when another PC mirrors the same type meanwhile.
        db.exec(
            QStringLiteral(
                "insert into sfxmb(xmmc,cbdj,yhhdj,sfcykc,sfcyjf,sfcyyf,pyjsm,ygtc,xh,dl,xl,dw) "
                "select cast(:xmmc as varchar(50)), cast(:dj as numeric(19,4)), cast(:dj as numeric(19,4)), 0, 1, 1, "
                "cast(:pyjsm as varchar(50)), 0, coalesce(max(xh), 0) + 1, "
                "'其它', '计时费用', '小时' from sfxmb where 1 = 1 on conflict (xmmc) do nothing"),
            {{QStringLiteral("xmmc"), dbText(t.value(QStringLiteral("ftlx")))},
                {QStringLiteral("dj"), Money::fromVariant(t.value(QStringLiteral("dj"))).toVariant()},
                {QStringLiteral("pyjsm"), dbText(t.value(QStringLiteral("pyjsm")))}});
    }
}

} // namespace quorvel
