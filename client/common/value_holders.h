// Value holders: a number, a text or a picture kept once and written to every label or image bound to it.
#pragma once

#include <string>
#include <vector>

#include "client/platform/image.h"
#include "client/platform/object.h"
#include "client/platform/routine.h"
#include "client/platform/text.h"

namespace ludo {

class uNumber {
 public:
  uNumber() = default;
  ~uNumber();  // stops a running animation, which writes into this holder
  uNumber(const uNumber&) = delete;
  uNumber& operator=(const uNumber&) = delete;

  bool formatWithCommas = false;
  bool formatWithK = false;
  bool displayEmptyIfZero = false;
  std::string prefix;
  std::string suffix;
  std::vector<Weak<Text>> textComps;

  double value() const { return value_; }
  // Stores the value and writes every bound label: empty for exactly 0 with displayEmptyIfZero, otherwise
  // prefix + FromDouble(value, formatWithCommas, formatWithK) + suffix.
  void value(double v);

  // Stores `val` without writing the labels, then counts the labels from `from` up to it over `duration`
  // seconds of real time on the routine host, replacing a running count.
  void InterpolateValue(double val, double from, float duration);
  RoutineId cr() const { return cr_; }

 private:
  void Show(double v);
  Routine Count(double from, float duration);

  double value_ = 0;
  RoutineId cr_ = 0;
};

class uString {
 public:
  std::vector<Weak<Text>> textComps;

  const std::string& value() const { return value_; }
  void value(std::string v);

 private:
  std::string value_;
};

class uImage {
 public:
  std::vector<Weak<Image>> imageComps;

  const Sprite& sprite() const { return sprite_; }
  void sprite(Sprite s);

 private:
  Sprite sprite_;
};

}  // namespace ludo
