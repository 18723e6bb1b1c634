// The SDL2 implementation of the renderer: texture and text caches, clipping, fills and window events.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "client/platform/app_events.h"
#include "client/platform/canvas.h"
#include "client/platform/engine.h"
#include "client/platform/graphic.h"
#include "client/platform/log.h"
#include "client/platform/png_writer.h"
#include "client/platform/renderer.h"
#include "client/platform/text_runs.h"
#include "client/platform/time.h"

namespace ludo {
namespace {

// Draws the engine's node tree through SDL, either into a resizable window or into a surface in
// memory. A factory builds the object, checks the fonts and opens one of the two targets; after
// that each frame is a call to Render, which walks the roots and lets their graphics call back
// into the drawing methods. Those methods take pictures and rendered texts from two caches that
// upload or render again when their source has changed. A frame counter stamps each entry on use,
// and entries left unused for long are dropped. Window events take the other direction, from SDL's
// queue to the engine's input.
constexpr int kW = static_cast<int>(kCanvasWidth);
constexpr int kH = static_cast<int>(kCanvasHeight);

// Returns at once when all the requested subsystems are up, so repeated calls do not raise SDL's
// own start count. `error` is written on failure and left alone otherwise.
bool InitSdlOnce(Uint32 flags, std::string& error) {
  if (SDL_WasInit(flags) == flags) return true;
  if (SDL_InitSubSystem(flags) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

// Starts SDL's video. SDL tries its drivers in turn, and libwayland prints a line of its own when it cannot even
// look for a compositor (neither WAYLAND_DISPLAY nor XDG_RUNTIME_DIR set): there the others are tried without it.
bool InitVideo(std::string& error) {
  // SDL may choose for itself when video already runs, when a driver was asked for by name, or
  // when Wayland has something to look for.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_getenv("SDL_VIDEODRIVER") != nullptr ||
      SDL_getenv("WAYLAND_DISPLAY") != nullptr || SDL_getenv("XDG_RUNTIME_DIR") != nullptr)
    return InitSdlOnce(SDL_INIT_VIDEO, error);
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string driver = SDL_GetVideoDriver(i);
    if (driver == "wayland") continue;
    // The hint limits the next start to this one driver. It is reset after each attempt, so the
    // choice does not stick to later starts. The list can also reach drivers that show nothing,
    // such as "dummy"; OpenWindow turns those down.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    const bool started = InitSdlOnce(SDL_INIT_VIDEO, error);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started) return true;
  }
  // `error` now holds the message of the last driver tried.
  return false;
}

// Decodes text to lengths at code point boundaries; used to cut long texts with an ellipsis.
std::vector<std::size_t> CodePointEnds(const std::string& s) {
  std::vector<std::size_t> ends;
  // UTF-8 continuation bytes have the form 10xxxxxx, so a boundary lies before any other byte and
  // at the end of the string. "aé" is the bytes 61 C3 A9 and gives {1, 3}; an empty string gives
  // an empty list.
  for (std::size_t i = 1; i <= s.size(); ++i)
    if (i == s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ends.push_back(i);
  return ends;
}

// Owns the SDL handles, the open fonts and both caches. After a successful opening exactly one of
// window_ and surface_ is set, and the methods test those pointers to tell the two modes apart.
class SdlRenderer final : public Renderer, public Canvas {
 public:
  SdlRenderer(RendererOptions options) : options_(std::move(options)) {}

  // The order matters: SDL_DestroyRenderer also frees the renderer's textures, so destroying them
  // afterwards would use dead pointers, and an offscreen renderer draws into surface_, which must
  // outlive it. The handles are tested because opening may have stopped halfway.
  ~SdlRenderer() override {
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts_) {
      if (f.main) TTF_CloseFont(f.main);
      for (TTF_Font* fallback : f.fallbacks)
        if (fallback) TTF_CloseFont(fallback);
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
  }

  // Opens and closes each font file just to learn that it is there; the real opening happens in
  // Font, at the first use of a size. A missing regular or bold font ends the start with an error.
  bool OpenFonts(std::string& error) {
    if (!InitTtf(error)) return false;
    for (const std::string* path : {&options_.fontPath, &options_.boldFontPath}) {
      if (SDL_RWops* f = SDL_RWFromFile(path->c_str(), "rb")) {
        SDL_RWclose(f);
      } else {
        error = "Font not found: " + *path + " (the package fonts-dejavu-core provides it)";
        return false;
      }
    }
    // The fallbacks are optional: without one, the characters it covers draw as boxes.
    const std::string* paths[FontChain::kMaxFallbacks] = {&options_.fallbackFontPath, &options_.devanagariFontPath};
    // A path is kept only if its file opens, and Font passes over the slots left empty. A fallback
    // configured as an empty path is skipped without a log line.
    for (std::size_t i = 0; i < FontChain::kMaxFallbacks; ++i) {
      if (SDL_RWops* file = SDL_RWFromFile(paths[i]->c_str(), "rb")) {
        SDL_RWclose(file);
        fallbackPaths_[i] = *paths[i];
      } else if (!paths[i]->empty()) {
        Log("Fallback font not found: " + *paths[i] + " (the package " + kFallbackFonts[i].package +
            " provides it); " + kFallbackFonts[i].covers + " text draws as boxes");
      }
    }
    return true;
  }

  bool OpenWindow(std::string& error) {
    if (!InitVideo(error)) {
      error = "Cannot open a window: " + error;
      return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    // SDL can settle on a driver that shows nothing, and the program would then run with no
    // visible window. That is refused unless SDL_VIDEODRIVER names the very same driver, so
    // SDL_VIDEODRIVER=dummy still passes.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(wanted && std::strcmp(wanted, driver) == 0)) {
      error =
          "Cannot open a window: no display is available (DISPLAY / WAYLAND_DISPLAY unset); "
          "use --screenshot for headless pictures";
      return false;
    }
    window_ =
        SDL_CreateWindow(options_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options_.windowWidth, options_.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("Cannot open a window: ") + SDL_GetError();
      return false;
    }
    // The accelerated renderer waits for the display's refresh when presenting. The software one
    // is the second choice and is created without that wait.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      error = std::string("Cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    SDL_RenderSetLogicalSize(renderer_, kW, kH);  // letterboxes the portrait canvas in any window
    // SDL reads this hint when a texture is created, so it has to be set before the first one is
    // cached. "1" selects linear filtering for scaled pictures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_StartTextInput();
    return true;
  }

  // The surface has the canvas's exact size, so no logical size is needed, and its 32-bit ARGB
  // format lets PixelAt read pixels straight from memory.
  bool OpenOffscreen(std::string& error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
      error = SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      error = SDL_GetError();
      return false;
    }
    return true;
  }

  void Render(const Engine& engine) override {
    // Counted up before drawing, so whatever this frame uses carries the newest stamp when Evict
    // compares.
    ++frame_;
    SDL_SetRenderDrawColor(renderer_, Color::To8(options_.background.r), Color::To8(options_.background.g),
                           Color::To8(options_.background.b), 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    // Matches the clip rectangle removed above: the stack and SDL's clip state must both start the
    // frame empty.
    clips_.clear();
    engine.ForEachRoot([&](Node& root) { DrawNode(root); });
    // The offscreen picture needs no presenting; it is read from surface_.
    if (window_) SDL_RenderPresent(renderer_);
    if (frame_ % 120 == 0) Evict();
  }

  // Works on a surface of its own, so forcing the alpha leaves the rendered picture as it is. A
  // failed allocation or read reports SDL's message, a failed write a fixed one.
  bool SaveScreenshot(const std::string& path, std::string& error) override {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && ReadPixels(shot);
    if (ok) {
      // Opaque output: anti-aliased edges read back from a texture target carry alpha below 255.
      auto* px = static_cast<Uint32*>(shot->pixels);
      // One flat loop covers the picture because rows of 32-bit pixels have no padding here: the
      // pitch is exactly kW * 4 bytes.
      for (int i = 0; i < kW * kH; ++i) px[i] |= 0xFF000000u;
      ok = WriteFileAtomically(path, EncodePng(px, kW, kH, 1));  // fast compression: screenshots are for looking
      if (!ok) error = "the file could not be written";
    } else {
      error = SDL_GetError();
    }
    if (shot) SDL_FreeSurface(shot);
    return ok;
  }

  std::uint32_t PixelAt(int x, int y) override {
    // The pitch counts bytes, so dividing by 4 gives pixels per row: with a pitch of 400, the
    // pixel (5, 2) is element 2 * 400 / 4 + 5 = 205. The coordinates are not checked and must lie
    // inside the canvas.
    if (surface_) return static_cast<Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    Uint32 pixel = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
  }

  // Empties SDL's queue and returns true, or returns false as soon as a quit event appears,
  // leaving the events behind it unread.
  bool PumpEvents(Engine& engine) override {
    SDL_Event e;
    Input& in = engine.input();
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
          // SDL also makes up mouse events from touches and marks them with SDL_TOUCH_MOUSEID. The
          // finger cases below handle touches, so without this test one tap would press twice. The
          // coordinates need no conversion, since SDL already reports button and motion events in
          // the logical size.
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            in.PointerDown({float(e.button.x), float(e.button.y)});
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            in.PointerUp({float(e.button.x), float(e.button.y)});
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) in.PointerMove({float(e.motion.x), float(e.motion.y)});
          break;
        case SDL_MOUSEWHEEL: {
          int mx = 0, my = 0;
          // Unlike the coordinates in button events, SDL_GetMouseState answers in window
          // coordinates, so the position is converted to the canvas by hand.
          SDL_GetMouseState(&mx, &my);
          float lx = 0, ly = 0;
          SDL_RenderWindowToLogical(renderer_, mx, my, &lx, &ly);
          in.Wheel({lx, ly}, static_cast<float>(e.wheel.y));
          break;
        }
        case SDL_FINGERDOWN: in.PointerDown(FingerToCanvas(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERUP: in.PointerUp(FingerToCanvas(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERMOTION: in.PointerMove(FingerToCanvas(e.tfinger.x, e.tfinger.y)); break;
        case SDL_TEXTINPUT: in.TextInput(e.text.text); break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_BACKSPACE) in.Backspace();
          else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) in.Submit();
          else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
            // SDL hands out an allocated copy that must go back through SDL_free. Pasted text
            // enters the same way as typed text.
            char* clip = SDL_GetClipboardText();
            in.TextInput(clip);
            SDL_free(clip);
          }
          break;
        default: DispatchAppEvent(e, engine); break;
      }
    }
    return true;
  }

