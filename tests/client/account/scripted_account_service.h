// A scripted account service for the member area's screen tests: cpp-httplib on 127.0.0.1 and an ephemeral port,
// answering each path with the status and body a test set, and recording what reached it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludo::testing {

class ScriptedAccountService {
 public:
  struct Answer {
    int status = 200;
    std::string body;
  };
  struct Request {
    std::string method, path, member, bearer, secretKey;
    httplib::Params params;  // query and form fields together
  };

  ScriptedAccountService() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      seen_.push_back({req.method, req.path, req.get_param_value("userid"), req.get_header_value("Authorization"),
                       req.get_header_value("SecretKey"), req.params});
      auto it = answers_.find(req.path);
      const Answer answer = it == answers_.end() ? Answer{404, "{\"message\":\"no such path\"}"} : it->second;
      res.status = answer.status;
      res.set_content(answer.body, "application/json");
    };
    server_.set_keep_alive_max_count(1);  // no idle connection outlives its answer
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the loop runs would be missed and the join would wait for ever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedAccountService() {
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Script(const std::string& path, int status, std::string body) {
    std::lock_guard lock(mutex_);
    answers_[path] = {status, std::move(body)};
  }
  std::vector<Request> Seen(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::vector<Request> matching;
    for (const Request& r : seen_)
      if (r.path == path) matching.push_back(r);
    return matching;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, ScriptedAccountService::Answer> answers_;
  std::vector<Request> seen_;
};

}  // namespace ludo::testing
