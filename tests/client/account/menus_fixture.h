// MenusFixture: the "Menus" scene on the frame loop against a scripted account service, a member logged in, and
// helpers to open a panel from the side menu and read its rows.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "client/platform/http.h"
#include "client/platform/input_field.h"
#include "client/scenes/all_scenes.h"
#include "scripted_account_service.h"
#include "support/engine_fixture.h"

namespace ludo::testing {

class MenusFixture : public EngineFixture {
 protected:
  static constexpr const char* kKey = "K7Q2M9X4B8N1C6V3Z5L0P2R7T9W4";
  static constexpr const char* kMember = "Asha & Co=1";  // every character a query must encode

  MenusFixture() {
    RegisterAllScenes();
    engine().AddFrameHook([] { HttpClient::Default().Poll(); });
    SFS::Configure(SFSConfig("test", "127.0.0.1", 9933, service_.base()));
    UserData::username = kMember;
    UserData::secretKey(kKey);
    SFS::sessionToken("session-token-of-asha");
  }
  ~MenusFixture() override {
    HttpClient::Default().AbortAll();
    SFS::sessionToken("");
  }

  // Loads the member area and lets its first panel's request end (script the answers first).
  void OpenMenus() {
    engine().LoadSceneNow("Menus");
    Settle();
    if (NoticeShown()) DismissNotice();
  }
  // Opens `panel` from the side menu and waits until the service has answered it. A panel already shown is
  // hidden first, as leaving it for another panel would.
  void OpenPanel(const std::string& panel, const std::string& path) {
    if (Node* shown = Find(panel)) shown->SetActive(false);
    const std::size_t before = service_.Seen(path).size();
    Click("MenuButton");
    Click("Menu" + panel);
    ASSERT_TRUE(RunUntil([&] { return service_.Seen(path).size() > before; })) << panel << " asked nothing";
    Settle();
  }
  // Frames until `done` holds; the limit only stops a broken run from hanging.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Frames until the service's answers to every request sent so far have been read.
  void Settle() {
    RunUntil([] { return HttpClient::Default().inFlight() == 0; });
    Frame();
  }

  // The shown rows of a list: each row's value label named `label`.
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
  bool NoticeShown() { return Shown("NoRecordPanel"); }
  void DismissNotice() {
    Click("NoRecordOk");
    if (Shown("SidePanel")) Click("CloseMenuButton");
  }

  ScriptedAccountService service_;
};

}  // namespace ludo::testing
