// The lobby: shown and hidden, member labels, responses by command name, sound switches, logout and retry.
#include "client/lobby/lobby_manager.h"

#include <charconv>

#include "client/common/audio_player.h"
#include "client/common/keep_alive.h"
#include "client/core/user_data.h"
#include "client/lobby/connectivity_probe.h"
#include "client/lobby/loader.h"
#include "client/lobby/message_manager.h"
#include "client/lobby/rewards.h"
#include "client/lobby/store_links.h"
#include "client/net/reconnection.h"
#include "client/platform/device.h"
#include "client/platform/engine.h"
#include "client/platform/http_await.h"
#include "client/platform/log.h"
#include "client/platform/prefs.h"
#include "protocol/lobby_names.h"

namespace ludo {

namespace names = protocol::lobby;

namespace {

constexpr const char* kLastLoginKey = "id";
constexpr const char* kEffectsOffKey = "soundEffectOff";
constexpr const char* kMusicOffKey = "musicOff";
constexpr const char* kRetryRoutine = "retry";
constexpr const char* kPingRoutine = "ping";
constexpr const char* kRetryFailed = "Still no connection to the game server. Try again in a moment.";

// "ping" every 4 seconds while the game server is connected.
Routine PingWhileConnected() {
  return PingWhile([] { return SFS::connectedToServer(); },
                   [] { SFS::SendExtensionRequest(names::kPing, protocol::ParamObject{}); });
}

void Write(const Weak<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text(text);
}

void Show(const Weak<Node>& node, bool shown) {
  if (Node* n = node.get()) n->SetActive(shown);
}

void SendGetUserDetail() { SFS::SendExtensionRequest(names::kGetUserDetail, protocol::ParamObject{}); }

}  // namespace

std::string Lobby::WinPercentText(int gameWon, int totalGames) {
  if (totalGames <= 0) return "0%";  // no games played: nothing to divide
  const double percent = static_cast<double>(gameWon) / totalGames * 100;
  char text[40];
  auto end = std::to_chars(text, text + sizeof text, percent, std::chars_format::general, 15).ptr;
  return std::string(text, end) + "%";
}

void Lobby::OnEnable() {
  Write(versionText, std::string(Device::Default().appVersion()));
  ShowSoundIcons();
  for (const Weak<Node>& notch : notchObjects) Show(notch, UserData::enableNotch);
  UserData::homeScene = kSceneName;
  responses_ =
      SFS::ExtensionResponseReceived.Subscribe([this](const std::string& command, const protocol::ParamObject& data,
                                                      const RoomPtr&) { OnExtensionResponse(command, data); });
  UpdatePlayerDetail();
  SendGetUserDetail();
  StartRoutine(kPingRoutine, PingWhileConnected());
}

void Lobby::OnDisable() {
  SFS::ExtensionResponseReceived.Unsubscribe(responses_);
  responses_ = 0;
}

void Lobby::UpdatePlayerDetail() {
  const UserDetail detail = UserData::userdetail.value_or(UserDetail{});
  for (const Weak<Text>& label : playerName) Write(label, UserData::name.value_or(""));
  for (const Weak<Text>& label : playeramount) Write(label, std::to_string(detail.amount));
  Write(totalText, std::to_string(detail.totalGames));
  Write(wonText, std::to_string(detail.gameWon));
  Write(percetText, WinPercentText(detail.gameWon, detail.totalGames));
}

void Lobby::OnExtensionResponse(const std::string& command, const protocol::ParamObject& data) {
  if (command == names::kGetUserDetail) return OnUserDetail(data);
  if (command == names::kGetRewards) {
    // A refusal (too early, say) is the server's to explain; the fresh record then restores the panel.
    if (data.TryGetBool(names::key::kStatus) == false) MessageManager::Show(data.GetUtfString(names::key::kMessage));
    else OnRewardCollected();
    return SendGetUserDetail();
  }
  if (command == names::kJoinTournament) {
    if (data.TryGetBool(names::key::kAccepted) == false)
      MessageManager::Show(data.GetUtfString(names::key::kRefusalText));
  }
}

void Lobby::OnUserDetail(const protocol::ParamObject& data) {
  if (data.TryGetBool(names::key::kStatus) == false) {
    MessageManager::Show(data.GetUtfString(names::key::kMessage));
    return;
  }
  UserDetail detail;
  if (!FromJsonText(data.GetUtfString(names::key::kUserData), detail, "member record")) return;
  UserData::userdetail = detail;
  Rewards::GetRewards(detail.bonusDiff >= Rewards::kRewardIntervalMinutes);
  UpdatePlayerDetail();
  if (balanceBeforeReward_) {
    const int added = detail.amount - *balanceBeforeReward_;
    balanceBeforeReward_.reset();
    if (added > 0) MessageManager::Show("Daily reward: +" + std::to_string(added) + " coins");
  }
}

// The next record tells what the reward added to the balance.
void Lobby::OnRewardCollected() { balanceBeforeReward_ = UserData::userdetail ? UserData::userdetail->amount : 0; }

// ---- Sound switches ----

void Lobby::ShowSoundIcons() {
  const bool effectsOff = PreferenceStore::Default().HasKey(kEffectsOffKey);
  Show(soundOn, !effectsOff);
  Show(soundOff, effectsOff);
  // The player holds the music switch; without one on screen, the switch it stores says the same.
  AudioPlayer* player = AudioPlayer::instance();
  const bool music = player ? player->musicOn : !PreferenceStore::Default().HasKey(kMusicOffKey);
  Show(musicOn, music);
  Show(musicOff, !music);
}

void Lobby::OnMusicClick() {
  if (AudioPlayer* player = AudioPlayer::instance()) AudioPlayer::SetMusic(!player->musicOn);
  ShowSoundIcons();
}

void Lobby::OnSoundClick() {
  if (AudioPlayer* player = AudioPlayer::instance()) AudioPlayer::SetFx(!player->effectsOn);
  ShowSoundIcons();
}

void Lobby::OnPlaySound(bool isPlay) { AudioPlayer::SetFx(isPlay); }

// ---- Modes and the ways out ----

void Lobby::OnGameClick(bool isLocal) {
  UserData::isLocal = isLocal;
  UserData::isCom = false;
}

void Lobby::ComClick() {
  UserData::isLocal = false;
  UserData::isCom = true;
}

void Lobby::GoToMenu() {
  Engine::Current()->LoadScene("Menus");
}

void Lobby::LoadLogin() { Engine::Current()->LoadScene("Login"); }

void Lobby::Logout() {
  PreferenceStore& prefs = PreferenceStore::Default();
  if (prefs.HasKey(kLastLoginKey)) prefs.DeleteKey(kLastLoginKey);
  // Leaving the account: the server forgets the token, and the next zone login needs a new "Login". The
  // request leaves before the close (the client writes what is queued before it disconnects).
  if (SFS::connected() && SFS::userLoggedIn() && SFS::hasSessionToken())
    SFS::SendExtensionRequest(names::kEndSession, protocol::ParamObject{});
  ReturnToLogin();
}

void Lobby::ReturnToLogin() {
  SFS::sessionToken("");  // leaving the account: the next zone login needs a new "Login"
  SFS::Disconnect();
  DestroySFSObject();
  LoadLogin();
}

void Lobby::rateUs() { Device::Default().OpenURL(StoreLinks::AppPage()); }

void Lobby::Quit() { Engine::Current()->RequestQuit(); }

// ---- Lost connection and retry ----

void Lobby::ShowRetryPopUp(bool shown) { Show(retryPopUp, shown); }

void Lobby::OnConnectionDown() {
  // A login elsewhere cannot be retried from here: the server would close the other device's connection.
  if (SFS::lostToAnotherLogin() && signedOutPopUp) return Show(signedOutPopUp, true);
  ShowRetryPopUp(true);
}

void Lobby::OnRetry() {
  Loader::Show();
  ShowRetryPopUp(false);
  StartRoutine(kRetryRoutine, Retry());
}

Routine Lobby::Retry() {
  auto probe = HttpRequest::Get(ConnectivityProbe::address());
  co_await Sent(probe);
  if (probe->isNetworkError || probe->isHttpError) {
    Log("lobby retry: " + ConnectivityProbe::address() + " is not reachable: " + probe->error);
    Loader::Hide();
    ShowRetryPopUp(true);
    MessageManager::Show(kRetryFailed);
    co_return;
  }
  ReconnectOutcome outcome;
  Routine reconnect = ReconnectRoutine(false, [&outcome](const ReconnectOutcome& o) { outcome = o; });
  co_await reconnect;
  Loader::Hide();
  ShowRetryPopUp(!outcome.ok());
  if (!outcome.ok()) {
    Log("lobby retry: " + outcome.error);
    MessageManager::Show(kRetryFailed);
    co_return;
  }
  // The record may have changed while the connection was down, and a collection may have been lost with it.
  SendGetUserDetail();
  StartRoutine(kPingRoutine, PingWhileConnected());
}

}  // namespace ludo
