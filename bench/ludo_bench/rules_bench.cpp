// The board rules per call: legal tokens for a roll, applying a move, the strong choice, a whole match.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ludo_bench/alloc_counter.h"
#include "rules/computer_match.h"
#include "rules/seeded_random.h"

namespace {

using namespace ludo::rules;

// A position met in a real match, with a roll that can be played there.
struct Situation {
  BoardState board;
  Color mover;
  int roll;
  TokenSet legal;
};

struct Recorder {
  std::vector<Situation>* out;
  bool OnRoll(const Match&, int) { return true; }
  bool OnPlay(const Match& match, const RollOutcome& roll) {
    if (!roll.legal.Empty()) out->push_back({match.board(), match.turn_color(), roll.number, roll.legal});
    return true;
  }
  bool OnChoice(const Match&, int, const ChoiceOutcome&) { return true; }
};

// Positions from seeded four-seat random matches, so every kind of square and capture occurs.
const std::vector<Situation>& Situations() {
  static const std::vector<Situation> situations = [] {
    std::vector<Situation> all;
    SeededRandom random(99);
    const std::vector<PlayerKind> kinds(4, PlayerKind::kRandom);
    while (all.size() < 4096) {
      Match match = Match::WithRandomFirst(SeatList::ForLocalMatch(4, Color::kRed), random);
      Recorder recorder{&all};
      PlayComputerMatch(match, kinds, random, recorder, 10000);
    }
    all.resize(4096);
    return all;
  }();
  return situations;
}

void CountAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(ludo::bench::AllocationCount() - before),
                                                         benchmark::Counter::kAvgIterations);
}

void BM_RulesLegalTokens(benchmark::State& state) {
  const auto& situations = Situations();
  std::size_t i = 0;
  const std::uint64_t before = ludo::bench::AllocationCount();
  for (auto _ : state) {
    const Situation& s = situations[i++ & 4095];
    benchmark::DoNotOptimize(LegalTokens(s.board, s.mover, s.roll));
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_RulesLegalTokens);

// Includes copying the 16-byte board so that every call starts from the recorded position.
void BM_RulesApplyMove(benchmark::State& state) {
  const auto& situations = Situations();
  std::size_t i = 0;
  const std::uint64_t before = ludo::bench::AllocationCount();
  for (auto _ : state) {
    const Situation& s = situations[i++ & 4095];
    BoardState board = s.board;
    benchmark::DoNotOptimize(ApplyMove(board, s.mover, s.legal.Nth(0), s.roll));
    benchmark::DoNotOptimize(board);
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_RulesApplyMove);

void BM_RulesStrongChoice(benchmark::State& state) {
  const auto& situations = Situations();
  SeededRandom random(5);
  std::size_t i = 0;
  const std::uint64_t before = ludo::bench::AllocationCount();
  for (auto _ : state) {
    const Situation& s = situations[i++ & 4095];
    benchmark::DoNotOptimize(ChooseStrongToken(s.board, s.mover, s.roll, s.legal, random));
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_RulesStrongChoice);

struct Quiet {
  bool OnRoll(const Match&, int) { return true; }
  bool OnPlay(const Match&, const RollOutcome&) { return true; }
  bool OnChoice(const Match&, int, const ChoiceOutcome&) { return true; }
};

// One whole two-seat match of random players on the state machine, without the simulator's checks.
void BM_RulesWholeRandomMatch(benchmark::State& state) {
  SeededRandom random(11);
  const std::vector<PlayerKind> kinds(2, PlayerKind::kRandom);
  const SeatList seats = SeatList::ForLocalMatch(2, Color::kRed);
  const std::uint64_t before = ludo::bench::AllocationCount();
  for (auto _ : state) {
    Match match = Match::WithRandomFirst(seats, random);
    Quiet quiet;
    benchmark::DoNotOptimize(PlayComputerMatch(match, kinds, random, quiet, 10000));
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_RulesWholeRandomMatch);

}  // namespace
