// PNG encoding of 32-bit ARGB pixels with a chosen zlib level (fast for screenshots, small for caches).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludo {

// An RGBA PNG of the pixels; `level` is zlib's 0 (store) .. 9 (smallest).
std::vector<std::uint8_t> EncodePng(const std::uint32_t* argb, int width, int height, int level = 6);
// Writes the bytes to `path` through a temporary file and a rename, so a reader never sees half a picture.
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace ludo
