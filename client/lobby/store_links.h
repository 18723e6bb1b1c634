// StoreLinks: the store's web address (a setting) and the store addresses built on it.
#pragma once

#include <string>

namespace ludo {

class StoreLinks {
 public:
  static constexpr const char* kSettingName = "store-address";
  static constexpr const char* kDefaultStoreAddress = "https://play.google.com";

  // The store's web address, without a trailing slash (the app sets it from the "store-address" setting).
  static const std::string& storeAddress() { return storeAddress_; }
  static void storeAddress(std::string address);

  // The app's page on the store's web site: the store address + "/store/apps/details?id=com.Tavlo.Ludo".
  static std::string AppPage();
  // The store app's own address of the app's page: "market://details?id=" + the package identifier.
  static std::string MarketPage();

  static void Reset();

 private:
  static inline std::string storeAddress_ = kDefaultStoreAddress;
};

}  // namespace ludo
