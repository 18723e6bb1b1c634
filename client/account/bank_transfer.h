// BankTransfer and BankTransferItemList: the withdrawal history, one row per earlier withdrawal request.
#pragma once

#include <string>
#include <vector>

#include "client/account/text_property.h"
#include "client/lobby/row_template.h"
#include "client/platform/component.h"
#include "client/platform/json_mapper.h"
#include "client/platform/node.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class BankTransferItemList : public Component {
 public:
  Weak<Text> indexText, userIdText, nameText, amountText, reqDateText, statusText;
  TextProperty index{indexText}, userId{userIdText}, name{nameText}, amount{amountText}, reqDate{reqDateText},
      status{statusText};
};

class BankTransfer : public Component {
 public:
  struct LoadData {
    std::string userID, requestAmt, fname, status, requestdate;
    void Map(JsonFields& f);
  };
  struct Data {
    std::vector<LoadData> w;
    void Map(JsonFields& f) { f("w", w); }
  };

  RowTemplate rowTemplate;  // a row carrying a BankTransferItemList on its top node
  Weak<Node> parent;        // the list container; its first child is not a row and stays
  Weak<Node> emptyHint;     // shown while the last answer listed no request
  Data data;

  // Fetches the history and fills the list.
  Routine GetGameDetails();
  void PopulateData();

  void OnEnable() override { StartRoutine("GetGameDetails", GetGameDetails()); }
};

}  // namespace ludo
