// What a new member must be: name, password, e-mail and display name checks, and the sponsor it names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/store/member_store.h"

namespace ludo::server::ludo_ext {

// The refusal of a new member's values as the member should read it; empty when they may sign up.
std::string SignUpProblem(const store::NewMember& member, std::string_view password);

// The sponsor of a new member: the member named (by user name, letter case ignored), which must be a
// confirmed, active member; or, when none is named, the default sponsor when it is one.
struct SponsorChoice {
  std::int64_t id = 0;  // 0: none
  std::string refusal;  // not empty: the named sponsor cannot be one, and the sign-up is refused
};
SponsorChoice ChooseSponsor(store::MemberStore& store, std::string_view named, std::string_view default_sponsor);

}  // namespace ludo::server::ludo_ext
