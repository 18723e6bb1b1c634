// Plays whole computer matches through the real "Main" scene, checking every step against the rules' own match.
#include "bench/sim/scene_runner.h"

#include <deque>
#include <memory>

#include "bench/sim/rule_checker.h"
#include "client/board/board_colors.h"
#include "client/board/board_events.h"
#include "client/board/game_controller.h"
#include "client/board/rules_bridge.h"
#include "client/core/user_data.h"
#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/platform/random.h"
#include "client/platform/static_state.h"
#include "client/platform/time.h"
#include "client/scenes/all_scenes.h"
#include "rules/match.h"
#include "rules/seeded_random.h"

namespace ludo::sim {
namespace {

// The level of the scene's computer seats that plays as the rules' player `kind`.
ComputerLevel LevelOf(rules::PlayerKind kind) {
  switch (kind) {
    case rules::PlayerKind::kRandom: return ComputerLevel::Random;
    case rules::PlayerKind::kStrong: return ComputerLevel::Strong;
    case rules::PlayerKind::kHard: return ComputerLevel::Hard;
  }
  return ComputerLevel::Random;
}

// The client's random source for the run: seeded, and keeping the dice draws (the only draws with
// bounds 6 and 5: token choices and who starts draw below 5) for the rules' match to replay.
class RecordingRandom final : public RandomSource {
 public:
  explicit RecordingRandom(std::uint64_t seed) : random_(seed) {}
  int Range(int exclusiveUpper) override {
    // A bound of 1 or less leaves one possible answer, so it is given without advancing the
    // generator.
    const int value = exclusiveUpper <= 1 ? 0 : random_.UniformBelow(exclusiveUpper);
    if (exclusiveUpper == 6 || exclusiveUpper == 5) dice.push_back(value);
    return value;
  }
  std::deque<int> dice;

 private:
  rules::SeededRandom random_;
};

// Hands the recorded dice draws to the rules' DrawRoll.
class Replay final : public rules::RandomSource {
 public:
  // Works on the recorder's own queue, not on a copy, so draws that the rules did not take stay
  // visible to the caller afterwards.
  explicit Replay(std::deque<int>& draws) : draws_(draws) {}
  // The requested bound is ignored, since the value was already drawn by the scene. An empty queue
  // sets the flag instead of passing unnoticed as a genuine 0.
  int UniformBelow(int) override {
    if (draws_.empty()) {
      starved = true;
      return 0;
    }
    const int value = draws_.front();
    draws_.pop_front();
    return value;
  }
  bool starved = false;

 private:
  std::deque<int>& draws_;
};

std::string Describe(const Player& seat) { return seat.key; }

// Follows one match in the scene through the board's events.
class MatchFollower {
 public:
  MatchFollower(RecordingRandom& random, SimStats& stats) : random_(random), stats_(stats) {
    // The destructor unsubscribes by position, so the order here and there must stay the same. The
    // handlers capture this, so the follower must stay at one address while subscribed.
    subscriptions_ = {
        BoardEvents::turnGiven.Subscribe([this](Player& seat) { OnTurn(seat); }),
        BoardEvents::rollSettled.Subscribe([this](Player& seat, int number) { OnRoll(seat, number); }),
        BoardEvents::tokenPressed.Subscribe([this](Player& seat, Tokens& token) { OnPress(seat, token); }),
        BoardEvents::moveSettled.Subscribe([this](Player& seat) { OnSettled(seat); }),
        BoardEvents::turnClockRanOut.Subscribe(
            [this](Player& seat) { Fail("the clock ran out for " + Describe(seat)); }),
    };
  }
  // The next match builds a new follower on the same events; without this, the handlers of the old
  // one would still be called after it is gone.
  ~MatchFollower() {
    BoardEvents::turnGiven.Unsubscribe(subscriptions_[0]);
    BoardEvents::rollSettled.Unsubscribe(subscriptions_[1]);
    BoardEvents::tokenPressed.Unsubscribe(subscriptions_[2]);
    BoardEvents::moveSettled.Unsubscribe(subscriptions_[3]);
    BoardEvents::turnClockRanOut.Unsubscribe(subscriptions_[4]);
  }

  const std::optional<std::string>& violation() const { return violation_; }
  bool started() const { return match_ != nullptr; }
  // May be called only once started() is true, as the match is created by the first turn event.
  const rules::Match& match() const { return *match_; }
  int first_seat() const { return first_seat_; }

