// The table of demo members and the seeding loop.
#include "server/ludo/demo_members.h"

#include <ctime>

#include "server/core/log.h"
#include "server/ludo/secrets.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::ludo_ext {

namespace {

struct DemoMember {
  const char* username;  // "demo." names: a newcomer's own choice of name is never taken by them
  const char* name;
  std::int32_t amount, total_games, game_won;
  const char* sponsor;  // a demo member listed before it, or none: the demo team has three levels
};

constexpr DemoMember kDemoMembers[] = {
    {"demo.asha", "Asha", 12500, 140, 81, nullptr},       {"demo.ravi", "Ravi", 9800, 122, 63, "demo.asha"},
    {"demo.meera", "Meera", 7200, 95, 44, "demo.asha"},   {"demo.kabir", "Kabir", 5400, 70, 29, "demo.ravi"},
    {"demo.zoya", "Zoya", 3100, 41, 15, "demo.ravi"},     {"demo.dev", "Dev", 1500, 12, 3, "demo.meera"},
};

}  // namespace

int SeedDemoMembers(store::MemberStore& store) {
  int created = 0, present = 0;
  const std::time_t now = WallClockNow();
  for (const DemoMember& demo : kDemoMembers) {
    if (store.FindMember(demo.username)) {
      ++present;
      continue;
    }
    const auto hash = HashPassword(NewSessionToken());
    if (!hash) {
      LogLine(std::string("demo data: no memory to hash a password; ") + demo.username + " not created");
      continue;
    }
    store::SeededMember seeded;
    const auto sponsor = demo.sponsor ? store.FindMember(demo.sponsor) : std::nullopt;
    seeded.member = store::NewMember{demo.username, demo.name, std::string(demo.username) + "@demo.invalid",
                                     *hash, "Demo", "", demo.amount, sponsor ? sponsor->id : 0};
    seeded.total_games = demo.total_games;
    seeded.game_won = demo.game_won;
    if (store.CreateSeededMember(seeded, UtcText(now), UtcDate(now), "demo_seed")) ++created;
  }
  LogLine("demo data: " + std::to_string(created) + " demo members created, " + std::to_string(present) +
          " present already");
  return created;
}

}  // namespace ludo::server::ludo_ext
