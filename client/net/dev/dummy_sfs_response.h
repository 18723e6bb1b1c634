// DummySFSResponse: injects a typed-in response into the response path as if the server had sent it.
#pragma once

#include "client/net/dev/typed_entries.h"
#include "client/net/pending_extension_request.h"
#include "client/platform/component.h"

namespace ludo {

class DummySFSResponse : public Component {
 public:
  std::string key;  // the command
  std::vector<BoolValue> bools;
  std::vector<IntValue> ints;
  std::vector<DoubleValue> doubles;
  std::vector<StringValue> strings;
  std::vector<BoolArray> boolArrays;
  std::vector<IntArray> intArrays;
  std::vector<DoubleArray> doubleArrays;
  std::vector<StringArray> stringArrays;
  RoomPtr room;  // the room the response claims to come from, or none

  // A new object from the lists, in the order above; also kept as the last object built.
  const protocol::ParamObject& obj();
  // Every subscriber of ExtensionResponseReceived gets it and the burst detector counts it; no pending
  // request is settled by it.
  void Fire();

 private:
  protocol::ParamObject obj_;
};

}  // namespace ludo