  // Canvas.
  void DrawImage(const ImageDraw& d) override {
    // Chooses a picture, either the sprite's part of its texture or a shape made for the size in
    // whole pixels, then tints it and draws the share that the fill method leaves visible. An
    // empty box or zero alpha draws nothing.
    Rect dst = d.dst;
    if (dst.w <= 0 || dst.h <= 0 || d.color.a <= 0) return;
    SDL_Texture* tex = nullptr;
    SDL_Rect src{0, 0, 0, 0};
    if (d.sprite) {
      tex = TextureFor(d.sprite->texture.get());
      src = {int(d.sprite->rect.x), int(d.sprite->rect.y), int(d.sprite->rect.w), int(d.sprite->rect.h)};
      if (d.preserveAspect && src.w > 0 && src.h > 0) dst = FitAspect(dst, float(src.w) / float(src.h));
    } else {
      auto shape = paint::ShapeTexture(d.shape, int(std::lround(dst.w)), int(std::lround(dst.h)), d.radius);
      tex = TextureFor(shape.get());
      src = {0, 0, shape->width(), shape->height()};
    }
    if (!tex) return;
    // The cached texture may be shared by several draws with different colors, so tint and alpha
    // are set before each one; otherwise the previous draw's values would carry over.
    SDL_SetTextureColorMod(tex, Color::To8(d.color.r), Color::To8(d.color.g), Color::To8(d.color.b));
    SDL_SetTextureAlphaMod(tex, Color::To8(d.color.a));
    switch (d.fill) {
      case FillMethod::None: Copy(tex, src, dst, d.rotation); break;
      case FillMethod::Horizontal: {
        SDL_Rect s = src;
        // Source and destination shrink by the same share, so the picture is uncovered from the
        // left instead of squeezed. At 0.3, a source 50 wide gives 15 and a destination 200 wide
        // gives 60.
        s.w = int(std::lround(src.w * d.fillAmount));
        Copy(tex, s, {dst.x, dst.y, dst.w * d.fillAmount, dst.h}, d.rotation);
        break;
      }
      case FillMethod::Vertical: {
        SDL_Rect s = src;
        s.h = int(std::lround(src.h * d.fillAmount));
        // Uncovers from the bottom. With a source 100 high at y 0 and a fill of 0.25, s.h is 25
        // and s.y is 75; a destination 40 high starts 30 lower and is 10 high.
        s.y = src.y + src.h - s.h;
        Copy(tex, s, {dst.x, dst.y + dst.h * (1 - d.fillAmount), dst.w, dst.h * d.fillAmount}, d.rotation);
        break;
      }
      case FillMethod::Radial360: RadialFill(tex, src, dst, d); break;
    }
  }

