// TestTableJoin: the connection steps in the order the state asks for, then the fixed test "JoinTable".
#include "client/net/dev/test_table_join.h"

#include "client/core/user_data.h"
#include "client/net/sfs_config.h"
#include "client/net/table_join.h"
#include "client/platform/log.h"
#include "protocol/match_names.h"

namespace ludo {

namespace match = protocol::match;

namespace {
// Brings any connection state to the point where the test join can be sent: RequestTesting picks
// the steps still needed, and each starts in the success callback of the one before. The answer
// arrives through ExtensionResponseReceived, so the component must be enabled for the match to be
// entered.
constexpr const char* kConnectionFailed = "check connection connection";
}  // namespace

void TestTableJoin::SendTestRequest() {
  protocol::ParamObject parameters;
  parameters.PutInt(match::key::kTotalPlayer, 2);
  parameters.PutDouble(match::key::kEntryFee, 10.0);
  parameters.PutDouble(match::key::kCommission, 10.0);
  parameters.PutUtfString(match::key::kTableId, "jglrzifav");
  parameters.PutDouble(match::key::kVersion, 1.0);
  SFS::SendExtensionRequest(match::kJoinTable, parameters);
}

void TestTableJoin::RequestTesting() {
  // When the field is gone, the name already in UserData is used.
  if (InputField* field = testingUsername.get()) UserData::username = field->text();
  const std::string& zone = ZoneManager::gameZone;
  auto logFailure = [](const std::string& step) {
    return [step](const std::string& error) { Log("test join: " + step + " failed: " + error); };
  };
  if (SFS::userLoggedIn() && SFS::currentZone() == zone) return SendTestRequest();
  if (SFS::userLoggedIn()) return SFS::SwitchZone(zone, SendTestRequest, logFailure("zone switch"));
  // Copies the zone, since the login may run long after this call has returned; the user name is
  // read only when the login starts.
  auto loginAndSend = [zone, logFailure] {
    SFS::Login(
        UserData::username, SFS::ZonePassword(UserData::username), zone,
        [] {
          PublishMatchVariables(UserData::name.value_or(""));
          SendTestRequest();
        },
        logFailure("zone login"));
  };
  if (SFS::connectedToServer()) return loginAndSend();
  SFS::Connect(loginAndSend, [weak = Weak<TestTableJoin>(this)](const std::string& error) {
    Log("test join: connection failed: " + error);
    if (TestTableJoin* self = weak.get(); self && self->notify) self->notify(kConnectionFailed);
  });
}

void TestTableJoin::OnEnable() {
  responses_ = SFS::ExtensionResponseReceived.Subscribe(
      [](const std::string& command, const protocol::ParamObject& data, const RoomPtr&) {
        // The command is tested first, so EnterJoinedMatch runs only for join answers and the
        // message is read only on a refusal.
        if (command == match::kJoinTable && !EnterJoinedMatch(data))
          Log("test join refused: " + data.GetUtfString(match::key::kMessage));
      });
}

void TestTableJoin::OnDisable() {
  SFS::ExtensionResponseReceived.Unsubscribe(responses_);
  responses_ = 0;
}

}  // namespace ludo
