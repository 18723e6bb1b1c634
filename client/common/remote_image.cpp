// Picture fetches as routines on the routine host; decoded pictures only are shown and cached.
#include "client/common/remote_image.h"

#include <sodium.h>

#include <filesystem>
#include <fstream>

#include "client/common/common_mono.h"
#include "client/platform/http_await.h"
#include "client/platform/log.h"
#include "client/platform/paths.h"
#include "client/platform/png_writer.h"

namespace ludo {
namespace {

bool Succeeded(const HttpRequest& r) { return !r.isNetworkError && !r.isHttpError; }

void ShowWhole(ludo::Image* image, const std::shared_ptr<Texture>& tex) {
  image->sprite(Sprite::Whole(tex));
  image->enabled(true);
}

// Without a host the routine is not started, so no picture is fetched and no callback runs.
void StartOnHost(Routine routine) {
  if (CommonMono* host = CommonMono::instance()) host->StartRoutine(std::move(routine));
}

}  // namespace

// The routine holds its own reference to the returned object, so the caller may drop it while the
// fetch is under way.
std::shared_ptr<DownloadImage> DownloadImage::ToUIImage(const std::string& address, ludo::Image* image) {
  auto self = std::make_shared<DownloadImage>();
  self->tex = std::make_shared<Texture>(1, 1);
  self->uiImg = Weak<ludo::Image>(image);
  StartOnHost(DownloadImage::Fetch(self, address));
  return self;
}

// The address is taken by value because the coroutine goes on after the caller's string may be
// gone.
Routine DownloadImage::Fetch(std::shared_ptr<DownloadImage> self, std::string address) {
  auto request = HttpRequest::Get(address);
  co_await Sent(request);
  if (!Succeeded(*request) || !self->tex->LoadImage(request->text)) co_return;  // keeps the previous picture
  if (ludo::Image* image = self->uiImg.get()) ShowWhole(image, self->tex);
}

const std::shared_ptr<Texture>& Download::emptyTexture() {
  static const std::shared_ptr<Texture> empty = std::make_shared<Texture>(1, 1);  // one transparent black pixel
  return empty;
}

// The same address gives the same file name, which is how a later load finds the picture again.
// The 32-byte digest becomes 64 hex digits, followed by ".png".
std::string Download::CacheFileFor(const std::string& address) {
  // The name comes from a hash of the whole address, so no part of it ever becomes a path.
  if (sodium_init() < 0) return {};
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(address.data()), address.size(),
                     nullptr, 0);
  // Two digits per byte and the terminating zero: 65 characters.
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return (DataFolder() / "pictures" / (std::string(hex) + ".png")).string();
}

// `image` may be null, in which case the picture reaches the caller only through the callback or
// the returned object's tex.
std::shared_ptr<Download> Download::Image(const std::string& address, ludo::Image* image, bool cache,
                                          std::function<void(std::shared_ptr<Texture>)> success,
                                          std::function<void(const std::string&)> failure) {
  auto self = std::make_shared<Download>();
  self->tex = std::make_shared<Texture>(1, 1);
  self->webUrl = address;
  self->localUrl = CacheFileFor(address);
  self->localDir = std::filesystem::path(self->localUrl).parent_path().string();
  self->uiImg = Weak<ludo::Image>(image);
  self->successCallback = std::move(success);
  self->failureCallback = std::move(failure);
  // The placeholder goes in before the routine starts, so it can't replace a picture that has
  // already been loaded.
  if (image != nullptr) image->sprite(Sprite::Whole(emptyTexture()));
  StartOnHost(Load(self, cache));
  return self;
}

std::shared_ptr<Download> Download::Image(const std::string& address, bool cache,
                                          std::function<void(std::shared_ptr<Texture>)> success,
                                          std::function<void(const std::string&)> failure) {
  Log("Downloading Image: " + address);
  return Image(address, nullptr, cache, std::move(success), std::move(failure));
}

// Tries the cache file if allowed and present, otherwise the web, and falls back from a bad cache
// file to the web once. Either the failure callback or the success callback is called, if set, and
// a picture from the web is then stored.
Routine Download::Load(std::shared_ptr<Download> self, bool cache) {
  // Passing an error code keeps the filesystem calls from throwing on a disk error; a failed
  // exists simply counts as not cached.
  std::error_code ec;
  bool fromCache = cache && std::filesystem::exists(self->localUrl, ec);
  // The cache file is read through the same kind of request as the web, so one decoding path
  // serves both.
  auto request = HttpRequest::Get(fromCache ? "file://" + self->localUrl : self->webUrl);
  co_await Sent(request);
  bool decoded = Succeeded(*request) && self->tex->LoadImage(request->text);
  if (!decoded && fromCache) {
    // A damaged cache file is dropped and the picture fetched again from the web.
    Log("Dropping unreadable cached picture " + self->localUrl);
    std::filesystem::remove(self->localUrl, ec);
    // Cleared so that the picture fetched anew is written back to the cache below.
    fromCache = false;
    request = HttpRequest::Get(self->webUrl);
    co_await Sent(request);
    decoded = Succeeded(*request) && self->tex->LoadImage(request->text);
  }
  if (!decoded) {
    Log("Downloading Failed: " + self->webUrl);
    // The error text is empty when the transfer went well but the bytes could not be decoded.
    std::string error = request->error.empty() ? "not a picture" : request->error;
    if (self->failureCallback) self->failureCallback(error);
    // Leaves before anything is shown or cached, so an image that was given keeps the placeholder.
    co_return;
  }
  if (ludo::Image* image = self->uiImg.get()) ShowWhole(image, self->tex);
  if (self->successCallback) self->successCallback(self->tex);
  Log("Downloading Complete: " + (cache ? self->localUrl : self->webUrl));
  // A picture that came from the cache is not written again.
  if (!fromCache && cache) {
    std::filesystem::create_directories(self->localDir, ec);
    // The decoded texture is encoded afresh, so the file is a PNG whatever format arrived. A
    // failed write is only logged, as the picture has already been delivered.
    if (!WriteFileAtomically(self->localUrl, self->tex->EncodePng()))
      Log("Picture cache not written: " + self->localUrl);
  }
}

}  // namespace ludo
