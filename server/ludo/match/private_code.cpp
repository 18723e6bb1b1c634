// Drawing private-table codes and reading typed ones.
#include "server/ludo/match/private_code.h"

#include <sodium.h>

#include <cctype>

namespace ludo::server::match {

std::string NewPrivateCode() {
  std::string code(kPrivateCodeLength, ' ');
  // Drawing with randombytes_uniform avoids the bias a plain remainder would give, as 23
  // characters do not divide the random range evenly.
  for (char& c : code)
    c = kPrivateCodeAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kPrivateCodeAlphabet.size()))];
  return code;
}

std::string TypedCode(std::string_view typed) {
  // The cast matters because isspace is undefined for negative char values.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!typed.empty() && space(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && space(typed.back())) typed.remove_suffix(1);
  std::string code(typed);
  // Spaces inside the code stay, so " ab 3 " becomes "AB 3".
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

}  // namespace ludo::server::match
