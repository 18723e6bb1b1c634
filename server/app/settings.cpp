// The table of settings: name, help and parser of each; one table serves the file, the environment, flags and --help.
#include "server/app/settings.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "server/app/admin_command.h"
#include "server/app/check_ledger_command.h"
#include "server/store/level_income.h"

namespace ludo::server::app {

namespace {

// Fills a Settings object from a JSON file, environment variables and command-line flags, on top
// of its defaults. Each row of the table pairs a setter that parses and checks text with a getter
// that prints the value, and the row's one name gives its spelling in all three sources.
// LoadSettings collects the flags first, then applies file, environment and flags in that order,
// the later overwriting the earlier. Rules that span two settings are checked after the last
// source, since any source may change either side. HelpText walks the same rows.
struct Spec {
  const char* name;  // file key; flag --name with '_' as '-'; variable LUDO_NAME
  const char* help;
  bool is_switch;  // a flag without a value
  // Parses the text into its field. False refuses the value, leaves the field as it was and makes
  // Apply report the text. Checks that need only this one setting belong here.
  std::function<bool(Settings&, const std::string&)> set;
  // Gives the value as text for HelpText. For api_key this is only "set" or "unset", so the text
  // cannot always be fed back to `set`.
  std::function<std::string(const Settings&)> show;
};

// Accepts a decimal integer that fills the whole text and lies in min..max, both included.
// std::from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused, as are ""
// and "12x". `out` is written only on success.
template <typename T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
  // Read wide and narrowed only after the range check: 70000 for a 16-bit port is seen as 70000
  // and refused, where an early cast would wrap it to 4464.
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Refuses text without a number or with one too big for long long (ec), text left over after the
  // digits (p short of the end), and a number out of range.
  if (ec != std::errc() || p != text.data() + text.size() || v < static_cast<long long>(min) ||
      v > static_cast<long long>(max))
    return false;
  out = static_cast<T>(v);
  return true;
}

// "5,3,2" or, from the settings file, "[5,3,2]"; empty: no entries.
bool ParsePercentList(std::string_view list, std::vector<std::int32_t>& out) {
  // An array in the settings file arrives as its JSON dump, "[5,3,2]", so one pair of brackets is
  // taken off. "[]" becomes the empty list, which is accepted.
  if (list.size() >= 2 && list.front() == '[' && list.back() == ']') list = list.substr(1, list.size() - 2);
  std::vector<std::int32_t> percents;
  while (!list.empty()) {
    // find gives npos when no comma is left, and min turns that into the list's length, so the
    // last entry is cut like the others. For "5,3,2" the entries are "5", "3" and "2"; at "2" the
    // cut equals the length 1 and the loop ends.
    const std::size_t comma = std::min(list.find(','), list.size());
    std::int32_t p = 0;
    // An empty entry, as in "5,,2", fails here because ParseNumber refuses empty text. Whether the
    // percents fit the commission is judged later, in LoadSettings.
    if (!ParseNumber(std::string(list.substr(0, comma)), p, 0, 100)) return false;
    percents.push_back(p);
    if (comma == list.size()) break;
    list = list.substr(comma + 1);
    if (list.empty()) return false;  // a trailing comma
  }
  // Replaced as a whole and only now: a list refused halfway leaves the earlier percents in place,
  // and a later source replaces the list rather than adding to it.
  out = std::move(percents);
  return true;
}

// Writes the form ParsePercentList reads: 5, 3 and 2 give "5,3,2", and an empty list gives empty
// text.
std::string ShowPercentList(const std::vector<std::int32_t>& percents) {
  std::string text;
  for (const std::int32_t p : percents) {
    if (!text.empty()) text += ',';
    text += std::to_string(p);
  }
  return text;
}

// Matches these exact lower-case words, so "True" and empty text are refused and leave `out`
// alone. The return value says whether the text was understood, not which value was stored; the
// comma expressions do both in one statement.
bool ParseBool(const std::string& text, bool& out) {
  if (text == "1" || text == "true" || text == "yes" || text == "on") return out = true, true;
  if (text == "0" || text == "false" || text == "no" || text == "off") return out = false, true;
  return false;
}

// The three kinds of setting, written as macros so each table row names its field once.
// One setting a row: the table reads best unwrapped.
// clang-format off
#define LUDO_NUMBER(NAME, HELP, FIELD, MIN, MAX)                                                        \
  Spec {                                                                                                \
    NAME, HELP, false, [](Settings& s, const std::string& v) { return ParseNumber(v, s.FIELD, decltype(s.FIELD)(MIN), decltype(s.FIELD)(MAX)); }, \
        [](const Settings& s) { return std::to_string(s.FIELD); }                                        \
  }
// Takes any text, the empty one included, so this setter never refuses. A setting limited to
// certain words, such as otp_notifier, has to be checked at the end of LoadSettings.
#define LUDO_TEXT(NAME, HELP, FIELD)                                                                    \
  Spec {                                                                                                \
    NAME, HELP, false, [](Settings& s, const std::string& v) { return s.FIELD = v, true; },             \
        [](const Settings& s) { return s.FIELD; }                                                       \
  }
// The `true` in third place lets the flag stand without a value, which LoadSettings then reads as
// "true". An explicit value still goes through ParseBool, so --demo=off can undo a true from the
// file or the environment.
#define LUDO_SWITCH(NAME, HELP, FIELD)                                                                  \
  Spec {                                                                                                \
    NAME, HELP, true, [](Settings& s, const std::string& v) { return ParseBool(v, s.FIELD); },          \
        [](const Settings& s) { return std::string(s.FIELD ? "true" : "false"); }                       \
  }

// Built once, on the first call, and kept until the program ends. FindSpec and the flag list in
// LoadSettings hold pointers to its rows, which is why it is returned by reference and must not
// become a fresh copy per call. The help lists the settings in this order.
const std::vector<Spec>& Specs() {
  static const std::vector<Spec> specs = {
      LUDO_TEXT("host", "address the game listener binds", core.host),
      LUDO_NUMBER("port", "TCP port of the game listener; 0 picks a free one (printed as 'listening on HOST:PORT')", core.port, 0, 65535),
      Spec{"http_port", "port of the HTTP listener (GET /health); 0 picks a free one; unset: no HTTP listener", false,
           [](Settings& s, const std::string& v) {
             // "off", empty text or a JSON null clears the port, so a later source can switch off
             // a listener that an earlier one asked for. 0 is different: it keeps the listener on.
             if (v.empty() || v == "off") return s.http_port.reset(), true;
             // The field is an optional, so the number is parsed into a plain local first, and a
             // refused text leaves the field untouched.
             std::uint16_t p = 0;
             if (!ParseNumber(v, p, std::uint16_t{0}, std::uint16_t{65535})) return false;
             s.http_port = p;
             return true;
           },
           [](const Settings& s) { return s.http_port ? std::to_string(*s.http_port) : std::string("off"); }},
      LUDO_NUMBER("http_threads", "io threads of the HTTP listener, each serving its share of the connections",
                  http.threads, 1, 64),
      LUDO_NUMBER("http_workers", "threads of the HTTP listener for the requests that wait (password changes, writes)",
                  http.workers, 1, 256),
      LUDO_NUMBER("http_max_connections", "HTTP connections held at once; more are answered 503", http.max_connections, 2,
                  1000000),
      LUDO_NUMBER("http_max_connections_per_address", "HTTP connections one IP address may hold at once, below http_max_connections; more are answered 503 (0 = no limit)",
                  http.max_connections_per_address, 0, 999999),
      LUDO_NUMBER("http_request_timeout_seconds", "an HTTP request must arrive whole, and its answer leave, within this time",
                  http.request_timeout_seconds, 1, 3600),
      LUDO_NUMBER("http_keep_alive_requests", "requests one keep-alive HTTP connection may send before it is closed",
                  http.keep_alive_requests, 1, 10000000),
      // A secret: the help shows whether it is set, never its value.
      Spec{"payment_gateway_address", "the payment gateway's order page (https://...) that the activation page leads to; unset: the service shows its local test gateway page", false,
           [](Settings& s, const std::string& v) {
             if (!v.empty() && v.rfind("https://", 0) != 0) return false;
             return s.account_service.payment_gateway_address = v, true;
           },
           [](const Settings& s) { return s.account_service.payment_gateway_address; }},
      LUDO_NUMBER("activation_amount", "the membership's price shown by the local test gateway's activation page", account_service.activation_amount, 1, 100000000),
      Spec{"api_key", "the account web service's key (28 digits or capital letters) every request sends as SecretKey; unset: the service answers 503", false,
           [](Settings& s, const std::string& v) { return s.account_service.api_key = v, true; },
           [](const Settings& s) { return std::string(s.account_service.api_key.empty() ? "unset" : "set"); }},
      LUDO_TEXT("db", "SQLite database file (created when missing)", db),
      LUDO_NUMBER("max_frame_bytes", "largest frame accepted, in bytes", core.max_frame_bytes, 64, 64 * 1024 * 1024),
      LUDO_NUMBER("max_frame_bytes_before_login", "largest frame accepted before a member logs in on the connection (guests included)",
                  core.max_frame_bytes_before_login, 64, 64 * 1024 * 1024),
      LUDO_NUMBER("max_object_entries", "entries one object of a received frame may hold; more make the frame malformed",
                  core.decode_limits.max_object_entries, 1, 1000000),
      LUDO_NUMBER("max_array_elements", "elements one array or list of a received frame may hold; more make the frame malformed",
                  core.decode_limits.max_array_elements, 1, 100000000),
      LUDO_NUMBER("max_connections", "connections served at once; more are refused with a reason", core.max_connections, 1, 1000000),
      LUDO_NUMBER("max_connections_per_address", "connections one IP address may hold at once; more are refused with a reason (0 = no limit)",
                  core.max_connections_per_address, 0, 1000000),
      LUDO_NUMBER("max_messages_per_second", "frames one connection may send per second (0 = no limit)", core.max_messages_per_second, 0, 100000000),
      LUDO_NUMBER("idle_timeout_seconds", "a connection silent this long is closed (0 = never)", core.idle_timeout_seconds, 0, 86400),
      LUDO_NUMBER("frame_timeout_seconds", "time to complete the handshake or a begun frame", core.frame_timeout_seconds, 1, 3600),
      LUDO_NUMBER("max_pending_output_bytes", "unread output one connection may hold before it is closed", core.max_pending_output_bytes, 64 * 1024, 1024 * 1024 * 1024),
      LUDO_NUMBER("max_user_variable_bytes", "bytes of user variables (names and values) one member may hold; guests may set none", core.max_user_variable_bytes, 0, 64 * 1024 * 1024),
      LUDO_NUMBER("busy_retry_seconds", "a request that finds the database locked by another writer is retried for this long, then refused as busy", core.busy_retry_seconds, 0, 3600),
      LUDO_NUMBER("shutdown_grace_seconds", "on SIGINT/SIGTERM, longest wait for open work and goodbyes", core.shutdown_grace_seconds, 0, 600),
      LUDO_TEXT("min_client_version", "account commands from an app version below this answer versionError", accounts.min_client_version),
      LUDO_NUMBER("otp_valid_seconds", "lifetime of a one-time password", accounts.otp.valid_seconds, 30, 86400),
      LUDO_NUMBER("otp_tries", "wrong tries of one one-time password from one source address; then a login sends a new one", accounts.otp.tries_per_address, 1, 100),
      LUDO_NUMBER("otp_member_tries", "wrong tries of one one-time password from all addresses together", accounts.otp.tries_per_member, 1, 1000),
      LUDO_NUMBER("otp_address_failures", "wrong one-time passwords from one source address, for any members, until a quiet hour", accounts.otp.failures_per_address, 1, 100000),
      LUDO_NUMBER("otp_mails_per_email", "one-time passwords mailed to one e-mail address until a quiet hour", accounts.otp.mails_per_email, 1, 1000),
      LUDO_NUMBER("otp_mails_per_address", "one-time passwords asked for from one source address until a quiet hour", accounts.otp.mails_per_address, 1, 100000),
      LUDO_NUMBER("otp_mails_per_connection", "one-time passwords asked for on one connection", accounts.otp.mails_per_connection, 1, 1000),
      LUDO_NUMBER("unverified_account_hours", "an account not confirmed within this time is deleted and its name freed", accounts.unverified_account_hours, 1, 8760),
      LUDO_NUMBER("session_token_days", "lifetime of a session token", accounts.session_token_days, 1, 3650),
      LUDO_TEXT("otp_notifier", "how one-time passwords reach members: outbox (file) or terminal (standard output)", otp_notifier),
      LUDO_TEXT("otp_outbox", "the outbox file of one-time passwords (created with mode 0600)", otp_outbox),
      LUDO_NUMBER("daily_reward", "coins the daily reward credits, at most once in 1440 minutes", lobby.daily_reward, 1, 1000000),
      LUDO_NUMBER("support_queries_per_day", "support queries stored per member in any 24 hours; more are refused", lobby.support_queries_per_day, 1, 10000),
      LUDO_NUMBER("entry_fee_min", "lowest entry fee of a table", match.entry_fee_min, 1, 100000000),
      LUDO_NUMBER("entry_fee_max", "highest entry fee of a table", match.entry_fee_max, 1, 100000000),
      LUDO_NUMBER("entry_fee_step", "the fees offered are every step from the lowest to the highest", match.entry_fee_step, 1, 100000000),
      LUDO_NUMBER("turn_seconds", "length of a turn; a turn that runs out is missed", match.turn_seconds, 1, 600),
      LUDO_NUMBER("miss_limit", "missed turns after which a member is put out of the match (the fee stays in the pool)", match.miss_limit, 1, 100),
      LUDO_NUMBER("commission_percent", "the house's share of a match's pool; the winner gets the rest", match.commission_percent, 0, 100),
      Spec{"level_income_percents", "percent of a settled entry fee paid to the sponsor 1, 2, ... levels above its payer, out of the commission (at most 10 levels, adding up to at most commission_percent; empty: none)", false,
           [](Settings& s, const std::string& v) { return ParsePercentList(v, s.level_income_percents); },
           [](const Settings& s) { return ShowPercentList(s.level_income_percents); }},
      LUDO_TEXT("default_sponsor", "the sponsor of a member who signs up naming none (a member's user name; empty or unknown: none)", accounts.default_sponsor),
      LUDO_NUMBER("seat_hold_seconds", "how long a seat given by JoinTable waits for its member to join the room", match.seat_hold_seconds, 1, 3600),
      LUDO_NUMBER("wait_limit_seconds", "a public table whose member finds no opponent within this time sends it to a match against the computer (PlayCom) and closes", match.wait_limit_seconds, 1, 86400),
      LUDO_NUMBER("private_wait_limit_seconds", "a private table whose creator is still alone after this time closes", match.private_wait_limit_seconds, 1, 86400),
      LUDO_NUMBER("private_code_tries_per_minute", "wrong private-table codes one member may send in a minute", match.private_code_tries_per_minute, 1, 1000),
      LUDO_NUMBER("tournament_seconds", "how long a tournament's tables play before the points decide", match.tournament_seconds, 10, 86400),
      LUDO_TEXT("tournaments", "JSON file of the tournaments offered (docs/tournaments.md); empty: none", tournaments_file),
      LUDO_SWITCH("demo_tournaments", "offer a rolling schedule of small demo tournaments (a duel and a table of four starting every 5 minutes)", demo_tournaments),
      LUDO_NUMBER("withdrawal_minimum", "smallest amount a member may ask to withdraw", account_service.money.withdrawal_minimum, 1, 2147483647),
      LUDO_NUMBER("withdrawal_daily_maximum", "most a member may ask to withdraw in one UTC day (rejected requests not counted)", account_service.money.withdrawal_daily_maximum, 1, 2147483647),
      LUDO_NUMBER("max_pins_per_purchase", "most e-pins one purchase may buy", account_service.money.max_pins_per_purchase, 1, 100000),
      LUDO_NUMBER("pin_repeat_seconds", "a purchase of the same plan and count by the same member within this time is a repeated press, answered from the first", account_service.money.pin_repeat_seconds, 0, 3600),
      Spec{"pin_plans", "the e-pin plans as ID:NAME:PRICE entries joined by commas", false,
           [](Settings& s, const std::string& v) {
             // The plans are replaced only when the parser gives a list. Otherwise the earlier
             // ones stay, and the false return makes Apply report the text.
             auto plans = account::ParsePinPlans(v);
             if (plans) s.account_service.money.pin_plans = std::move(*plans);
             return plans.has_value();
           },
           [](const Settings& s) { return account::PinPlansText(s.account_service.money.pin_plans); }},
      LUDO_SWITCH("durable_account_writes", "answer a withdrawal or an e-pin purchase only once its commit is synced to disk (off only to measure the difference)", account_service.money.durable_writes),
      LUDO_SWITCH("demo", "seed the demo members (verified, with balances and games; nobody can log in as one) when missing", demo),
      LUDO_NUMBER("io_threads", "threads serving connections and rooms (0 = one per core the server may run on)", core.io_threads, 0, 256),
      LUDO_NUMBER("hash_workers", "threads for password hashing", hash_workers, 1, 64),
      LUDO_NUMBER("max_hash_jobs_per_address", "password checks one source address may have waiting (one per connection); more are refused as busy", accounts.max_pending_hashes_per_address, 1, 10000),
      LUDO_SWITCH("bench_commands", "add the echo and BenchRoom commands for ludo-loadgen and tests", bench_commands),
      LUDO_SWITCH("parent_watchdog", "exit when the process that started the server exits (for tests)", parent_watchdog),
  };
  // clang-format on
  return specs;
}

// Empty (the service off) or 28 of 0-9 and A-Z.
bool ValidApiKey(const std::string& key) {
  // An unset key is valid: the server still starts, and main.cpp logs that the account web service
  // is off when the HTTP listener runs.
  if (key.empty()) return true;
  if (key.size() != 28) return false;
  // The length is known to be 28 by now, so only the characters are left to check. The cast is
  // needed because isdigit is undefined for negative values, which a plain char may hold for bytes
  // above 127.
  for (const char c : key)
    if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'Z')) return false;
  return true;
}

