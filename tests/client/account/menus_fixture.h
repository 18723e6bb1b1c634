// TeamMenusFixture: the member area's fixture with the steps of list panels: open a panel and wait for its
// answer, read a column of its rows, press a control wherever the press lands, dismiss the "no record" notice.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account_fixture.h"
#include "client/platform/button.h"
#include "client/platform/input_field.h"

namespace ludo::testing {

class TeamMenusFixture : public AccountFixture {
 protected:
  // Loads the member area and lets its first panel's request end.
  void OpenMenus() {
    AccountFixture::OpenMenus();
    Settle();
    if (NoRecordShown()) DismissNotice();
  }
  // Opens `panel` from the side menu and waits until its request to `path` is answered. A panel already shown is
  // hidden first, as leaving it for another panel would.
  void OpenPanelFor(const std::string& panel, const std::string& path) {
    if (Node* shown = Find(panel)) shown->SetActive(false);
    const std::size_t before = stub.SeenAt(path).size();
    OpenPanel(panel);
    ASSERT_TRUE(AwaitRequests(path, before + 1)) << panel << " asked nothing";
    Frame();
  }
  // The shown rows of a list: the text of each row's part named `label`.
  std::vector<std::string> Column(const std::string& list, const std::string& label) {
    std::vector<std::string> values;
    Node* container = Find(list + "List");
    if (container == nullptr) return {"<no list " + list + ">"};
    for (std::size_t i = 1; i < container->childCount(); ++i) {
      Node* row = container->child(i);
      if (!row->activeSelf()) continue;
      Node* cell = row->FindChild(label);
      values.push_back(cell ? cell->GetComponentInChildren<Text>()->text() : "<no " + label + ">");
    }
    return values;
  }
  std::size_t RowCount(const std::string& list) {
    Node* container = Find(list + "List");
    return container ? container->childCount() - 1 : 0;
  }
  // A press at the centre of `name` wherever it lands (a disabled control takes none), then a frame.
  void Press(const std::string& name) {
    Node* n = Find(name);
    ASSERT_NE(n, nullptr) << "no active node named " << name;
    const Rect r = n->worldRect();
    engine().input().PointerDown({r.x + r.w / 2, r.y + r.h / 2});
    engine().input().PointerUp({r.x + r.w / 2, r.y + r.h / 2});
    Frame();
  }
  void DismissNotice() {
    Click("NoRecordOk");
    if (Shown("SidePanel")) Click("CloseMenuButton");
  }
};

}  // namespace ludo::testing