  void DrawText(const TextDraw& d) override {
    // The height is not tested, so a text in a box of zero height is still drawn.
    if (d.dst.w <= 0 || d.fontSize <= 0) return;
    CachedText& cached = TextFor(d);
    if (!cached.texture) return;
    float x = d.dst.x, y = d.dst.y;
    // The offset turns negative when the text is larger than its box: a text 30 high, centered in
    // a box 20 high, starts 5 above it.
    if (d.hAlign == HAlign::Center) x += (d.dst.w - cached.w) / 2;
    else if (d.hAlign == HAlign::Right) x += d.dst.w - cached.w;
    if (d.vAlign == VAlign::Middle) y += (d.dst.h - cached.h) / 2;
    else if (d.vAlign == VAlign::Bottom) y += d.dst.h - cached.h;
    // Alpha is applied here and is no part of the cached picture, so a fading text reuses its
    // texture. The color, by contrast, is baked in by TextFor.
    SDL_SetTextureAlphaMod(cached.texture, Color::To8(d.color.a));
    // Whole positions keep the glyphs from being smeared across neighboring pixels by the linear
    // filter.
    SDL_FRect r{std::round(x), std::round(y), float(cached.w), float(cached.h)};
    SDL_RenderCopyF(renderer_, cached.texture, nullptr, &r);
  }

