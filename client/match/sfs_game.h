// SFSGame: the controller of the online match screen: the room, the server's commands, panels, pause and reconnection.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/board/game_controller.h"
#include "client/match/match_records.h"
#include "client/net/reconnection.h"
#include "client/net/sfs.h"
#include "client/platform/event.h"
#include "client/platform/text.h"

namespace ludo {

class SFSGame : public Component {
 public:
  static constexpr const char* kGameFailText = "Unable to start game due to some issue .Please join another table.";
  static constexpr const char* kApiErrorText = "API Error, Contact Admin";
  static constexpr const char* kGameOverText = "Game is already over. Join Another table";
  static constexpr const char* kComputerScene = "MultiplayerBot";
  static constexpr float kResumeQuietSeconds = 1.0f;  // other members' moves are dropped this long after a resume

  // Screen references.
  std::vector<DiceSprite> diceSpriteList;
  Node* retryPopUp = nullptr;
  Node* GameFailPopUp = nullptr;
  Text* gameFailPopText = nullptr;
  Node* message = nullptr;
  Text* messageText = nullptr;
  Node* apiError = nullptr;
  Text* apiText = nullptr;
  Node* errorCommonMessage = nullptr;
  Text* errorCommonText = nullptr;
  Node* roomFullPopUp = nullptr;
  Node* exitPopUp = nullptr;
  Node* tournamentTimerObject = nullptr;
  Text* tournamentTimerText = nullptr;
  Text* versionText = nullptr;
  Text* roomIdText = nullptr;
  Text* timeText = nullptr;

  // The screen's loading indicator (the scene wires the shared spinner); empty shows nothing.
  static inline std::function<void(bool shown)> showLoading;
  // The address the retry fetches to see whether the network is back (a setting the scene passes on).
  static inline std::string reachabilityProbe;

  // The last-received records, each written whole before its event.
  static inline LoadInfo loadInfo;
  static inline LoadPlayerTurn loadPlayerTurn;
  static inline LoadDiceNumber loadDiceNumber;
  static inline LoadWinData loadWinData;
  static inline LoadMissCount loadMissCount;
  static inline LoadCollectBoot loadCollectBoot;
  static inline Event<> OnInfoLoaded, OnTurnLoaded, OnGetDice, onWinner, OnMissCountLoaded, OnCollectBoot;
  // From a pause until kResumeQuietSeconds after the resume.
  static inline bool isPause = false;

  static SFSGame* instance() { return instance_.get(); }

  // The picture of the last entry for the face, or null.
  static const Sprite* GetSprite(int num);
  // Quick chat to the room: a text of the quick list, or an emoji.
  void SendMsg(int msgNumber);
  void SendEmoji(int emojiNumber);
  // The retry panel's button.
  void OnRetry();
  void MoveLobbyError();
  void Quit();

  // Handles one extension response of the room (exact command names; others are ignored).
  void OnExtensionResponse(const std::string& command, const protocol::ParamObject& data);

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

  static void ResetClassState();

 private:
  void OnConnectionLost();
  void SwitchToComputer();
  void ShowTournamentTime(int seconds);
  void SendQuickChat(int type, int number);
  static void Loading(bool shown);
  // The retry panel's routine: the reachability probe, then the reconnection recipe.
  Routine Retry();
  // After a resume without a connection: the reconnection recipe, no probe, no retry panel on failure.
  Routine Reconnect();
  Routine OnFocus();
  // The end of both recipes once the room is joined again, or not.
  void Rejoined(const ReconnectOutcome& outcome);
  // Wires the board's link to the connection manager, and forwards other members' variable changes to it.
  void WireServerLink();

  static inline Weak<SFSGame> instance_;
  SubscriptionId lostBinding_ = 0, responseBinding_ = 0, variablesBinding_ = 0;
};

}  // namespace ludo
