// CommonData's look-ups: first matching entry wins, as the table is configured with the scene.
#include "client/core/common_data.h"

#include "client/platform/static_state.h"

namespace ludo {
namespace {
// Builds the standard colour table and searches a scene's table by colour or by wire index.
// Nothing is cached between calls, so an edit to tokenColorData takes effect at the next look-up.
const bool g_registered = StaticState::Register([] { CommonData::ResetClassState(); });
}  // namespace

std::vector<TokenColorPicker> CommonData::StandardColors(const std::vector<Sprite>& pictures) {
  (void)g_registered;
  std::vector<TokenColorPicker> out;
  // Entry i gets wire index i + 1, so GREEN (2) gets 3. With two pictures given, GREEN and YELLOW
  // get an empty Sprite.
  for (int i = 0; i < 4; ++i)
    out.push_back({static_cast<TokenColor>(i), i < static_cast<int>(pictures.size()) ? pictures[i] : Sprite{}, i + 1});
  return out;
}

// The pointer leads into tokenColorData and dangles once that vector reallocates.
const Sprite* CommonData::tokenColor(TokenColor color) const {
  for (const TokenColorPicker& entry : tokenColorData)
    if (entry.color_ == color) return &entry.colorImage;
  return nullptr;
}

int CommonData::getColorIndex(TokenColor color) const {
  for (const TokenColorPicker& entry : tokenColorData)
    if (entry.color_ == color) return entry.colorIndex;
  return -1;
}

TokenColor CommonData::getColor(int colorIndex) const {
  for (const TokenColorPicker& entry : tokenColorData)
    if (entry.colorIndex == colorIndex) return entry.color_;
  return TokenColor::RED;
}

}  // namespace ludo
