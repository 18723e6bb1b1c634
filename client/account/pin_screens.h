// The e-pin screens: the balance and pin purchase, the activation button, the activation history, the operator's
// transfers, and the collapsible sections of the e-pin menu.
#pragma once

#include <string>
#include <vector>

#include "client/account/account_request.h"
#include "client/lobby/row_template.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/input_field.h"
#include "client/platform/json_mapper.h"
#include "client/platform/node.h"
#include "client/platform/object.h"
#include "client/platform/routine.h"
#include "client/platform/text.h"

namespace ludo {

class GeneratePin : public Component {
 public:
  struct LoadData {
    std::string netbalance;
    void Map(JsonFields& f) { f("netbalance", netbalance); }
  };
  struct Data {
    std::string msg, netbalance;
    void Map(JsonFields& f) { f("msg", msg), f("netbalance", netbalance); }
  };

  static constexpr const char* kErrorInApi = "Error in API";
  static constexpr const char* kNotAPinCount = "Enter the number of pins as a whole number above 0";

  Weak<Text> netIncomeText;
  Weak<InputField> noOfPinText;
  int planId = 1;  // the plan whose pins this screen buys
  Weak<Button> generateButton;
  LoadData data;

  void PopulateData();
  // Buys the typed number of pins: nothing for an empty field, a notice for anything but a whole number above
  // 0. The button stays disabled from the press to the answer, so a pin is bought once per press.
  void OnGeneratePin();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine GetData();
  Routine GeneratePlayerPin(int count);
  void Ready(bool ready);
  ButtonBindings bindings_;
};

// Opens the payment gateway's hosted order page of the membership payment in the system browser.
class ActivateID : public Component {
 public:
  struct Data {
    std::string user_id, message, top_up;
    void Map(JsonFields& f) { f("user_id", user_id), f("message", message), f("top_up", top_up); }
  };

  // The member's order page of the account service, which forwards to the payment gateway where the deployment
  // has one (its setting), and is the local test gateway otherwise.
  static std::string OrderPage();

  std::string SecretKey;  // a copy of the API key; the screen sends nothing to the service
  Weak<Button> proceedButton;

  void OnActivateid();
  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonBindings bindings_;
};

class ActivationHistory : public Component {
 public:
  struct DataEntry {
    std::string name, date, plan_name, remark;
    void Map(JsonFields& f) { f("name", name), f("date", date), f("plan_name", plan_name), f("remark", remark); }
  };
  using LoadData = account::Wrapped<DataEntry>;  // the answer is a bare array, read as Items

  RowTemplate rowTemplate;  // a hidden row carrying an ActivateHistoryItemList
  Weak<Node> parent;
  LoadData data;

  void PopulateData();
  void OnEnable() override;
};

class AdminFundTransfer : public Component {
 public:
  struct Data {
    std::string noofpin, planid, amount, id, uid, userid, plan_name, remark, edate, fname;
    void Map(JsonFields& f) {
      f("noofpin", noofpin), f("planid", planid), f("amount", amount), f("id", id), f("uid", uid);
      f("userid", userid), f("plan_name", plan_name), f("remark", remark), f("edate", edate), f("fname", fname);
    }
  };
  struct LoadData {
    std::vector<Data> f;
    void Map(JsonFields& fields) { fields("f", f); }
  };

  RowTemplate rowTemplate;  // a hidden row carrying an AdminTransferItemList
  Weak<Node> parent;
  LoadData data_;

  void PopulateData();
  void OnEnable() override;
};

// One collapsible section: its header button opens or closes its content.
class ActivateScroll : public Component {
 public:
  Weak<Button> layoutPanelButton;
  Weak<Node> panel;
  Weak<Node> parentObject;  // hidden whenever the section is toggled; may be absent

  void OnOpen();
  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonBindings bindings_;
};

}  // namespace ludo
