// LeaderBoard: asks the game server for the ranking and shows it as rows under a list container.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/net/sfs.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/node.h"
#include "client/platform/object.h"

namespace ludo {

class LeaderBoard : public Component {
 public:
  // Builds a fresh, hidden row under the container; the row carries a LeaderBoardItemList.
  using RowTemplate = std::function<Node*(Node* parent)>;

  std::vector<Weak<Button>> leaderboardButton;  // every button that opens the ranking
  RowTemplate rowTemplate;
  Weak<Node> parent;  // the row container; its first child (the column heads) is never removed
  Weak<Node> obj;     // the ranking panel

  // Shows the spinner and sends "LeaderBoard". The spinner ends with the answer, with a lost connection
  // or with the request's failure (no login, time-out), which a notice explains.
  void GetLeaderboard();
  // Fills the panel from the "LeaderBoard" answer's rows, best first.
  void ShowRows(const std::vector<std::string>& rows);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnExtensionResponse(const std::string& command, const protocol::ParamObject& data);
  void GiveUp(const std::string& why);
  SubscriptionId responses_ = 0, connectionLost_ = 0;
  bool waiting_ = false;                                        // a request of this board holds the spinner
  std::vector<std::pair<Weak<Button>, SubscriptionId>> bound_;  // the buttons bound while shown
};

}  // namespace ludo
