// The row components of the e-pin screens: activation history, the operator's transfers and an e-pin.
#pragma once

#include "client/account/text_property.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class ActivateHistoryItemList : public Component {
 public:
  Weak<Text> nameText, dateText, planNameText, remarkText;
  TextProperty name{nameText};
  TextProperty date{dateText};
  TextProperty planName{planNameText};
  TextProperty remark{remarkText};
};

class AdminTransferItemList : public Component {
 public:
  Weak<Text> indextext, pinText, planIdText, amountText, idText, uIdText, useridText, planNameText, remarkText,
      edateText, fnameText;  // uIdText keeps the template's text: the member's number is not shown
  TextProperty index{indextext};
  TextProperty noOfPin{pinText};
  TextProperty planid{planIdText};
  TextProperty amount{amountText};
  TextProperty id{idText};
  TextProperty userId{useridText};
  TextProperty planName{planNameText};
  TextProperty remark{remarkText};
  TextProperty edate{edateText};
  TextProperty fname{fnameText};
};

// One e-pin; no screen lists pins yet and its button is bound to nothing.
class ActivateEPinItemList : public Component {
 public:
  Weak<Button> activateButton;
  Weak<Text> noText, ePinText, amountText, dateText;
  TextProperty no{noText};
  TextProperty epin{ePinText};
  TextProperty amount{amountText};
  TextProperty date{dateText};
};

// The e-pin panel: a place in the layout with no behaviour of its own.
class ActivateEPin : public Component {};

}  // namespace ludo
