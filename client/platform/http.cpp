// The libcurl multi driver behind HttpClient: set-up of each transfer, the polling step, results.
#include "client/platform/http.h"

#include <curl/curl.h>

#include <algorithm>

#include "client/platform/log.h"

namespace ludo {
namespace {

// A larger answer is cut off with an error instead of filling memory.
constexpr std::size_t kMaxBodyBytes = 64u << 20;

// Accepts visible ASCII except the colon, which would end the name early. A byte of 0x80 or more
// fails either way: as a signed char it is negative, as an unsigned one it is above the range.
bool IsHeaderNameChar(char c) { return c > ' ' && c < 0x7f && c != ':'; }

// Refuses names and values that would let text break out of its header line.
bool IsSafeHeader(const HttpField& header) {
  if (header.name.empty() || !std::all_of(header.name.begin(), header.name.end(), IsHeaderNameChar)) return false;
  // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the view
  // would stop after CR and LF.
  return header.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::string Trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(blanks);
  // `end` is the index of the last kept character, hence the + 1: for " a b\r\n" begin is 1 and
  // end is 3, which gives the three characters "a b".
  return std::string(text.substr(begin, end - begin + 1));
}

std::string EncodeForm(const std::vector<HttpField>& form) {
  std::string body;
  for (const auto& field : form) {
    // Each field adds at least its '=', so the body is non-empty after the first one even if that
    // field's name is empty. Fields a=1 and b="x y" give a=1&b=x%20y.
    if (!body.empty()) body += '&';
    body += UrlEscape(field.name);
    body += '=';
    body += UrlEscape(field.value);
  }
  return body;
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  auto request = std::make_shared<HttpRequest>();
  request->url = std::move(url);
  return request;
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::vector<HttpField> form) {
  auto request = std::make_shared<HttpRequest>();
  request->method = HttpMethod::Post;
  request->url = std::move(url);
  request->form = std::move(form);
  return request;
}

std::string UrlEscape(std::string_view text) {
  // Since curl 7.82 the handle argument is unused, so none is needed here.
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  // A null result is curl's sign of failure and becomes an empty string. Otherwise the text is
  // copied, because the buffer belongs to curl and has to go back through curl_free.
  if (escaped == nullptr) return {};
  std::string result(escaped);
  curl_free(escaped);
  return result;
}

// State of one transfer that curl points into while it runs. The callbacks receive this object's
// address, so it must not move in memory; the lists in Multi therefore hold it by unique_ptr. It
// shares ownership of the request, so results have a place to go even if the caller drops its own
// pointer.
struct HttpClient::Transfer {
  explicit Transfer(std::shared_ptr<HttpRequest> r) : request(std::move(r)) {}
  ~Transfer() {
    // The handle goes before the header list it refers to. A transfer that never started has both
    // pointers null, which curl_slist_free_all accepts.
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(header_list);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    size_t bytes = size * count;
    // Tested before appending, so the stored body never passes the limit, not even by one chunk.
    if (transfer.request->text.size() + bytes > kMaxBodyBytes) {
      transfer.too_large = true;
      return 0;  // makes curl stop with a write error
    }
    transfer.request->text.append(data, bytes);
    return bytes;
  }

  // Called once per header line, status lines included (one per answer when redirected).
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    std::string_view line(data, size * count);
    // A status line opens a new header block, so clearing here leaves just the headers of the last
    // answer.
    if (line.starts_with("HTTP/")) {
      transfer.status_line = Trim(line);
      transfer.request->responseHeaders.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
      // Splits at the first colon only: "Host: a:80" gives the name "Host" and the value "a:80".
      // Lines without a colon, such as the blank one that ends the block, are skipped.
      transfer.request->responseHeaders.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
    }
    return size * count;
  }

