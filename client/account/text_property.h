// TextProperty: a single value of a detail screen or a list row, stored and shown unchanged in its label.
#pragma once

#include <string>
#include <utility>

#include "client/platform/event.h"
#include "client/platform/input_field.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

// Reads as a property: `userId("42")` stores the value and shows it in the label, `userId()` gives it back.
// The label is the screen's own reference (e.g. `userIdText`), so a screen without that label only stores.
class TextProperty {
 public:
  explicit TextProperty(const Weak<Text>& label) : label_(label) {}
  TextProperty(const TextProperty&) = delete;
  TextProperty& operator=(const TextProperty&) = delete;

  const std::string& operator()() const { return value_; }
  void operator()(std::string value) {
    value_ = std::move(value);
    if (Text* text = label_.get()) text->text(value_);
  }

 private:
  const Weak<Text>& label_;
  std::string value_;
};

// The same for an editable value: setting it puts the text into the field; while the screen listens, what the
// member types becomes the value. A field's prompt is its placeholder, so it is never taken as the value.
class FieldProperty {
 public:
  explicit FieldProperty(const Weak<InputField>& field) : field_(field) {}
  FieldProperty(const FieldProperty&) = delete;
  FieldProperty& operator=(const FieldProperty&) = delete;
  ~FieldProperty() { StopListening(); }

  const std::string& operator()() const { return value_; }
  void operator()(std::string value) {
    value_ = std::move(value);
    if (InputField* field = field_.get()) field->text(value_);
  }

  void Listen() {
    if (InputField* field = field_.get())
      edits_ = field->onValueChanged.Subscribe([this](const std::string& text) { value_ = text; });
  }
  void StopListening() {
    if (InputField* field = field_.get()) field->onValueChanged.Unsubscribe(edits_);
    edits_ = 0;
  }

 private:
  const Weak<InputField>& field_;
  std::string value_;
  SubscriptionId edits_ = 0;
};

// The text of an input field, empty when there is no field.
inline std::string TextOf(const Weak<InputField>& field) { return field ? field->text() : std::string(); }

}  // namespace ludo
