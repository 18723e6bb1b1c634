// Sending the support query, and the server's answer to it shown as a notice.
#include "client/lobby/support.h"

#include "client/lobby/message_manager.h"
#include "client/net/sfs.h"
#include "client/net/sfs_ext.h"
#include "protocol/lobby_names.h"

namespace ludo {

namespace names = protocol::lobby;

namespace {
constexpr const char* kNotSent = "Your query could not be sent. Check your connection and try again.";
}  // namespace

void Support::SendQuery() {
  if (query == nullptr || query->text().empty()) return;
  protocol::ParamObject parameters;
  parameters.PutUtfString(names::key::kQuery, query->text());
  SFS::SendExtensionRequest(names::kSupport, parameters, SFS::currentRoom(), nullptr,
                            [](const std::string&) { MessageManager::Show(kNotSent); });
}

void Support::OnEnable() {
  if (sendButton) sendBinding_ = sendButton->AddListener([this] { SendQuery(); });
  // The answer tells whether the query was stored ("status") and what to tell the member ("message").
  responseBinding_ = SFS::ExtensionResponseReceived.Subscribe(
      [this](const std::string& command, const protocol::ParamObject& data, const RoomPtr&) {
        if (command != names::kSupport) return;
        if (std::string message = SFSExt::GetString(data, names::key::kMessage); !message.empty())
          MessageManager::Show(message);
        // A refused query stays open for another try; a stored one is done.
        if (data.TryGetBool(names::key::kStatus) != false && closeOnSent) closeOnSent->SetActive(false);
      });
}

void Support::OnDisable() {
  if (sendButton) sendButton->RemoveListener(sendBinding_);
  SFS::ExtensionResponseReceived.Unsubscribe(responseBinding_);
}

}  // namespace ludo
