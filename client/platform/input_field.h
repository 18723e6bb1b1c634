// InputField: an editable text with focus, typed text from the keyboard, a placeholder and a password mask.
#pragma once

#include <string>

#include "client/platform/event.h"
#include "client/platform/graphic.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class InputField : public Component, public PointerHandler, public KeyboardHandler {
 public:
  const std::string& text() const { return text_; }
  void text(std::string t);
  bool password() const { return password_; }
  void password(bool on) { password_ = on, Refresh(); }
  // Maximum number of characters (code points); 0 means no limit.
  int characterLimit() const { return characterLimit_; }
  void characterLimit(int n) { characterLimit_ = n; }
  bool interactable() const { return interactable_; }
  void interactable(bool on) { interactable_ = on; }
  bool isFocused() const { return focused_; }

  // The label that shows the text and the one shown while the field is empty.
  void textComponent(Text* t) { textComponent_ = Weak<Text>(t), Refresh(); }
  void placeholder(Text* t) { placeholder_ = Weak<Text>(t), Refresh(); }
  Text* textComponent() const { return textComponent_.get(); }

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  void Update() override;
  void OnDisable() override;
  bool AcceptsPointer() const override { return interactable_; }
  void OnFocus(bool focused) override;
  void OnText(const char* utf8) override;
  void OnBackspace() override;
  void OnSubmit() override;

 private:
  void Refresh();
  std::string text_;
  Weak<Text> textComponent_;
  Weak<Text> placeholder_;
  int characterLimit_ = 0;
  bool password_ = false;
  bool interactable_ = true;
  bool focused_ = false;
  bool caretOn_ = false;
  float caretClock_ = 0;
};

// Number of code points in a UTF-8 text.
std::size_t Utf8Length(const std::string& s);

}  // namespace ludo
