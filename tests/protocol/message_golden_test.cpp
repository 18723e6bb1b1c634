// Golden vectors: each message's bytes, as written in docs/protocol.md, are what the encoder produces and decode back.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "protocol/frame.h"
#include "protocol/message_codec.h"

namespace ludo::protocol {
namespace {

// Ties the protocol document to the codec through one sample message per type. Golden holds the
// values, DocumentedVectors reads the bytes written for each name, and the tests join the two by
// name: the value must encode to those bytes and the bytes must decode to the value. A change of
// the wire format therefore needs the document changed as well. This object supplies the sample
// that carries each kind of parameter value.
ParamObject EveryTypeObject() {
  ParamObject o;
  o.PutUtfString("s", "hi");
  o.PutInt("i", -2);
  o.PutBool("b", true);
  o.PutDouble("d", 1.5);
  o.PutUtfStringArray("sa", {"a"});
  o.PutIntArray("ia", {7});
  o.PutBoolArray("ba", {false, true});
  o.PutDoubleArray("da", {-1.0});
  return o;
}

UserInfo Alice() { return UserInfo{7, "alice", {UserVariable{"color", Value(std::string("red"))}}}; }

// One value per message of the catalogue; the names are the headings' vector names in docs/protocol.md.
const std::map<std::string, Message>& Golden() {
  // Built once on first use and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::map<std::string, Message> table = [] {
    ParamObject version;
    version.PutUtfString("version", "1.0");
    ParamObject status;
    status.PutBool("status", true);
    ParamObject empty;
    return std::map<std::string, Message>{
        {"Handshake", Handshake{1}},
        {"HandshakeOk", HandshakeOk{1, 1048576, 60}},
        {"Login", Login{"TavloLudoZone", "", "", version}},
        {"LoginOk", LoginOk{"TavloLudoZone", Alice()}},
        {"LoginError", LoginError{ErrorCode::kBadCredentials, "bad"}},
        {"Logout", Logout{}},
        {"LogoutOk", LogoutOk{"Z"}},
        {"JoinRoom", JoinRoom{"T1", "", kNoRoom, false}},
        {"JoinRoomOk", JoinRoomOk{RoomInfo{3, "T1", 4, {RoomMember{Alice(), false}}}}},
        {"JoinRoomError", JoinRoomError{ErrorCode::kRoomNotFound, "no"}},
        {"LeaveRoom", LeaveRoom{3}},
        {"UserEnteredRoom", UserEnteredRoom{3, RoomMember{UserInfo{8, "bob", {}}, true}}},
        {"UserLeftRoom", UserLeftRoom{3, 8}},
        {"SpectatorToPlayer", SpectatorToPlayer{3}},
        {"SpectatorToPlayerOk", SpectatorToPlayerOk{3, 8}},
        {"SpectatorToPlayerError", SpectatorToPlayerError{ErrorCode::kRoomFull, "full"}},
        {"PlayerToSpectator", PlayerToSpectator{3, 8}},
        {"ExtensionRequest", ExtensionRequest{"ping", kNoRoom, empty}},
        {"ExtensionRequestEveryType", ExtensionRequest{"X", 3, EveryTypeObject()}},
        {"ExtensionResponse", ExtensionResponse{"Login", kNoRoom, status}},
        {"PublicMessage", PublicMessage{3, "hi", empty}},
        {"PublicMessageNotice", PublicMessageNotice{3, 7, "hi", empty}},
        {"SetUserVariables", SetUserVariables{7, {UserVariable{"count", Value(std::int32_t{5})}}}},
        {"UserVariablesUpdate", UserVariablesUpdate{7, {UserVariable{"Token", Value(std::string("2"))}}}},
        {"KeepAlive", KeepAlive{}},
        {"Error", Error{ErrorCode::kUnknownCommand, "?"}},
        {"Disconnect", Disconnect{ErrorCode::kShutdown, "bye"}},
    };
  }();
  return table;
}

std::string Hex(const Bytes& bytes) {
  std::ostringstream s;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    static const char* digits = "0123456789abcdef";
    // Puts the separator before a byte, not after it, so there is none at the end; a new line
    // starts at every sixteenth byte.
    if (i > 0) s << (i % 16 == 0 ? '\n' : ' ');
    s << digits[bytes[i] >> 4] << digits[bytes[i] & 15];
  }
  return s.str();
}

// Splits at any white space, so the line breaks in a hex block do not matter. A word that does not
// start as a hex number makes stoul throw.
Bytes ParseHex(const std::string& text) {
  Bytes out;
  std::istringstream s(text);
  std::string byte;
  while (s >> byte) out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

// Reads every "golden: NAME" marker of the document and the hex block that follows it.
std::map<std::string, Bytes> DocumentedVectors() {
  // If the file cannot be opened the loop reads nothing, and the test then reports every vector as
  // lacking.
  std::ifstream in(std::string(LUDO_SOURCE_DIR) + "/docs/protocol.md");
  std::map<std::string, Bytes> vectors;
  std::string line, name, hex;
  bool in_block = false;
  while (std::getline(in, line)) {
    // The marker text is eight characters long, hence at + 8. The name ends at the first space,
    // hyphen or backquote, so "golden: Login -->" gives Login.
    if (const auto at = line.find("golden: "); at != std::string::npos && !in_block) {
      name = line.substr(at + 8);
      name = name.substr(0, name.find_first_of(" -`"));
    } else if (line == "```hex" && !name.empty()) {
      // A hex block counts only while a marker's name is waiting; other hex blocks in the document
      // are passed over.
      in_block = true;
      hex.clear();
    } else if (line == "```" && in_block) {
      vectors[name] = ParseHex(hex);
      in_block = false;
      // Clearing the name ties each marker to a single block, so a later hex block without a
      // marker cannot overwrite this vector.
      name.clear();
    } else if (in_block) {
      hex += line + "\n";
    }
  }
  return vectors;
}

TEST(MessageGoldenTest, EveryMessageTypeHasAVector) {
  // A set, because several names may share a type, as the two ExtensionRequest entries do. Its
  // size is compared with the number of alternatives in Message, so a new message type fails here
  // until Golden has a sample of it.
  std::set<MessageType> covered;
  for (const auto& [name, message] : Golden()) covered.insert(TypeOf(message));
  EXPECT_EQ(covered.size(), std::variant_size_v<Message>);
}

TEST(MessageGoldenTest, DocumentedBytesAreTheEncodingAndDecodeToTheValue) {
  const auto documented = DocumentedVectors();
  for (const auto& [name, message] : Golden()) {
    SCOPED_TRACE(name);
    const Bytes encoded = EncodeFrame(message);
    const auto it = documented.find(name);
    if (it == documented.end()) {
      // The failure prints the encoding as a hex block ready for the document, and the loop goes
      // on so that one run shows every missing vector.
      ADD_FAILURE() << "docs/protocol.md lacks golden: " << name << "\n```hex\n" << Hex(encoded) << "\n```";
      continue;
    }
    // Comparing the hex text makes a mismatch readable byte by byte in the test output.
    EXPECT_EQ(Hex(encoded), Hex(it->second));
    std::span<const std::uint8_t> payload;
    std::size_t consumed = 0;
    ASSERT_EQ(SplitFrame(it->second, kDefaultMaxFrameBytes, payload, consumed), FrameStatus::kFrame);
    // A documented vector is one whole frame, length included, with nothing after it.
    EXPECT_EQ(consumed, it->second.size());
    Message decoded;
    ASSERT_TRUE(DecodeMessage(payload, decoded));
    EXPECT_TRUE(decoded == message);
  }
}

}  // namespace
}  // namespace ludo::protocol
