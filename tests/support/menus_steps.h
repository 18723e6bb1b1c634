// Test mix-in: the steps of a member on the "Menus" scene (open a panel, fill a field, read one, the notice).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "client/platform/input_field.h"
#include "client/platform/node.h"

namespace ludo::testing {

template <class Fixture>
class MenusSteps : public Fixture {
 protected:
  // Opens a panel through the side menu (opened first unless it is open), scrolling the menu until the panel's
  // entry is in view, as a member would.
  void OpenPanel(const std::string& panel) {
    if (!this->Shown("SidePanel")) this->Click("MenuButton");
    Node* view = this->Find("SideMenuView");
    Node* entry = this->Find("Menu" + panel);
    ASSERT_TRUE(view && entry) << panel;
    for (int turn = 0; turn < 40; ++turn) {
      const Rect v = view->worldRect(), e = entry->worldRect();
      if (e.y >= v.y && e.y + e.h <= v.y + v.h) break;
      this->engine().input().Wheel({v.x + v.w / 2, v.y + v.h / 2}, e.y < v.y ? 1.f : -1.f);  // down moves it up
      this->Frame();
    }
    this->Click("Menu" + panel);
  }
  void SetField(const std::string& name, const std::string& text) {
    Node* n = this->Find(name);
    ASSERT_NE(n, nullptr) << name;
    n->template GetComponent<InputField>()->text(text);
  }
  std::string FieldText(const std::string& name) {
    Node* n = this->Find(name);
    return n ? n->template GetComponent<InputField>()->text() : "<missing " + name + ">";
  }
  bool NoRecordShown() { return this->Shown("NoRecordPanel"); }
};

}  // namespace ludo::testing
