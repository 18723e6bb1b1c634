// Leaderboard row properties: labels in decimal and the picture fetched from the member's profile address.
#include "client/lobby/leader_board_item_list.h"

#include "client/common/remote_image.h"

namespace ludo {
namespace {
void Write(const Weak<Text>& label, std::string text) {
  if (Text* t = label.get()) t->text(std::move(text));
}
}  // namespace

void LeaderBoardItemList::name(std::string value) {
  name_ = std::move(value);
  Write(nameText, name_);
}

void LeaderBoardItemList::amount(int value) {
  amount_ = value;
  Write(amountText, std::to_string(value));
}

void LeaderBoardItemList::index(int value) {
  index_ = value;
  Write(indexText, std::to_string(value));
}

void LeaderBoardItemList::url(std::string value) {
  url_ = std::move(value);
  if (!url_.empty()) DownloadImage::ToUIImage(url_, playerImage.get());
}

}  // namespace ludo
