// Pattern counting over glibc's POSIX matcher, and the checks written with it.
#include "client/lobby/validation.h"

#include <regex.h>

#include "client/platform/input_field.h"
#include "client/platform/log.h"

namespace ludo {
namespace {

// One compiled pattern; no sub-matches are kept (the explicit-capture reading: groups do not capture).
class CompiledPattern {
 public:
  explicit CompiledPattern(const std::string& pattern) : ok_(regcomp(&regex_, pattern.c_str(), REG_EXTENDED) == 0) {
    if (!ok_) Log("validation: the pattern " + pattern + " does not compile");
  }
  ~CompiledPattern() {
    if (ok_) regfree(&regex_);
  }
  // A copy would hold the same regcomp allocations, and both destructors would then free them.
  CompiledPattern(const CompiledPattern&) = delete;
  CompiledPattern& operator=(const CompiledPattern&) = delete;

  int Count(std::string_view s) const {
    if (!ok_) return 0;
    const std::string text(s);  // regexec reads up to a terminating zero
    int count = 0;
    std::size_t offset = 0;
    int flags = 0;
    regmatch_t match;
    // The offset may equal the size, so an empty match at the very end counts too: "x*" on "ab"
    // matches at 0, 1 and 2 and gives 3.
    while (offset <= text.size() && regexec(&regex_, text.c_str() + offset, 1, &match, flags) == 0) {
      ++count;
      const auto end = offset + static_cast<std::size_t>(match.rm_eo);
      // The match positions are relative to the offset. An empty match steps one byte further,
      // since otherwise the same spot would match forever.
      offset = match.rm_eo == match.rm_so ? end + 1 : end;
      // Later searches begin inside the text, so ^ must not match there: "^a" on "aa" counts 1,
      // not 2.
      flags = REG_NOTBOL;
    }
    return count;
  }

 private:
  // Must stay declared before ok_: members are initialised in declaration order, and ok_'s
  // initialiser compiles into this one. In the reverse order the braces would wipe the compiled
  // pattern.
  regex_t regex_{};
  bool ok_;
};

// The checks' own patterns, compiled once.
const CompiledPattern& EmptyChars() {
  // The single backslash makes \b a backspace character here, not a word boundary.
  static const CompiledPattern p(std::string("[ \n\f\b]"));
  return p;
}
const CompiledPattern& UpperCase() {
  static const CompiledPattern p("[A-Z]");
  return p;
}
const CompiledPattern& LowerCase() {
  static const CompiledPattern p("[a-z]");
  return p;
}
const CompiledPattern& Digit() {
  static const CompiledPattern p("[0-9]");
  return p;
}
const CompiledPattern& Punctuation() {
  static const CompiledPattern p("[[:punct:]]");
  return p;
}
const CompiledPattern& Email() {
  static const CompiledPattern p("\\w+@\\w{2,}\\.\\w{2,}");
  return p;
}

}  // namespace

bool Validation::HasEmptyChars(std::string_view s) { return EmptyChars().Count(s) > 0; }
bool Validation::HasUpperCaseAlphabet(std::string_view s) { return UpperCase().Count(s) > 0; }
bool Validation::HasLowerCaseAlphabet(std::string_view s) { return LowerCase().Count(s) > 0; }
bool Validation::HasNumber(std::string_view s) { return Digit().Count(s) > 0; }
bool Validation::HasSpecialChar(std::string_view s) { return Punctuation().Count(s) > 0; }

bool Validation::HasLengthBetween(std::string_view s, std::size_t min, std::size_t max) {
  const std::size_t length = Utf8Length(std::string(s));
  return min <= length && length <= max;
}

bool Validation::IsEmail(std::string_view s) { return Email().Count(s) == 1; }

bool Validation::IsStrongPassword(std::string_view s) {
  return !HasEmptyChars(s) && HasLengthBetween(s, 8, 15) && HasUpperCaseAlphabet(s) && HasLowerCaseAlphabet(s) &&
         HasNumber(s);
}

int Validation::GetRegexMatchCount(std::string_view s, const std::string& pattern) {
  // Compiled anew and freed on each call, unlike the patterns above, which are kept after their
  // first use.
  return CompiledPattern(pattern).Count(s);
}

}  // namespace ludo
