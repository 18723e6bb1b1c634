// The two ways the client runs: the interactive window loop, and a headless screenshot of one scene.
#pragma once

#include <string>

#include "client/platform/renderer.h"

namespace ludo {

// Opens the window at `scene` and runs frames until it is closed. Returns the process exit code.
int RunWindow(const RendererOptions& options, const std::string& scene);
// Builds `scene` offscreen, runs `frames` fixed steps of 1/30 s and writes the picture. Returns the exit code.
int RunScreenshot(const RendererOptions& options, const std::string& scene, const std::string& file, int frames);

}  // namespace ludo
