// The admin command line: its words, the store calls they make and the exit status of each outcome.
#include "server/app/admin_command.h"

#include <sys/stat.h>

#include <charconv>
#include <exception>

#include "protocol/utf8.h"
#include "server/account/account_money.h"
#include "server/app/settings.h"
#include "server/core/log_text.h"
#include "server/ludo/lobby_commands.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"
#include "server/store/help_desk.h"
#include "server/store/sqlite_store.h"

namespace ludo::server::app {

namespace {

// Runs one operator command against the server's database. RunAdmin sorts the arguments into
// command words, its own options and server settings, loads the settings, and passes the words to
// Perform, which matches the verb, the number of words and their numbers before it calls the
// store. Perform prints the result and returns the exit status: 0 for done, 1 for a refusal or a
// database error, 2 for a bad command line. What matches no command falls through to the usage
// message.
constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kBadCommandLine = 2;
// Bytes of a ticket's query "admin tickets" shows on its line.
constexpr std::size_t kListedQueryBytes = 160;

// The words of the command and the options it takes itself; everything else is the server's settings.
struct AdminLine {
  // The verb comes first, then its arguments in order; options may stand between them.
  std::vector<std::string> words;
  std::string plan = "1";
  std::string remark;
  std::vector<std::string> settings_args{"ludo-server"};
};

// Accepts 1 to `max` with nothing after the digits. `out` may be written even on a refusal ("5x"
// leaves 5 in it), so callers use it only after true.
bool PositiveNumber(const std::string& text, std::int64_t max, std::int64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out > 0 && out <= max;
}

std::string Usage() {
  return "usage: ludo-server admin withdrawals|approve ID|reject ID|transfer-pins MEMBER COUNT|activate MEMBER PLAN|"
         "tickets|reply ID TEXT [--db FILE]";
}

// The Unicode space separators, from the plain space to the ideographic one. They are allowed in a
// reply, but a reply made of nothing else counts as empty.
bool SpaceCharacter(std::uint32_t cp) {
  return cp == ' ' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// Why the operator's reply cannot be stored as it is, or nothing when it can: the member's panel shows it
// as one line of text, held to the length of a query.
std::string ReplyProblem(std::string_view text) {
  // Must come first: the loop below dereferences each decoded character without a check, which
  // relies on the text being valid.
  if (!protocol::IsValidUtf8(text)) return "the reply is not valid UTF-8";
  bool blank = true;
  for (std::size_t i = 0; i < text.size();) {
    // DecodeUtf8 moves `i` past the character, so the loop has no step of its own.
    const std::uint32_t cp = *protocol::DecodeUtf8(text, i);
    // The C0 controls, DEL and the C1 controls; a tab or a line feed is caught here before the
    // blank test sees it.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
      return "the reply has a control character (a line break, a tab ...): write it as one line";
    blank = blank && SpaceCharacter(cp);
  }
  // An empty text never enters the loop, so `blank` is still true and it is refused here too.
  if (blank) return "the reply is empty";
  if (protocol::Utf8Length(text) > ludo_ext::kMaxSupportQueryChars)
    return "the reply is too long: write at most " + std::to_string(ludo_ext::kMaxSupportQueryChars) + " characters";
  return {};
}

// The plan of the catalogue with the id; nothing (and says so) when there is none.
const store::PinPlan* PlanOrSay(const Settings& settings, std::int64_t id, std::ostream& out) {
  // The pointer leads into `settings`, which must outlive its use; Perform's caller holds the
  // settings for the whole command.
  const store::PinPlan* plan = account::FindPlan(settings.account_service.money.pin_plans, id);
  if (!plan)
    out << "no plan " << id << " (plans: " << account::PinPlansText(settings.account_service.money.pin_plans) << ")\n";
  return plan;
}

// Runs the command on an opened database.
int Perform(const AdminLine& line, const Settings& settings, std::ostream& out, std::ostream& err) {
  // Checked before anything opens the path, so a mistyped --db is refused here and never reaches
  // the store.
  struct stat file {};
  if (::stat(settings.db.c_str(), &file) != 0) {
    out << "cannot use " << settings.db << ": no such database\n";
    return kRefused;
  }
  { store::SqliteStore schema(settings.db); }  // brings an older file's schema up to date first
  account::AccountMoney money(settings.db, settings.account_service.money);
  const std::string now = ludo_ext::UtcText(ludo_ext::WallClockNow());
  const std::string& verb = line.words[0];
  std::int64_t number = 0;

  // Each command tests its word count too: "withdrawals 5" matches nothing and ends as a bad
  // command.
  if (verb == "withdrawals" && line.words.size() == 1) {
    store::SqliteConnection reader(settings.db, store::SqliteConnection::Mode::kReadOnly, 1000);
    const auto pending = store::WithdrawalStore::Pending(reader);
    for (const store::WithdrawalRecord& w : pending)
      out << w.id << "  " << w.username << "  " << w.amount << "  " << w.requested_at << "\n";
    out << pending.size() << " pending withdrawal" << (pending.size() == 1 ? "" : "s") << "\n";
    return kDone;
  }
  // "approve 0" and "approve 7x" fail PositiveNumber and fall through to the usage message with
  // status 2, while a well-formed id that does not exist gets status 1.
  if ((verb == "approve" || verb == "reject") && line.words.size() == 2 &&
      PositiveNumber(line.words[1], INT64_MAX, number)) {
    const auto outcome =
        verb == "approve" ? money.withdrawals().Approve(number, now) : money.withdrawals().Reject(number, now);
    switch (outcome) {
      case store::DecisionOutcome::kDone:
        out << "withdrawal " << number
            << (verb == "approve" ? " paid out\n" : " rejected: the amount is back in the balance\n");
        return kDone;
      case store::DecisionOutcome::kAlreadyDecided:
        out << "withdrawal " << number << " was already decided; nothing changed\n";
        return kRefused;
      case store::DecisionOutcome::kNotFound: out << "no withdrawal " << number << "\n"; return kRefused;
    }
  }
  std::int64_t plan_id = 0;
  // The count is held to 100000, so the cast to 32 bits below loses nothing. The plan comes from
  // --plan, or is "1" without it; a plan that is not a positive number makes the whole command a
  // bad one.
  if (verb == "transfer-pins" && line.words.size() == 3 && PositiveNumber(line.words[2], 100000, number) &&
      PositiveNumber(line.plan, INT32_MAX, plan_id)) {
    const store::PinPlan* plan = PlanOrSay(settings, plan_id, out);
    if (!plan) return kRefused;
    const auto transfer =
        money.pins().Transfer(line.words[1], *plan, static_cast<std::int32_t>(number), line.remark, now);
    // An empty result means the member name is unknown; the plan was already found above.
    if (!transfer) {
      out << "no member " << line.words[1] << "\n";
      return kRefused;
    }
    out << "transfer " << transfer->id << ": " << number << " " << plan->name << " pins to " << line.words[1] << "\n";
    return kDone;
  }
  if (verb == "activate" && line.words.size() == 3 && PositiveNumber(line.words[2], INT32_MAX, plan_id)) {
    const store::PinPlan* plan = PlanOrSay(settings, plan_id, out);
    if (!plan) return kRefused;
    // The activation is recorded with the plan's name, not its id.
    if (!money.pins().RecordActivation(line.words[1], plan->name, line.remark, now)) {
      out << "no member " << line.words[1] << "\n";
      return kRefused;
    }
    out << line.words[1] << " activated on " << plan->name << "\n";
    return kDone;
  }
  if (verb == "tickets" && line.words.size() == 1) {
    store::SqliteConnection reader(settings.db, store::SqliteConnection::Mode::kReadOnly, 1000);
    const auto open = store::OpenTickets(reader.handle());
    // The query is text a member wrote, so it goes through LogText, cut to kListedQueryBytes,
    // before it reaches the operator's terminal.
    for (const store::OpenTicket& t : open)
      out << t.id << "  " << t.username << "  " << t.created_at << "  " << LogText(t.query, kListedQueryBytes) << "\n";
    out << open.size() << " open ticket" << (open.size() == 1 ? "" : "s") << "\n";
    return kDone;
  }
  if (verb == "reply" && line.words.size() == 3 && PositiveNumber(line.words[1], INT64_MAX, number)) {
    // Judged before the writing connection is opened. Unlike the store's refusals, a bad text goes
    // to `err` and counts as a bad command line.
    if (const std::string problem = ReplyProblem(line.words[2]); !problem.empty()) {
      err << "ludo-server admin: " << problem << "; nothing changed\n";
      return kBadCommandLine;
    }
    // Waits for a running server's write lock as long as its own writes would.
    store::SqliteConnection writer(settings.db, store::SqliteConnection::Mode::kReadWrite,
                                   store::GroupCommitOptions{}.busy_wait_ms);
    switch (store::ReplyToTicket(writer.handle(), number, line.words[2], now)) {
      case store::ReplyOutcome::kDone: out << "ticket " << number << " answered\n"; return kDone;
      case store::ReplyOutcome::kAlreadyAnswered:
        out << "ticket " << number << " was already answered; nothing changed\n";
        return kRefused;
      case store::ReplyOutcome::kNotFound: out << "no ticket " << number << "\n"; return kRefused;
    }
  }
  err << "ludo-server admin: bad command (" << Usage() << ")\n";
  return kBadCommandLine;
}

}  // namespace

std::string AdminHelp() {
  return std::string("  ") + kAdminCommand +
         " withdrawals | approve ID | reject ID | transfer-pins MEMBER COUNT [--plan ID] [--remark TEXT] |\n"
         "        activate MEMBER PLAN [--remark TEXT] | tickets | reply ID [--] TEXT\n"
         "        (with the server's --db, --settings ...)\n"
         "      the operator's commands: list the pending withdrawals; pay one out or return it to the balance\n"
         "      (each once); give a member e-pins of a plan; record a member's activation on a plan\n"
         "      (docs/withdrawals-and-pins.md); list the help desk tickets not answered yet; answer one, once, with\n"
         "      TEXT as one quoted word, after -- when it starts with - (docs/team-and-help-desk.md); exit 0 when\n"
         "      done, 1 when refused or the database cannot be used, 2 on a bad command line\n";
}

int RunAdmin(const std::vector<std::string>& args, char** environment, std::ostream& out, std::ostream& err) {
  AdminLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Wins wherever it stands before "--", even beside other words, unless it is taken as an
    // option's value: "--remark --help" stores "--help" as the remark.
    if (arg == "--help" || arg == "-h") {
      out << "Usage:\n" << AdminHelp();
      return kDone;
    }
    if (arg == "--") {
      // "reply 5 -- -thanks" gives the words "reply", "5" and "-thanks".
      line.words.insert(line.words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;  // words only from here: a reply's text may start with "-"
    }
    // Takes the next argument whatever it looks like, so a remark may start with "-".
    if ((arg == "--plan" || arg == "--remark") && i + 1 < args.size()) {
      (arg == "--plan" ? line.plan : line.remark) = args[++i];
    } else if (arg.starts_with("-")) {
      line.settings_args.push_back(arg);  // the server's setting, with its value when it is a separate word
      // "--db FILE" passes on two arguments, "--db=FILE" one. A next argument that starts with "-"
      // is not taken as the value, so such a value has to be joined with "=".
      if (arg.find('=') == std::string::npos && i + 1 < args.size() && !args[i + 1].starts_with("-"))
        line.settings_args.push_back(args[++i]);
    } else {
      line.words.push_back(arg);
    }
  }
  // Tested before the settings are loaded, so an empty command gets the usage message rather than
  // a settings error.
  if (line.words.empty()) {
    err << "ludo-server admin: " << Usage() << "\n";
    return kBadCommandLine;
  }
  Settings settings;
  std::vector<char*> argv;
  // `argv` points into the strings of settings_args, which must not be changed until LoadSettings
  // returns. The first one, "ludo-server", stands where a program's name is expected.
  for (std::string& a : line.settings_args) argv.push_back(a.data());
  const ParseResult parsed = LoadSettings(static_cast<int>(argv.size()), argv.data(), environment, settings);
  if (!parsed.ok) {
    err << "ludo-server admin: " << parsed.error << "\n";
    return kBadCommandLine;
  }
  // A store that cannot be opened or fails midway throws; that becomes a line of output and status
  // 1 instead of ending the process.
  try {
    return Perform(line, settings, out, err);
  } catch (const std::exception& e) {
    out << "cannot use " << settings.db << ": " << e.what() << "\n";
    return kRefused;
  }
}

}  // namespace ludo::server::app
