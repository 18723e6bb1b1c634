// OnlineResult: the result popup of an online match.
#include "client/match/online_result.h"

#include "client/board/board_colors.h"
#include "client/match/sfs_game.h"

namespace ludo {

WinData OnlineResult::Data() const {
  const LoadWinData& win = SFSGame::loadWinData;
  WinData data{win.username, win.winnerCount, {}};
  for (std::size_t i = 0; i < win.username.size(); ++i) {
    // The wire numbers colours from 1 (RED 1 ... YELLOW 4, as CommonData maps them).
    const int wire = i < win.colorIndex.size() ? win.colorIndex[i] : 0;
    TokenColor color = TokenColorAt(wire - 1);
    for (const Player* seat : seats)
      if (!seat->username().empty() && seat->username() == win.username[i]) color = seat->color_;
    data.color.push_back(color);
  }
  return data;
}

void OnlineResult::OnEnable() {
  binding_ = SFSGame::onWinner.Subscribe([this] {
    if (result) result->OnSFSWin(Data());
  });
}

void OnlineResult::OnDisable() { SFSGame::onWinner.Unsubscribe(binding_); }

}  // namespace ludo
