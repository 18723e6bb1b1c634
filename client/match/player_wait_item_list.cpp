// PlayerWaitItemList: the name and the picture of one waiting-room entry.
#include "client/match/player_wait_item_list.h"

#include "client/common/remote_image.h"

namespace ludo {

void PlayerWaitItemList::username(std::string value) {
  username_ = std::move(value);
  if (usernameText) usernameText->text(username_);
}

void PlayerWaitItemList::url(std::string value) {
  url_ = std::move(value);
  if (!url_.empty() && playerImage) DownloadImage::ToUIImage(url_, playerImage);
}

}  // namespace ludo
