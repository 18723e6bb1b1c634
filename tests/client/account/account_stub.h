// A stand-in account web service on 127.0.0.1 and an ephemeral port: canned answers per path, every request kept.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludo::testing {

// Serves scripted answers from an HTTP server on its own thread and records each GET or POST it
// handles. The test thread scripts paths with On and reads them back with SeenAt, while Handle
// runs on the server's threads; one mutex guards the maps and the release flag. Held answers block
// inside Handle until Release, which is one-way: later held answers go straight through.
class AccountStub {
 public:
  struct Seen {
    std::string method, target, body;
    httplib::Headers headers;
    httplib::Params params;  // query and form values, decoded
    std::string Header(const std::string& name) const {
      auto it = headers.find(name);
      return it == headers.end() ? std::string() : it->second;
    }
    std::string Param(const std::string& name) const {
      auto it = params.find(name);
      return it == params.end() ? std::string("<none>") : it->second;
    }
  };
  struct Answer {
    int status = 200;
    std::string body;
    bool held = false;  // waits for Release() before answering
  };

  AccountStub() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    server_.set_keep_alive_max_count(1);  // no idle connection for the stop to wait out
    // Binding comes before the thread starts, so the port is known by the time base() can be
    // called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~AccountStub() {
    // Must come before stop and join: a handler still waiting on a held answer would keep the
    // server thread from ending.
    Release();
    server_.stop();
    thread_.join();
  }
  AccountStub(const AccountStub&) = delete;
  AccountStub& operator=(const AccountStub&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Answers of `path` (without its query), used in turn; the last one repeats.
  void On(const std::string& path, std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answers);
    // New answers start from the first again, but requests already seen stay recorded, so counts
    // run on across calls.
    next_[path] = 0;
  }
  void On(const std::string& path, std::string body, int status = 200) { On(path, {{status, std::move(body)}}); }
  // Lets held answers go.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    releasedSignal_.notify_all();
  }
  std::vector<Seen> SeenAt(const std::string& path) {
    std::lock_guard lock(mutex_);
    return seen_[path];
  }

 private:
  void Handle(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    // Recorded before the lookup and before any hold, so unscripted paths and requests still
    // waiting show up in SeenAt.
    seen_[req.path].push_back({req.method, req.target, req.body, req.headers, req.params});
    auto it = answers_.find(req.path);
    if (it == answers_.end() || it->second.empty()) {
      res.status = 404;
      res.set_content(R"({"message":"no such path"})", "application/json");
      return;
    }
    std::size_t& next = next_[req.path];
    // With two answers, requests one, two and three get the first, the second and the second
    // again. It is a copy because the wait below gives up the mutex, and On may replace the list
    // meanwhile.
    Answer answer = it->second[std::min(next, it->second.size() - 1)];
    ++next;
    if (answer.held) releasedSignal_.wait(lock, [this] { return released_; });
    res.status = answer.status;
    res.set_content(answer.body, "application/json");
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable releasedSignal_;
  bool released_ = false;
  std::map<std::string, std::vector<Answer>> answers_;
  std::map<std::string, std::size_t> next_;
  std::map<std::string, std::vector<Seen>> seen_;
};

}  // namespace ludo::testing
