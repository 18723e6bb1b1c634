// Reading and checking tournament definitions, and the demo schedule.
#include "server/ludo/match/tournament_plan.h"

#include <cctype>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <stdexcept>

namespace ludo::server::match {

namespace {

// Turns the JSON text of the tournaments file into plans and builds the demo ones in code. Each
// entry is checked field by field, in an order that matters: the seats bound the players, the
// players bound the winners, and the winners fix the number of prizes. The first breach throws, so
// the caller gets the whole list or nothing. Start times end up on the steady clock, which the
// tournaments compare against.
constexpr std::size_t kLongestKey = 40;
constexpr std::int32_t kMostPlayers = 1024;

// Takes the index from 0 and reports it from 1. Since it does not return, callers may use the
// checked value right after it.
[[noreturn]] void Refuse(std::size_t index, const std::string& why) {
  throw std::runtime_error("tournament " + std::to_string(index + 1) + ": " + why);
}

std::int32_t WholeNumber(const nlohmann::json& entry, const char* name, std::size_t index, std::int64_t min,
                         std::int64_t max) {
  const auto it = entry.find(name);
  if (it == entry.end() || !it->is_number_integer()) Refuse(index, std::string("\"") + name + "\" must be a whole number");
  const auto v = it->get<std::int64_t>();
  // Compared in 64 bits before narrowing, so a value too large for 32 bits is refused rather than
  // cut; min and max must themselves fit in 32 bits.
  if (v < min || v > max)
    Refuse(index, std::string("\"") + name + "\" must be from " + std::to_string(min) + " to " + std::to_string(max));
  return static_cast<std::int32_t>(v);
}

// "YYYY-MM-DDTHH:MM:SSZ" as a point of the steady clock, measured from now.
TournamentPlan::Clock::time_point FromIsoUtc(const std::string& text, std::size_t index) {
  std::tm tm{};
  char zone = 0;
  // Seven fields must be read, and the length of exactly 20 rules out trailing text and shortened
  // fields such as a one-digit month.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec, &zone) != 7 ||
      zone != 'Z' || text.size() != 20)
    Refuse(index, "\"start\" must be an ISO UTC time such as 2026-12-25T18:30:00Z, or seconds after the server starts");
  // tm counts years from 1900 and months from 0: December 2026 becomes 126 and 11. timegm then
  // reads the fields as UTC whatever the server's time zone.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  const std::time_t at = timegm(&tm);
  const auto wall = std::chrono::system_clock::from_time_t(at);
  // The steady clock has no calendar, so the distance from now is carried over; later changes to
  // the wall clock do not move the start. A past time gives a point before now.
  return TournamentPlan::Clock::now() +
         std::chrono::duration_cast<TournamentPlan::Clock::duration>(wall - std::chrono::system_clock::now());
}

bool SoundKey(const std::string& key) {
  if (key.empty() || key.size() > kLongestKey) return false;
  for (unsigned char c : key)
    if (!std::isalnum(c) && c != ' ' && c != '-' && c != '_' && c != ':') return false;
  return true;
}

// Used just for the duplicate check, so "Cup" and "cup" clash while the plan keeps its own
// spelling.
std::string Folded(std::string key) {
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

// The 64-bit zero sets the type of the sum; a plain 0 would add up in int and could overflow.
std::int64_t TournamentPlan::PrizeTotal() const { return std::accumulate(prizes.begin(), prizes.end(), std::int64_t{0}); }

std::vector<TournamentPlan> ReadTournamentPlans(const std::string& json_text, TournamentPlan::Clock::time_point server_start) {
  // With exceptions off, bad JSON yields a discarded value, which is not an array and so gets the
  // same error as a wrong type. An empty list is accepted and gives no plans.
  const auto json = nlohmann::json::parse(json_text, nullptr, false);
  if (!json.is_array()) throw std::runtime_error("the tournaments file must hold a JSON list");
  std::vector<TournamentPlan> plans;
  std::set<std::string> keys;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto& entry = json[i];
    if (!entry.is_object()) Refuse(i, "must be a JSON object");
    TournamentPlan plan;
    const auto key = entry.find("key");
    if (key == entry.end() || !key->is_string() || !SoundKey(key->get<std::string>()))
      Refuse(i, "\"key\" must be 1 to 40 letters, digits, spaces, '-', '_' or ':'");
    plan.key = key->get<std::string>();
    if (!keys.insert(Folded(plan.key)).second) Refuse(i, "the key \"" + plan.key + "\" is used twice");
    const auto start = entry.find("start");
    // A missing start falls to WholeNumber, which refuses it.
    if (start != entry.end() && start->is_string()) plan.starts = FromIsoUtc(start->get<std::string>(), i);
    else plan.starts = server_start + std::chrono::seconds(WholeNumber(entry, "start", i, 0, 366LL * 86400));
    plan.entry_fee = WholeNumber(entry, "entryFee", i, 0, std::numeric_limits<std::int32_t>::max());
    plan.seats = WholeNumber(entry, "totalPlayer", i, 2, 4);
    if (plan.seats == 3) Refuse(i, "\"totalPlayer\" must be 2 or 4");
    plan.players = WholeNumber(entry, "players", i, plan.seats, kMostPlayers);
    // With 4 seats, 8 players make two tables and 6 are refused.
    if (plan.players % plan.seats != 0) Refuse(i, "\"players\" must fill whole tables of \"totalPlayer\"");
    const std::int32_t winners = WholeNumber(entry, "totalWinner", i, 1, plan.players);
    const auto amounts = entry.find("winAmount");
    if (amounts == entry.end() || !amounts->is_array() || amounts->size() != static_cast<std::size_t>(winners))
      Refuse(i, "\"winAmount\" must list one prize for each of the \"totalWinner\" places");
    for (const auto& amount : *amounts) {
      if (!amount.is_number_integer() || amount.get<std::int64_t>() < 0 ||
          amount.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        Refuse(i, "every prize must be a whole number from 0");
      plan.prizes.push_back(amount.get<std::int32_t>());
    }
    // Widened before multiplying, as the largest fee times 1024 players exceeds 32 bits. With a
    // fee of 0, every prize must be 0.
    if (plan.PrizeTotal() > static_cast<std::int64_t>(plan.entry_fee) * plan.players)
      Refuse(i, "the prizes exceed the fees of all its players");
    plans.push_back(std::move(plan));
  }
  return plans;
}

// Slot 1 starts one slot length after the server. These plans skip the checks above, so their
// numbers must hold by themselves: two fees of 100 cover the 180, and four of 250 cover 600 + 300.
// Prizes above the fees would end in a refund each time.
std::vector<TournamentPlan> DemoTournaments(TournamentPlan::Clock::time_point server_start, int slot) {
  const auto starts = server_start + kDemoSlot * slot;
  const std::string when = std::to_string(slot);
  return {
      TournamentPlan{"Demo duel " + when, starts, 100, 2, 2, {180}},
      TournamentPlan{"Demo four " + when, starts, 250, 4, 4, {600, 300}},
  };
}

}  // namespace ludo::server::match
