// Command line of ludo-sim: how many matches, how many seats, which computer player at each seat.
#include "bench/sim/sim_options.h"

#include <charconv>
#include <optional>

#include "rules/seats.h"

namespace ludo::sim {
namespace {

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x", an empty text, a leading space or a plus sign all
  // give nothing, as does a value too large for the type.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "strong" or "strong,random,..."; nothing when a name is unknown.
std::optional<std::vector<rules::PlayerKind>> ParsePlayers(std::string_view text) {
  std::vector<rules::PlayerKind> kinds;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma, substr takes the rest of the text, so the last name needs no separate case.
    // For "strong,random" the comma is at 6; dropping 7 characters leaves "random" for the next
    // pass.
    const auto kind = rules::PlayerKindFromName(text.substr(0, comma));
    if (!kind) return std::nullopt;
    kinds.push_back(*kind);
    if (comma == std::string_view::npos) return kinds;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

// The defaults and limits in this text are written out by hand, so they must be changed together
// with SimOptions and the checks in ParseSimOptions.
std::string_view SimUsage() {
  return "usage: ludo-sim [--matches N] [--seats 2|3|4] [--players KIND[,KIND...]] [--seed S] [--check-every N]\n"
         "                [--through-scene]\n"
         "  Plays whole computer matches with the board rules, checks their moves and prints figures.\n"
         "  --matches N   matches to play, N >= 1 (default 10000)\n"
         "  --seats K     seats in play: 2, 3 or 4 (default 2)\n"
         "  --players L   random, strong or hard, one for every seat or one per seat in seat order\n"
         "                (default random)\n"
         "  --seed S      unsigned 64-bit seed; without it a fresh seed is drawn and printed\n"
         "  --check-every N  check every move of every Nth match with an independent referee,\n"
         "                N >= 1 (default 16; 1 checks all; a scene match is always checked)\n"
         "  --through-scene  play through the real Main scene on the frame loop (1/30 s steps);\n"
         "                every seat then plays the same kind\n";
}

// Reads the arguments from left to right and stops at the first help request or error. A repeated
// flag overrides its earlier value. Seats and players may come in either order, since they are
// matched only after the loop.
ParseResult ParseSimOptions(const std::vector<std::string_view>& args) {
  SimOptions options;
  // Stays empty unless --players is given, so the default can later be sized to the final number
  // of seats.
  std::optional<std::vector<rules::PlayerKind>> players;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view flag = args[i];
    if (flag == "--help" || flag == "-h") return HelpRequested{};
    // Takes no value, so it is handled before the code that consumes the next argument.
    if (flag == "--through-scene") {
      options.through_scene = true;
      continue;
    }
    // Tested before the value is looked for, so an unknown last argument is reported as unknown
    // and not as lacking a value. The final else below takes whatever is left as --seed, so a new
    // flag needs both an entry here and its own branch.
    if (flag != "--matches" && flag != "--seats" && flag != "--players" && flag != "--seed" &&
        flag != "--check-every") {
      return UsageError{"unknown argument '" + std::string(flag) + "'"};
    }
    if (i + 1 == args.size()) return UsageError{std::string(flag) + " needs a value"};
    // The next argument is taken as the value even if it looks like a flag: "--seed --seats"
    // reports a bad value for --seed.
    const std::string_view value = args[++i];
    const std::string bad = "bad value '" + std::string(value) + "' for " + std::string(flag);
    if (flag == "--matches") {
      const auto matches = ParseNumber<std::int64_t>(value);
      if (!matches || *matches < 1) return UsageError{bad + ": a whole number of at least 1"};
      options.matches = *matches;
    } else if (flag == "--check-every") {
      const auto every = ParseNumber<std::int64_t>(value);
      if (!every || *every < 1) return UsageError{bad + ": a whole number of at least 1"};
      options.check_every = *every;
    } else if (flag == "--seats") {
      const auto seats = ParseNumber<int>(value);
      if (!seats || *seats < rules::kMinSeats || *seats > rules::kMaxSeats) return UsageError{bad + ": 2, 3 or 4"};
      options.seats = *seats;
    } else if (flag == "--players") {
      players = ParsePlayers(value);
      if (!players) return UsageError{bad + ": a comma-separated list of random, strong and hard"};
    } else {
      const auto seed = ParseNumber<std::uint64_t>(value);
      if (!seed) return UsageError{bad + ": an unsigned 64-bit number"};
      options.seed = *seed;
      // Recorded separately because 0 is a valid seed and cannot stand for a missing one.
      options.seed_given = true;
    }
  }
  if (!players) players = std::vector<rules::PlayerKind>{rules::PlayerKind::kRandom};
  // A single kind fills the table: "strong" with 3 seats becomes three strong players.
  // "strong,hard" with 3 seats is left as it is and fails the count below.
  if (players->size() == 1) players->resize(options.seats, players->front());
  if (static_cast<int>(players->size()) != options.seats) {
    return UsageError{"--players names " + std::to_string(players->size()) + " players for " +
                      std::to_string(options.seats) + " seats"};
  }
  options.players = *players;
  return options;
}

}  // namespace ludo::sim
