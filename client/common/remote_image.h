// Remote member pictures: fetch an image address into an interface image, optionally through an on-disk cache.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/platform/image.h"
#include "client/platform/object.h"
#include "client/platform/routine.h"
#include "client/platform/texture.h"

namespace ludo {

// Fetches a picture and shows it in an interface image; nothing is cached.
class DownloadImage {
 public:
  std::shared_ptr<Texture> tex;
  Weak<ludo::Image> uiImg;

  static std::shared_ptr<DownloadImage> ToUIImage(const std::string& address, ludo::Image* image);

 private:
  static Routine Fetch(std::shared_ptr<DownloadImage> self, std::string address);
};

// Fetches a picture with a placeholder while loading, callbacks, and an optional cache file.
class Download {
 public:
  std::shared_ptr<Texture> tex;
  std::string webUrl;
  // The cache file: a name derived from the address by a hash, in the picture cache folder.
  std::string localUrl;
  std::string localDir;
  Weak<ludo::Image> uiImg;
  std::function<void(std::shared_ptr<Texture>)> successCallback;
  std::function<void(const std::string&)> failureCallback;

  static std::shared_ptr<Download> Image(const std::string& address, ludo::Image* image, bool cache,
                                         std::function<void(std::shared_ptr<Texture>)> success = {},
                                         std::function<void(const std::string&)> failure = {});
  static std::shared_ptr<Download> Image(const std::string& address, bool cache,
                                         std::function<void(std::shared_ptr<Texture>)> success = {},
                                         std::function<void(const std::string&)> failure = {});
  // The shared 1 x 1 transparent picture shown while loading.
  static const std::shared_ptr<Texture>& emptyTexture();
  // The cache file of an address (the folder is the picture cache under the persistent data folder).
  static std::string CacheFileFor(const std::string& address);

 private:
  static Routine Load(std::shared_ptr<Download> self, bool cache);
};

}  // namespace ludo
