// Tournament: the tournament screen: asks for the list, rebuilds its rows, and goes on to the match of a join.
#pragma once

#include <string>
#include <vector>

#include "client/lobby/row_template.h"
#include "client/lobby/tournament_detail.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/node.h"
#include "client/platform/object.h"
#include "protocol/param_object.h"

namespace ludo {

class TournamentItem;

class Tournament : public Component {
 public:
  static constexpr const char* kJoinNotSent =
      "The tournament could not be joined. Check your connection and try again.";

  Weak<Button> tournamentButton;  // asks for the list
  RowTemplate rowTemplate;        // a row carrying a TournamentItem
  Weak<Node> tournamentParent;    // the rows' container; its first child is not a row and is never removed

  // Sends "GetTournament".
  void OnGetTournament();
  // Sends "JoinTournament" for the key, after the member's match variables. A request that gets no answer
  // hides the spinner and says so.
  static void SendJoin(const std::string& key);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnExtensionResponse(const std::string& command, const protocol::ParamObject& data);
  void ShowRows(const std::vector<std::string>& elements);
  TournamentItem* AddRow(Node& container, const TournamentDetail& detail);

  ButtonBindings bindings_;
  SubscriptionId responses_ = 0;
};

}  // namespace ludo
