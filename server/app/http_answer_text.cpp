// HttpAnswerText: status line, the three headers and the body in one buffer, so they leave in one write.
#include "server/app/http_answer_text.h"

namespace ludo::server::app {

namespace {

// The reason phrases of the statuses this server answers with.
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
  }
}

}  // namespace

void AppendHttpAnswer(std::string& out, const HttpAnswer& answer, bool keep_alive, bool http10) {
  out += "HTTP/1.1 ";
  out += std::to_string(answer.status);
  out += ' ';
  out += Reason(answer.status);
  out += "\r\nContent-Type: ";
  out += answer.content_type;
  out += "\r\nContent-Length: ";
  out += std::to_string(answer.body.size());
  for (const auto& [name, value] : answer.headers) {
    out += "\r\n";
    out += name;
    out += ": ";
    out += value;
  }
  if (!keep_alive)
    out += "\r\nConnection: close";
  else if (http10)
    out += "\r\nConnection: keep-alive";
  out += "\r\n\r\n";
  out += answer.body;
}

}  // namespace ludo::server::app
