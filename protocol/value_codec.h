// Wire encoding of typed values and ParamObjects (layout in docs/protocol.md, "Values").
#pragma once

#include "protocol/byte_reader.h"
#include "protocol/byte_writer.h"
#include "protocol/param_object.h"

namespace ludo::protocol {

// A value without its tag; the tag is written by the caller (ParamObject entries, user variables).
void EncodeValueBody(ByteWriter& w, const Value& value);
// A u8 type tag followed by the value.
void EncodeTaggedValue(ByteWriter& w, const Value& value);
// u32 entry count, then per entry: key string, tagged value.
void EncodeParamObject(ByteWriter& w, const ParamObject& object);

[[nodiscard]] bool DecodeTaggedValue(ByteReader& r, Value& out);
// Duplicate keys on the wire follow ParamObject::Put: the last value, in the first key's place.
[[nodiscard]] bool DecodeParamObject(ByteReader& r, ParamObject& out);

}  // namespace ludo::protocol
