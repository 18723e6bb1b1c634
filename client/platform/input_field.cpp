// InputField editing: code-point aware typing and deletion, limits, the mask and a blinking caret.
#include "client/platform/input_field.h"

#include "client/platform/time.h"

namespace ludo {

// Edits UTF-8 text by whole code points and keeps the label and placeholder in step with it.
// Typing and deletion go through the text setter, which ignores an unchanged text and otherwise
// stores, refreshes and then notifies. Gaining focus shows the caret, Update blinks it, and losing
// focus reports the end of editing.
std::size_t Utf8Length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

void InputField::text(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::OnText(const char* utf8) {
  if (!interactable_) return;
  std::string added = utf8;
  std::erase_if(added, [](char c) { return c == '\n' || c == '\r'; });
  if (characterLimit_ > 0) {
    std::size_t room =
        Utf8Length(text_) >= static_cast<std::size_t>(characterLimit_) ? 0 : characterLimit_ - Utf8Length(text_);
    std::size_t cut = 0, points = 0;
    while (cut < added.size()) {
      // Stops before the first lead byte beyond the room, so a multi-byte character is not split:
      // with room for 1, "éa" is cut after the two bytes of "é".
      if ((static_cast<unsigned char>(added[cut]) & 0xC0) != 0x80 && points++ == room) break;
      ++cut;
    }
    added.resize(cut);
  }
  if (!added.empty()) text(text_ + added);
}

void InputField::OnBackspace() {
  if (!interactable_ || text_.empty()) return;
  std::size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text(text_.substr(0, end));
}

void InputField::OnSubmit() { onEndEdit.Invoke(text_); }

void InputField::OnFocus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  caretOn_ = focused;
  caretClock_ = 0;
  Refresh();
  if (!focused) onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  // Disabling a focused field counts as leaving it, so the caret goes and onEndEdit fires.
  if (focused_) OnFocus(false);
}

void InputField::Update() {
  if (!focused_) return;
  caretClock_ += Time::deltaTime();
  if (caretClock_ >= 0.5f) {
    caretClock_ = 0;
    caretOn_ = !caretOn_;
    Refresh();
  }
}

void InputField::Refresh() {
  if (Text* label = textComponent_.get()) {
    std::string shown = password_ ? std::string(Utf8Length(text_), '*') : text_;
    if (focused_ && caretOn_) shown += "|";
    label->text(std::move(shown));
  }
  if (Text* hint = placeholder_.get()) hint->enabled(text_.empty() && !focused_);
}

}  // namespace ludo
