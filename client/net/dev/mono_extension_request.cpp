// MonoExtensionRequest: builds the parameters and sends the request.
#include "client/net/dev/mono_extension_request.h"

#include "client/net/sfs.h"

namespace ludo {

// Builds a request from the typed lists and sends it to the current room; with both callbacks
// null, neither an answer nor a failure is reported back here.
const protocol::ParamObject& MonoExtensionRequest::obj() {
  obj_ = protocol::ParamObject{};
  PutEntries(obj_, bools);
  PutEntries(obj_, ints);
  PutEntries(obj_, doubles);
  PutEntries(obj_, strings);
  PutEntries(obj_, intArrays);
  PutEntries(obj_, doubleArrays);
  PutEntries(obj_, stringArrays);
  return obj_;
}

void MonoExtensionRequest::Fire() { SFS::CallExtension(key, obj(), SFS::currentRoom(), nullptr, nullptr); }

}  // namespace ludo
