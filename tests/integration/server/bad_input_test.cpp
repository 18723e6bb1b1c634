// A table of bad input against the real server: each gets a clear error or closes only that connection.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "protocol/byte_writer.h"
#include "protocol/message_codec.h"
#include "tests/integration/server/support/raw_connection.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;
using gameclient::EventKind;

// A frame of the given type whose body is written by the caller, so the body can be wrong.
pr::Bytes Frame(pr::MessageType type, const std::function<void(pr::ByteWriter&)>& body) {
  // The payload is built first because its length goes in front of it. The length counts the type
  // byte and the body but not its own four bytes: type 0x7E with an empty body gives length 1 and
  // a frame of 5 bytes.
  pr::Bytes payload;
  pr::ByteWriter w(payload);
  w.U8(static_cast<std::uint8_t>(type));
  body(w);
  pr::Bytes frame;
  pr::ByteWriter f(frame);
  f.U32(static_cast<std::uint32_t>(payload.size()));
  f.Raw(payload.data(), payload.size());
  return frame;
}

// An extension request "echo" whose parameters are the given raw bytes.
pr::Bytes EchoWithRawParams(const pr::Bytes& params) {
  // Writes the fields of an extension request by hand, since a ParamObject could not hold the
  // broken bytes. Command and room are well formed, so the fault lies in the parameters alone.
  return Frame(pr::MessageType::kExtensionRequest, [&](pr::ByteWriter& w) {
    w.String("echo");
    w.I32(pr::kNoRoom);
    w.Raw(params.data(), params.size());
  });
}

// The decode limits of the test server: small, so that frames past them stay small too.
constexpr int kEntryLimit = 100;
// Both limits are given to the server as flags in SetUpTestSuite and used plus one in the table,
// so changing a value here moves both sides together.
constexpr int kElementLimit = 100;

// An echo request whose parameters have `keys` distinct keys.
pr::Bytes EchoWithKeys(int keys) {
  pr::ParamObject p;
  for (int i = 0; i < keys; ++i) p.PutBool(std::string("key").append(std::to_string(i)), true);
  return pr::EncodeFrame(pr::ExtensionRequest{"echo", pr::kNoRoom, p});
}

// An echo request with one int array of `elements` elements.
pr::Bytes EchoWithArray(int elements) {
  pr::ParamObject p;
  // One element past the limit is 101 integers of 4 bytes, 404 bytes of values. That is far below
  // the frame limit for guests, so the element limit is what refuses it.
  p.PutIntArray("tokens", std::vector<std::int32_t>(static_cast<std::size_t>(elements), 1));
  return pr::EncodeFrame(pr::ExtensionRequest{"echo", pr::kNoRoom, p});
}

// How far the connection gets before the bad bytes go out: nothing sent, handshake done, or
// handshake and guest login done. The same input can get another code at another stage.
enum class Setup { kNone, kHandshake, kGuest };
// kClosed means the server gives the code and then ends the connection; kAnswered means the
// connection must go on working after the error.
enum class Outcome { kClosed, kAnswered };

// One row of the table: the state to reach, the bytes to send there, and the reaction that must
// follow.
struct BadInput {
  const char* name;
  Setup setup;
  // A function and not the bytes themselves, so each input is built when its own test runs.
  std::function<pr::Bytes()> bytes;
  Outcome outcome;
  pr::ErrorCode code;  // of the Disconnect, Error, refusal or errorCode key
};

