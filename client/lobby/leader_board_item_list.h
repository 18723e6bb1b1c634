// LeaderBoardItemList: one leaderboard row: rank, name, balance and the member's picture.
#pragma once

#include <string>

#include "client/platform/component.h"
#include "client/platform/image.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class LeaderBoardItemList : public Component {
 public:
  Weak<Text> nameText, amountText, indexText;
  Weak<Image> playerImage;

  // Each property writes its label; a non-empty url starts the download of the picture into playerImage
  // (an empty one leaves the picture as it is).
  const std::string& name() const { return name_; }
  void name(std::string value);
  int amount() const { return amount_; }
  void amount(int value);
  int index() const { return index_; }
  void index(int value);
  const std::string& url() const { return url_; }
  void url(std::string value);

 private:
  std::string name_;
  int amount_ = 0;
  int index_ = 0;
  std::string url_;
};

}  // namespace ludo
