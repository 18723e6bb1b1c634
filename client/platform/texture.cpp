// Texture pixels, decoding through SDL_image and PNG encoding.
#include "client/platform/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace ludo {

namespace {
std::uint64_t g_lastTextureId = 0;
}

Texture::Texture(int width, int height)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height),
      pixels_(static_cast<std::size_t>(width_) * height_, 0), id_(++g_lastTextureId) {}

bool Texture::LoadImage(const std::string& bytes) {
  return LoadImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool Texture::LoadImage(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return false;
  SDL_Surface* decoded = IMG_Load_RW(rw, 1);
  if (decoded == nullptr) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  if (argb == nullptr) return false;
  width_ = argb->w;
  height_ = argb->h;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  SDL_LockSurface(argb);
  for (int y = 0; y < height_; ++y)
    std::memcpy(&pixels_[static_cast<std::size_t>(y) * width_], static_cast<std::uint8_t*>(argb->pixels) + y * argb->pitch,
                static_cast<std::size_t>(width_) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  Touch();
  return true;
}

namespace {
SDL_Surface* WrapPixels(const Texture& t) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(t.pixels()), t.width(), t.height(), 32,
                                            t.width() * 4, SDL_PIXELFORMAT_ARGB8888);
}
}  // namespace

bool Texture::SavePng(const std::string& path) const {
  SDL_Surface* s = WrapPixels(*this);
  if (s == nullptr) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

std::vector<std::uint8_t> Texture::EncodePng() const {
  std::vector<std::uint8_t> out;
  SDL_Surface* s = WrapPixels(*this);
  if (s == nullptr) return out;
  SDL_RWops* mem = SDL_AllocRW();
  // Encode into a growable buffer through a custom RWops writer.
  mem->hidden.unknown.data1 = &out;
  mem->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t num) -> size_t {
    auto* buf = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
    const auto* bytes = static_cast<const std::uint8_t*>(p);
    buf->insert(buf->end(), bytes, bytes + size * num);
    return num;
  };
  mem->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  mem->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  if (IMG_SavePNG_RW(s, mem, 1) != 0) out.clear();
  SDL_FreeSurface(s);
  return out;
}

}  // namespace ludo
