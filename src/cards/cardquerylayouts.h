#pragma once

#include <optional>

#include "cards/cardqueries.h"
#include "core/report/reportlayout.h"

namespace quorvel {

// The card lists as printed: each layout reads the rows the window shows.
ReportLayout issuedCardsLayout(); // TFormfkbb "发卡报表"
ReportLayout topUpsLayout(); // TFormczcxbb "充值查询报表"
ReportLayout balancesLayout(); // TFormyecxbb "余额查询报表", B5
ReportLayout pointsExchangesLayout(); // TFormjfdhcxbb "积分兑换明细表"

// The layout a card query previews, if it has one.
std::optional<ReportLayout> cardQueryLayout(CardQueryKind kind);

} // namespace quorvel
