// Awaiting HTTP in routines: `co_await Sent(request);` sends the request and resumes when it is done.
#pragma once

#include <memory>

#include "client/platform/http.h"
#include "client/platform/routine.h"

namespace ludo {

// The caller keeps `request` alive (a local of the routine) until the wait ends.
inline WaitUntil Sent(const std::shared_ptr<HttpRequest>& request) {
  HttpClient::Default().Send(request);
  const HttpRequest* r = request.get();
  return WaitUntil{[r] { return r->isDone(); }};
}

}  // namespace ludo
