// Delivery of one-time passwords to members: an outbox file (default) or the server's terminal.
#pragma once

#include <memory>
#include <string>

namespace ludo::server::ludo_ext {

class OtpNotifier {
 public:
  virtual ~OtpNotifier() = default;
  // Never logs the code. Returns false when it could not be delivered. May be called from several
  // threads at once.
  virtual bool Deliver(const std::string& username, const std::string& email, const std::string& code) = 0;
};

// Appends one JSON line {"time","username","email","otp"} per code to a file created with mode 0600. Each
// line is one write() on a descriptor opened for it with O_APPEND, which the system appends whole, so
// threads delivering at once share nothing.
class OutboxNotifier final : public OtpNotifier {
 public:
  explicit OutboxNotifier(std::string path) : path_(std::move(path)) {}
  bool Deliver(const std::string& username, const std::string& email, const std::string& code) override;

 private:
  std::string path_;
};

// Prints the code on the server's standard output, for a developer running the server by hand; one
// printf per line, which stdio writes whole however many threads print.
class TerminalNotifier final : public OtpNotifier {
 public:
  bool Deliver(const std::string& username, const std::string& email, const std::string& code) override;
};

// kind: "outbox" or "terminal"; null for anything else.
std::unique_ptr<OtpNotifier> MakeOtpNotifier(const std::string& kind, const std::string& outbox_path);

}  // namespace ludo::server::ludo_ext
