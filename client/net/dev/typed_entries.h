// Typed key-value entries from which the test components build a ParamObject, list by list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/param_object.h"

namespace ludo {

template <class T>
struct TypedEntry {
  std::string key;
  T val{};
};

using BoolValue = TypedEntry<bool>;
using IntValue = TypedEntry<std::int32_t>;
using DoubleValue = TypedEntry<double>;
using StringValue = TypedEntry<std::string>;
using BoolArray = TypedEntry<std::vector<bool>>;
using IntArray = TypedEntry<std::vector<std::int32_t>>;
using DoubleArray = TypedEntry<std::vector<double>>;
using StringArray = TypedEntry<std::vector<std::string>>;

// Puts every entry of `list` in order with its own value type; a key put again keeps the later value.
template <class T>
void PutEntries(protocol::ParamObject& object, const std::vector<TypedEntry<T>>& list) {
  for (const auto& entry : list) object.Put(entry.key, protocol::Value(entry.val));
}

}  // namespace ludo
