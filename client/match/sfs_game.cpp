// SFSGame: joining the match room, turning the server's commands into records and panels, pause, retry, reconnect.
#include "client/match/sfs_game.h"

#include <ctime>

#include "client/board/match_mode.h"
#include "client/board/server_link.h"
#include "client/match/waiting_screen.h"
#include "client/core/user_data.h"
#include "client/platform/device.h"
#include "client/platform/engine.h"
#include "client/platform/http_await.h"
#include "client/platform/log.h"
#include "client/platform/static_state.h"
#include "protocol/match_names.h"

namespace ludo {
namespace {

namespace match = protocol::match;
namespace key = protocol::match::key;

// Runs the online match screen. OnEnable joins the room named in ZoneManager and subscribes to the
// server's responses; OnExtensionResponse then fills a static record and raises an event that
// carries no data, so listeners read the record after the event. A lost connection raises the
// retry panel, and a resume without a connection starts Reconnect; Retry and Reconnect both end in
// Rejoined once connect and login have worked. Records, events and the pause flag are static and
// outlive the component, so ResetClassState has to clear them.
const bool g_registered = StaticState::Register([] { SFSGame::ResetClassState(); });

constexpr const char* kRetryRoutine = "Retry";
constexpr const char* kReconnectRoutine = "Reconnect";
constexpr const char* kFocusRoutine = "OnFocus";

// A reference the scene leaves null is skipped, here and in Write, so callers need no check of
// their own.
void Show(Node* panel, bool shown = true) {
  if (panel) panel->SetActive(shown);
}
void Write(Text* text, std::string value) {
  if (text) text->text(std::move(value));
}

// strftime returns 0 when the text does not fit and leaves the buffer unspecified, hence the empty
// string; this format needs 19 characters and the terminator.
std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  return std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local) ? text : "";
}

}  // namespace

// The search runs on past a match, so the last entry wins. The pointer leads into the live
// screen's own list and must not be kept beyond the screen or a change to that list.
const Sprite* SFSGame::GetSprite(int num) {
  SFSGame* game = instance();
  if (game == nullptr) return nullptr;
  const Sprite* found = nullptr;
  for (const DiceSprite& entry : game->diceSpriteList)
    if (entry.num == num) found = &entry.dice;
  return found;
}

void SFSGame::SendQuickChat(int type, int number) {
  SFS::SendNewPublicMessage(MessageData{type, number}.ToJson(), SFS::currentRoom());
}
void SFSGame::SendMsg(int msgNumber) { SendQuickChat(MessageData::kText, msgNumber); }
void SFSGame::SendEmoji(int emojiNumber) { SendQuickChat(MessageData::kEmoji, emojiNumber); }

void SFSGame::Loading(bool shown) {
  // Calling an empty std::function throws, so an unwired indicator has to be skipped here.
  if (showLoading) showLoading(shown);
}

void SFSGame::OnRetry() {
  // Each way out of Retry lowers this indicator, either directly or through Rejoined; a new exit
  // there must do the same.
  Loading(true);
  StartRoutine(kRetryRoutine, Retry());
  Show(retryPopUp, false);
}

void SFSGame::MoveLobbyError() {
  if (Engine* engine = Engine::Current()) engine->LoadScene("Lobby");
}

void SFSGame::Quit() {
  if (Engine* engine = Engine::Current()) engine->RequestQuit();
}

void SFSGame::OnEnable() {
  instance_ = Weak<SFSGame>(this);
  Write(versionText, std::string(Device::Default().appVersion()));
  Write(timeText, LocalDateTime());
  WireServerLink();
  // The join's callbacks may arrive after this screen is gone, so they hold it weakly. The two
  // subscriptions below capture this directly and depend on OnDisable to remove them.
  const Weak<SFSGame> self(this);
  SFS::JoinRoom(
      ZoneManager::gameRoom,
      [self](const RoomPtr&) {
        if (self) Write(self->roomIdText, ZoneManager::gameRoom);
      },
      [self](const std::string& error) {
        Log("match room " + ZoneManager::gameRoom + " not joined: " + error);
        if (self) Show(self->roomFullPopUp);
      });
  lostBinding_ = SFS::ConnectionToServerLost.Subscribe([this](const std::string&) { OnConnectionLost(); });
  responseBinding_ = SFS::ExtensionResponseReceived.Subscribe(
      [this](const std::string& command, const protocol::ParamObject& data, const RoomPtr&) {
        OnExtensionResponse(command, data);
      });
}

