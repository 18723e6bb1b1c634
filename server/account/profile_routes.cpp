// Identity details: the member's row and member_details as the profile record, and their validated update.
#include "server/account/profile_routes.h"

#include <memory>

#include "server/account/account_error.h"
#include "server/account/detail_rules.h"
#include "server/account/write_wait.h"
#include "server/store/profile_store.h"

namespace ludo::server::account {

namespace {

nlohmann::json ProfileRecord(const store::MemberProfile& p) {
  const store::MemberDetails& d = p.details;
  // The sponsor and the activation package belong to the team and activation records: empty here.
  return {{"user_id", p.username}, {"sponser_id", ""},       {"packagename", ""},      {"packageamount", ""},
          {"email", d.email},      {"aadharno", d.aadhaar},  {"name", d.name},         {"dob", d.dob},
          {"panno", d.pan},        {"address", d.address},   {"cityname", d.city},     {"districtname", d.district},
          {"statename", d.state},  {"pincode", d.pincode},   {"userimg", d.profile_image}, {"mobile", d.mobile}};
}

}  // namespace

void AddProfileRoutes(AccountRoutes& routes) {
  auto store = std::make_shared<store::ProfileStore>(routes.db_path(), kWriteWaitMs);
  routes.Get("/api/User/UserDetails", Access::MemberNamedBy("userid"), [](AccountRequest& r) {
    const auto profile = store::ReadMemberProfile(r.reader(), r.member().id);
    if (!profile) throw AccountError(404, "no such member");
    return AccountAnswer::Json(nlohmann::json::array({ProfileRecord(*profile)}));
  });
  routes.Post("/api/User/UpdateUserDetails", Access::MemberNamedBy("userid"), [store](AccountRequest& r) {
    store->SaveDetails(r.member().id, ValidDetails(r));
    return AccountAnswer::Json({{"message", "Details updated"}});
  });
}

}  // namespace ludo::server::account
