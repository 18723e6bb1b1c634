// SFSChatBox: a free-text chat box that sends the typed text to the room and keeps a history of what it receives.
#pragma once

#include <string>
#include <vector>

#include "client/net/sfs.h"
#include "client/platform/input_field.h"
#include "client/platform/text.h"

namespace ludo {

class SFSChatBox : public Component {
 public:
  struct Message {
    std::string sender;
    std::string msg;
  };

  InputField* msgInputField = nullptr;
  Text* recentMessagesText = nullptr;
  bool shy = false;    // the box closes after each message sent
  RoomPtr sfsRoom;     // none: the client's default room
  std::vector<Message> recentMessages;  // oldest first
  int showHistoryUpto = 50;

  // Hides the box when shown, shows it otherwise.
  void Toggle();
  // Shows the box and focuses the input.
  void Show();
  // Empties the input and hides the box.
  void Hide();
  // Sends the typed text (nothing when empty); closes the box unless it holds text and is not shy.
  void SendNewMsg();
  void SendNewMsg(const std::string& ignored);
  // A received message: kept and shown when it is for this box's room (by identifier); with no room set,
  // for the room the member is in.
  void OnPublicMessage(const std::string& sender, const std::string& msg, const RoomPtr& room);
  // The latest showHistoryUpto messages as "<b>sender</b> : text" lines; sender and text are shown as typed.
  void Display();
};

}  // namespace ludo
