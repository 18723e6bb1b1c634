// HttpAnswerText: an answer as the bytes of an HTTP/1.1 response.
#pragma once

#include <string>

#include "server/app/http_listener.h"

namespace ludo::server::app {

// Appends the status line, Content-Type, Content-Length, the connection header when needed and the body.
// keep_alive: the connection stays open; http10: the request was HTTP/1.0, which closes unless told not to.
void AppendHttpAnswer(std::string& out, const HttpAnswer& answer, bool keep_alive, bool http10);

}  // namespace ludo::server::app
