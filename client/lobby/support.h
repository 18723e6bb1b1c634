// Support: the support query box; a non-empty query is sent as "Support" with "query" exactly as typed.
#pragma once

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/event.h"
#include "client/platform/input_field.h"
#include "client/platform/node.h"

namespace ludo {

class Support : public Component {
 public:
  InputField* query = nullptr;
  Button* sendButton = nullptr;
  Node* closeOnSent = nullptr;  // hidden once the server has stored a query (the support layer)

  // Sends the query unless it is empty; the input keeps its text. The server's answer is shown as a
  // notice; a query that cannot leave (no login, no answer in time) says so.
  void SendQuery();

  void OnEnable() override;
  void OnDisable() override;

 private:
  SubscriptionId sendBinding_ = 0, responseBinding_ = 0;
};

}  // namespace ludo