  void PushClip(Rect r) override {
    // The stack holds rectangles already cut by those beneath them, so ApplyClip needs just the
    // top one, and a nested mask cannot reach outside its parent's.
    if (!clips_.empty()) r = r.Intersect(clips_.back());
    clips_.push_back(r);
    ApplyClip();
  }
  void PopClip() override {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
  }

 private:
  // The SDL copy of a Texture. `id` tells which texture was copied and `version` which state of
  // its pixels; TextureFor compares both.
  struct CachedTexture {
    std::uint64_t id = 0;
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };
  // A rendered text together with the inputs it was made from. TextFor renders again when one of
  // them differs, so a new input that changes the look must be stored and compared as well, or a
  // stale picture stays on screen.
  struct CachedText {
    std::string text;
    int fontSize = 0, minFontSize = 0, w = 0, h = 0, boxW = 0;
    bool bold = false;
    TextOverflow overflow = TextOverflow::Ellipsis;
    Uint32 rgb = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };

  static bool InitTtf(std::string& error) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      error = std::string("Cannot start the font engine: ") + TTF_GetError();
      return false;
    }
    return true;
  }

  // Draws the node's own graphics first and its children after them, so children and later
  // siblings cover what came before. An inactive node hides its whole subtree. A mask clips the
  // node's own graphics too, and its push and pop must stay paired, or the clip would leak to
  // siblings.
  void DrawNode(Node& node) {
    if (!node.activeInHierarchy()) return;
    bool masked = node.GetComponent<RectMask>() != nullptr;
    if (masked) PushClip(node.worldRect());
    for (auto& c : node.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->Draw(*this);
    for (auto& child : node.children()) DrawNode(*child);
    if (masked) PopClip();
  }

  void ApplyClip() {
    if (clips_.empty()) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      return;
    }
    const Rect& c = clips_.back();
    // The size is kept at one pixel or more, so masks that do not overlap leave a tiny clip rather
    // than an empty rectangle.
    SDL_Rect r{int(std::floor(c.x)), int(std::floor(c.y)), std::max(1, int(std::ceil(c.w))),
               std::max(1, int(std::ceil(c.h)))};
    SDL_RenderSetClipRect(renderer_, &r);
  }

  void Copy(SDL_Texture* tex, SDL_Rect src, Rect dst, float rotation) {
    // A small fill can round the source to nothing: 100 pixels at 0.004 become 0, and nothing is
    // drawn.
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
    if (rotation == 0) SDL_RenderCopyF(renderer_, tex, &src, &r);
    else SDL_RenderCopyExF(renderer_, tex, &src, &r, rotation, nullptr, SDL_FLIP_NONE);
  }

  static Rect FitAspect(Rect box, float aspect) {
    // Keeps the full height when the box is too wide, otherwise the full width, and centers the
    // rest. A 200 x 100 box with aspect 1 gives width 100, moved right by 50; a 100 x 200 box with
    // aspect 2 gives height 50, moved down by 75.
    if (box.w / box.h > aspect) {
      float w = box.h * aspect;
      return {box.x + (box.w - w) / 2, box.y, w, box.h};
    }
    float h = box.w / aspect;
    return {box.x, box.y + (box.h - h) / 2, box.w, h};
  }

  // A clockwise fan from the top, covering fillAmount of the full turn.
  void RadialFill(SDL_Texture* tex, SDL_Rect src, Rect dst, const ImageDraw& d) {
    if (d.fillAmount <= 0) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // A full turn takes 64 triangles and smaller fills take their share, with at least two: 0.25
    // gives 16.
    const int steps = std::max(2, int(std::ceil(64 * d.fillAmount)));
    SDL_Color col{Color::To8(d.color.r), Color::To8(d.color.g), Color::To8(d.color.b), Color::To8(d.color.a)};
    float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    auto vertex = [&](float px, float py) {
      // SDL wants texture coordinates as fractions of the whole texture, not of the sprite's part.
      // With src.x 10, src.w 20 and a texture 100 wide, the middle of `dst` maps to (10 + 10) /
      // 100 = 0.2.
      float u = (src.x + (px - dst.x) / dst.w * src.w) / tw, v = (src.y + (py - dst.y) / dst.h * src.h) / th;
      return SDL_Vertex{{px, py}, col, {u, v}};
    };
    // The fan's outer points lie on the rectangle's edge (a square's turn), so the whole picture is covered at 1.
    auto edgePoint = [&](float angle) {
      float dx = std::sin(angle), dy = -std::cos(angle);
      // Stretches the direction until its larger component is 1, which puts the point on the edge.
      // At 45 degrees both components are about 0.707, so k is about 1.414 and the point is the
      // corner. One component is always at least about 0.7, so the division cannot be by zero.
      float k = 1.f / std::max(std::fabs(dx), std::fabs(dy));
      return std::pair{cx + dx * k * dst.w / 2, cy + dy * k * dst.h / 2};
    };
    // The buffer is a member so that its memory is reused from one fill to the next.
    fan_.clear();
    const float total = float(2 * M_PI) * d.fillAmount;
    for (int i = 0; i < steps; ++i) {
      auto [x0, y0] = edgePoint(total * i / steps);
      auto [x1, y1] = edgePoint(total * (i + 1) / steps);
      fan_.push_back(vertex(cx, cy));
      fan_.push_back(vertex(x0, y0));
      fan_.push_back(vertex(x1, y1));
    }
    SDL_RenderGeometry(renderer_, tex, fan_.data(), int(fan_.size()), nullptr, 0);
  }

  SDL_Texture* TextureFor(const Texture* t) {
    // Returns the SDL texture for `t` and uploads pixels only when it is new or its version has
    // changed.
    if (!t) return nullptr;
    auto& entry = textures_[t];
    entry.lastUsed = frame_;
    if (entry.texture && entry.id != t->id()) {  // a new texture at a freed one's address
      SDL_DestroyTexture(entry.texture);
      entry.texture = nullptr;
    }
    entry.id = t->id();
    if (entry.texture && entry.version == t->version()) return entry.texture;
    if (!entry.texture) {
      entry.texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
      if (!entry.texture) return nullptr;
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    } else {
      int w = 0, h = 0;
      SDL_QueryTexture(entry.texture, nullptr, nullptr, &w, &h);
      // An SDL texture cannot change its size, so it is dropped and made anew. The nested call
      // finds the entry without a texture and takes the creating branch, so it goes just one level
      // deep.
      if (w != t->width() || h != t->height()) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
        entry.version = 0;
        return TextureFor(t);
      }
    }
    // The last argument is the length of a row in bytes: the source rows are packed at 4 bytes per
    // pixel.
    SDL_UpdateTexture(entry.texture, nullptr, t->pixels(), t->width() * 4);
    entry.version = t->version();
    return entry.texture;
  }

  // The main font of a size and weight with its fallbacks for the characters it lacks.
  FontChain Font(int size, bool bold) {
    // Packs size and weight into one number: 24 regular is 48, 24 bold is 49.
    int key = size * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    FontChain chain;
    chain.main = TTF_OpenFont((bold ? options_.boldFontPath : options_.fontPath).c_str(), size);
    if (!chain.main) Log(std::string("Font could not be opened: ") + TTF_GetError());
    for (std::size_t i = 0; chain.main && i < FontChain::kMaxFallbacks; ++i)
      if (!fallbackPaths_[i].empty()) chain.fallbacks[i] = OpenFallback(i, fallbackPaths_[i], size, bold);
    // A chain whose main font failed is kept too, so the failure is logged once and not on each
    // draw; callers must test `main`. The copies handed out share the handles in fonts_, which the
    // destructor closes.
    fonts_[key] = chain;
    return chain;
  }

  // The largest size from the widget's size down to its smallest at which the whole text fits `width`;
  // the smallest when none does (the text is then cut).
  int FittingSize(const TextDraw& d, const std::string& text, int width) {
    // A smallest size of zero, or one not below the normal size, turns shrinking off.
    if (d.minFontSize <= 0 || d.minFontSize >= d.fontSize) return d.fontSize;
    // With sizes 30 and 20 this tries 30 down to 21 and then settles for 20 unmeasured. Each size
    // tried opens its fonts, which stay in fonts_.
    for (int size = d.fontSize; size > d.minFontSize; --size) {
      const FontChain fonts = Font(size, d.bold);
      if (fonts.main && MeasureRuns(text, fonts) <= width) return size;
    }
    return d.minFontSize;
  }

  // The longest start (or end) of the text that fits `width` together with an ellipsis.
  std::string Fit(const FontChain& font, const std::string& text, int width, bool keepEnd) {
    if (MeasureRuns(text, font) <= width) return text;
    const std::string dots = "\xE2\x80\xA6";
    auto ends = CodePointEnds(text);
    // Builds the text with `n` code points kept. For "abcd" and n = 2, `ends` is {1, 2, 3, 4}:
    // keeping the start cuts at ends[1] = 2 and gives "ab" plus dots, keeping the end starts at
    // ends[1] = 2 and gives dots plus "cd".
    auto candidate = [&](std::size_t n) {
      if (keepEnd) {
        std::size_t start = n == 0 ? text.size() : ends[ends.size() - n - 1];
        if (n == ends.size()) start = 0;
        return dots + text.substr(start);
      }
      return text.substr(0, n == 0 ? 0 : ends[n - 1]) + dots;
    };
    std::size_t lo = 0, hi = ends.size();
    while (lo < hi) {  // binary search on the number of code points kept
      // Rounded up so that the search ends: with lo 3 and hi 4, rounding down would give 3 again
      // and `lo = mid` would change nothing. If nothing fits, lo stays 0 and the dots stand alone.
      std::size_t mid = (lo + hi + 1) / 2;
      std::string c = candidate(mid);
      if (MeasureRuns(c, font) <= width) lo = mid;
      else hi = mid - 1;
    }
    return candidate(lo);
  }

  // Keeps one picture per cacheKey and replaces it when an input changes. If rendering fails the
  // entry has no texture, so DrawText skips it and the next call tries again.
  CachedText& TextFor(const TextDraw& d) {
    CachedText& c = texts_[d.cacheKey];
    c.lastUsed = frame_;
    Uint32 rgb = (Uint32(Color::To8(d.color.r)) << 16) | (Uint32(Color::To8(d.color.g)) << 8) | Color::To8(d.color.b);
    int boxW = int(d.dst.w);
    if (c.texture && c.text == *d.text && c.fontSize == d.fontSize && c.bold == d.bold && c.rgb == rgb &&
        c.boxW == boxW && c.overflow == d.overflow && c.minFontSize == d.minFontSize)
      return c;
    if (c.texture) SDL_DestroyTexture(c.texture);
    // Cleared before the early returns below, which would otherwise leave a pointer to a destroyed
    // texture in the entry.
    c.texture = nullptr;
    c.text = *d.text;
    c.fontSize = d.fontSize;
    c.bold = d.bold;
    c.rgb = rgb;
    c.boxW = boxW;
    c.overflow = d.overflow;
    c.minFontSize = d.minFontSize;
    SDL_Color col{Color::To8(d.color.r), Color::To8(d.color.g), Color::To8(d.color.b), 255};
    SDL_Surface* s = nullptr;
    if (d.overflow == TextOverflow::Wrap) {
      const FontChain fonts = Font(d.fontSize, d.bold);
      if (!fonts.main) return c;
      // Wrapped text is laid out by one font: a fallback, which also has Latin letters, when the main font
      // lacks some of its characters.
      s = TTF_RenderUTF8_Blended_Wrapped(WrapFont(c.text, fonts), c.text.c_str(), col, std::max(1, boxW));
    } else {
      const FontChain fonts = Font(FittingSize(d, c.text, boxW), d.bold);
      if (!fonts.main) return c;
      std::string shown = Fit(fonts, c.text, boxW, d.overflow == TextOverflow::EllipsisHead);
      s = RenderRuns(shown, fonts, col);
    }
    if (!s) return c;
    c.texture = SDL_CreateTextureFromSurface(renderer_, s);
    c.w = s->w;
    c.h = s->h;
    SDL_FreeSurface(s);
    if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    return c;
  }

  void Evict() {
    // Entries last used before this frame go: at frame 1000 the limit is 760, so a stamp of 759 is
    // dropped and 760 stays. Up to frame 240 the limit is 0 and nothing is dropped. Fonts are not
    // evicted.
    const std::uint64_t stale = frame_ > 240 ? frame_ - 240 : 0;
    std::erase_if(textures_, [&](auto& kv) {
      if (kv.second.lastUsed >= stale) return false;
      SDL_DestroyTexture(kv.second.texture);
      return true;
    });
    std::erase_if(texts_, [&](auto& kv) {
      if (kv.second.lastUsed >= stale) return false;
      SDL_DestroyTexture(kv.second.texture);
      return true;
    });
  }

  bool ReadPixels(SDL_Surface* into) {
    if (surface_) {
      SDL_BlitSurface(surface_, nullptr, into, nullptr);
      return true;
    }
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, into->pixels, into->pitch) == 0;
  }

  Vec2 FingerToCanvas(float fx, float fy) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, int(fx * ww), int(fy * wh), &lx, &ly);
    return {lx, ly};
  }

  RendererOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Keyed by address, which a later texture may take over; TextureFor tells them apart by id.
  std::unordered_map<const Texture*, CachedTexture> textures_;
  std::unordered_map<const void*, CachedText> texts_;
  std::map<int, FontChain> fonts_;
  std::string fallbackPaths_[FontChain::kMaxFallbacks];  // the fallback fonts found; empty where none
  std::vector<Rect> clips_;
  std::vector<SDL_Vertex> fan_;
  std::uint64_t frame_ = 0;
};

}  // namespace

// Fonts are checked first, so a missing one fails before a window appears. On failure the result
// is null, `error` says why, and the destructor releases what was opened.
std::unique_ptr<Renderer> Renderer::CreateWindowed(const RendererOptions& options, std::string& error) {
  auto r = std::make_unique<SdlRenderer>(options);
  if (!r->OpenFonts(error) || !r->OpenWindow(error)) return nullptr;
  return r;
}

// Works without a display, since neither step starts SDL's video.
std::unique_ptr<Renderer> Renderer::CreateOffscreen(const RendererOptions& options, std::string& error) {
  auto r = std::make_unique<SdlRenderer>(options);
  if (!r->OpenFonts(error) || !r->OpenOffscreen(error)) return nullptr;
  return r;
}

}  // namespace ludo
