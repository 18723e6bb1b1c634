// The dashboard: the member's account facts and its wallet figures from the ledger.
#include "server/account/dashboard_routes.h"

#include "server/account/account_error.h"
#include "server/account/wallet_figures.h"
#include "server/store/level_income.h"
#include "server/store/profile_store.h"
#include "server/store/team_reports.h"

namespace ludo::server::account {

void AddDashboardRoutes(AccountRoutes& routes) {
  routes.Get("/api/Dashboard/Details", Access::MemberNamedBy("userid"), [](AccountRequest& r) {
    const auto profile = store::ReadMemberProfile(r.reader(), r.member().id);
    if (!profile) throw AccountError(404, "no such member");
    const auto f = ReadWalletFigures(r.reader(), r.member().id);
    const auto levels = store::LevelCounts(r.reader().handle(), r.member().id, store::kMaxTeamLevels);
    std::int64_t team = 0;
    for (const std::int64_t members : levels) team += members;
    // The referral link and the activation package come from the activation records; until a member has
    // them they read as none.
    return AccountAnswer::Json(
        {{"income",
          {{"LevelIncome", std::to_string(f.level_income)}, {"WithdrawIncome", std::to_string(f.total_withdraw)},
           {"NetIncome", std::to_string(f.net_income)},     {"TotalIncome", std::to_string(f.total_income)},
           {"TotalTeam", std::to_string(team)},             {"TotalDirect", std::to_string(levels[0])},
           {"hreferral", ""},                               {"UserID", profile->username},
           {"Username", profile->details.name},             {"Email", profile->details.email},
           {"Mobile", profile->details.mobile},             {"DOJ", profile->sign_up_date_time},
           {"PackageName", ""},                             {"PackageAmount", ""},
           {"DateofActivate", ""},                          {"IDType", ""}}}});
  });
}

}  // namespace ludo::server::account
