// GetTables: the screen that joins an ordinary online match: player count, entry fee, the table rows, "JoinTable".
#pragma once

#include <string>
#include <vector>

#include "client/core/enums.h"
#include "client/core/player_local_preference.h"
#include "client/lobby/entry_fee.h"
#include "client/lobby/game_table_item_list.h"
#include "client/lobby/row_template.h"
#include "client/net/sfs.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/node.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

// One configured table, its values as text as a table list carries them.
struct TableData {
  std::string _id, size, type, entry, winning, commission, promoPerentage, mainAmount, promoAmount;
  bool canPlay = false;  // the member may take this table
};

// The configured tables of the screen: two-player and four-player ones.
struct TableLists {
  std::vector<TableData> resultSize2, resultSize4;
};

class GetTables : public Component {
 public:
  int currentEntryAmount = entry_fee::kMinimum;  // the chosen fee in whole units; back to 500 whenever shown
  Weak<Text> entryFeeAmount;
  Weak<Button> plusButton, minusButton, nextButton;
  Weak<Node> tablesPopUp, mainPopUp;
  Weak<Node> TotalPlayerimage, TotalPlayer2, TotalPlayer4;  // the picture of the chosen count and its two faces
  RowTemplate rowTemplate;                                  // a row carrying a GameTableItemList
  Weak<Node> parent;  // the row container; its first child is not a row and is never removed
  Weak<Node> messagePopUp, warningPopUp;
  Weak<Text> messagePopUpText, warningPopUpText;
  TableLists tables;

  // The screen shown most recently, or null.
  static GetTables* instance() { return instance_.get(); }

  void OnPlusClick();
  void OnMinusClick();
  // Publishes the member's colour, nickname and picture, then sends "JoinTable"; the join button stays off
  // until the answer (or the request's failure) arrives.
  void OnJoinTable();
  // Opens the table list of the item's player count on the screen shown.
  static void GetPlayerLudo(const TotalPlayerItemList& item);
  // The player count on the wire: TWO 2, FOUR 4, anything else -1.
  static int GetPlayer(TotalPlayer totalPlayer);
  // RED 1, BLUE 2, GREEN 3, YELLOW 4, anything else -1.
  static int GetColorIndex(TokenColor tokenColor);

  void OnEnable() override;
  void OnDisable() override;

  static void ResetClassState() { instance_ = Weak<GetTables>(); }

 private:
  void ShowTables(TotalPlayer count);
  void OnGameSelected(GameTableItemList& row);
  void OnExtensionResponse(const std::string& command, const protocol::ParamObject& data);
  void JoinEnded();  // the answer or the request's failure: the join button is usable again
  void ShowFee();
  static void ShowPopUp(const Weak<Node>& popUp, const Weak<Text>& label, const std::string& text);

  static inline Weak<GetTables> instance_;
  SubscriptionId responses_ = 0, rowChoices_ = 0, plusBinding_ = 0, minusBinding_ = 0;
  bool joining_ = false;  // a "JoinTable" of this screen awaits its answer
};

}  // namespace ludo
