// PlayerWaitItemList: one entry of the waiting room, showing a seated member's name and picture.
#pragma once

#include <string>

#include "client/platform/image.h"
#include "client/platform/text.h"

namespace ludo {

class PlayerWaitItemList : public Component {
 public:
  Text* usernameText = nullptr;  // optional
  Image* playerImage = nullptr;

  const std::string& username() const { return username_; }
  void username(std::string value);
  const std::string& url() const { return url_; }
  // Loads the picture at a non-empty address; an empty one keeps the current picture.
  void url(std::string value);

 private:
  std::string username_;
  std::string url_;
};

}  // namespace ludo
