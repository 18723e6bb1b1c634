// Value holders: label writing and the real-time count of uNumber on the routine host.
#include "client/common/value_holders.h"

#include "client/common/common_mono.h"
#include "client/common/formatted_string.h"
#include "client/platform/time.h"

namespace ludo {

uNumber::~uNumber() {
  if (cr_ != 0) Routines::Stop(cr_);
}

void uNumber::value(double v) {
  value_ = v;
  Show(v);
}

void uNumber::Show(double v) {
  const std::string text = v == 0 && displayEmptyIfZero
                               ? std::string()
                               : prefix + FormattedString::FromDouble(v, formatWithCommas, formatWithK) + suffix;
  // Labels are held weakly, and those already destroyed are skipped.
  for (const Weak<Text>& label : textComps)
    if (Text* t = label.get()) t->text(text);
}

void uNumber::InterpolateValue(double val, double from, float duration) {
  value_ = val;
  // Two counts at once would both write the same labels, so the old one is stopped first.
  if (cr_ != 0) Routines::Stop(cr_);
  cr_ = CommonMono::Run(Count(from, duration));
}

Routine uNumber::Count(double from, float duration) {
  RoutineSlotReset clearCr(cr_);
  double t = 0;
  double last = Time::realtimeSinceStartup();
  for (;;) {
    const double now = Time::realtimeSinceStartup();
    t += now - last;
    last = now;
    // Leaving here first also keeps a zero duration from reaching the division.
    if (t >= duration) break;
    // From 100 to 200 over 2 seconds, t = 0.5 shows 125. value_ is read anew each frame, so
    // setting the value during a count changes where it ends.
    Show(from + (value_ - from) * t / duration);
    co_await NextFrame{};
  }
  Show(value_);
}

// A label added to textComps later stays unwritten until the next call.
void uString::value(std::string v) {
  value_ = std::move(v);
  for (const Weak<Text>& label : textComps)
    if (Text* t = label.get()) t->text(value_);
}

void uImage::sprite(Sprite s) {
  sprite_ = std::move(s);
  for (const Weak<Image>& image : imageComps)
    if (Image* i = image.get()) i->sprite(sprite_);
}

}  // namespace ludo
