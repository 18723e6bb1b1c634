// Identity and bank details through the real service: stored as sent (normalised where the rules say),
// read back in the records the panels read, bad values refused with 400 and nothing stored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/account_service/account_http.h"

namespace ludo::testing {
namespace {

using nlohmann::json;

// A complete identity form that the service accepts, used both as the thing to store and as the
// base for bad variants. The day-first date and the lower-case panno are deliberate: they come
// back in another form, so the tests see the normalising as well as the storing.
httplib::Params GoodDetails() {
  return {{"email", "ada@example.com"},   {"aadharno", "123412341234"}, {"mobile", "9876543210"},
          {"name", "Ada Lovelace"},        {"dob", "10/12/1995"},        {"panno", "abcde1234f"},
          {"address", "12 Park Street"},   {"cityname", "Pune"},         {"districtname", "Pune"},
          {"statename", "Maharashtra"},    {"pincode", "411001"},        {"profileImg", "avatar-3"}};
}

// The account number starts with zeros, which would be lost if it were handled as a number, and
// the IFSC is in lower case so that its change to capitals shows.
httplib::Params GoodBank() {
  return {{"AccountNumber", "000123456789"},
          {"HolderName", "Ada Lovelace"},
          {"IFSC", "sbin0001234"},
          {"BankName", "State Bank of India"},
          {"BranchName", "Camp, Pune"}};
}

// Params is a multimap, so emplace alone would send the old and the new value together; erasing
// first leaves exactly one. The form is taken by value, and the caller's stays as it was.
httplib::Params With(httplib::Params form, const std::string& key, const std::string& value) {
  form.erase(key);
  form.emplace(key, value);
  return form;
}

class DetailsTest : public AccountServiceTest {
 protected:
  // The base checks that the server has its ports before a member connects to it.
  void SetUp() override {
    AccountServiceTest::SetUp();
    ada_ = {kTestApiKey, Member("ada")};
  }
  // Appends the member's name, so `path` must end in "userid=". A body that is not JSON becomes a
  // discarded value, which then fails the caller's comparison.
  json Read(const std::string& path) {
    const auto answer = http_.Get(path + "ada", ada_);
    EXPECT_EQ(Status(answer), 200) << Body(answer);
    return json::parse(Body(answer), nullptr, false);
  }
  Credentials ada_;
};

TEST_F(DetailsTest, UpdatedDetailsAreReadBackAsTheProfileAndTheDashboardShowThem) {
  // The profile comes as an array holding a single record, even before anything is stored.
  const json before = Read("/api/User/UserDetails?userid=");
  ASSERT_TRUE(before.is_array() && before.size() == 1) << before;
  EXPECT_EQ(before[0]["user_id"], "ada");
  EXPECT_EQ(before[0]["aadharno"], "") << "nothing stored yet";

  const auto update = http_.PostForm("/api/User/UpdateUserDetails?userid=ada", GoodDetails(), ada_);
  ASSERT_EQ(Status(update), 200) << Body(update);

  const json after = Read("/api/User/UserDetails?userid=");
  ASSERT_TRUE(after.is_array() && after.size() == 1) << after;
  // Compared as a whole, so an extra or missing field fails too. Sent "10/12/1995" is read as 10
  // December and returned as "1995-12-10", "abcde1234f" returns in capitals, and what was sent as
  // profileImg returns as userimg.
  const json expected = {{"user_id", "ada"},        {"sponser_id", ""},          {"packagename", ""},
                         {"packageamount", ""},     {"email", "ada@example.com"}, {"aadharno", "123412341234"},
                         {"name", "Ada Lovelace"},  {"dob", "1995-12-10"},       {"panno", "ABCDE1234F"},
                         {"address", "12 Park Street"}, {"cityname", "Pune"},    {"districtname", "Pune"},
                         {"statename", "Maharashtra"}, {"pincode", "411001"},    {"userimg", "avatar-3"},
                         {"mobile", "9876543210"}};
  EXPECT_EQ(after[0], expected);

  // The dashboard shows the same stored details under its own key names, inside "income".
  const json income = Read("/api/Dashboard/Details?userid=")["income"];
  EXPECT_EQ(income["UserID"], "ada");
  EXPECT_EQ(income["Username"], "Ada Lovelace");
  EXPECT_EQ(income["Email"], "ada@example.com");
  EXPECT_EQ(income["Mobile"], "9876543210");
  EXPECT_EQ(income.size(), 16u);
  // Fields without a value must still be strings, not null or numbers.
  for (const auto& [key, value] : income.items()) EXPECT_TRUE(value.is_string()) << key;
}

TEST_F(DetailsTest, BadDetailsAreRefusedNamingTheFieldAndNothingIsStored) {
  // Good details go in first, so that a refused form that was partly stored would show as a
  // difference at the end.
  ASSERT_EQ(Status(http_.PostForm("/api/User/UpdateUserDetails?userid=ada", GoodDetails(), ada_)), 200);
  const json stored = Read("/api/User/UserDetails?userid=");
  // Each row spoils one field of a good form, so the refusal can be blamed on that field. Among
  // them are dates that do not exist (30 February, 31 April), a name ending in an invisible
  // U+200B, an 11-digit aadharno and an 11-digit mobile, a pincode with a leading zero and one of
  // five digits.
  const struct {
    const char* field;
    std::string value;
  } cases[] = {
      {"email", ""},           {"email", "ada.example.com"}, {"email", "ada@"},          {"email", "a b@example.com"},
      {"name", ""},            {"name", "Ada\xE2\x80\x8B"},  {"name", std::string(65, 'a')},
      {"aadharno", "12341234123"}, {"mobile", "98765432101"}, {"mobile", "98765-4321"},
      {"dob", "1995-02-30"},   {"dob", "31/04/1995"},        {"dob", "1899-12-31"},      {"dob", "yesterday"},
      {"panno", "ABCD12345F"}, {"panno", "ABCDE1234"},       {"pincode", "011001"},      {"pincode", "41100"},
      {"address", "line\nbreak"}, {"address", std::string(201, 'x')},
      {"cityname", "Pu\xC3"},  // a UTF-8 character cut short
  };
  for (const auto& c : cases) {
    const auto answer =
        http_.PostForm("/api/User/UpdateUserDetails?userid=ada", With(GoodDetails(), c.field, c.value), ada_);
    EXPECT_EQ(Status(answer), 400) << c.field << "=" << c.value;
    // The message must contain the form's own field name, such as "pincode", so that the user can
    // be told what to correct.
    EXPECT_NE(json::parse(Body(answer), nullptr, false).value("message", "").find(c.field), std::string::npos)
        << c.field << ": " << Body(answer);
  }
  EXPECT_EQ(Read("/api/User/UserDetails?userid="), stored);
}

TEST_F(DetailsTest, BankDetailsAreEmptyUntilStoredThenReadBack) {
  // Before anything is stored the record still has its five keys, with empty strings.
  const json empty = {{"AccountNumber", ""}, {"HolderName", ""}, {"IFSC", ""}, {"BankName", ""}, {"BranchName", ""}};
  EXPECT_EQ(Read("/api/User/bank_details?userid="), empty);
  ASSERT_EQ(Status(http_.PostForm("/api/User/UpdateBankDetails?userid=ada", GoodBank(), ada_)), 200);
  const json stored = {{"AccountNumber", "000123456789"},
                       {"HolderName", "Ada Lovelace"},
                       {"IFSC", "SBIN0001234"},
                       {"BankName", "State Bank of India"},
                       {"BranchName", "Camp, Pune"}};
  EXPECT_EQ(Read("/api/User/bank_details?userid="), stored);

  // The account numbers have 8 digits, 19 digits, and a letter at the end. The IFSC rows break one
  // rule at a time: "SBIN1001234" has a 1 where the fifth character must be 0, "SBI00001234" has a
  // digit among the first four letters, and "SBIN000123" is one character short.
  const struct {
    const char* field;
    std::string value;
  } cases[] = {
      {"AccountNumber", "12345678"},  {"AccountNumber", std::string(19, '1')}, {"AccountNumber", "12345678a"},
      {"IFSC", "SBIN1001234"},        {"IFSC", "SBI00001234"},                 {"IFSC", "SBIN000123"},
      {"HolderName", ""},             {"BankName", ""},                        {"BranchName", ""},
      {"BankName", std::string(65, 'b')},
  };
  for (const auto& c : cases) {
    const auto answer =
        http_.PostForm("/api/User/UpdateBankDetails?userid=ada", With(GoodBank(), c.field, c.value), ada_);
    EXPECT_EQ(Status(answer), 400) << c.field << "=" << c.value;
  }
  // Read once after the whole list: a single refused form that changed the record would be enough
  // to fail.
  EXPECT_EQ(Read("/api/User/bank_details?userid="), stored);
}

}  // namespace
}  // namespace ludo::testing
