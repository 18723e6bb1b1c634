// TestTableJoin: the development join of a test table under any user name, with whatever connection steps it needs.
#pragma once

#include <functional>
#include <string>

#include "client/net/sfs.h"
#include "client/platform/component.h"
#include "client/platform/input_field.h"
#include "client/platform/object.h"

namespace ludo {

class TestTableJoin : public Component {
 public:
  Weak<InputField> testingUsername;
  // Shows a notice to the member (the scene's notices); a failed connection is reported through it.
  std::function<void(const std::string&)> notify;

  // Takes the typed name as UserData::username, then: logged into the game zone, sends the test "JoinTable";
  // logged into another zone, switches first; otherwise connects when needed, logs into the game zone,
  // publishes the match variables (nickname: UserData::name) and sends it. Failed zone steps are only logged.
  void RequestTesting();

  // An accepted answer goes on to the match room, as the table screen's does.
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void SendTestRequest();
  SubscriptionId responses_ = 0;
};

}  // namespace ludo