  // At the end: the rules' match is over too, the checker agrees, and the places are the scene's ranks.
  void Finish(const GameController& controller) {
    // Fail keeps an earlier violation, so this text is recorded only when no turn was ever given.
    if (violation_ || !match_) return Fail("the match ended before it started");
    if (match_->phase() != rules::Phase::kOver) return Fail("the scene ended the match, the rules did not");
    if (auto error = checker_->AtEnd(*match_)) return Fail(*error);
    for (std::size_t seat = 0; seat < controller.currentPlayers.size(); ++seat) {
      if (controller.currentPlayers[seat]->rank != match_->rank(static_cast<int>(seat)))
        return Fail("the place of " + Describe(*controller.currentPlayers[seat]) + " differs");
    }
  }

 private:
  const GameController& controller() const { return *GameController::instance(); }
  // Finds the seat by address. Position i in the scene's player list is taken as seat i of the
  // rules' match throughout.
  int SeatIndex(const Player& seat) const {
    const auto& players = controller().currentPlayers;
    for (std::size_t i = 0; i < players.size(); ++i)
      if (players[i] == &seat) return static_cast<int>(i);
    return -1;
  }
  void Fail(std::string what) {
    // The first violation wins, because later ones are likely to be mere consequences of it.
    if (!violation_) violation_ = std::move(what);
  }
  bool TurnAgrees(const Player& seat, const char* when) {
    // Compares colours rather than seat numbers. It also fails when no match exists yet, so
    // handlers that return on false can use match_ and checker_ without a further test.
    if (match_ && match_->turn_color() == ToRules(seat.color_)) return true;
    Fail(std::string(when) + ": the scene gives the turn to " + Describe(seat) + ", the rules to another seat");
    return false;
  }

  void OnTurn(Player& seat) {
    ++stats_.turns;
    // The scene decides who starts, so the rules' match is created only at the first turn event,
    // with that seat as its starter. Later turn events are just compared.
    if (!match_) {
      const auto seats =
          rules::SeatList::ForLocalMatch(static_cast<int>(controller().currentPlayers.size()), rules::Color::kRed);
      first_seat_ = SeatIndex(seat);
      match_ = std::make_unique<rules::Match>(seats, first_seat_);
      checker_ = std::make_unique<RuleChecker>(*match_);
      return;
    }
    TurnAgrees(seat, "turn");
  }

  // The rules redraw the roll from the recorded dice and must arrive at the number the scene
  // settled on. The checker calls are tied to the phases: AfterRoll sits between DrawRoll and
  // PlayRoll, AfterPlay comes after it.
  void OnRoll(Player& seat, int number) {
    ++stats_.rolls;
    if (!TurnAgrees(seat, "roll")) return;
    Replay replay(random_.dice);
    const std::optional<int> drawn = match_->DrawRoll(replay);
    // Both sides must use exactly the same draws. A starved replay means that the rules drew more
    // often than the scene, a queue with values left that the scene drew more often.
    if (!drawn || replay.starved || !random_.dice.empty() || *drawn != number)
      return Fail("the roll of " + Describe(seat) + " settled on " + std::to_string(number) +
                  ", the rules' six rule gives " + std::to_string(drawn.value_or(0)));
    if (auto error = checker_->AfterRoll(*match_, number)) return Fail(*error);
    const std::optional<rules::RollOutcome> played = match_->PlayRoll();
    if (!played) return Fail("the rules refused to play a roll");
    if (auto error = checker_->AfterPlay(*match_, *played)) return Fail(*error);
    // Kept until the press, where it is compared with the tokens the scene offers.
    legal_ = played->legal;
  }

  void OnPress(Player& seat, Tokens& token) {
    if (!TurnAgrees(seat, "press")) return;
    int index = -1;
    rules::TokenSet offered;
    for (std::size_t t = 0; t < seat.tokens.size(); ++t) {
      if (seat.tokens[t] == &token) index = static_cast<int>(t);
      // The pressed token counts as offered even if its canPlay flag is no longer set when the
      // event arrives. A press on a token outside the legal set still fails, because the two sets
      // then differ.
      if (seat.tokens[t]->canPlay || seat.tokens[t] == &token) offered.Add(static_cast<int>(t));
    }
    if (!(offered == legal_)) return Fail("the scene offered other tokens to " + Describe(seat) + " than the rules");
    const std::optional<rules::ChoiceOutcome> choice = match_->Choose(index);
    if (!choice) return Fail("the rules refused token " + std::to_string(index) + " of " + Describe(seat));
    if (auto error = checker_->AfterChoice(*match_, index, *choice)) return Fail(*error);
    stats_.captures += choice->move.capture_count;
  }