// The code the server answered with before closing or in its refusal, read from whatever it sent.
std::optional<pr::ErrorCode> AnswerCode(RawConnection& c) {
  // Messages without a code are passed over, such as the normal answers that may come before the
  // error. The loop ends at the first code, or when a read gives nothing, which yields an empty
  // result that matches no row.
  while (auto m = c.Read(std::chrono::seconds(15))) {
    if (auto* d = std::get_if<pr::Disconnect>(&*m)) return d->code;
    if (auto* e = std::get_if<pr::Error>(&*m)) return e->code;
    if (auto* j = std::get_if<pr::JoinRoomError>(&*m)) return j->code;
    if (auto* l = std::get_if<pr::LoginError>(&*m)) return l->code;
    // The key has to be looked for first: a successful answer has the same type and must not be
    // taken for an error.
    if (auto* r = std::get_if<pr::ExtensionResponse>(&*m); r && r->params.ContainsKey("errorCode"))
      return static_cast<pr::ErrorCode>(r->params.GetInt("errorCode"));
  }
  return std::nullopt;
}

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// Lengths are sent high byte first: FrameTooLarge announces 0x00200000, or 2,097,152 bytes,
// TruncatedBody a key of 5 bytes with only 2 present, CountPastTheEnd 2,147,483,647 entries with
// only one there, and HalfAFrameThenStall 32 bytes of which 2 arrive.
const std::vector<BadInput>& Cases() {
  // The cases read as a table.
  // clang-format off
  static const std::vector<BadInput> cases = {
      {"FrameTooLarge", Setup::kHandshake, [] { return pr::Bytes{0x00, 0x20, 0x00, 0x00, 0x30}; }, Outcome::kClosed,
       pr::ErrorCode::kFrameTooLarge},
      {"ZeroLengthFrame", Setup::kHandshake, [] { return pr::Bytes{0, 0, 0, 0}; }, Outcome::kClosed,
       pr::ErrorCode::kFrameTooLarge},
      {"TruncatedBody", Setup::kGuest,
       [] { return EchoWithRawParams({0, 0, 0, 1, 0, 0, 0, 5, 'a', 'b'}); }, Outcome::kClosed,
       pr::ErrorCode::kMalformedFrame},
      {"WrongTypeTag", Setup::kGuest,
       [] { return EchoWithRawParams({0, 0, 0, 1, 0, 0, 0, 1, 'k', 42, 0}); }, Outcome::kClosed,
       pr::ErrorCode::kMalformedFrame},
      {"BadUtf8", Setup::kGuest,
       [] { return EchoWithRawParams({0, 0, 0, 1, 0, 0, 0, 2, 0xFF, 0xFE, 3, 1}); }, Outcome::kClosed,
       pr::ErrorCode::kMalformedFrame},
      {"CountPastTheEnd", Setup::kGuest,
       [] { return EchoWithRawParams({0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 'k', 3, 1}); }, Outcome::kClosed,
       pr::ErrorCode::kMalformedFrame},
      {"ObjectEntriesPastTheLimitBeforeTheHandshake", Setup::kNone, [] { return EchoWithKeys(kEntryLimit + 1); },
       Outcome::kClosed, pr::ErrorCode::kMalformedFrame},
      {"ObjectEntriesPastTheLimit", Setup::kGuest, [] { return EchoWithKeys(kEntryLimit + 1); }, Outcome::kClosed,
       pr::ErrorCode::kMalformedFrame},
      {"ArrayElementsPastTheLimit", Setup::kGuest, [] { return EchoWithArray(kElementLimit + 1); }, Outcome::kClosed,
       pr::ErrorCode::kMalformedFrame},
      {"UnknownMessageType", Setup::kHandshake, [] { return Frame(static_cast<pr::MessageType>(0x7E), [](auto&) {}); },
       Outcome::kClosed, pr::ErrorCode::kMalformedFrame},
      {"ServerMessageFromAClient", Setup::kGuest, [] { return pr::EncodeFrame(pr::LoginOk{}); }, Outcome::kClosed,
       pr::ErrorCode::kUnexpectedMessage},
      {"DisconnectBeforeZoneLogin", Setup::kHandshake, [] { return pr::EncodeFrame(pr::Disconnect{pr::ErrorCode::kNone, "bye"}); },
       Outcome::kClosed, pr::ErrorCode::kUnexpectedMessage},
      {"ErrorFromAGuest", Setup::kGuest, [] { return pr::EncodeFrame(pr::Error{pr::ErrorCode::kNone, "?"}); },
       Outcome::kClosed, pr::ErrorCode::kUnexpectedMessage},
      {"FrameBeforeHandshake", Setup::kNone, [] { return pr::EncodeFrame(pr::Login{"TavloLudoZone", "", "", {}}); },
       Outcome::kClosed, pr::ErrorCode::kUnexpectedMessage},
      {"OtherProtocolVersion", Setup::kNone, [] { return pr::EncodeFrame(pr::Handshake{99}); }, Outcome::kClosed,
       pr::ErrorCode::kVersionMismatch},
      {"ExtensionRequestBeforeLogin", Setup::kHandshake,
       [] { return pr::EncodeFrame(pr::ExtensionRequest{"echo", pr::kNoRoom, {}}); }, Outcome::kAnswered,
       pr::ErrorCode::kNotLoggedIn},
      {"GuestCallsAMemberCommand", Setup::kGuest,
       [] { return pr::EncodeFrame(pr::ExtensionRequest{"BenchWhoAmI", pr::kNoRoom, {}}); }, Outcome::kAnswered,
       pr::ErrorCode::kForbidden},
      {"UserVariableOfAnotherUser", Setup::kGuest,
       [] { return pr::EncodeFrame(pr::SetUserVariables{987654, {{"color", pr::Value(std::string("red"))}}}); },
       Outcome::kAnswered, pr::ErrorCode::kForbidden},
      {"UnknownCommand", Setup::kGuest,
       [] { return pr::EncodeFrame(pr::ExtensionRequest{"DropTables", pr::kNoRoom, {}}); }, Outcome::kAnswered,
       pr::ErrorCode::kUnknownCommand},
      {"RequestForARoomNotJoined", Setup::kGuest,
       [] { return pr::EncodeFrame(pr::ExtensionRequest{"echo", 424242, {}}); }, Outcome::kAnswered,
       pr::ErrorCode::kRoomNotFound},
      {"UnknownZone", Setup::kHandshake, [] { return pr::EncodeFrame(pr::Login{"NoZone", "", "", {}}); },
       Outcome::kAnswered, pr::ErrorCode::kUnknownZone},
      {"MessageFlood", Setup::kGuest,
       [] {
         // 200 messages in a single send, against the 50 per second the server is started with, so
         // the limit is passed however fast the machine is.
         pr::Bytes many;
         for (int i = 0; i < 200; ++i) pr::AppendFrame(many, pr::KeepAlive{});
         return many;
       },
       Outcome::kClosed, pr::ErrorCode::kRateLimited},
      {"HalfAFrameThenStall", Setup::kGuest, [] { return pr::Bytes{0x00, 0x00, 0x00, 0x20, 0x30, 0x00}; },
       Outcome::kClosed, pr::ErrorCode::kIdleTimeout},
  };
  // clang-format on
  return cases;
}

