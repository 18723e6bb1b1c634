// Store addresses from the store setting and the device's package identifier.
#include "client/lobby/store_links.h"

#include "client/platform/device.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] { StoreLinks::Reset(); });
}

// AppPage appends a path that starts with a slash, so every trailing slash goes: "shop//" is
// stored as "shop".
void StoreLinks::storeAddress(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  storeAddress_ = std::move(address);
}

std::string StoreLinks::AppPage() { return storeAddress_ + "/store/apps/details?id=com.Tavlo.Ludo"; }

std::string StoreLinks::MarketPage() {
  // The identifier is asked of the device on each call and storeAddress_ plays no part, whereas
  // AppPage carries a fixed id.
  return "market://details?id=" + std::string(Device::Default().packageIdentifier());
}

void StoreLinks::Reset() {
  (void)g_registered;
  storeAddress_ = kDefaultStoreAddress;
}

}  // namespace ludo
