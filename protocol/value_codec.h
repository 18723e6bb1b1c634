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

// The same encoders writing through a cursor into room sized with the functions below (the frame encoder
// sizes a whole frame first and grows its buffer once).
void EncodeValueBody(ByteCursor& c, const Value& value);
void EncodeTaggedValue(ByteCursor& c, const Value& value);
void EncodeParamObject(ByteCursor& c, const ParamObject& object);
// Encoded sizes in bytes: a value body without its tag, and a whole ParamObject.
std::size_t EncodedBodySize(const Value& value);
std::size_t EncodedSize(const ParamObject& object);

[[nodiscard]] bool DecodeTaggedValue(ByteReader& r, Value& out);
// Duplicate keys on the wire follow ParamObject::Put: the last value, in the first key's place.
[[nodiscard]] bool DecodeParamObject(ByteReader& r, ParamObject& out);

}  // namespace ludo::protocol