// Turns max_frame_bytes into --max-frame-bytes. LoadSettings compares flags with exactly this
// spelling, so --max_frame_bytes, typed with underscores, is an unknown flag.
std::string FlagName(const char* name) {
  std::string flag = std::string("--") + name;
  for (char& c : flag) c = c == '_' ? '-' : c;
  return flag;
}

// Turns http_port into LUDO_HTTP_PORT, keeping the underscores. A row must not be named
// "settings": its variable would be LUDO_SETTINGS, which already names the settings file.
std::string EnvName(const char* name) {
  std::string env = std::string("LUDO_") + name;
  for (char& c : env) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return env;
}

// Looks up a settings-file key, which must equal the row's name letter for letter; null when no
// row has it. The pointer stays valid because the table is static.
const Spec* FindSpec(const std::string& name) {
  for (const Spec& s : Specs())
    if (name == s.name) return &s;
  return nullptr;
}

// Shared by all three sources, so a refused value is reported in the same words with its origin,
// such as "(from LUDO_PORT)". After a false return the caller must hand back `result` at once;
// values applied before it stay in `out`.
bool Apply(Settings& out, const Spec& spec, const std::string& value, const std::string& source, ParseResult& result) {
  if (spec.set(out, value)) return true;
  result.ok = false;
  result.error = "invalid value '" + value + "' for " + spec.name + " (from " + source + ")";
  return false;
}

}  // namespace

