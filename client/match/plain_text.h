// Member-written text shown inside markup: its own tags are escaped so that they show as typed.
#pragma once

#include <string>
#include <string_view>

namespace ludo {

// "&", "<" and ">" as entities; every other byte, UTF-8 sequences included, is kept.
std::string EscapeMarkup(std::string_view text);

}  // namespace ludo
