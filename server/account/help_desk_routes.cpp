// The help desk: tickets listed from the member's reader, stored through one writer shared by the service's threads.
#include "server/account/help_desk_routes.h"

#include <memory>
#include <mutex>
#include <string>

#include "protocol/utf8.h"
#include "server/account/account_error.h"
#include "server/core/log.h"
#include "server/ludo/lobby_commands.h"
#include "server/ludo/name_rules.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"
#include "server/store/help_desk.h"

namespace ludo::server::account {

namespace {

using nlohmann::json;
using std::to_string;

constexpr std::int32_t kListedTickets = 200;
constexpr std::size_t kMaxFileNameBytes = 128;
constexpr std::int64_t kDaySeconds = 86400;
// A writer waits this long for the game server's write lock before the ticket is answered "busy".
constexpr int kWriterBusyWaitMs = 2000;

// One writable connection for every thread: tickets are rare, and one connection writes in turn anyway.
class TicketWriter {
 public:
  TicketWriter(const std::string& path, std::int32_t per_day)
      : per_day_(per_day), connection_(path, store::SqliteConnection::Mode::kReadWrite, kWriterBusyWaitMs) {}
  bool Add(std::int64_t member, const std::string& query, const std::string& file_name) {
    const std::time_t now = ludo_ext::WallClockNow();
    const std::lock_guard lock(mutex_);
    return store::AddTicket(connection_.handle(), member, query, file_name, ludo_ext::UtcText(now),
                            ludo_ext::UtcText(now - kDaySeconds), per_day_);
  }

 private:
  const std::int32_t per_day_;
  std::mutex mutex_;
  store::SqliteConnection connection_;
};

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

json TicketRow(std::size_t number, const std::string& username, const store::HelpDeskTicket& t) {
  return {{"row", to_string(number)},
          {"query", t.query},
          {"uid", username},
          {"fileupload", ""},
          {"file_name", t.file_name},
          {"status", t.answered() ? "answered" : "open"},
          {"reply_message", t.reply_message},
          {"reply_date", t.reply_date},
          {"edate", t.created_at}};
}

}  // namespace

void AddHelpDeskRoutes(AccountRoutes& routes) {
  routes.Get("/api/HelpDesk/helpDesk", Access::MemberNamedBy("userid"), [](AccountRequest& r) {
    const auto tickets = store::Tickets(r.reader().handle(), r.member().id, kListedTickets);
    json rows = json::array();
    for (std::size_t i = 0; i < tickets.size(); ++i) rows.push_back(TicketRow(i + 1, r.member().username, tickets[i]));
    const std::string message = tickets.empty() ? "You have no queries yet." : to_string(tickets.size()) + " queries";
    return AccountAnswer::Json({{"message", message}, {"model", rows}});
  });
  auto writer = std::make_shared<TicketWriter>(routes.db_path(), routes.settings().tickets_per_day);
  routes.Post("/api/HelpDesk/HelpDeskPost", Access::MemberNamedBy("uid"), [writer](AccountRequest& r) {
    const std::string query = r.Field("query"), file_name = r.Field("file_name");
    if (Blank(query)) throw AccountError(400, "Write your query first.");
    if (protocol::Utf8Length(query) > ludo_ext::kMaxSupportQueryChars)
      throw AccountError(
          400, "Your query is too long: write at most " + to_string(ludo_ext::kMaxSupportQueryChars) + " characters.");
    // A name only (no file is stored yet): shown in the list as sent, so no control or invisible characters.
    if (file_name.size() > kMaxFileNameBytes || (!file_name.empty() && !ludo_ext::ValidDisplayName(file_name)))
      throw AccountError(400,
                         "The file name must be a plain name of at most " + to_string(kMaxFileNameBytes) + " bytes.");
    if (!writer->Add(r.member().id, query, file_name))
      throw AccountError(429, "You have sent many queries today; we will answer those first.");
    LogLine("help desk ticket stored from " + r.member().username);
    return AccountAnswer::Text("Thank you. Your query has reached our support team; the reply will show here.");
  });
}

}  // namespace ludo::server::account
