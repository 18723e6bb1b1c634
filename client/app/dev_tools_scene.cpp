// "DevTools": buttons for the manual connection controls, a typed test request, an injected response and the test
// table join, with a line that shows the connection's state. Only ludo-dev registers it.
#include "client/app/dev_tools_scene.h"

#include <functional>
#include <string>

#include "client/account/dev/api_check.h"
#include "client/core/user_data.h"
#include "client/lobby/message_manager.h"
#include "client/net/dev/dummy_sfs_response.h"
#include "client/net/dev/mono_extension_request.h"
#include "client/net/dev/mono_sfs_connection.h"
#include "client/net/dev/test_table_join.h"
#include "client/net/sfs.h"
#include "client/net/sfs_config.h"
#include "client/platform/engine.h"
#include "client/scenes/all_scenes.h"
#include "client/scenes/overlay.h"
#include "client/scenes/ui_kit.h"
#include "protocol/lobby_names.h"

namespace ludo {
namespace {

// The connection's state in one line, rewritten when it changes (an idle frame allocates nothing).
class ConnectionStatus : public Component {
 public:
  Weak<Text> line;
  void Update() override {
    const int state = (SFS::connectedToServer() ? 1 : 0) + (SFS::userLoggedIn() ? 2 : 0);
    Text* text = line.get();
    if (!text || state == shown_state_) return;
    shown_state_ = state;
    text->text(std::string(state & 1 ? "connected" : "not connected") +
               (state & 2 ? ", logged into " + SFS::currentZone() : ""));
  }

 private:
  int shown_state_ = -1;
};

}  // namespace

void RegisterDevToolsScene() {
  Engine::RegisterScene("DevTools", [](Node& root) {
    ui::Background(root);
    Node* screen = AddNode(&root, "DevToolsScreen", 0, 0, kCanvasWidth, kCanvasHeight);
    screen->SetActive(false);
    ui::Label(screen, "DevTitle", 40, 60, 640, 70, "Development tools", 44, ui::colors::kGold, HAlign::Center, true);
    auto* status = screen->AddComponent<ConnectionStatus>();
    status->line = ui::Label(screen, "DevStatus", 40, 140, 640, 44, "", 26, ui::colors::kMuted, HAlign::Center);

    auto* connection = screen->AddComponent<MonoSFSConnection>();
    connection->zone = ZoneManager::gameZone;  // a guest's login: an empty name
    auto* ping = screen->AddComponent<MonoExtensionRequest>();
    ping->key = protocol::lobby::kPing;
    auto* refusal = screen->AddComponent<DummySFSResponse>();
    refusal->key = protocol::lobby::kGetUserDetail;
    refusal->bools = {{protocol::lobby::key::kStatus, false}};
    refusal->strings = {{protocol::lobby::key::kMessage, "A response injected by the development tools"}};

    const struct {
      const char* name;
      const char* label;
      std::function<void()> action;
    } buttons[] = {
        {"DevConnect", "Connect", [connection] { connection->Connect(); }},
        {"DevDisconnect", "Disconnect", [connection] { connection->Dosconnect(); }},
        {"DevLogin", "Log in as a guest", [connection] { connection->Login(); }},
        {"DevLogout", "Log out", [connection] { connection->Logout(); }},
        {"DevPing", "Send \"ping\"", [ping] { ping->Fire(); }},
        {"DevInject", "Inject a refused answer", [refusal] { refusal->Fire(); }},
        {"DevBack", "Start the app", [] { Engine::Current()->LoadScene(kFirstScene); }},
    };
    float y = 200;
    for (const auto& b : buttons) {
      ui::RoundButton(screen, b.name, 80, y, 560, 88, b.label, ui::colors::kPanelEdge, ui::colors::kText, 30)
          ->AddListener(b.action);
      y += 104;
    }
    // The account service checks, answers in the debug log; the result report is refused by design.
    auto* check = root.AddChild("ApiCheck")->AddComponent<ApiCheck>();  // kept across scenes, not this screen
    const struct {
      const char* name;
      const char* label;
      std::function<void()> action;
    } checks[] = {
        {"DevLoginCheck", "Log-in API", [check] { check->OnLogin(); }},
        {"DevSignUpCheck", "Sign-up API", [check] { check->Signup(); }},
        {"DevResultCheck", "Result API", [] { ApiCheck::OnWin(UserData::username, true); }},
    };
    float x = 80;
    for (const auto& c : checks) {
      ui::RoundButton(screen, c.name, x, y + 120, 180, 88, c.label, ui::colors::kPanelEdge, ui::colors::kText, 24)
          ->AddListener(c.action);
      x += 190;
    }
    // The test join under any user name: the name typed here, then the fixed test table.
    auto* testJoin = screen->AddComponent<TestTableJoin>();
    testJoin->testingUsername = ui::TextField(screen, "DevTestUser", 80, y, 300, 96, "User name");
    testJoin->notify = [](const std::string& text) { MessageManager::Show(text); };
    ui::RoundButton(screen, "DevTestJoin", 400, y, 240, 96, "Test join", ui::colors::kPanelEdge, ui::colors::kText, 30)
        ->AddListener([testJoin] { testJoin->RequestTesting(); });
    BuildOverlay(root);
    screen->SetActive(true);
  });
}

void DeclareDevToolsSettings(Settings& settings) {
  settings.DeclareText("api-check-user", "", "the member name of the account checks of the development tools");
  settings.DeclareText("api-check-password", "", "that member's password", true);
}

void ApplyDevToolsSettings(const Settings& settings) {
  ApiCheck::testUserName = settings.Text("api-check-user");
  ApiCheck::testPassword = settings.Text("api-check-password");
}

}  // namespace ludo
