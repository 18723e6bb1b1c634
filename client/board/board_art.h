// Pictures of the board drawn by code: the cross-shaped board, the tokens, the dice faces and the result's medals.
#pragma once

#include <memory>

#include "client/core/enums.h"
#include "client/platform/texture.h"

namespace ludo::board_art {

// The whole 15 x 15 board, `cellPixels` pixels a cell: yards with their spots, the track with its
// start and safe squares, the coloured home columns with their entry arrows and the centre's
// home triangles. Drawn once per size and shared.
Sprite Board(int cellPixels);
// A token's outer radius as a part of its picture's width: a dark rim from 0.36 to this.
inline constexpr float kTokenEdge = 0.47f;
// A token of a colour, `pixels` wide (drawn once per colour and size).
Sprite Token(TokenColor color, int pixels);
// The highlight ring around a playable token.
Sprite TokenHalo(int pixels);
// A dice face 1..6 (anything else shows the default face).
Sprite DiceFace(int number, int pixels);
// The face shown on the dice button when a turn starts, before the roll.
Sprite DefaultDiceFace(int pixels);
// The face a computer seat's turn starts with: muted grey, unlike the gold face a person taps.
Sprite ComputerDiceFace(int pixels);
// The title pictures of the result: a gold cup for a win, a medal for any other end.
Sprite Trophy(int pixels);
Sprite Medal(int pixels);

}  // namespace ludo::board_art
