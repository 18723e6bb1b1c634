// The shapes of e-mail, Aadhaar, mobile, PAN, PIN code, IFSC and account numbers, dates and plain texts.
#include "server/account/detail_rules.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "server/account/account_error.h"
#include "server/ludo/name_rules.h"

namespace ludo::server::account {

namespace {

// Turns the raw fields of a form into a record ready to store, or throws a 400 at the first field
// that breaks its rule. The two public functions at the end walk their form field by field and
// pass each value through a helper for plain text, a fixed pattern, a date or a name. No partly
// filled record leaves them, because a refusal throws out of the whole call.
[[noreturn]] void Refuse(const char* field, const std::string& why) { throw AccountError(400, std::string(field) + " " + why); }

bool Matches(const std::string& value, const std::regex& shape) { return std::regex_match(value, shape); }

std::string Upper(std::string text) {
  // The cast is needed because toupper is undefined for negative values, which bytes above 0x7F
  // have where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Text of at most max_bytes without control characters (the field checked it is UTF-8).
std::string PlainText(const AccountRequest& r, const char* field, std::size_t max_bytes, bool required) {
  std::string value = r.Field(field);
  if (required && value.empty()) Refuse(field, "is required");
  if (value.size() > max_bytes) Refuse(field, "must have at most " + std::to_string(max_bytes) + " bytes");
  // Without the cast, bytes of multi-byte UTF-8 characters would be negative where char is signed,
  // count as below 0x20 and be refused.
  if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    Refuse(field, "must not hold control characters");
  return value;
}

// A field that is empty or has the shape.
std::string Shaped(const AccountRequest& r, const char* field, const std::regex& shape, const char* shape_text,
                   bool required = false) {
  std::string value = r.Field(field);
  // An optional empty field skips the pattern; a required one goes on to it and is refused with
  // the shape's own message.
  if (value.empty() && !required) return value;
  // Bounded before the pattern, whose matcher recurses per character.
  if (value.size() > 32 || !Matches(value, shape)) Refuse(field, std::string("must be ") + shape_text);
  return value;
}

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A real calendar date from 1900 on, as YYYY-MM-DD.
std::string ValidDate(const AccountRequest& r, const char* field) {
  const std::string value = r.Field(field);
  if (value.empty()) return value;
  if (value.size() != 10) Refuse(field, "must be a date as YYYY-MM-DD, DD-MM-YYYY or DD/MM/YYYY");
  // The \2 demands the same separator twice: 05/03/1990 matches, 05-03/1990 does not.
  static const std::regex iso(R"((\d{4})-(\d{2})-(\d{2}))"), dmy(R"((\d{2})([-/])(\d{2})\2(\d{4}))");
  std::smatch m;
  std::string year, month, day;  // digits, as the patterns matched them
  if (std::regex_match(value, m, iso)) {
    year = m[1], month = m[2], day = m[3];
  } else if (std::regex_match(value, m, dmy)) {
    day = m[1], month = m[3], year = m[4];
  } else {
    Refuse(field, "must be a date as YYYY-MM-DD, DD-MM-YYYY or DD/MM/YYYY");
  }
  // The patterns let through only two or four digits per part, so stoi can neither fail nor
  // overflow.
  const int y = std::stoi(year), mo = std::stoi(month), d = std::stoi(day);
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays, so the order of these tests matters. For 29
  // February the limit is 28 + 1 in 2024, which passes, and 28 in 2023, which refuses.
  if (y < 1900 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] + (mo == 2 && LeapYear(y) ? 1 : 0))
    Refuse(field, "is not a calendar date from 1900 on");
  // The matched digits are reused rather than the numbers, which keeps leading zeros: 05/03/1990
  // becomes 1990-03-05.
  return year + "-" + month + "-" + day;
}


std::string ValidName(const AccountRequest& r, const char* field) {
  std::string value = r.Field(field);
  if (value.empty()) Refuse(field, "is required");
  if (!ludo_ext::ValidDisplayName(value)) Refuse(field, "must be at most 64 bytes of visible text");
  return value;
}

}  // namespace

store::MemberDetails ValidDetails(const AccountRequest& r) {
  // Being static, the patterns are compiled once, on the first call, and then shared by all
  // threads, which only read them.
  static const std::regex email(R"([^@\s]{1,64}@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+)"), aadhaar(R"(\d{12})"),
      mobile(R"(\d{10})"), pan(R"([A-Z]{5}[0-9]{4}[A-Z])"), pincode(R"([1-9]\d{5})");
  store::MemberDetails d;
  // The 254-byte limit is applied here, before the e-mail pattern runs on the value.
  d.email = PlainText(r, "email", 254, true);
  if (!Matches(d.email, email)) Refuse("email", "must be an e-mail address (name@example.com)");
  d.aadhaar = Shaped(r, "aadharno", aadhaar, "12 digits");
  d.mobile = Shaped(r, "mobile", mobile, "10 digits");
  d.name = ValidName(r, "name");
  d.dob = ValidDate(r, "dob");
  d.pan = Upper(r.Field("panno"));
  // The length test comes first so that the matcher never sees a long value; capitals were made
  // above because the pattern accepts no small letters.
  if (!d.pan.empty() && (d.pan.size() != 10 || !Matches(d.pan, pan))) Refuse("panno", "must be five letters, four digits and a letter");
  d.address = PlainText(r, "address", 200, false);
  d.city = PlainText(r, "cityname", 64, false);
  d.district = PlainText(r, "districtname", 64, false);
  d.state = PlainText(r, "statename", 64, false);
  d.pincode = Shaped(r, "pincode", pincode, "6 digits, the first not 0");
  d.profile_image = PlainText(r, "profileImg", 300, false);
  return d;
}

store::BankDetails ValidBankDetails(const AccountRequest& r) {
  static const std::regex account(R"(\d{9,18})"), ifsc(R"([A-Z]{4}0[A-Z0-9]{6})");
  store::BankDetails b;
  b.account_number = Shaped(r, "AccountNumber", account, "9 to 18 digits", true);
  b.holder_name = ValidName(r, "HolderName");
  b.ifsc = Upper(r.Field("IFSC"));
  // The fifth character must be the digit 0, so a letter O typed there is refused.
  if (b.ifsc.size() != 11 || !Matches(b.ifsc, ifsc)) Refuse("IFSC", "must be four letters, a 0 and six letters or digits");
  b.bank_name = PlainText(r, "BankName", 64, true);
  b.branch_name = PlainText(r, "BranchName", 64, true);
  return b;
}

}  // namespace ludo::server::account
