// ludo-sim: plays whole computer matches with the board rules, checks every move and prints figures.
#include <chrono>
#include <iostream>
#include <random>
#include <variant>

#include "bench/sim/pure_runner.h"
#include "bench/sim/scene_runner.h"
#include "bench/sim/sim_options.h"
#include "bench/sim/sim_stats.h"

namespace {

// Turns the command line into options, plays the matches on the scene or directly on the rules,
// and prints the figures. The exit value is 0 for help or a run without a violation, 1 for a
// violation and 2 for a usage error.
constexpr int kExitViolation = 1;
constexpr int kExitUsage = 2;

std::uint64_t FreshSeed() {
  std::random_device device;
  // Each draw gives 32 bits: the first fills the upper half of the seed, the second the lower.
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ludo::sim;
  const ParseResult parsed = ParseSimOptions(std::vector<std::string_view>(argv + 1, argv + argc));
  if (std::holds_alternative<HelpRequested>(parsed)) {
    std::cout << SimUsage();
    return 0;
  }
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    std::cerr << "ludo-sim: " << error->message << '\n' << SimUsage();
    return kExitUsage;
  }
  SimOptions options = std::get<SimOptions>(parsed);
  // Stored back in the options so that the violation message below names the seed really used.
  if (!options.seed_given) options.seed = FreshSeed();

  SimStats stats;
  const auto start = std::chrono::steady_clock::now();
  const auto violation = options.through_scene ? RunSceneMatches(options, stats) : RunPureMatches(options, stats);
  stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Printed before the violation is looked at, so a run that stopped early still shows its
  // figures.
  PrintStats(std::cout, options, stats);
  if (violation) {
    std::cerr << "ludo-sim: rule violation in " << *violation << " (seed " << options.seed << ")\n";
    return kExitViolation;
  }
  return 0;
}
