// DummySFSResponse: builds the response and raises it.
#include "client/net/dev/dummy_sfs_response.h"

#include "client/net/sfs.h"

namespace ludo {

// Builds a response from the typed lists and raises it as a received one; obj_ is emptied first,
// so entries since removed do not linger from an earlier call.
const protocol::ParamObject& DummySFSResponse::obj() {
  obj_ = protocol::ParamObject{};
  PutEntries(obj_, bools);
  PutEntries(obj_, ints);
  PutEntries(obj_, doubles);
  PutEntries(obj_, strings);
  PutEntries(obj_, boolArrays);
  PutEntries(obj_, intArrays);
  PutEntries(obj_, doubleArrays);
  PutEntries(obj_, stringArrays);
  return obj_;
}

void DummySFSResponse::Fire() { SFS::FireExtensionResponseReceived(key, obj(), room); }

}  // namespace ludo
