// The echo and room commands used by ludo-loadgen and the integration tests.
#include "server/ludo/bench_commands.h"

#include <atomic>
#include <ctime>
#include <optional>

#include "protocol/lobby_names.h"
#include "server/core/pending_request.h"
#include "server/ludo/ludo_extension.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::ludo_ext {

namespace pr = protocol;
namespace names = protocol::lobby;

namespace {
constexpr const char* kBenchSeed = "bench_seed";

// The member account of a funded bench user: made when missing (a name left by an earlier run on the same
// database is taken over), then topped up to `amount` through the ledger. Nothing when the store refuses.
std::optional<std::int64_t> FundedBenchMember(store::MemberStore& store, const std::string& name, std::int32_t amount) {
  if (!store.FindMember(name)) {
    const std::time_t now = WallClockNow();
    store::SeededMember seeded;
    // No password hash: no password logs into a bench account.
    seeded.member = store::NewMember{name, name, name + "@bench.invalid", "", "Bench", "", amount};
    store.CreateSeededMember(seeded, UtcText(now), UtcDate(now), kBenchSeed);
  }
  const auto member = store.FindMember(name);
  if (!member) return std::nullopt;
  if (member->amount < amount && !store.ApplyLedger(member->id, amount - member->amount, kBenchSeed, name))
    return std::nullopt;
  return member->id;
}
}  // namespace

void AddBenchCommands(GameServer& server, store::MemberStore& store) {
  auto room_extension = std::make_shared<RoomExtension>();
  auto echo = [](Request& r) {
    r.Reply(r.params);
    const auto seq = r.params.TryGetInt(names::key::kSeq);
    if (r.room && seq && *seq % 10 == 0) r.server.SendPublicMessage(*r.room, *r.user, names::kEcho, {}, r.user.get());
  };
  auto bench_room = [room_extension](Request& r) {
    const std::string& name = r.params.GetUtfString(names::key::kName);
    auto room = r.server.FindOrCreateRoom(*r.user->zone, RoomOptions{name, 4, 4, "", true, room_extension});
    pr::ParamObject answer;
    answer.PutBool(names::key::kStatus, room != nullptr);
    answer.PutInt(names::key::kRoomId, room ? room->id : pr::kNoRoom);
    // Answer first so the caller knows the room before the join notification arrives.
    r.Reply(answer);
    if (!room || !r.params.GetBool(names::key::kJoin) || r.user->InRoom(*room)) return;
    // A refused join (the room filled or emptied meanwhile) is answered, so the caller does not wait on.
    r.server.JoinRoom(*r.user, room, false, [pending = PendingRequest(r)](pr::ErrorCode code, const std::string& why) {
      if (code == pr::ErrorCode::kNone) return;
      pending.Continue([why](Request& later) {
        pr::ParamObject refusal;
        refusal.PutBool(names::key::kStatus, false);
        refusal.PutUtfString(names::key::kMessage, why);
        later.Reply(refusal);
      });
    });
  };
  // A bench user is no account (member id 0) and exists only with the bench commands on; "#" keeps its
  // name apart from every account name.
  auto bench_member = [&store, next = std::make_shared<std::atomic<std::uint64_t>>(1)](Request& r) {
    bool made = r.user->guest;
    if (made) {
      const std::string name = "bench#" + std::to_string((*next)++);
      const std::int32_t amount = r.params.TryGetInt(names::key::kAmount).value_or(0);
      const auto member_id = amount > 0 ? FundedBenchMember(store, name, amount) : std::optional<std::int64_t>(0);
      made = member_id.has_value();
      if (made) r.server.BindMember(*r.user, name, *member_id);
    }
    pr::ParamObject answer;
    answer.PutBool(names::key::kStatus, made);
    answer.PutUtfString(names::key::kName, r.user->name);
    r.Reply(answer);
  };
  auto who_am_i = [](Request& r) {
    pr::ParamObject answer;
    answer.PutBool(names::key::kStatus, true);
    answer.PutUtfString(names::key::kName, r.user->name);
    r.Reply(answer);
  };
  for (const char* zone_name : {kGameZone, kComputerZone}) {
    Zone* zone = server.FindZone(zone_name);
    if (!zone) continue;
    zone->extension->commands.Add(names::kEcho, Access::kGuest, echo);
    zone->extension->commands.Add(names::kBenchMember, Access::kGuest, bench_member);
    zone->extension->commands.Add(names::kBenchRoom, Access::kMember, bench_room);
    zone->extension->commands.Add(names::kBenchWhoAmI, Access::kMember, who_am_i);
  }
  room_extension->commands.Add(names::kEcho, Access::kGuest, echo);
}

}  // namespace ludo::server::ludo_ext
