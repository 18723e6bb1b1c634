// The lobby's icons, drawn by code once into textures: coin, gift, trophy, sound switches and the mode pictures.
#pragma once

#include "client/platform/texture.h"

namespace ludo::lobby_icons {

// Drawn in their own colours (show them with a white image colour).
Sprite Coin();
Sprite Gift();
Sprite Trophy();
Sprite Tokens();  // four token discs: the local match
Sprite Avatar();  // the picture of a member without one
// Drawn white (the image colour tints them); the "off" forms carry a red slash.
Sprite Music(bool on);
Sprite Speaker(bool on);
Sprite Globe();
Sprite Podium();
Sprite Lock();
Sprite Star();
Sprite Share();  // three joined nodes
Sprite Power();
Sprite Logout();
Sprite Person();
Sprite Help();
Sprite NoSignal();

}  // namespace ludo::lobby_icons
