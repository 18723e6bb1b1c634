// Token positions to restore on a seat: the records read from the "tokenData" JSON text of an online match.
#pragma once

#include <vector>

#include "client/platform/json_mapper.h"

namespace ludo {

struct LoadTokenData {
  int tokenId = 0;     // the token's tokenValue
  int tokenPlace = 0;  // the token's currentIndex: 0 in the yard, k on the k-th square of its path
  void Map(JsonFields& f) {
    f("tokenId", tokenId);
    f("tokenPlace", tokenPlace);
  }
};

struct Data {
  std::vector<LoadTokenData> Items;
  void Map(JsonFields& f) { f("Items", Items); }
};

}  // namespace ludo
