// Tournament: "GetTournament" and the rows of its answer (one per key, compared ignoring case), and the answer
// of a "JoinTournament" sent from a row.
#include "client/lobby/tournament.h"

#include <cctype>
#include <unordered_map>

#include "client/core/user_data.h"
#include "client/lobby/loader.h"
#include "client/lobby/message_manager.h"
#include "client/lobby/tournament_item.h"
#include "client/net/sfs.h"
#include "client/net/table_join.h"
#include "client/platform/log.h"
#include "protocol/match_names.h"

namespace ludo {

namespace match = protocol::match;

namespace {

// The key as rows are matched: letters in lower case.
std::string RowKey(const std::string& key) {
  std::string folded = key;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace

void Tournament::OnEnable() {
  bindings_.Bind(tournamentButton.get(), [this] { OnGetTournament(); });
  responses_ =
      SFS::ExtensionResponseReceived.Subscribe([this](const std::string& command, const protocol::ParamObject& data,
                                                      const RoomPtr&) { OnExtensionResponse(command, data); });
}

void Tournament::OnDisable() {
  bindings_.Clear();
  SFS::ExtensionResponseReceived.Unsubscribe(responses_);
  responses_ = 0;
}

void Tournament::OnGetTournament() {
  SFS::SendExtensionRequest(match::kGetTournament, protocol::ParamObject{}, SFS::currentRoom());
}

void Tournament::SendJoin(const std::string& key) {
  // The match seats the member by these, so they go out before the join.
  PublishMatchVariables(UserData::userdetail ? UserData::userdetail->name : "");
  protocol::ParamObject parameters;
  parameters.PutUtfString(match::key::kTournamentKey, key);
  SFS::SendExtensionRequest(match::kJoinTournament, parameters, SFS::currentRoom(), nullptr,
                            [](const std::string& error) {
                              Log("JoinTournament: no answer: " + error);
                              // A refusal by the server itself also fails the request; its answer hid the
                              // spinner already and the lobby showed its text.
                              if (!Loader::IsShown()) return;
                              Loader::Hide();
                              MessageManager::Show(kJoinNotSent);
                            });
}

void Tournament::OnExtensionResponse(const std::string& command, const protocol::ParamObject& data) {
  if (command == match::kGetTournament) {
    ShowRows(data.GetUtfStringArray(match::key::kTournaments));
  } else if (command == match::kJoinTournament) {
    // A refusal's text is the lobby's to show; the spinner ends with every answer.
    Loader::Hide();
    EnterJoinedMatch(data);
  }
}

void Tournament::ShowRows(const std::vector<std::string>& elements) {
  if (Node* container = tournamentParent.get()) {
    ClearRows(*container);
    std::unordered_map<std::string, TournamentItem*> rows;  // by RowKey, so a long answer is read in one pass
    for (const std::string& text : elements) {
      TournamentDetail detail;
      if (!FromJsonText(text, detail, "tournament")) continue;
      TournamentItem*& row = rows[RowKey(detail.key)];
      // The same key twice in one answer: the later element's registrations count.
      if (row) row->joinedPlayers = detail.joinedPlayers;
      else row = AddRow(*container, detail);
    }
  }
  Loader::Hide();
}

TournamentItem* Tournament::AddRow(Node& container, const TournamentDetail& detail) {
  auto* row = CloneRow<TournamentItem>(rowTemplate, container, "tournaments");
  if (row == nullptr) return nullptr;
  row->name = detail.key;
  if (Text* label = row->nameText.get()) label->text(detail.key);
  row->startTimeRemaining = detail.startTimeRemaining;
  row->entryFee(detail.entryFee);
  row->totalPlayer(detail.totalPlayer);
  row->totalWinner = detail.totalWinner;
  row->winAmount(detail.winAmount);
  row->joinedPlayers = detail.joinedPlayers;
  row->node()->SetActive(true);
  return row;
}

}  // namespace ludo
