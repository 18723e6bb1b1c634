// The default and scripted random sources and the switch between them.
#include "client/platform/random.h"

#include <stdexcept>
#include <string>

#include "client/platform/log.h"

namespace ludo {
namespace {

// Random() hands out the installed override, or a default generator when there is none. The
// override is a borrowed pointer that nothing here deletes. Scripted sources check each value
// against the bound of the call that takes it.
RandomSource* g_override = nullptr;

[[noreturn]] void ScriptFailure(const std::string& message) {
  Log("random: " + message);
  throw std::logic_error("scripted random source: " + message);
}

}  // namespace

DefaultRandomSource::DefaultRandomSource() : engine_(std::random_device{}()) {}

int DefaultRandomSource::Range(int exclusiveUpper) {
  // A bound of 1 or less leaves one answer, so the engine does not advance; the distribution also
  // requires a non-empty range.
  if (exclusiveUpper <= 1) return 0;
  return std::uniform_int_distribution<int>(0, exclusiveUpper - 1)(engine_);
}

int ScriptedRandomSource::Range(int exclusiveUpper) {
  std::string call = "Range(" + std::to_string(exclusiveUpper) + ")";
  if (values_.empty()) ScriptFailure("out of values at " + call);
  int value = values_.front();
  // Bounds of zero or less are treated as 1, so the only scripted value accepted there is 0.
  int upper = exclusiveUpper > 0 ? exclusiveUpper : 1;
  if (value < 0 || value >= upper)
    ScriptFailure("scripted value " + std::to_string(value) + " is outside [0, " + std::to_string(upper) + ") at " +
                  call);
  // Removed only after the check, so a rejected value is still counted by remaining().
  values_.pop_front();
  return value;
}

RandomSource& Random() {
  static DefaultRandomSource default_source;
  return g_override != nullptr ? *g_override : default_source;
}

void SetRandomSource(RandomSource& source) { g_override = &source; }

void ResetRandomSource() { g_override = nullptr; }

}  // namespace ludo
