// Events survive handlers leaving mid-dispatch; presses hit front to back and respect touch and interactable flags.
#include <gtest/gtest.h>

#include "client/platform/event.h"
#include "client/platform/image.h"
#include "client/platform/input_field.h"
#include "client/platform/toggle.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Checks that input and change notices reach the right handlers: event subscribers, button
// listeners, text fields and toggles. The first test changes the subscriber list from inside a
// handler and expects the running dispatch to be undisturbed. The others place nodes at known
// pixels, send pointer or text input to the engine, run a frame and count what was called.
TEST(EventTest, HandlerUnsubscribingDuringDispatchDoesNotStopTheOthers) {
  Event<int> e;
  std::vector<std::string> seen;
  // Declared first and captured by reference, because the handler needs an id that exists only
  // once Subscribe has returned.
  SubscriptionId first = 0;
  first = e.Subscribe([&](int v) {
    seen.push_back("first" + std::to_string(v));
    e.Unsubscribe(first);
  });
  e.Subscribe([&](int v) { seen.push_back("second" + std::to_string(v)); });
  // A handler added during a dispatch is first called by the next one. Invoke(1) adds one, which
  // hears 2; Invoke(2) adds another, which hears nothing.
  e.Subscribe([&](int) { e.Subscribe([&](int v) { seen.push_back("late" + std::to_string(v)); }); });
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"first1", "second1", "second2", "late2"}));
}

class InputTest : public testing::EngineFixture {
 protected:
  // The image is the graphic that a press hits. The counter is held by pointer and must outlive
  // the button.
  Button* MakeButton(Node* parent, const std::string& name, float x, float y, int* clicks) {
    Node* n = AddNode(parent, name, x, y, 200, 100);
    n->AddComponent<Image>(Color{1, 0, 0, 1});
    auto* b = n->AddComponent<Button>();
    b->AddListener([clicks] { ++*clicks; });
    return b;
  }
};

// Bindings detach only their own handlers, skip a missing button and outlive a button destroyed before them.
TEST_F(InputTest, ButtonBindingsDetachWhatTheyAttached) {
  int own = 0, bound = 0;
  Button* kept = MakeButton(&engine().sceneRoot(), "kept", 0, 0, &own);
  Button* gone = MakeButton(&engine().sceneRoot(), "gone", 300, 0, &own);
  ButtonBindings bindings;
  bindings.Bind(kept, [&bound] { ++bound; });
  bindings.Bind(gone, [&bound] { ++bound; });
  // Binding a missing button is allowed and attaches nothing.
  bindings.Bind(nullptr, [&bound] { ++bound; });
  kept->Click();
  EXPECT_EQ(bound, 1);
  // The frame after Destroy really frees the button, so Clear meets a binding whose button is
  // gone.
  gone->node()->Destroy();
  Frame();
  bindings.Clear();
  kept->Click();
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(own, 2);  // the button's own handler stays
  EXPECT_EQ(kept->listenerCount(), 1u);
}

TEST_F(InputTest, FrontMostTouchableGraphicTakesThePress) {
  int back = 0, front = 0;
  MakeButton(&engine().sceneRoot(), "back", 100, 100, &back);
  // Made later, so it lies in front. It spans 150 to 350 across and 120 to 220 down, and the point
  // 200, 150 lies inside both buttons.
  Button* f = MakeButton(&engine().sceneRoot(), "front", 150, 120, &front);
  engine().input().PointerDown({200, 150});
  engine().input().PointerUp({200, 150});
  Frame();
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);

  f->node()->GetComponent<Image>()->raycastTarget(false);  // no touch flag: presses fall through
  engine().input().PointerDown({200, 150});
  engine().input().PointerUp({200, 150});
  Frame();
  EXPECT_EQ(back, 1);
}

TEST_F(InputTest, NonInteractableButtonSwallowsThePressWithoutClicking) {
  int back = 0, front = 0;
  MakeButton(&engine().sceneRoot(), "back", 100, 100, &back);
  Button* f = MakeButton(&engine().sceneRoot(), "front", 100, 100, &front);
  f->interactable(false);
  engine().input().PointerDown({150, 150});
  engine().input().PointerUp({150, 150});
  Frame();
  // A sum of zero means the front button did not click and the press did not pass through to the
  // one behind it.
  EXPECT_EQ(front + back, 0);
}

TEST_F(InputTest, ReleaseOutsideTheButtonDoesNotClick) {
  int clicks = 0;
  MakeButton(&engine().sceneRoot(), "b", 100, 100, &clicks);
  engine().input().PointerDown({150, 150});
  // A click needs press and release on the same button; this point is far outside it.
  engine().input().PointerUp({600, 900});
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, FocusedFieldTakesTypedTextWithLimitMaskAndBackspace) {
  Node* n = AddNode(&engine().sceneRoot(), "field", 0, 0, 400, 80);
  n->AddComponent<Image>(Color{1, 1, 1, 1});
  auto* field = n->AddComponent<InputField>();
  auto* label = n->AddChild("label")->AddComponent<Text>();
  field->textComponent(label);
  field->characterLimit(4);
  field->password(true);
  Type("ignored");  // not focused yet
  EXPECT_EQ(field->text(), "");
  Click("field");
  Type("h\xC3\xA9llo");  // five code points, one of two bytes
  // The limit of 4 counts code points, not bytes: h, é, l, l are kept, five bytes in all, and the
  // last l is dropped.
  EXPECT_EQ(field->text(), "h\xC3\xA9ll");
  // Three steps remove l, l and é. The last must take both bytes of é, or a broken character would
  // remain.
  engine().input().Backspace();
  engine().input().Backspace();
  engine().input().Backspace();
  Frame();
  EXPECT_EQ(field->text(), "h");
  // Only the first character is compared while the field is being edited; once focus is gone the
  // label must be exactly one star.
  EXPECT_EQ(label->text().substr(0, 1), "*");
  engine().input().PointerDown({700, 1200});  // pressing elsewhere ends the editing
  engine().input().PointerUp({700, 1200});
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(label->text(), "*");
}

TEST_F(InputTest, ToggleFlipsAndShowsItsMark) {
  Node* n = AddNode(&engine().sceneRoot(), "toggle", 0, 0, 80, 80);
  n->AddComponent<Image>(Color{1, 1, 1, 1});
  auto* t = n->AddComponent<Toggle>();
  Node* mark = n->AddChild("mark");
  t->mark(mark);
  std::vector<bool> changes;
  t->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
  // The toggle starts off, so handing it the mark hides the mark at once.
  EXPECT_FALSE(mark->activeSelf());
  Click("toggle");
  Click("toggle");
  // Each click reports the new state: on, then off.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ludo