void SFSGame::OnDisable() {
  SFS::ConnectionToServerLost.Unsubscribe(lostBinding_);
  SFS::ExtensionResponseReceived.Unsubscribe(responseBinding_);
  SFS::UserVariableUpdated.Unsubscribe(variablesBinding_);
}

// These functions capture nothing of the screen and look up the current room at each call, so they
// follow a rejoin to a new room and do not dangle when the screen goes.
void SFSGame::WireServerLink() {
  ServerLink::connected = [] { return SFS::connectedToServer(); };
  ServerLink::send = [](const std::string& command) { SFS::SendExtensionRequest(command, protocol::ParamObject{}); };
  ServerLink::inRoom = [] { return SFS::currentRoom() != nullptr; };
  ServerLink::leaveRoom = [](std::function<void()> success, ServerLink::Failure failure) {
    SFS::LeaveRoom(SFS::currentRoom(), std::move(success), std::move(failure));
  };
  variablesBinding_ = SFS::UserVariableUpdated.Subscribe(
      [](const UserPtr& user, const std::vector<std::string>& names) { ServerLink::userVariableUpdated.Invoke(user, names); });
}

void SFSGame::OnExtensionResponse(const std::string& command, const protocol::ParamObject& data) {
  if (command == match::kInfo) {
    // Only a status that is present and false counts as a refusal; an answer without one is taken
    // as match info. A refusal leaves loadInfo as it was and raises no event.
    if (auto status = data.TryGetBool(key::kStatus); status && !*status) {
      Write(errorCommonText, data.GetUtfString(key::kMessage));
      Show(errorCommonMessage);
      return;
    }
    loadInfo.Fill(data);
    // Set before the event, so that listeners of OnInfoLoaded already find the right mode.
    MatchMode::isTournament = loadInfo.isTournament;
    OnInfoLoaded.Invoke();
  } else if (command == match::kTurnStatus) {
    // A turn means play has begun, so a waiting panel still up is closed even if no zero count
    // came.
    if (WaitingScreen::showWaitScreen()) WaitingScreen::showWaitScreen(false);
    loadPlayerTurn.Fill(data);
    OnTurnLoaded.Invoke();
  } else if (command == match::kDiceNumber) {
    loadDiceNumber.Fill(data);
    OnGetDice.Invoke();
  } else if (command == match::kWinner) {
    loadWinData.Fill(data);
    onWinner.Invoke();
  } else if (command == match::kPlayCom) {
    if (data.GetBool(key::kStatus)) SwitchToComputer();
  } else if (command == match::kWaitCounter) {
    // For the counts 2, 1, 0 the first raises the panel and writes 2, the next writes 1, and 0
    // hides the panel without being written, so the stored counter stays at 1.
    if (!WaitingScreen::showWaitScreen()) WaitingScreen::showWaitScreen(true);
    const int count = data.GetInt(key::kCount);
    if (count > 0) WaitingScreen::counter(count);
    else WaitingScreen::showWaitScreen(false);
  } else if (command == match::kGameFail) {
    Write(gameFailPopText, kGameFailText);
    Show(GameFailPopUp);
  } else if (command == match::kTurnMiss) {
    loadMissCount.Fill(data);
    OnMissCountLoaded.Invoke();
  } else if (command == match::kWinnerFail) {
    Show(apiError);
    Write(apiText, kApiErrorText);
  } else if (command == match::kBootPlayer) {
    Write(gameFailPopText, data.GetUtfString(key::kMessage));
    Show(GameFailPopUp);
  } else if (command == match::kCollectBoot) {
    loadCollectBoot.Fill(data);
    OnCollectBoot.Invoke();
  } else if (command == match::kTournamentTimer) {
    ShowTournamentTime(data.GetInt(key::kTime));
  }
}

void SFSGame::ShowTournamentTime(int seconds) {
  if (tournamentTimerObject && !tournamentTimerObject->activeSelf()) tournamentTimerObject->SetActive(true);
  Write(tournamentTimerText, FormatTournamentTime(seconds));
}