  std::shared_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  std::string post_body;  // curl reads it while the transfer runs
  std::string status_line;
  bool too_large = false;
  // Starts zeroed so that Finish can tell "curl left no message" from a real one.
  char error_buffer[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Multi {
  CURLM* handle = nullptr;
  std::vector<std::unique_ptr<Transfer>> queued;   // sent, starts at the next Poll
  std::vector<std::unique_ptr<Transfer>> running;  // added to the multi handle
};

HttpClient::HttpClient() : multi_(std::make_unique<Multi>()) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_->handle = curl_multi_init();
}

HttpClient::~HttpClient() {
  // The running transfers must leave the multi handle, and their easy handles must be freed,
  // before the multi handle and then curl's global state are cleaned up.
  AbortAll();
  curl_multi_cleanup(multi_->handle);
  curl_global_cleanup();
}

HttpClient& HttpClient::Default() {
  static HttpClient client;
  return client;
}

void HttpClient::Send(std::shared_ptr<HttpRequest> request) {
  if (!request) return;
  // Cleared at once and not in Start: a request sent a second time would otherwise still report
  // the previous run as done, and a wait begun right after Send would end immediately.
  request->done_ = false;
  multi_->queued.push_back(std::make_unique<Transfer>(std::move(request)));
}

std::size_t HttpClient::inFlight() const { return multi_->queued.size() + multi_->running.size(); }

void HttpClient::Start(Transfer& transfer) {
  HttpRequest& request = *transfer.request;
  request.isNetworkError = request.isHttpError = false;
  request.responseCode = 0;
  request.text.clear();
  request.responseHeaders.clear();
  // Poll takes an empty error after Start to mean success, so a message from an earlier run has to
  // go before set-up begins.
  request.error.clear();

  for (const auto& header : request.headers) {
    if (!IsSafeHeader(header)) {
      request.error = "invalid header \"" + header.name + "\" (empty name or line break)";
      return;
    }
    transfer.header_list = curl_slist_append(transfer.header_list, (header.name + ": " + header.value).c_str());
  }
  CURL* easy = transfer.easy = curl_easy_init();
  if (easy == nullptr) {
    request.error = "could not create a transfer";
    return;
  }
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  // Lets Poll find the Transfer again from the easy handle named in a completion message.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "ludo");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error_buffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  if (request.method == HttpMethod::Post) {
    transfer.post_body = EncodeForm(request.form);
    // No "Expect: 100-continue" round trip for the small forms we send.
    transfer.header_list = curl_slist_append(transfer.header_list, "Expect:");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying the data, so the body is stored in the transfer; a
    // local string would be gone before curl sends it.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.post_body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.post_body.size()));
  }
  // Set after the POST branch because appending to a still empty list creates its head; handing
  // over the pointer earlier would leave "Expect:" out for a request without headers of its own.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.header_list);
  if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) request.error = "could not start the transfer";
}

void HttpClient::Finish(Transfer& transfer, int curl_code) {
  HttpRequest& request = *transfer.request;
  auto code = static_cast<CURLcode>(curl_code);
  if (code != CURLE_OK) {
    request.isNetworkError = true;
    // Drops whatever part of the body had arrived, so a network error never comes with a partial
    // text.
    request.text.clear();
    // Checked first because curl itself would report just a write error when OnBody refuses data.
    // After that, the buffer's message is preferred, as it is more specific than the general text
    // for the code.
    if (transfer.too_large) request.error = "answer larger than " + std::to_string(kMaxBodyBytes >> 20) + " MB";
    else if (transfer.error_buffer[0] != '\0') request.error = transfer.error_buffer;
    else request.error = curl_easy_strerror(code);
  } else {
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request.responseCode);
    if (request.responseCode >= 400) {
      request.isHttpError = true;
      request.error =
          transfer.status_line.empty() ? "HTTP " + std::to_string(request.responseCode) : transfer.status_line;
    }
  }
  request.done_ = true;
}

void HttpClient::Poll() {
  // Keeps ended transfers alive until their callbacks have run, at a point where no loop over the
  // queued or running list is active, so a callback can call Send.
  std::vector<std::unique_ptr<Transfer>> finished;
  for (auto& transfer : multi_->queued) {
    Start(*transfer);
    if (transfer->request->error.empty()) {
      multi_->running.push_back(std::move(transfer));
    } else {
      // A transfer that fails in set-up never enters the running list, yet it is marked done and
      // reaches its callback the same way as the others.
      transfer->request->isNetworkError = true;
      transfer->request->done_ = true;
      finished.push_back(std::move(transfer));
    }
  }
  multi_->queued.clear();

  int still_running = 0;
  curl_multi_perform(multi_->handle, &still_running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_->handle, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    Finish(*transfer, message->data.result);
    // Comes after Finish has taken the result, since removing the handle makes the message
    // invalid.
    curl_multi_remove_handle(multi_->handle, transfer->easy);
    auto it = std::find_if(multi_->running.begin(), multi_->running.end(),
                           [transfer](const auto& t) { return t.get() == transfer; });
    finished.push_back(std::move(*it));
    multi_->running.erase(it);
  }
  // Callbacks run last: they may send new requests, which start at the next Poll.
  // The callback is moved out first, so one that holds its own request leaves no cycle.
  for (auto& transfer : finished) {
    HttpRequest& request = *transfer->request;
    auto on_complete = std::move(request.onComplete);
    request.onComplete = nullptr;
    if (on_complete) on_complete(request);
  }
}

void HttpClient::AbortAll() {
  auto abort = [](Transfer& transfer) {
    transfer.request->isNetworkError = true;
    transfer.request->text.clear();
    transfer.request->error = "aborted";
    transfer.request->done_ = true;
  };
  for (auto& transfer : multi_->running) {
    // Detached here because clearing the list below destroys the Transfer and, with it, the easy
    // handle.
    curl_multi_remove_handle(multi_->handle, transfer->easy);
    abort(*transfer);
  }
  for (auto& transfer : multi_->queued) abort(*transfer);
  // Logged before the lists are cleared, as inFlight counts their entries.
  if (!multi_->running.empty() || !multi_->queued.empty())
    Log("http: aborted " + std::to_string(inFlight()) + " transfers");
  multi_->running.clear();
  multi_->queued.clear();
}

}  // namespace ludo
