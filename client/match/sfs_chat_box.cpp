// SFSChatBox: sending typed text as a public message and displaying the received history.
#include "client/match/sfs_chat_box.h"

#include <algorithm>

#include "client/match/plain_text.h"
#include "client/platform/engine.h"
#include "client/platform/node.h"

namespace ludo {

// Runs a chat box whose typed text goes out through SFS and whose history is built only from
// received messages. Sending adds nothing to the history: a line appears when OnPublicMessage gets
// a message for the box's room, stores it, trims the list and redraws it through Display.
void SFSChatBox::Toggle() {
  if (node()->activeSelf()) Hide();
  else Show();
}

void SFSChatBox::Show() {
  node()->SetActive(true);
  if (msgInputField)
    if (Engine* engine = Engine::Current()) engine->input().Focus(msgInputField);
}

void SFSChatBox::Hide() {
  if (msgInputField) msgInputField->text("");
  node()->SetActive(false);
}

void SFSChatBox::SendNewMsg(const std::string&) { SendNewMsg(); }

void SFSChatBox::SendNewMsg() {
  if (msgInputField && !msgInputField->text().empty()) {
    if (sfsRoom) SFS::SendNewPublicMessage(msgInputField->text(), sfsRoom);
    else SFS::SendNewPublicMessage(msgInputField->text());
    msgInputField->text("");
    // A box that is not shy stays open for the next message; an empty input skips this block and
    // closes either kind.
    if (!shy) return;
  }
  Hide();
}

void SFSChatBox::OnPublicMessage(const std::string& sender, const std::string& msg, const RoomPtr& room) {
  const RoomPtr mine = sfsRoom ? sfsRoom : SFS::currentRoom();
  if (!mine || !room || room->id != mine->id) return;
  recentMessages.push_back({sender, msg});
  // Only the displayed messages are kept, so a flood of chat cannot grow the history without end.
  const auto keep = static_cast<std::size_t>(std::max(showHistoryUpto, 0));
  // With showHistoryUpto at 50, the 51st message drops the oldest one; a negative setting counts
  // as 0 and empties the list.
  if (recentMessages.size() > keep) recentMessages.erase(recentMessages.begin(), recentMessages.end() - keep);
  Display();
}

void SFSChatBox::Display() {
  if (recentMessagesText == nullptr) return;
  const int count = static_cast<int>(recentMessages.size());
  std::string history;
  // The lower bound of 0 matters while the list is short: 3 messages with a limit of 50 would
  // otherwise start at -47.
  for (int i = std::max(0, count - showHistoryUpto); i < count; ++i)
    history += "<b>" + EscapeMarkup(recentMessages[i].sender) + "</b> : " + EscapeMarkup(recentMessages[i].msg) + "\n";
  recentMessagesText->text(std::move(history));
  Node* shown = recentMessagesText->node();
  shown->localPosition({0, shown->size().y + 100, 0});
}

}  // namespace ludo
