// Where a token's node sits: lifted to another container where it is, or set down on a square beside the
// tokens already there, so that every token on a shared square shows and can be pressed.
#pragma once

#include "client/platform/node.h"

namespace ludo {

// Puts the token's node under `parent` (last child) without it moving on the canvas; the tokens left on
// the square it came from close up.
void LiftToken(Node* token, Node* parent);
// Puts the token's node on `square`: centred when alone, else the square's tokens are spread around its centre.
void SetTokenOn(Node* token, Node* square);

}  // namespace ludo
