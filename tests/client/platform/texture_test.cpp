// Pictures: PNG encoding and decoding round trip, and data that is not a picture.
#include "client/platform/texture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "client/platform/paint.h"
#include "client/platform/png_writer.h"

namespace ludo {
namespace {

// Encodes a small texture to PNG and decodes it into one of another size, so size and pixels must
// come from the data; then offers bytes that are no picture and checks that nothing changed.
TEST(TextureTest, PngRoundTripKeepsSizeAndPixels) {
  Texture t(7, 5);
  paint::Clear(t, Color::Rgb(0x123456));
  // One half-transparent pixel on an opaque ground shows that alpha survives too.
  t.SetPixel(3, 2, 0x80FF0000u);
  Texture back(1, 1);
  ASSERT_TRUE(back.LoadImage(t.EncodePng())) << IMG_GetError();
  ASSERT_EQ(back.width(), 7);
  ASSERT_EQ(back.height(), 5);
  EXPECT_EQ(back.Pixel(0, 0), 0xFF123456u);
  EXPECT_EQ(back.Pixel(3, 2), 0x80FF0000u);
}

TEST(TextureTest, DataThatIsNotAPictureLeavesTheTextureAsItWas) {
  Texture t(2, 2);
  std::uint64_t version = t.version();
  EXPECT_FALSE(t.LoadImage(std::string("<html>not a picture</html>")));
  EXPECT_FALSE(t.LoadImage(std::string()));
  EXPECT_EQ(t.width(), 2);
  EXPECT_EQ(t.version(), version);
}

}  // namespace
}  // namespace ludo
