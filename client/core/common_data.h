// CommonData: the scene's table of token colours with their wire index (the "color" user variable, a result's
// "colorIndex") and their picture.
#pragma once

#include <vector>

#include "client/core/enums.h"
#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/texture.h"

namespace ludo {

struct TokenColorPicker {
  TokenColor color_ = TokenColor::RED;
  Sprite colorImage;
  int colorIndex = -1;
};

class CommonData : public Component {
 public:
  // The wire numbering every scene's table uses: RED 1, BLUE 2, GREEN 3, YELLOW 4.
  static std::vector<TokenColorPicker> StandardColors(const std::vector<Sprite>& pictures = {});

  std::vector<TokenColorPicker> tokenColorData;

  // The table shown most recently, or null (also once it has been destroyed).
  static CommonData* instance() { return instance_.get(); }

  // The picture of the first entry of that colour, or null.
  const Sprite* tokenColor(TokenColor color) const;
  // The wire index of the first entry of that colour, or -1.
  int getColorIndex(TokenColor color) const;
  // The colour of the first entry with that wire index, or RED when none has it.
  TokenColor getColor(int colorIndex) const;

  void OnEnable() override { instance_ = Weak<CommonData>(this); }

  static void ResetClassState() { instance_ = Weak<CommonData>(); }

 private:
  static inline Weak<CommonData> instance_;
};

}  // namespace ludo