  // The board is compared once the frame is over: an opening's press records the token as out of its
  // yard only after the check it triggers has run.
  void OnSettled(Player& seat) {
    if (!match_) return Fail("a move before the first turn");
    // Only notes the seat; AfterFrame makes the comparison.
    settled_ = &seat;
  }

 public:
  // Must run after every engine step. It does nothing in frames where no move settled, and clears
  // the note so that each settled move is compared once.
  void AfterFrame() {
    if (settled_ == nullptr) return;
    if (!(BoardOf(controller().currentPlayers) == match_->board()))
      Fail("after the move of " + Describe(*settled_) + " the scene's board differs from the rules'");
    settled_ = nullptr;
  }

 private:
  RecordingRandom& random_;
  SimStats& stats_;
  std::unique_ptr<rules::Match> match_;
  std::unique_ptr<RuleChecker> checker_;
  rules::TokenSet legal_;
  int first_seat_ = 0;
  Player* settled_ = nullptr;  // the seat whose move settled in this frame
  std::optional<std::string> violation_;
  std::array<SubscriptionId, 5> subscriptions_{};
};

}  // namespace

std::optional<std::string> RunSceneMatches(const SimOptions& options, SimStats& stats) {
  for (const rules::PlayerKind kind : options.players) {
    // The scene takes one computer level for the whole table, so mixed kinds are refused before
    // any global state is changed.
    if (kind != options.players.front()) return "through the scene every seat plays the same kind";
  }
  SetLogSilenced(true);
  double realTime = 0;
  Time::Reset();
  Time::SetRealTimeSource([&realTime] { return realTime; });  // tweens follow the fixed step
  RegisterAllScenes();
  // One generator serves the whole run, so each match carries on from where the previous one left
  // the sequence.
  RecordingRandom random(options.seed);
  SetRandomSource(random);
  Engine engine;
  std::optional<std::string> failure;
  for (std::int64_t m = 0; m < options.matches && !failure; ++m) {
    StaticState::ResetAll();
    // The cast counts from two seats: 2 gives 0, 3 gives 1 and 4 gives 2.
    UserData::totalPlayer = static_cast<TotalPlayer>(options.seats - 2);
    // Must agree with the red seat from which OnTurn builds the rules' seat list.
    UserData::tokenColor = TokenColor::RED;
    UserData::localSeatTypes.assign(4, PlayerType::COM);
    UserData::computerLevel = LevelOf(options.players.front());
    // A draw left from the previous match would be replayed as the first roll of this one.
    random.dice.clear();
    // Created before the scene loads, so that a turn given during loading is not missed.
    MatchFollower follower(random, stats);
    engine.LoadSceneNow("Main");
    std::int64_t frames = 0;
    // At 30 frames a second the cap of 2,000,000 frames is about 18.5 hours of simulated play.
    while (!follower.violation() && frames < kSceneFrameCap) {
      // The real-time source advances by the same step as the frame, so both clocks keep pace
      // whatever the speed of the machine.
      realTime += kSceneStep;
      engine.Step(kSceneStep);
      // Comes before the game-over test, so the board is also compared after the last move.
      follower.AfterFrame();
      ++frames;
      const GameController* controller = GameController::instance();
      if (controller && controller->isGameOver()) break;
    }
    stats.frames += frames;
    const GameController* controller = GameController::instance();
    if (controller == nullptr) {
      failure = "the Main scene has no turn controller";
      break;
    }
    // Reached with neither a violation nor an end only when the frame cap stopped the loop.
    if (!follower.violation() && !controller->isGameOver()) {
      failure = "match " + std::to_string(m + 1) + ": stuck: no end after " + std::to_string(frames) + " frames";
      break;
    }
    follower.Finish(*controller);
    if (follower.violation()) {
      failure = "match " + std::to_string(m + 1) + ": " + *follower.violation();
      break;
    }
    for (std::size_t seat = 0; seat < controller->currentPlayers.size(); ++seat) {
      // Rank 1 marks the winner. Only matches that passed every check get here, so wins and
      // stats.matches cover the same matches.
      if (controller->currentPlayers[seat]->rank != 1) continue;
      ++stats.wins_by_kind[static_cast<int>(options.players[seat])];
      if (static_cast<int>(seat) == follower.first_seat()) ++stats.first_mover_wins;
    }
    ++stats.matches;
  }
  // Every failure inside the loop breaks out to this point, so the random source is taken back
  // before `random` goes out of scope and the log speaks again.
  ResetRandomSource();
  SetLogSilenced(false);
  return failure;
}

}  // namespace ludo::sim