// All rows share one server and one bystander client. Damage done by one row therefore shows in
// its own echo check and would carry on into the rows after it.
class BadInputTest : public ::testing::TestWithParam<BadInput> {
 protected:
  static void SetUpTestSuite() {
    // The low limits keep the table quick: a stalled frame is given up after one second, well
    // within the 15 seconds that AnswerCode waits for each message.
    server_ =
        new ServerProcess({"--max-messages-per-second", "50", "--frame-timeout-seconds", "1", "--max-object-entries",
                           std::to_string(kEntryLimit), "--max-array-elements", std::to_string(kElementLimit)});
    bystander_ = new TestClient();
    ASSERT_TRUE(bystander_->Connect(server_->port()));
    ASSERT_EQ(bystander_->Login("", "").kind, EventKind::kLogin);
  }
  static void TearDownTestSuite() {
    // The client goes first, while the server it is connected to still runs.
    delete bystander_;
    delete server_;
  }
  // Static because the test framework makes a new fixture object for each row, while these two
  // have to outlive them all.
  static ServerProcess* server_;
  static TestClient* bystander_;
};
ServerProcess* BadInputTest::server_ = nullptr;
TestClient* BadInputTest::bystander_ = nullptr;

// Brings a raw connection to the row's state, sends the bad bytes, checks the code and then the
// fate of the connection. At the end the bystander must still be served.
TEST_P(BadInputTest, GetsAClearAnswerAndTheServerServesOthers) {
  const BadInput& c = GetParam();
  RawConnection conn(server_->port());
  ASSERT_TRUE(conn.connected());
  if (c.setup == Setup::kHandshake) {
    ASSERT_TRUE(conn.Send(pr::Handshake{}));
    ASSERT_TRUE(conn.ReadUntil<pr::HandshakeOk>());
  } else if (c.setup == Setup::kGuest) {
    ASSERT_TRUE(conn.HandshakeAndGuestLogin());
  }
  ASSERT_TRUE(conn.Send(c.bytes()));
  // Read before the check for closing, because the server has to say why before it hangs up; a
  // silent close gives no code and fails here.
  EXPECT_EQ(AnswerCode(conn), c.code);
  if (c.outcome == Outcome::kClosed) {
    EXPECT_TRUE(conn.WaitClosed());
  } else {
    // The same connection still works: a keep-alive and an extension round trip (after a login if needed).
    if (c.setup == Setup::kHandshake) {
      // A row that stopped at the handshake still has to log in, since an extension request before
      // login is itself refused, as one of the rows shows.
      ASSERT_TRUE(conn.Send(pr::Login{"TavloLudoZone", "", "", {}}) && conn.ReadUntil<pr::LoginOk>());
    }
    ASSERT_TRUE(conn.Send(pr::ExtensionRequest{"echo", pr::kNoRoom, {}}));
    EXPECT_TRUE(conn.ReadUntil<pr::ExtensionResponse>());
  }
  protocol::ParamObject p;
  // The row's name makes each echo different, so an answer left over from an earlier row could not
  // pass for this one.
  p.PutUtfString("after", c.name);
  auto echoed = bystander_->Call("echo", p);
  ASSERT_TRUE(echoed) << "the server stopped serving others after " << c.name;
  EXPECT_EQ(echoed->params, p);
}

