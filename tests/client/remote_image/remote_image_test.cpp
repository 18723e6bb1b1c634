// Remote pictures: fetched into images, cached under a hashed name, non-pictures and damaged caches handled.
#include "client/common/remote_image.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/platform/http.h"
#include "client/platform/paths.h"
#include "client/platform/png_writer.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Runs the picture downloads against a real HTTP server on a thread of its own, while the test
// thread plays frames. A frame hook polls the shared HttpClient, so a test starts a download, lets
// Settle run frames until nothing is in flight, and then looks at the image, the callbacks, the
// cache file and the server's hit count. The user folders are moved to a folder of the test's own,
// so the cache starts empty.
std::string SmallPng(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0xFF20A0E0u);
  auto bytes = EncodePng(px.data(), w, h);
  return std::string(bytes.begin(), bytes.end());
}

// A picture server on loopback: /pic.png (a 6 x 4 PNG), /dir/slow.png (after a delay), /text (not a picture), /500.
class PictureServer {
 public:
  PictureServer() {
    server_.Get("/dir/pic.png", [this](const httplib::Request&, httplib::Response& res) {
      // Counted on a server thread and read by the test thread, hence the atomic. The count tells
      // a fetch from a cache read.
      ++hits;
      res.set_content(SmallPng(6, 4), "image/png");
    });
    server_.Get("/dir/slow.png", [this](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      ++hits;
      res.set_content(SmallPng(3, 3), "image/png");
    });
    server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>no</html>", "text/html");
    });
    server_.Get("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server_.set_keep_alive_max_count(1);  // one request per connection, so stopping never waits on an idle one
    // The system picks a free port. Binding before the thread starts means port_ is set by the
    // time Url() is used.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop(), so it needs its own thread. The wait below keeps a
    // test from sending a request before the server accepts.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~PictureServer() {
    // stop() makes the listening call return; joining first would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::atomic<int> hits{0};

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class RemoteImageTest : public testing::EngineFixture {
 protected:
  RemoteImageTest() {
    // The process id and the test's name keep runs side by side, and tests within one run, from
    // sharing a cache.
    root_ =
        std::filesystem::path(::testing::TempDir()) / ("pictures-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    SetUserFoldersRoot(root_);
    // Without this hook the frames would not drive the transfers, and Settle would run to its time
    // limit.
    engine().AddFrameHook([] { HttpClient::Default().Poll(); });
    image = engine().CreateNode("avatar")->AddComponent<Image>();
  }
  ~RemoteImageTest() override {
    // Transfers end before the folders are put back and removed. The members are destroyed after
    // this body, so the picture server is still up while its clients are being dropped.
    HttpClient::Default().AbortAll();
    SetUserFoldersRoot({});
    std::filesystem::remove_all(root_);
  }
  // Runs frames until `done` or a generous real-time bound; the transfers are real.
  template <class F>
  void FramesUntil(F done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Reaching the ten-second limit fails nothing here: FramesUntil just returns, and the checks
  // that follow in the test report what is missing.
  void Settle() {
    Frame();  // queued transfers start on this frame's poll
    FramesUntil([] { return HttpClient::Default().inFlight() == 0; });
    Frames(2);
  }

  PictureServer server;
  Image* image = nullptr;
  std::filesystem::path root_;
};

TEST_F(RemoteImageTest, ToUIImageShowsThePictureAtItsSize) {
  DownloadImage::ToUIImage(server.Url("/dir/pic.png"), image);
  Settle();
  ASSERT_TRUE(image->sprite());
  EXPECT_EQ(image->sprite().texture->width(), 6);
  EXPECT_EQ(image->sprite().texture->height(), 4);
}

TEST_F(RemoteImageTest, ToUIImageKeepsThePreviousPictureOnErrorsAndNonPictures) {
  // Comparing the texture pointer later shows that this very picture stayed, not merely one of the
  // same size.
  Sprite before = Sprite::Whole(std::make_shared<Texture>(2, 2));
  image->sprite(before);
  // Two kinds of failure on one image: an error status, and a successful answer whose body does
  // not decode.
  DownloadImage::ToUIImage(server.Url("/500"), image);
  DownloadImage::ToUIImage(server.Url("/text"), image);
  Settle();
  EXPECT_EQ(image->sprite().texture, before.texture);
}

TEST_F(RemoteImageTest, ToUIImageOnADestroyedImageDoesNothing) {
  DownloadImage::ToUIImage(server.Url("/dir/pic.png"), image);
  // The node goes while the request is still pending; the one hit below shows that the request
  // went out all the same, so the completion really met a destroyed image.
  image->node()->Destroy();
  Settle();  // completes without touching freed memory (the sanitizer build checks it)
  EXPECT_EQ(server.hits.load(), 1);
}

TEST_F(RemoteImageTest, CachedPictureIsStoredUnderAHashedNameAndReadBackWithoutTheWeb) {
  const std::string url = server.Url("/dir/pic.png");
  std::string cacheFile = Download::CacheFileFor(url);
  EXPECT_EQ(cacheFile.find("pic.png"), std::string::npos) << "no part of the address becomes a path";
  EXPECT_EQ(std::filesystem::path(cacheFile).parent_path(), DataFolder() / "pictures");

  int successes = 0;
  Download::Image(url, image, true, [&](std::shared_ptr<Texture>) { ++successes; });
  // Checked before a frame has run, so the placeholder must be set by the call itself.
  EXPECT_EQ(image->sprite().texture, Download::emptyTexture()) << "the placeholder shows while loading";
  Settle();
  ASSERT_TRUE(std::filesystem::exists(cacheFile));
  // Kept to compare after the second load: an equal time means that the cache file was read, not
  // rewritten.
  auto written = std::filesystem::last_write_time(cacheFile);

  // A second image has no picture yet, so its 6-pixel width can come only from the second load.
  Node* second = engine().CreateNode("second");
  auto* secondImage = second->AddComponent<Image>();
  Download::Image(url, secondImage, true, [&](std::shared_ptr<Texture>) { ++successes; });
  Settle();
  EXPECT_EQ(successes, 2);
  EXPECT_EQ(server.hits.load(), 1) << "the second load comes from the cache";
  EXPECT_EQ(std::filesystem::last_write_time(cacheFile), written) << "and does not write it again";
  EXPECT_EQ(secondImage->sprite().texture->width(), 6);
}

TEST_F(RemoteImageTest, NonPictureIsNotCachedAndReportsFailureWithThePlaceholderLeft) {
  // This address answers with status 200, so the failure has to come from the body not being a
  // picture.
  const std::string url = server.Url("/text");
  std::string failure;
  Download::Image(url, image, true, {}, [&](const std::string& e) { failure = e; });
  Settle();
  EXPECT_FALSE(failure.empty());
  EXPECT_EQ(image->sprite().texture, Download::emptyTexture());
  EXPECT_FALSE(std::filesystem::exists(Download::CacheFileFor(url)));
}

TEST_F(RemoteImageTest, DamagedCacheFileIsDroppedAndFetchedAgain) {
  const std::string url = server.Url("/dir/pic.png");
  std::string cacheFile = Download::CacheFileFor(url);
  std::filesystem::create_directories(std::filesystem::path(cacheFile).parent_path());
  // The file stands under the name that the download will look up, so the cache is found but
  // cannot be decoded. One hit then proves the fall back to the web.
  std::ofstream(cacheFile) << "garbage";
  bool ok = false;
  Download::Image(url, image, true, [&](std::shared_ptr<Texture>) { ok = true; });
  Settle();
  EXPECT_TRUE(ok);
  EXPECT_EQ(server.hits.load(), 1);
  Texture reread(1, 1);
  std::ifstream in(cacheFile, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(reread.LoadImage(bytes)) << "the cache holds a good picture again";
}

TEST_F(RemoteImageTest, SlowPictureServerNeverHoldsUpTheFrames) {
  // Passes false where the cache tests pass true.
  Download::Image(server.Url("/dir/slow.png"), image, false);
  int frames = 0;
  auto start = std::chrono::steady_clock::now();
  while (HttpClient::Default().inFlight() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    Frame();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The server waits 800 ms and the loop sleeps 5 ms a turn, so at most about 160 frames fit into
  // the delay. Asking for more than 20 leaves room for a slow machine, yet fails if a frame waits
  // for the answer.
  EXPECT_GT(frames, 20) << "frames kept running while the answer was on its way";
  Frames(2);
  EXPECT_EQ(image->sprite().texture->width(), 3);
}

}  // namespace
}  // namespace ludo
