// Renderer: draws the node tree with SDL2, into a letterboxed window or an offscreen picture saved as PNG.
#pragma once

#include <memory>
#include <string>

#include "client/platform/math.h"

namespace ludo {

class Engine;

struct RendererOptions {
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // For the characters DejaVu lacks, tried in this order; each optional. Chinese and Japanese:
  std::string fallbackFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  // Hindi, Marathi and the other languages written in Devanagari, shaped (conjuncts, vowel signs) by
  // SDL_ttf with HarfBuzz:
  std::string devanagariFontPath = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
  std::string windowTitle = "Ludo";
  int windowWidth = 450;  // the window starts at a comfortable desktop size; drawing is letterboxed into it
  int windowHeight = 800;
  Color background = Color::Rgb(0x0B1026);
};

class Renderer {
 public:
  // A renderer with a window on the display. Fails with a message when there is no display or no font.
  static std::unique_ptr<Renderer> CreateWindowed(const RendererOptions& options, std::string& error);
  // A renderer that draws into a 720 x 1280 picture in memory; needs no display at all.
  static std::unique_ptr<Renderer> CreateOffscreen(const RendererOptions& options, std::string& error);

  virtual ~Renderer() = default;
  // Draws one frame of the engine's tree and, for a window, shows it.
  virtual void Render(const Engine& engine) = 0;
  // Writes the last drawn frame as a PNG of 720 x 1280.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
  // Reads one pixel of the last drawn frame as 0xAARRGGBB (tests).
  virtual std::uint32_t PixelAt(int x, int y) = 0;
  // Feeds the window's events to the engine's input; returns false when the user closed the window.
  virtual bool PumpEvents(Engine& engine) = 0;
};

}  // namespace ludo