// The row's name becomes the end of the test's name, so it must be unique and made of letters and
// digits only, or the framework rejects it.
INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(Cases()),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace ludo::testing

namespace ludo::testing {
namespace {

// The silent client asks for far more than it takes in. The server has to cut it off and still
// answer a second client, both during the flood and after the cut.
TEST(SlowReaderTest, AClientThatNeverReadsIsDroppedAndOthersAreServed) {
  // The message rate is set to 0 so that 300 requests in one go do not end the connection as a
  // flood before the output limit is reached.
  ServerProcess server({"--max-messages-per-second", "0", "--max-pending-output-bytes", "65536"});
  RawConnection silent(server.port());
  ASSERT_TRUE(silent.HandshakeAndGuestLogin());
  const auto member = silent.Call("BenchMember", {});  // frames this large are a member's
  ASSERT_TRUE(member && member->GetBool("status"));
  pr::ParamObject big;
  // The text alone is 65,536 bytes, as much as the whole output limit, so one answer that the
  // socket cannot take is enough to pass it.
  big.PutUtfString("blob", std::string(64 * 1024, 'x'));
  pr::Bytes requests;
  for (int i = 0; i < 300; ++i) pr::AppendFrame(requests, pr::ExtensionRequest{"echo", pr::kNoRoom, big});
  // ~20 MB of answers: more than the socket buffers hold, so they pile up in the server until the limit.
  // The server may drop the connection before all requests are written, so the send may fail.
  silent.Send(requests);
  // Connects only after the flood was sent, so a server held up by writing to the silent client
  // would fail already at this login.
  TestClient bystander;
  ASSERT_TRUE(bystander.Connect(server.port()));
  ASSERT_EQ(bystander.Login("", "").kind, EventKind::kLogin);
  EXPECT_TRUE(bystander.Call("echo"));
  // The drop happens at a moment the test cannot know, so the log is polled every 20 ms. The
  // deadline makes a missing entry a failure and not an endless wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server.ReadLog().find("does not read its messages") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Asked again because the loop also ends at the deadline; only this check tells the two endings
  // apart.
  EXPECT_NE(server.ReadLog().find("does not read its messages"), std::string::npos);
  EXPECT_TRUE(silent.WaitClosed(std::chrono::seconds(30)));
  EXPECT_TRUE(bystander.Call("echo"));
}

}  // namespace
}  // namespace ludo::testing
