// Lobby: the hub scene's screen: member labels, sound switches, the ways out, and the retry after a lost connection.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/net/sfs.h"
#include "client/platform/component.h"
#include "client/platform/node.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class Lobby : public Component {
 public:
  static constexpr const char* kSceneName = "Lobby";
  Weak<Text> versionText;
  std::vector<Weak<Text>> playerName;    // every label showing the member's display name
  std::vector<Weak<Text>> playeramount;  // every label showing the wallet balance
  Weak<Text> totalText, wonText, percetText;
  std::vector<Weak<Node>> notchObjects;  // shown only on screens with an unusual aspect ratio
  Weak<Node> musicOn, musicOff, soundOn, soundOff;
  Weak<Node> retryPopUp;
  Weak<Node> signedOutPopUp;  // shown instead when the member logged in on another device

  // ---- Operations bound to controls ----
  void OnMusicClick();
  void OnSoundClick();
  void OnPlaySound(bool isPlay);
  void OnGameClick(bool isLocal);
  void ComClick();
  // Loads the member area, "Menus".
  void GoToMenu();
  void LoadLogin();
  void Logout();
  void rateUs();
  void OnRetry();
  // A connection found down (a loss while shown, or the watcher's check): the retry panel, or the
  // signed-out panel when the server closed it for a login on another connection.
  void OnConnectionDown();
  // Back to the login screen without the account: the session token is forgotten and the connection closed.
  void ReturnToLogin();
  // Asks the app to close (on the desktop: the window closes and the process ends).
  void Quit();

  // Fills the member labels from the record held in UserData.
  void UpdatePlayerDetail();
  // gameWon / totalGames as a percentage with up to 15 significant digits and "%"; no games played is "0%".
  static std::string WinPercentText(int gameWon, int totalGames);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnExtensionResponse(const std::string& command, const protocol::ParamObject& data);
  void OnUserDetail(const protocol::ParamObject& data);
  void ShowRetryPopUp(bool shown);
  void ShowSoundIcons();
  Routine Retry();
  void OnRewardCollected();
  SubscriptionId responses_ = 0;
  // The balance before a collected reward, until the next record shows what the reward added.
  std::optional<int> balanceBeforeReward_;
};

}  // namespace ludo