// Depends on no loaded settings, so it can be printed when the file or the environment holds bad
// values.
std::string HelpText() {
  std::string text =
      std::string("Usage: ludo-server [flags]\n       ludo-server ") + kCheckLedgerCommand + " --db FILE\n       ludo-server " +
      kAdminCommand + " COMMAND [flags]\n\n" + CheckLedgerHelp() + AdminHelp() +
      "\nEvery setting comes from (later wins): its default, the JSON settings file, the\n"
      "environment variable shown, the flag.\n\n  --settings FILE  JSON object of settings, keys as below (env "
      "LUDO_SETTINGS)\n"
      "  --help           this text\n";
  // A fresh object, so the help shows the built-in defaults and not what this run's file,
  // environment or flags would set.
  const Settings defaults;
  for (const Spec& s : Specs()) {
    // For io_threads this prints "--io-threads VALUE", then the help and the default, then "file
    // key: io_threads; env: LUDO_IO_THREADS". A switch is listed without VALUE because it can
    // stand alone.
    text += "  " + FlagName(s.name) + (s.is_switch ? "" : " VALUE") + "\n      " + s.help +
            "\n      default: " + s.show(defaults) + "; file key: " + s.name + "; env: " + EnvName(s.name) + "\n";
  }
  return text;
}

