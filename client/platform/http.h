// HTTP requests over libcurl's multi interface, advanced by one non-blocking Poll per frame.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

enum class HttpMethod { Get, Post };

struct HttpField {
  std::string name;
  std::string value;
};

// One transfer. The caller fills the request part, hands it to
// HttpClient::Send and reads the result part once isDone() is true. The
// request part is read when the transfer starts; later changes do nothing.
// A request runs one transfer at a time: send it again only once it is done.
class HttpRequest {
 public:
  static std::shared_ptr<HttpRequest> Get(std::string url);
  // A POST of `form` URL-encoded (application/x-www-form-urlencoded); an
  // empty form posts an empty body.
  static std::shared_ptr<HttpRequest> Post(std::string url, std::vector<HttpField> form = {});

  // Request.
  HttpMethod method = HttpMethod::Get;
  std::string url;  // http://, https:// or file://
  std::vector<HttpField> headers;
  std::vector<HttpField> form;
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  // Called once on the frame loop (inside Poll) when the transfer ends; may be empty.
  std::function<void(HttpRequest&)> onComplete;

  // Result.
  bool isDone() const { return done_; }
  bool isNetworkError = false;             // no answer: refused, unreachable, timed out, aborted, bad address
  bool isHttpError = false;                // an answer with status >= 400; its body is kept
  long responseCode = 0;                   // 0 when there was no HTTP answer (and for file://)
  std::string text;                        // the body
  std::vector<HttpField> responseHeaders;  // of the last answer (after redirects)
  std::string error;                       // empty on success; else curl's message or the status line
  // The body as bytes (the same storage as `text`).
  std::span<const unsigned char> data() const {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
  }

 private:
  friend class HttpClient;
  bool done_ = false;
};

// Percent-encodes `text` for a query value or form field (curl_easy_escape).
std::string UrlEscape(std::string_view text);

// Runs the transfers. Single-threaded: Send and Poll belong to the frame loop.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();  // aborts what is still running
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The process-wide client that the frame loop polls.
  static HttpClient& Default();

  // Queues the transfer; it starts on the next Poll.
  void Send(std::shared_ptr<HttpRequest> request);
  // Moves every transfer forward without waiting and completes the finished
  // ones (their onComplete runs here). Never blocks on the network.
  void Poll();
  // Ends every transfer now: each is done with a network error "aborted";
  // onComplete is not called (this is for shutdown).
  void AbortAll();
  std::size_t inFlight() const;

 private:
  struct Transfer;
  struct Multi;
  void Start(Transfer& transfer);
  void Finish(Transfer& transfer, int curl_code);
  std::unique_ptr<Multi> multi_;
};

}  // namespace ludo
