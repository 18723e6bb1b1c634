// MonoExtensionRequest: sends an extension request whose command and parameters are typed in as lists.
#pragma once

#include "client/net/dev/typed_entries.h"
#include "client/platform/component.h"

namespace ludo {

class MonoExtensionRequest : public Component {
 public:
  std::string key;  // the command
  std::vector<BoolValue> bools;
  std::vector<IntValue> ints;
  std::vector<DoubleValue> doubles;
  std::vector<StringValue> strings;
  std::vector<IntArray> intArrays;
  std::vector<DoubleArray> doubleArrays;
  std::vector<StringArray> stringArrays;

  // A new object from the lists, in the order above; also kept as the last object built.
  const protocol::ParamObject& obj();
  // Sends `key` with obj() for the current room, without callbacks (refused when no user is logged in).
  void Fire();

 private:
  protocol::ParamObject obj_;
};

}  // namespace ludo