// Each step starts in the success callback of the one before: leave the room, switch the zone,
// then set the flags before loading the scene so that it starts with them. A failed step is only
// logged and ends the chain, leaving the player in this scene. The callbacks capture nothing, so
// they do not need the screen to be alive.
void SFSGame::SwitchToComputer() {
  SFS::LeaveRoom(
      SFS::currentRoom(),
      [] {
        SFS::SwitchZone(
            match::kComputerZone,
            [] {
              DestroySFSObject();
              UserData::isCom = true;
              UserData::fromOnline = true;
              UserData::isLocal = false;
              if (Engine* engine = Engine::Current()) engine->LoadScene(kComputerScene);
            },
            [](const std::string& error) { Log("computer match: zone switch failed: " + error); });
      },
      [](const std::string& error) { Log("computer match: leaving the room failed: " + error); });
}

void SFSGame::OnConnectionLost() { Show(retryPopUp); }

void SFSGame::OnApplicationPause(bool paused) {
  if (paused) {
    isPause = true;
    return;
  }
  // Started ahead of the connection check, so isPause is cleared after the quiet time whether or
  // not the connection survived.
  StartRoutine(kFocusRoutine, OnFocus());
  if (SFS::connectedToServer()) {
    SFS::SendExtensionRequest(match::kGetInfo, protocol::ParamObject{}, SFS::currentRoom());
    return;
  }
  Loading(true);
  StartRoutine(kReconnectRoutine, Reconnect());
}

Routine SFSGame::OnFocus() {
  co_await WaitForSecondsRealtime{kResumeQuietSeconds};
  isPause = false;
}

Routine SFSGame::Retry() {
  auto probe = HttpRequest::Get(reachabilityProbe);
  co_await Sent(probe);
  // An HTTP error status counts as unreachable just like a network error; either brings the panel
  // back without trying to reconnect.
  if (probe->isNetworkError || probe->isHttpError) {
    Log("match retry: " + reachabilityProbe + " is not reachable: " + probe->error);
    Loading(false);
    Show(retryPopUp);
    co_return;
  }
  // The callback writes into this local by reference. It lives in the coroutine's frame, which
  // lasts across the co_await, and it is declared before the routine that uses it.
  ReconnectOutcome outcome;
  Routine reconnect = ReconnectRoutine(true, [&outcome](const ReconnectOutcome& o) { outcome = o; });
  co_await reconnect;
  // Failing to connect or log in can be tried again, so the panel returns; a failure at a later
  // step goes to Rejoined, which reports the game as over.
  if (outcome.failedStep == ReconnectOutcome::Step::Connect || outcome.failedStep == ReconnectOutcome::Step::Login) {
    Loading(false);
    Show(retryPopUp);
    co_return;
  }
  Rejoined(outcome);
}

Routine SFSGame::Reconnect() {
  ReconnectOutcome outcome;
  Routine reconnect = ReconnectRoutine(true, [&outcome](const ReconnectOutcome& o) { outcome = o; });
  co_await reconnect;
  if (outcome.failedStep == ReconnectOutcome::Step::Connect || outcome.failedStep == ReconnectOutcome::Step::Login) {
    Loading(false);
    co_return;
  }
  Rejoined(outcome);
}

// Both callers have already dealt with connect and login failures, so an outcome that is not ok
// means the server was reached but the match could not be joined again.
void SFSGame::Rejoined(const ReconnectOutcome& outcome) {
  Loading(false);
  if (outcome.ok()) {
    Show(retryPopUp, false);
    return;
  }
  Log("match rejoin: " + outcome.error);
  Write(messageText, kGameOverText);
  Show(message);
}

void SFSGame::ResetClassState() {
  instance_ = {};
  showLoading = nullptr;
  reachabilityProbe.clear();
  loadInfo = {};
  loadPlayerTurn = {};
  loadDiceNumber = {};
  loadWinData = {};
  loadMissCount = {};
  loadCollectBoot = {};
  for (Event<>* e : {&OnInfoLoaded, &OnTurnLoaded, &OnGetDice, &onWinner, &OnMissCountLoaded, &OnCollectBoot}) e->Clear();
  isPause = false;
}

}  // namespace ludo
