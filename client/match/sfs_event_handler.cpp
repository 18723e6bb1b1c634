// SFSEventHandler: seating from the match information, turns and the clock, rolls, misses, the capture check, chat.
#include "client/match/sfs_event_handler.h"

#include <algorithm>

#include "client/board/board_colors.h"
#include "client/board/player_profile.h"
#include "client/board/rules_bridge.h"
#include "client/board/token_nodes.h"
#include "client/common/audio_player.h"
#include "client/core/user_data.h"
#include "client/match/match_records.h"
#include "client/match/match_reports.h"
#include "client/match/sfs_game.h"
#include "client/platform/engine.h"
#include "client/platform/image.h"
#include "client/platform/static_state.h"
#include "protocol/match_names.h"
#include "rules/moves.h"

namespace ludo {
namespace {

namespace match = protocol::match;
namespace key = protocol::match::key;

// Applies the server's match announcements to the board. OnEnable subscribes to SFSGame, and each
// handler then reads the SFSGame record that belongs to its announcement. OnInfo fills the list of
// seats in use, and the turn, roll, miss and chat handlers look up members there by name, so they
// find nobody before the first information. Captures come from the board instead: a moved token
// calls the static OnOtherAtSamePoint, which reaches this object through the class-wide instance
// and ends in Capture or in a turn-over report. The registered callback clears that instance when
// static state is reset.
const bool g_registered = StaticState::Register([] { SFSEventHandler::ResetClassState(); });

// The server's arrays are aligned by seat, but a short one must not read past its end.
template <class T>
T At(const std::vector<T>& values, std::size_t i, T fallback = {}) {
  // With four names and only two miss counts, seats 2 and 3 read 0; OnInfo passes true as the
  // fallback for isPlayer.
  return i < values.size() ? values[i] : fallback;
}

void HideSeat(Player& seat) {
  if (seat.profile) seat.profile->node()->SetActive(false);
  for (Tokens* token : seat.tokens) token->node()->SetActive(false);
}

}  // namespace

Node* SFSEventHandler::getMoveParent() {
  SFSEventHandler* handler = instance();
  return handler ? handler->moveParent : nullptr;
}

void SFSEventHandler::OnEnable() {
  // The static entry points getMoveParent and OnOtherAtSamePoint find the handler through this
  // weak reference, so it is set before announcements can arrive.
  instance_ = Weak<SFSEventHandler>(this);
  // Makes the next information take the seat list from fourPlayers again.
  isSet = false;
  if (playerWaitScreen) playerWaitScreen->SetActive(true);
  // The order of this list is a contract with OnDisable, which unsubscribes each identifier by its
  // position; a new subscription needs a matching line there.
  bindings_ = {SFSGame::OnInfoLoaded.Subscribe([this] { OnInfo(); }),
               SFSGame::OnTurnLoaded.Subscribe([this] { OnTurn(); }),
               SFSGame::OnGetDice.Subscribe([this] { OnDice(); }),
               SFSGame::OnCollectBoot.Subscribe([this] {
                 if (playerWaitScreen) playerWaitScreen->SetActive(false);
               }),
               SFSGame::OnMissCountLoaded.Subscribe([this] { OnMissCount(); })};
  chatBinding_ = SFS::PublicMessageReceived.Subscribe(
      [this](const std::string& sender, const std::string& msg, const RoomPtr& room) { OnPublicMsg(sender, msg, room); });
}

void SFSEventHandler::OnDisable() {
  SFSGame::OnInfoLoaded.Unsubscribe(bindings_[0]);
  SFSGame::OnTurnLoaded.Unsubscribe(bindings_[1]);
  SFSGame::OnGetDice.Unsubscribe(bindings_[2]);
  SFSGame::OnCollectBoot.Unsubscribe(bindings_[3]);
  SFSGame::OnMissCountLoaded.Unsubscribe(bindings_[4]);
  SFS::PublicMessageReceived.Unsubscribe(chatBinding_);
}

Player* SFSEventHandler::SeatOf(const std::string& name) const {
  // An empty seat carries an empty name, so without this check an empty name would match the first
  // free seat.
  if (name.empty()) return nullptr;
  for (const LoadPlayer& seat : players)
    if (seat.player->username() == name) return seat.player;
  return nullptr;
}

// Seats everyone relative to the local member, who takes the seat of the chosen colour. With four
// names, the local member at index 2 and that colour on seat 0, index 3 goes to seat 1, index 0 to
// seat 2 and index 1 to seat 3. Running it again with later information updates seated members,
// adds new ones and clears those who left.
void SFSEventHandler::OnInfo() {
  const LoadInfo& info = SFSGame::loadInfo;
  if (!isSet) {
    players = fourPlayers;
    isSet = true;
  }
  if (privateTableObject) {
    privateTableObject->SetActive(info.isPrivateTable);
    if (info.isPrivateTable && privateTableCodeText) privateTableCodeText->text("Code: " + info.privateTableCode);
  }
  const auto me = std::find(info.username.begin(), info.username.end(), UserData::username);
  // Without the own name there is no starting point for the order, so the seats stay as they were.
  if (me == info.username.end() || players.empty()) return;
  const std::size_t j = static_cast<std::size_t>(me - info.username.begin());
  // Stays 0, the first seat, when no seat has the member's colour.
  std::size_t s = 0;
  for (std::size_t p = 0; p < players.size(); ++p)
    if (players[p].player->color_ == UserData::tokenColor) {
      s = p;
      break;
    }
  // A member who already sits somewhere is updated there and the computed position is ignored; the
  // position only counts for a name that has no seat yet.
  auto seatUser = [&](std::size_t k, std::size_t position) {
    const std::string& name = info.username[k];
    if (SeatOf(name))
      UpdateSeatOf(name, At(info.tokenData, k), At(info.missCount, k), At(info.tournamentPoints, k));
    else
      PlaceOnSeat(players[position].seatIndex, name, At(info.tokenData, k), At(info.nickName, k),
                  At(info.isPlayer, k, true), At(info.tournamentPoints, k));
  };
  seatUser(j, s);
  // The others follow the local member round the board in the server's order; an empty entry leaves its seat empty.
  std::size_t n = (s + 1) % players.size();
  for (std::size_t step = 1; step < info.username.size(); ++step) {
    const std::size_t k = (j + step) % info.username.size();
    if (!info.username[k].empty()) seatUser(k, n);
    // Advances for an empty entry too, so the members after a gap keep their distance from the
    // local member.
    n = (n + 1) % players.size();
  }
  // Frees the seats whose name is no longer in the server's list. Clearing the name is what makes
  // SeatOf and the turn displays pass over them.
  for (LoadPlayer& seat : players) {
    const std::string& name = seat.player->username();
    if (name.empty() || std::find(info.username.begin(), info.username.end(), name) != info.username.end()) continue;
    seat.player->username("");
    HideSeat(*seat.player);
    if (seat.seatIndex >= 0 && seat.seatIndex < static_cast<int>(waitPlayers.size()) && waitPlayers[seat.seatIndex])
      waitPlayers[seat.seatIndex]->node()->SetActive(false);
  }
}

void SFSEventHandler::PlaceOnSeat(int seatIndex, const std::string& name, const std::string& tokenJson,
                                  const std::string& nickName, bool isPlayer, int points) {
  // The seat is searched by its seatIndex field, which need not equal its position in the list.
  auto seat = std::find_if(players.begin(), players.end(), [&](const LoadPlayer& p) { return p.seatIndex == seatIndex; });
  if (seat == players.end()) return;
  Player& player = *seat->player;
  PlayerWaitItemList* entry =
      seatIndex >= 0 && seatIndex < static_cast<int>(waitPlayers.size()) ? waitPlayers[seatIndex] : nullptr;
  if (entry) entry->username(nickName);
  player.username(name);
  player.nickName(nickName);
  player.isPlayer(isPlayer);
  player.tournamentPoints(points);
  seat->isSeated = true;
  player.EnableToken();
  player.tokenData(ParseTokenData(tokenJson));
  if (entry) entry->node()->SetActive(true);
}

void SFSEventHandler::UpdateSeatOf(const std::string& name, const std::string& tokenJson, int missCount, int points) {
  Player* seat = SeatOf(name);
  if (seat == nullptr) return;
  seat->tokenData(ParseTokenData(tokenJson));
  seat->tournamentPoints(points);
  seat->HandleMissCount(missCount);
}

// Puts the turn displays of every occupied seat back to rest, so that OnTurn can light up just the
// seat whose turn it is.
void SFSEventHandler::StopTurnDisplays() {
  for (LoadPlayer& seat : players) {
    Player& player = *seat.player;
    if (player.username().empty()) continue;
    player.isMyturn(false);
    if (PlayerProfile* profile = player.profile) {
      if (profile->diceButton) profile->diceButton->interactable(false);
      profile->HideTurnClock();
      for (Node* mark : profile->turnindicator) mark->SetActive(false);
      if (profile->dice_) profile->dice_->SetActive(false);
    }
    player.OnResetOnTurn();
    player.DisableToken();
  }
}

void SFSEventHandler::OnTurn() {
  const LoadPlayerTurn& turn = SFSGame::loadPlayerTurn;
  // A repeated report for the same member leaves the running displays and rollRequested alone;
  // only a change of name clears them.
  if (turn.playerName != currentPlayerTurn) {
    StopTurnDisplays();
    rollRequested = false;
  }
  currentPlayerTurn = turn.playerName;
  // A turn means the table is full, also for a member who came back after the fees were collected.
  if (playerWaitScreen && playerWaitScreen->activeSelf()) playerWaitScreen->SetActive(false);
  Player* seat = SeatOf(turn.playerName);
  if (seat == nullptr || seat->profile == nullptr) return;
  PlayerProfile& profile = *seat->profile;
  if (profile.turnImage) profile.turnImage->node()->SetActive(true);
  profile.ShowTurnClock(static_cast<float>(turn.turnCounter), static_cast<float>(turn.turnTimer));
  // The comparison is strict: a counter of 15 plays the sound, 14 does not.
  if (turn.turnCounter > kTurnSoundAfterSeconds) AudioPlayer::PlaySFX("safe");
  // After the local member taps, rollRequested is true, so a late report with diceActive set still
  // gives false here: the button goes off and the function returns before isMyturn is granted
  // again.
  const bool diceActive = turn.diceActive && !(rollRequested && turn.playerName == UserData::username);
  if (profile.diceButton) profile.diceButton->interactable(diceActive);
  if (!diceActive) return;
  // PlayerProfile_Multiplayer::OnDiceClick ignores a tap unless isMyturn is set, so another
  // member's seat can show an active dice without rolling it from this client.
  if (turn.playerName == UserData::username) seat->isMyturn(true);
  for (Node* mark : profile.turnindicator) mark->SetActive(true);
  profile.OnDiceShow();
}

void SFSEventHandler::OnDice() {
  const LoadDiceNumber& roll = SFSGame::loadDiceNumber;
  // The awaited roll is here, so the next turn report may offer the dice again, for example when
  // the same member keeps the turn and OnTurn sees no change of name.
  if (roll.username == UserData::username) rollRequested = false;
  if (Player* seat = SeatOf(roll.username); seat && seat->profile)
    seat->profile->OnGetDiceNumber(roll.diceNumber, OnlineDiceAnswer{roll.playableToken, roll.canPlay});
}

void SFSEventHandler::OnMissCount() {
  const LoadMissCount& miss = SFSGame::loadMissCount;
  if (Player* seat = SeatOf(miss.username)) seat->HandleMissCount(miss.missCount);
}

// The place arguments are not used; the moved token is read from turnPlayer->playableToken.
// Tokens_Multiplayer::Walk calls this right after starting the move, while the token may still be
// walking.
void SFSEventHandler::OnOtherAtSamePoint(Player* turnPlayer, int, bool) {
  SFSEventHandler* handler = instance();
  if (handler == nullptr || turnPlayer == nullptr || turnPlayer->playableToken == nullptr) return;
  // The shared rules decide, with the online rule: exactly one exposed token of the other seats is
  // captured, two (of one seat or of two) protect each other; tokens in the yard or at home never go.
  std::vector<Player*> seated;
  // Empty seats are left out, so their tokens can neither be captured nor protect another token.
  for (const LoadPlayer& seat : handler->players)
    if (!seat.player->username().empty()) seated.push_back(seat.player);
  rules::CaptureList captures{};
  const int count = rules::FindCaptures(BoardOf(seated), ToRules(turnPlayer->color_),
                                        PathIndexOf(*turnPlayer->playableToken), captures, rules::kOnlineCaptureRule);
  // captures[0] is read only when the count is exactly 1. A capture returns from here, so the
  // turn-over report below is sent only for a move that captured nothing.
  for (Player* owner : seated)
    if (count == 1 && ToRules(owner->color_) == captures[0].color && owner != turnPlayer)
      return handler->Capture(turnPlayer, owner, owner->tokens[captures[0].token]);
  handler->ShifTurn(turnPlayer->username());
}

// Runs on each client that replays the move, but the reports are split: the owner's client writes
// the token's new place, and the capturer's client sends the cut request. That way neither is sent
// once per client.
void SFSEventHandler::Capture(Player* turnPlayer, Player* owner, Tokens* token) {
  // A token captured while it still walks onto the square stops walking: it goes back from there.
  if (owner->isWalking() && owner->playableToken == token) owner->StopCoroutine();
  std::vector<Node*> points = token->ResetPosition();
  // Every client sends the token home; only its owner's client reports the new place.
  token->currentIndex = 0;
  if (owner->username() == UserData::username) owner->UpdateTokenValue(token->tokenValue, 0, owner->username());
  if (turnPlayer->username() == UserData::username) {
    protocol::ParamObject cut;
    cut.PutInt(key::kOtherTokenIndex, token->tokenValue);
    cut.PutUtfString(key::kOtherPlayerName, owner->username());
    SFS::SendExtensionRequest(match::kCut, cut, SFS::currentRoom());
  }
  StartRoutine(WalkBack(std::move(points), token, turnPlayer));
}

// A coroutine that runs on after Capture has returned, which is why the points are taken by value:
// a reference to the caller's list would dangle at the first wait.
Routine SFSEventHandler::WalkBack(std::vector<Node*> points, Tokens* token, Player* capturer) {
  // The points are walked from last to first, so removing the first one removes the final stop: of
  // a, b, c a tournament match walks c, then b.
  if (SFSGame::loadInfo.isTournament && !points.empty()) points.erase(points.begin());
  co_await NextFrame{};
  // The captured token goes back once the capturer has arrived on its square.
  while (capturer->isWalking()) co_await NextFrame{};
  AudioPlayer::PlaySFX("cut");
  if (moveParent) LiftToken(token->node(), moveParent);
  for (auto point = points.rbegin(); point != points.rend(); ++point) {
    // Only one step is held at a time; emplace ends the previous one and starts the next from the
    // token's present position. Thirty points ask for 30 x 0.01, or 0.3 seconds in all.
    posAnim.emplace(token->node(), token->node()->position(), (*point)->position(), kWalkBackStepSeconds, false);
    co_await WaitForSeconds{kWalkBackStepSeconds};
  }
  // Comes after the walk, since the token was lifted to moveParent and moved freely until now.
  token->ResetToken();
}

void SFSEventHandler::ShifTurn(const std::string& username) { ReportTurnOver(username); }

void SFSEventHandler::OnLoadLobby() {
  // Serves both as the success and the failure callback. It captures nothing from this object, so
  // it can still run if the handler is gone by the time the answer arrives.
  auto toLobby = [] {
    if (Engine* engine = Engine::Current()) engine->LoadScene("Lobby");
  };
  SFS::LeaveRoom(SFS::currentRoom(), toLobby, [toLobby](const std::string&) { toLobby(); });
}

void SFSEventHandler::OnPublicMsg(const std::string& sender, const std::string& msg, const RoomPtr&) {
  const auto message = MessageData::Parse(msg);
  // Public messages that do not parse as quick chat are dropped here, and negative numbers are
  // refused before the cast to an unsigned index.
  if (!message || message->msgNumber < 0) return;
  const auto number = static_cast<std::size_t>(message->msgNumber);
  for (const LoadPlayer& seat : players) {
    Player& player = *seat.player;
    if (player.username().empty() || player.username() != sender) continue;
    // The type picks the table: kText and above index the texts, lower types the emoji. A number
    // beyond the end of its table shows nothing.
    if (message->msgType >= MessageData::kText) {
      if (number >= messages.size() || player.msgObject == nullptr) continue;
      if (Node* first = player.msgObject->child(0))
        if (auto* text = first->GetComponent<Text>()) text->text(messages[number]);
      player.msgObject->SetActive(true);
    } else {
      if (number >= emoji.size() || player.emoji == nullptr) continue;
      if (auto* picture = player.emoji->GetComponent<Image>()) picture->sprite(emoji[number]);
      player.emoji->SetActive(true);
    }
  }
}

}  // namespace ludo
