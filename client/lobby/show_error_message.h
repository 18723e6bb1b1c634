// ShowErrorMessage: the modal warning dialog with a header, a message and a close control.
#pragma once

#include <string>

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class Node;

class ShowErrorMessage : public Component {
 public:
  Node* obj = nullptr;  // the dialog
  Text* headerText = nullptr;
  Text* messageText = nullptr;
  Button* closeButton = nullptr;  // hides the dialog

  // The dialog shown last, or null.
  static ShowErrorMessage* instance() { return instance_.get(); }
  // Fills and shows the dialog of instance(); with no dialog on screen the texts go to the debug log only.
  static void Show(const std::string& header, const std::string& message);
  void Close();

  void OnEnable() override;
  void OnDisable() override;
  static void ResetClassState();

 private:
  static inline Weak<ShowErrorMessage> instance_;
  SubscriptionId closeBinding_ = 0;
};

}  // namespace ludo
