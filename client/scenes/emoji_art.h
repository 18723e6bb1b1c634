// The emoji of the online match's quick chat, drawn by code.
#pragma once

#include "client/platform/texture.h"

namespace ludo {

inline constexpr int kEmojiCount = 4;  // smile, frown, laugh, surprise

// The picture of emoji `number` (0 to kEmojiCount - 1), `pixels` square.
Sprite EmojiFace(int number, int pixels);

}  // namespace ludo