// Stops at the first problem and returns it. `out` may then be partly filled and must not be used;
// main.cpp prints the error and exits with 2. `out` should come in with its defaults, since
// settings that no source names are left as they are.
ParseResult LoadSettings(int argc, char** argv, char** environment, Settings& out) {
  ParseResult result;
  std::map<std::string, std::string> env;
  // A null environment counts as empty. LUDO_ variables that match no row are ignored, unlike
  // unknown flags and file keys, which are errors.
  for (char** e = environment; e && *e; ++e) {
    std::string kv = *e;
    // Only the first '=' separates name from value, so a value may contain more of them.
    if (const auto eq = kv.find('='); eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  // Flags are read first but applied last; only --settings is needed before the file.
  std::vector<std::pair<const Spec*, std::string>> flags;
  // Done before the flags are read, so that --settings overrides the variable.
  if (auto it = env.find("LUDO_SETTINGS"); it != env.end()) out.settings_file = it->second;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool has_value = false;
    // --db=a=b is split at the first '=' and gives the value "a=b". has_value keeps "--db=", an
    // empty value, apart from a bare "--db", which takes the next argument.
    if (const auto eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_value = true;
    }
    // Returns before the settings file is opened, so help works even when that file is unreadable.
    // A bad flag standing before --help is still reported instead.
    if (arg == "--help" || arg == "-h") return result.help = true, result;
    if (arg == "--settings") {
      if (!has_value && i + 1 >= argc) return ParseResult{false, false, "--settings needs a file"};
      // ++i takes the next argument as the path and keeps the loop from reading it as a flag. An
      // empty path, as in "--settings=", cancels LUDO_SETTINGS, and no file is read.
      out.settings_file = has_value ? value : argv[++i];
      continue;
    }
    const Spec* spec = nullptr;
    for (const Spec& s : Specs())
      if (FlagName(s.name) == arg) spec = &s;
    if (!spec) return ParseResult{false, false, "unknown flag " + arg + " (see --help)"};
    if (!has_value) {
      // A bare switch never takes the next argument: in "--demo off" the word "off" is read as a
      // flag of its own and refused. Other settings take the next argument whatever it looks like,
      // so "--port --demo" fails later as an invalid port.
      if (spec->is_switch) value = "true";
      else if (i + 1 < argc) value = argv[++i];
      else return ParseResult{false, false, arg + " needs a value"};
    }
    // Kept in command-line order, so the last of a repeated flag wins.
    flags.emplace_back(spec, value);
  }
  if (!out.settings_file.empty()) {
    std::ifstream in(out.settings_file);
    if (!in) return ParseResult{false, false, "cannot read settings file " + out.settings_file};
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw. That
    // is no object either, so the test below catches both cases.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object())
      return ParseResult{false, false, "settings file " + out.settings_file + " is not a JSON object"};
    for (const auto& [key, value] : json.items()) {
      const Spec* spec = FindSpec(key);
      if (!spec) return ParseResult{false, false, "unknown setting '" + key + "' in " + out.settings_file};
      // Setters take text: a JSON string gives its content without the quotes, null gives empty
      // text, and other values their dump, such as "7", "true" or "[5,3]". So null clears a text
      // setting or http_port but is refused for a number.
      const std::string text = value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump();
      if (!Apply(out, *spec, text, out.settings_file, result)) return result;
    }
  }
  // A variable set to empty text still counts as set: an empty LUDO_PORT is refused as a number,
  // while an empty LUDO_HTTP_PORT switches the HTTP listener off.
  for (const Spec& s : Specs())
    if (auto it = env.find(EnvName(s.name)); it != env.end() && !Apply(out, s, it->second, EnvName(s.name), result))
      return result;
  // The error names the flag and not its position, so a repeated flag is told apart only by the
  // value in the message.
  for (const auto& [spec, value] : flags)
    if (!Apply(out, *spec, value, FlagName(spec->name), result)) return result;
  // 0, meaning no limit per address, passes because the maximum is at least 2. With a maximum of
  // 2, the highest limit accepted is 1.
  if (out.http.max_connections_per_address >= out.http.max_connections)
    return ParseResult{false, false,
                       "http_max_connections_per_address must be below http_max_connections, or one address could "
                       "hold every connection"};
  // The help desk counts its tickets with the lobby's support queries: one limit for both.
  out.account_service.tickets_per_day = out.lobby.support_queries_per_day;
  // Checked here because a refusal in the row's setter would make Apply print the refused key.
  // This message states only the rule.
  if (!ValidApiKey(out.account_service.api_key))
    return ParseResult{false, false, "api_key must be 28 digits or capital letters"};
  // The two limits may come from different sources, say the lowest fee from the file and the
  // highest from a flag, so they can be compared only now. Equal limits pass.
  if (out.match.entry_fee_min > out.match.entry_fee_max)
    return ParseResult{false, false, "entry_fee_min must not be above entry_fee_max"};
  // Needs the final commission_percent, which may be set after the list was parsed. Empty text
  // means the table fits; any other text becomes the end of the error message.
  if (const std::string problem = store::LevelIncomeTableProblem(out.level_income_percents, out.match.commission_percent);
      !problem.empty())
    return ParseResult{false, false, "level_income_percents: " + problem};
  // The row's setter takes any word, so a misspelt one is stopped here, before main.cpp opens the
  // store.
  if (out.otp_notifier != "outbox" && out.otp_notifier != "terminal")
    return ParseResult{false, false, "otp_notifier must be outbox or terminal"};
  return result;
}

}  // namespace ludo::server::app
