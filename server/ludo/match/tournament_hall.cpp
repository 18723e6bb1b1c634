// "GetTournament", "JoinTournament" and the clock of the tournaments.
#include "server/ludo/match/tournament_hall.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "protocol/lobby_names.h"
#include "protocol/match_names.h"
#include "server/ludo/status_answer.h"

namespace ludo::server::match {

namespace names = protocol::match;
namespace key = protocol::match::key;

namespace {

// Demo tournaments are listed this long before they start.
constexpr auto kDemoListedAhead = 2 * kDemoSlot;

// Ignores case just as the duplicate check on the plans does, so a key from the file matches at
// most one of its tournaments. The casts matter because tolower is undefined for negative char
// values.
bool SameKey(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Tells this server's tournaments apart from those of an earlier run (escrows and rooms name them).
std::string RunTag() {
  char tag[9];
  std::snprintf(tag, sizeof tag, "%08x", randombytes_random());
  return tag;
}

protocol::ParamObject JoinAnswer(const Tournament::Entry& entry) {
  const bool ok = !entry.room.empty();
  protocol::ParamObject o = ludo_ext::StatusAnswer(ok, entry.refusal);
  o.PutUtfString(key::kGameName, entry.room);
  o.PutBool(protocol::lobby::key::kAccepted, ok);
  o.PutUtfString(protocol::lobby::key::kRefusalText, entry.refusal);
  return o;
}

}  // namespace

TournamentHall::TournamentHall(store::MemberStore& store, MatchSettings settings, std::vector<TournamentPlan> plans,
                               bool demo, Clock::time_point server_start)
    : store_(store), settings_(settings), plans_(std::move(plans)), demo_(demo), server_start_(server_start) {}

// Without the game zone nothing is offered and the clock does not start. server_ must be set
// before Offer and Tick, which both dereference it.
void TournamentHall::Register(GameServer& server) {
  Zone* zone = server.FindZone(names::kGameZone);
  if (!zone) return;
  server_ = &server;
  {
    std::lock_guard lock(mutex_);
    for (TournamentPlan& plan : plans_) Offer(std::move(plan));
    plans_.clear();
  }
  zone->extension->commands.Add(names::kGetTournament, Access::kMember, [this](Request& r) { GetTournament(r); });
  zone->extension->commands.Add(names::kJoinTournament, Access::kMember, [this](Request& r) { JoinTournament(r); });
  Tick();
}

void TournamentHall::Offer(TournamentPlan plan) {
  // Drawn once per process and shared by all its tournaments; the serial number tells those apart.
  static const std::string run = RunTag();
  offered_.push_back(std::make_shared<Tournament>(*server_, store_, settings_, std::move(plan), run, next_serial_++));
}

std::vector<std::shared_ptr<Tournament>> TournamentHall::Offered() {
  std::lock_guard lock(mutex_);
  // A copy, so callers can wait on a tournament's store call without holding up the list, and one
  // dropped by Tick meanwhile stays alive until they finish.
  return offered_;
}

void TournamentHall::GetTournament(Request& r) {
  const auto now = Clock::now();
  std::vector<std::string> data;
  for (const auto& tournament : Offered()) data.push_back(tournament->DetailJson(now));
  protocol::ParamObject answer;
  answer.PutUtfStringArray(key::kTournaments, std::move(data));
  r.Reply(answer);
}

void TournamentHall::JoinTournament(Request& r) {
  if (r.user->member_id == 0) return r.Reply(JoinAnswer({"", "Log in with your account to play for money."}));
  const std::string& wanted = r.params.GetUtfString(key::kTournamentKey);
  for (const auto& tournament : Offered())
    if (SameKey(tournament->plan().key, wanted)) return r.Reply(JoinAnswer(tournament->Register(*r.user->zone, *r.user, Clock::now())));
  r.Reply(JoinAnswer({"", "There is no such tournament."}));
}

void TournamentHall::Tick() {
  const auto now = Clock::now();
  // Done before the sweep, so a tournament that did not fill is closed and forgotten in the same
  // round.
  for (const auto& tournament : Offered()) tournament->StartIfDue(now);
  {
    std::lock_guard lock(mutex_);
    // Takes each tournament's lock while holding the list's. Code run under a tournament's lock
    // must therefore not call back into the hall.
    std::erase_if(offered_, [](const auto& t) { return t->state() == Tournament::State::kOver; });
    // Right after the server starts, slots 1 and 2 are within reach; slot 3 follows one slot
    // length later. The loop also catches up on several slots if a round came late.
    while (demo_ && server_start_ + kDemoSlot * next_demo_slot_ <= now + kDemoListedAhead)
      for (TournamentPlan& plan : DemoTournaments(server_start_, next_demo_slot_++)) Offer(std::move(plan));
  }
  // Armed after the round's work, so rounds do not overlap. The callback holds a plain this, so
  // the hall must outlive the timer.
  timer_ = server_->After(std::chrono::seconds(1), [this] { Tick(); });
}

}  // namespace ludo::server::match
