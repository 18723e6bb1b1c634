// The panels of the online match screen: waiting room, count-down, quick chat, seat bubbles and the message popups.
#pragma once

#include <array>
#include <string>

#include "client/board/player.h"
#include "client/match/sfs_event_handler.h"
#include "client/match/sfs_game.h"
#include "client/platform/node.h"
#include "client/scenes/emoji_art.h"

namespace ludo {

// The quick chat texts, by message number, and how many emoji the board has.
inline constexpr std::array<const char*, 6> kQuickMessages{"Hello!", "Good luck!", "Well played!",
                                                           "Hurry up!", "Oops!", "Good game!"};

// The waiting room over the board (one entry per seat index) with the count-down panel inside it.
void BuildWaitingRoom(Node* parent, SFSEventHandler* handler);
// A message bubble and an emoji beside each seat's panel.
void BuildSeatBubbles(Node* parent, const std::array<Player*, 4>& seats, SFSEventHandler* handler);
// A tournament-points badge on the edge of each seat's panel, shown in tournament matches.
void BuildSeatPoints(Node* parent, const std::array<Player*, 4>& seats);
// The quick chat button and its panel of texts and emoji.
void BuildQuickChat(Node* parent, SFSGame* game);
// The failure, retry, message, error, room-full and exit popups, the tournament's countdown, and the private
// table's code with the button that shares the invitation.
void BuildMatchPopups(Node* parent, SFSGame* game, SFSEventHandler* handler);

}  // namespace ludo
