// Pictures by path on a fake decoder and device: placeholders for missing and damaged files,
// sidecars, preload progress with held activation, uploads spread over frames, freeing at switches.
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Test pictures are text: "W H" then one fill colour "R G B A". Anything else is damaged.
// While `hold` is set, decoding on a loading thread waits, so a test sees a preload in flight; the
// test's own thread decodes at once.
class TextDecoder final : public ImageDecoder {
 public:
  bool Decode(const fs::path& file, DecodedImage& out, std::string& error) override {
    if (std::this_thread::get_id() == testThread) {
      ++decodedHere;
    } else {
      std::unique_lock lock(mutex);
      ++waiting;
      released.wait(lock, [this] { return !hold; });
      --waiting;
    }
    ++decoded;
    std::ifstream in(file);
    int w = 0, h = 0, r = 0, g = 0, b = 0, a = 0;
    if (!(in >> w >> h >> r >> g >> b >> a) || w <= 0 || h <= 0) {
      error = "not a picture";
      return false;
    }
    out.width = w;
    out.height = h;
    for (int i = 0; i < w * h; ++i) out.rgba.insert(out.rgba.end(), {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)});
    return true;
  }
  // Scaled pictures are filled at the asked size, as a decoder that scales gives them.
  bool DecodeAt(const fs::path& file, int width, int height, DecodedImage& out, std::string& error) override {
    if (!Decode(file, out, error)) return false;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    return true;
  }
  void Release() {
    std::lock_guard lock(mutex);
    hold = false;
    released.notify_all();
  }
  // Waits until `n` loading threads wait in a held decode, for at most a few seconds.
  bool Waiting(int n) {
    for (int i = 0; i < 1000 && waiting < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return waiting >= n;
  }
  std::mutex mutex;
  std::condition_variable released;
  bool hold = false;
  std::atomic<int> decoded = 0, decodedHere = 0, waiting = 0;
  const std::thread::id testThread = std::this_thread::get_id();
};

class FakeDevice final : public GraphicsDevice {
 public:
  uint32_t Upload(const Texture& t) override {
    ++uploads;
    levels = t.levels().size();
    return t.deviceId ? t.deviceId : next++;
  }
  void Release(uint32_t id) override { released.push_back(id); }
  void LetGoOfReleased() override { releasedWhenLetGo = released; }
  Vec2 DrawableSize() const override { return {64, 64}; }
  void Render(const DrawList& list, const Mat4&, Color, bool) override { drawn = list.items().size(); }
  void Present() override {}
  std::vector<uint8_t> ReadPixels(int& w, int& h) override { return {}; }
  uint32_t next = 1;
  int uploads = 0;
  size_t levels = 0;  // of the last upload
  size_t drawn = 0;
  std::vector<uint32_t> released;
  std::vector<uint32_t> releasedWhenLetGo;  // at the last LetGoOfReleased
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::ResetErrorCount();
    root = fs::temp_directory_path() / ("kivro-resources-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "pictures");
    Resources::Reset();
    Resources::SetRoot(root);
    Resources::SetDecoder(decoder);
    world.AddSystem<RenderSystem>(device);
  }
  void TearDown() override {
    decoder->Release();
    Resources::Reset();
    fs::remove_all(root);
  }
  void Picture(const std::string& name, const std::string& pixels, const std::string& sidecar = "") {
    std::ofstream(root / "pictures" / (name + ".webp")) << pixels;
    if (!sidecar.empty()) std::ofstream(root / "pictures" / (name + ".json")) << sidecar;
  }
  // Registers scene `index`, which shows the one picture pictures/`name`.
  void OnePictureScene(int index, const std::string& name) {
    world.RegisterScene(index, name, [name](Scene& s) {
      s.Create(name).Add<SpriteRenderer>().sprite = Resources::LoadSprite("pictures/" + name);
    });
  }
  // Holds every decode on a loading thread and switches to scene `index`, once a loading thread
  // waits in one; counts the draws and the test thread's decodes from there.
  void SwitchWithDecodesHeld(int index) {
    decoder->hold = true;
    world.LoadScene(index);
    ASSERT_TRUE(decoder->Waiting(1));
    device.drawn = 0;
    decoder->decodedHere = 0;
  }
  void Frame() { world.Frame(1.0 / 30); }
  // Runs frames until `done`, for at most a few seconds of real time.
  template <class F>
  bool FramesUntil(F done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  fs::path root;
  std::shared_ptr<TextDecoder> decoder = std::make_shared<TextDecoder>();
  FakeDevice device;
  World world;
};

TEST_F(ResourcesTest, SidecarGivesSizeAndPivotAndPixelsArrive) {
  Picture("cat", "2 3 10 20 30 255", R"({"size":[1.5,2.25],"pivot":[0.5,0],"ppu":128,"pixels":[2,3]})");
  SpritePtr cat = Resources::LoadSprite("pictures/cat");
  EXPECT_EQ(cat->size, Vec2(1.5f, 2.25f));
  EXPECT_EQ(cat->pivot, Vec2(0.5f, 0));
  EXPECT_EQ(Resources::LoadSprite("pictures/cat"), cat);  // cached
  Resources::FinishNow(*cat->texture);
  ASSERT_FALSE(cat->texture->levels().empty());
  ASSERT_EQ(cat->texture->levels()[0].size(), 2u * 3 * 4);
  EXPECT_EQ(cat->texture->levels()[0][0], 10);
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(ResourcesTest, AfterAResetPicturesAreDecodedAgainThoughTheRunBeforeOnlySizedThem) {
  Picture("cat", "2 3 10 20 30 255", R"({"size":[1.5,2.25]})");
  Resources::SetDecodePictures(false);
  Resources::LoadSprite("pictures/cat");
  Resources::Reset();
  SpritePtr cat = Resources::LoadSprite("pictures/cat");
  Resources::FinishNow(*cat->texture);
  ASSERT_FALSE(cat->texture->levels().empty()) << "decoded, not only sized";
  EXPECT_EQ(cat->texture->levels()[0][0], 10);
}

TEST_F(ResourcesTest, WithoutSidecarTheSizeComesFromThePixels) {
  Picture("dog", "256 64 1 1 1 255");
  SpritePtr dog = Resources::LoadSprite("pictures/dog");
  EXPECT_EQ(dog->size, Vec2(2.0f, 0.5f));
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(ResourcesTest, MissingOrDamagedPicturesGivePlaceholdersAndOneErrorEach) {
  struct Case {
    const char* what;
    const char* pixels;  // nullptr: no picture file
    const char* sidecar;
    Vec2 size;
  };
  const Case cases[] = {
      {"missing", nullptr, "", {1, 1}},
      {"damaged pixels", "garbage", R"({"size":[3,2],"pixels":[6,4]})", {3, 2}},
      {"damaged sidecar", "4 4 1 2 3 255", "{ not json", {4 / 128.0f, 4 / 128.0f}},
      {"damaged both", "garbage", "[]", {1, 1}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log::ResetErrorCount();
    const std::string name = "p" + std::to_string(n++);
    if (c.pixels) Picture(name, c.pixels, c.sidecar);
    SpritePtr s = Resources::LoadSprite("pictures/" + name);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->texture, nullptr);
    Frame();  // drawing the picture finishes it
    Resources::FinishNow(*s->texture);
    EXPECT_GT(s->texture->width() * s->texture->height(), 0);
    EXPECT_EQ(s->size, c.size);
    EXPECT_TRUE(s->texture->deviceId != 0 || s->texture->hasData());
    EXPECT_EQ(log::ErrorCount(), 1u + (std::string(c.what) == "damaged both"));
  }
}

TEST_F(ResourcesTest, DrawingAPictureBeforeItArrivedFinishesIt) {
  Picture("sun", "4 4 255 200 0 255", R"({"size":[1,1]})");
  Object& o = world.CreateObject("sun");
  o.Add<SpriteRenderer>().sprite = Resources::LoadSprite("pictures/sun");
  Frame();
  EXPECT_NE(o.Get<SpriteRenderer>()->sprite->texture->deviceId, 0u);
  EXPECT_EQ(device.drawn, 1u);
}

TEST_F(ResourcesTest, HeldPreloadWaitsForItsPicturesAndForActivation) {
  for (int i = 0; i < 6; ++i) Picture("tree" + std::to_string(i), "8 8 0 255 0 255", R"({"size":[1,1]})");
  world.RegisterScene(1, "first", [](Scene& s) { s.Create("nothing"); });
  world.RegisterScene(2, "forest", [](Scene& s) {
    for (int i = 0; i < 6; ++i)
      s.Create("tree").Add<SpriteRenderer>().sprite = Resources::LoadSprite("pictures/tree" + std::to_string(i));
  });
  world.LoadScene(1);
  decoder->hold = true;
  auto load = world.LoadSceneAsync(2);
  load->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(load->progress, 0.0f);
  EXPECT_EQ(world.activeScene().buildIndex(), 1);
  decoder->Release();
  ASSERT_TRUE(FramesUntil([&] { return load->progress >= 0.9f; }));
  EXPECT_EQ(device.uploads, 6);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(world.activeScene().buildIndex(), 1);
  load->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(world.activeScene().buildIndex(), 2);
  EXPECT_EQ(device.uploads, 6);  // nothing decoded or uploaded twice
  EXPECT_EQ(decoder->decoded, 6);
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(ResourcesTest, UploadsAreSpreadOverFrames) {
  // Each picture is 1024 x 1024 (4 MB), the budget of one frame.
  for (int i = 0; i < 3; ++i) Picture("big" + std::to_string(i), "1024 1024 1 2 3 255", R"({"size":[8,8]})");
  std::vector<SpritePtr> held;
  for (int i = 0; i < 3; ++i) held.push_back(Resources::LoadSprite("pictures/big" + std::to_string(i)));
  ASSERT_TRUE(FramesUntil([&] { return device.uploads > 0; }));
  std::vector<int> perFrame{device.uploads};
  while (device.uploads < 3 && perFrame.size() < 400) {
    const int before = device.uploads;
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    perFrame.push_back(device.uploads - before);
  }
  EXPECT_EQ(device.uploads, 3);
  EXPECT_LE(*std::max_element(perFrame.begin(), perFrame.end()), 1);
}

TEST_F(ResourcesTest, AfterASwitchTheLastPictureStaysUpUntilTheNewSceneHasArrived) {
  Picture("a", "4 4 1 1 1 255", R"({"size":[1,1]})");
  Picture("b", "4 4 2 2 2 255", R"({"size":[1,1]})");
  OnePictureScene(1, "a");
  OnePictureScene(2, "b");
  OnePictureScene(3, "a");
  auto& render = *world.GetSystem<RenderSystem>();
  world.LoadScene(1);
  Frame();
  ASSERT_EQ(device.drawn, 1u);
  EXPECT_FALSE(render.showsEarlierScene());

  // The new scene's picture is still decoding: nothing is drawn, no frame waits for it.
  ASSERT_NO_FATAL_FAILURE(SwitchWithDecodesHeld(2));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(world.activeScene().buildIndex(), 2);
  EXPECT_EQ(device.drawn, 0u);
  EXPECT_TRUE(render.showsEarlierScene());
  decoder->Release();
  ASSERT_TRUE(FramesUntil([&] { return !render.showsEarlierScene(); }));
  EXPECT_EQ(device.drawn, 1u);
  EXPECT_NE(Resources::LoadSprite("pictures/b")->texture->deviceId, 0u);

  // A scene whose pictures are all on the device shows at once.
  const SpritePtr keepA = Resources::LoadSprite("pictures/a");
  ASSERT_TRUE(FramesUntil([&] { return keepA->texture->deviceId != 0; }));
  world.LoadScene(3);
  device.drawn = 0;
  Frame();
  EXPECT_EQ(device.drawn, 1u);
  EXPECT_FALSE(render.showsEarlierScene());
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(ResourcesTest, ALastPictureStaysUpOnlyForAFewFrames) {
  Picture("a", "4 4 1 1 1 255", R"({"size":[1,1]})");
  Picture("slow", "4 4 2 2 2 255", R"({"size":[1,1]})");
  OnePictureScene(1, "a");
  OnePictureScene(2, "slow");
  world.LoadScene(1);
  Frame();
  ASSERT_NO_FATAL_FAILURE(SwitchWithDecodesHeld(2));
  for (int i = 0; i < RenderSystem::kHoldFramesAtMost; ++i) Frame();
  EXPECT_EQ(device.drawn, 0u);
  // The next frame draws whatever it takes: it finishes the picture itself, once the decoder
  // lets go.
  std::thread later([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    decoder->Release();
  });
  Frame();
  later.join();
  EXPECT_EQ(device.drawn, 1u);
  EXPECT_FALSE(world.GetSystem<RenderSystem>()->showsEarlierScene());
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(ResourcesTest, FramesHeldAfterASwitchDecodeWhatTheLoadingThreadsHaveNotBegun) {
  Picture("a", "4 4 1 1 1 255", R"({"size":[1,1]})");
  constexpr int kMany = 12;  // more than there are loading threads
  for (int i = 0; i < kMany; ++i) Picture("n" + std::to_string(i), "4 4 2 2 2 255", R"({"size":[1,1]})");
  OnePictureScene(1, "a");
  world.RegisterScene(2, "many", [](Scene& s) {
    for (int i = 0; i < kMany; ++i)
      s.Create("n").Add<SpriteRenderer>().sprite = Resources::LoadSprite("pictures/n" + std::to_string(i));
  });
  world.LoadScene(1);
  Frame();
  auto& render = *world.GetSystem<RenderSystem>();
  // Every loading thread waits in a decode; the held frames decode the rest themselves.
  ASSERT_NO_FATAL_FAILURE(SwitchWithDecodesHeld(2));
  const auto accounted = [&] { return decoder->decodedHere + decoder->waiting; };
  for (int i = 0; i + 1 < RenderSystem::kHoldFramesAtMost && accounted() < kMany; ++i) Frame();
  // A loading thread may have taken a job and not yet reached the decoder.
  for (int i = 0; i < 1000 && accounted() < kMany; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(render.showsEarlierScene());
  EXPECT_EQ(accounted(), kMany);
  EXPECT_GT(decoder->decodedHere, 0);
  decoder->Release();
  ASSERT_TRUE(FramesUntil([&] { return !render.showsEarlierScene(); }));
  EXPECT_EQ(device.drawn, static_cast<size_t>(kMany));
  EXPECT_EQ(decoder->decoded, 1 + kMany);  // nothing decoded twice
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(ResourcesTest, WhatNoSceneUsesIsFreedAtASceneSwitch) {
  Picture("a", "4 4 1 1 1 255", R"({"size":[1,1]})");
  Picture("b", "4 4 2 2 2 255", R"({"size":[1,1]})");
  Picture("copied", "4 4 3 3 3 255", R"({"size":[1,1]})");
  // Scene one also holds a picture in a template of its own, as the items that a game copies do.
  world.RegisterScene(1, "a", [](Scene& s) {
    s.Create("a").Add<SpriteRenderer>().sprite = Resources::LoadSprite("pictures/a");
    s.CreateTemplate("copied").Add<SpriteRenderer>().sprite = Resources::LoadSprite("pictures/copied");
  });
  OnePictureScene(2, "b");
  world.LoadScene(1);
  Frame();
  std::weak_ptr<const Sprite> a = Resources::LoadSprite("pictures/a");
  std::weak_ptr<const Sprite> copied = Resources::LoadSprite("pictures/copied");
  const uint32_t aId = a.lock()->texture->deviceId;
  ASSERT_NE(aId, 0u);
  world.LoadScene(2);
  // Gone at the switch, before the next scene's pictures arrive, not at the switch after it.
  EXPECT_TRUE(a.expired());
  EXPECT_TRUE(copied.expired());
  EXPECT_EQ(Resources::cachedCount(), 1u);
  Frame();
  EXPECT_NE(std::find(device.released.begin(), device.released.end(), aId), device.released.end());
  // The device was told to let go of it while the frames were held for the next scene's pictures.
  EXPECT_NE(std::find(device.releasedWhenLetGo.begin(), device.releasedWhenLetGo.end(), aId),
            device.releasedWhenLetGo.end());
}

// Gives 1 x 2 pixels, red below blue, rows in the order `bottomFirst` says.
class RowsDecoder final : public ImageDecoder {
 public:
  explicit RowsDecoder(bool bottomFirst) : bottomFirst_(bottomFirst) {}
  bool Decode(const fs::path&, DecodedImage& out, std::string&) override {
    const std::vector<uint8_t> red = {255, 0, 0, 255}, blue = {0, 0, 255, 255};
    out.width = 1;
    out.height = 2;
    out.rgba = bottomFirst_ ? red : blue;
    out.rgba.insert(out.rgba.end(), (bottomFirst_ ? blue : red).begin(), (bottomFirst_ ? blue : red).end());
    out.bottomFirst = bottomFirst_;
    return true;
  }

 private:
  bool bottomFirst_;
};

TEST_F(ResourcesTest, RowsArriveBottomFirstWhicheverWayTheDecoderWroteThem) {
  Picture("rows", "1 2 0 0 0 0", R"({"size":[1,2],"pixels":[1,2]})");
  for (const bool bottomFirst : {false, true}) {
    SCOPED_TRACE(bottomFirst ? "bottom first" : "top first");
    Resources::Reset();
    Resources::SetDecoder(std::make_shared<RowsDecoder>(bottomFirst));
    SpritePtr rows = Resources::LoadSprite("pictures/rows");
    Resources::FinishNow(*rows->texture);
    ASSERT_FALSE(rows->texture->levels().empty());
    EXPECT_EQ(rows->texture->levels()[0], (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
  }
}

TEST_F(ResourcesTest, APictureDrawnSmallIsDecodedSmallAndAgainLargerWhenAskedLarger) {
  // 256 x 128 pixels at 128 a unit: 2 x 1 units.
  Picture("hill", "256 128 9 9 9 255", R"({"size":[2,1],"ppu":128,"pixels":[256,128]})");
  Picture("cloud", "256 128 9 9 9 255", R"({"size":[2,1],"ppu":128,"pixels":[256,128]})");
  struct Case {
    const char* what;
    float drawn;  // screen pixels a unit
    int width;    // decoded
  };
  const Case cases[] = {
      {"drawn at a quarter: a quarter and its margin", 32, 80},
      {"drawn finer than stored: the file's size", 200, 256},
      {"size not known and no camera: the file's size", 0, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Resources::Reset();
    Resources::SetDecoder(decoder);
    SpritePtr hill = Resources::LoadSprite("pictures/hill", c.drawn);
    Resources::FinishNow(*hill->texture);
    EXPECT_EQ(hill->texture->width(), c.width);
    EXPECT_EQ(hill->size, Vec2(2, 1));  // units do not change
  }
  // Asked again finer, it is decoded again at that size.
  Resources::Reset();
  Resources::SetDecoder(decoder);
  SpritePtr cloud = Resources::LoadSprite("pictures/cloud", 32);
  Resources::FinishNow(*cloud->texture);
  ASSERT_EQ(cloud->texture->width(), 80);
  EXPECT_EQ(Resources::LoadSprite("pictures/cloud", 16), cloud);
  Resources::FinishNow(*cloud->texture);
  EXPECT_EQ(cloud->texture->width(), 80);  // smaller is no reason to decode again
  EXPECT_EQ(Resources::LoadSprite("pictures/cloud", 64), cloud);
  Resources::FinishNow(*cloud->texture);
  EXPECT_EQ(cloud->texture->width(), 160);
  EXPECT_EQ(log::ErrorCount(), 0u);
}

// A 64 x 64 screen under a camera 8 units high: 8 screen pixels a unit.
class DrawnSizeTest : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    world.input.screenSize = {64, 64};
    Object& eye = world.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.Add<Camera>().orthographicSize = 4;
  }
  SpriteRenderer& Show(const std::string& path, float scale) {
    Object& o = world.CreateObject(path);
    o.transform().localScale = {scale, scale, 1};
    auto& r = o.Add<SpriteRenderer>();
    r.sprite = Resources::LoadSprite("pictures/" + path);
    return r;
  }
};

TEST_F(DrawnSizeTest, APictureDrawnLargerThanItWasDecodedIsDecodedAgainLarger) {
  // 2 x 2 units at 128 pixels a unit; at 8 screen pixels a unit and its margin, 20 pixels, in
  // steps of 8: 24 pixels.
  Picture("ball", "256 256 9 9 9 255", R"({"size":[2,2],"ppu":128,"pixels":[256,256]})");
  SpriteRenderer& ball = Show("ball", 1);
  Frame();
  ASSERT_EQ(ball.sprite->texture->width(), 24);
  EXPECT_GT(device.levels, 1u);
  // Drawn three times as large: 48 screen pixels over 24 texels, decoded again for that.
  ball.transform().localScale = {3, 3, 1};
  ASSERT_TRUE(FramesUntil([&] { return ball.sprite->texture->width() > 24 && !ball.sprite->texture->dirty; }));
  EXPECT_EQ(ball.sprite->texture->width(), 64);
  // Smaller again is no reason to decode anything.
  const int decoded = decoder->decoded;
  ball.transform().localScale = {1, 1, 1};
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(decoder->decoded, decoded);
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(DrawnSizeTest, APictureThatCoversTheScreenHasNoMipmapsUntilItIsDrawnSmall) {
  // 16 x 8 units at 64 pixels a unit: 128 x 64 screen pixels, the whole screen, without margin.
  Picture("sky", "1024 512 9 9 9 255", R"({"size":[16,8],"ppu":64,"pixels":[1024,512]})");
  SpriteRenderer& sky = Show("sky", 1);
  Frame();
  ASSERT_EQ(sky.sprite->texture->width(), 128);
  EXPECT_EQ(device.levels, 1u);
  sky.transform().localScale = {0.25f, 0.25f, 1};
  ASSERT_TRUE(FramesUntil([&] { return device.levels > 1; }));
  EXPECT_EQ(sky.sprite->texture->width(), 128);
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(ResourcesTest, TextIsFoundWithOrWithoutItsExtension) {
  fs::create_directories(root / "text/Lang");
  std::ofstream(root / "text/Lang/en.txt") << "hello";
  EXPECT_EQ(Resources::LoadText("text/Lang/en"), "hello");
  EXPECT_EQ(Resources::LoadText("text/Lang/en.txt"), "hello");
  EXPECT_FALSE(Resources::LoadText("text/Lang/fr").has_value());
  EXPECT_TRUE(Resources::Exists("text/Lang/en"));
  EXPECT_FALSE(Resources::Exists("pictures/none"));
  EXPECT_EQ(log::ErrorCount(), 0u);
}

}  // namespace

namespace {

TEST(MakeLevelsTest, PremultipliesAndAveragesDownToOnePixel) {
  // 3 x 2: odd widths repeat the edge column.
  const std::vector<uint8_t> straight = {
      255, 0, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0,  // bottom row: red, blue, clear white
      255, 0, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0,
  };
  const auto levels = MakeLevels(straight, 3, 2, true);
  ASSERT_EQ(levels.size(), 2u);    // 3 x 2, then 1 x 1
  EXPECT_EQ(levels[0][8 + 0], 0);  // clear white premultiplies to nothing
  EXPECT_EQ(levels[0][8 + 3], 0);
  EXPECT_EQ(levels[1], (std::vector<uint8_t>{128, 0, 128, 255}));
  EXPECT_EQ(MakeLevels(straight, 3, 2, false).size(), 1u);
  EXPECT_TRUE(MakeLevels(straight, 4, 2, true).empty());  // sizes that do not match give nothing
}

}  // namespace

TEST_F(ResourcesTest, SoundsOfAClipBatchDecodeWhenItEndsAndADamagedOneStaysSilent) {
  fs::create_directories(root / "voice");
  for (const char* name : {"cat", "dog", "broken"})
    std::ofstream(root / "voice" / (std::string(name) + ".ogg")) << name;
  std::atomic<int> decodes = 0;
  // One frame of sound a letter of the file; "broken" does not decode.
  Resources::SetClipDecoder([&decodes](const fs::path& file, std::string& error) -> AudioClipPtr {
    ++decodes;
    if (file.stem() == "broken") {
      error = "damaged";
      return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = file.stem().string();
    clip->samples.assign(static_cast<size_t>(fs::file_size(file)), 7);
    return clip;
  });
  AudioClipPtr cat, dog, broken;  // held as the scene's objects would hold them
  world.RegisterScene(1, "talks", [&](Scene&) {
    cat = Resources::LoadClip("voice/cat");
    dog = Resources::LoadClip("voice/dog");
    broken = Resources::LoadClip("voice/broken");
    EXPECT_EQ(Resources::LoadClip("voice/cat"), cat) << "loaded once";
    EXPECT_EQ(decodes, 0) << "nothing decoded while the scene is built";
  });
  world.LoadScene(1);
  EXPECT_EQ(decodes, 3);
  ASSERT_TRUE(cat && dog && broken);
  EXPECT_EQ(Resources::LoadClip("voice/cat"), cat);
  EXPECT_EQ(broken->frames(), 0);
  EXPECT_EQ(cat->frames(), 3);
  EXPECT_EQ(dog->frames(), 3);
  EXPECT_EQ(cat->name, "cat");
  EXPECT_EQ(log::ErrorCount(), 1u);  // the broken one, once
  // Outside a batch a sound decodes as it is loaded; the broken one is tried again and refused.
  EXPECT_EQ(Resources::LoadClip("voice/broken"), nullptr);
  EXPECT_EQ(decodes, 4);
  log::ResetErrorCount();
}

// Calls `onAwake` as it wakes.
class Probe : public Behaviour<Probe> {
 public:
  std::function<void()> onAwake;
  void Awake() override {
    if (onAwake) onAwake();
  }
};

TEST_F(ResourcesTest, APreloadedScenesSoundsDecodeWhileFramesGoOnAndAreInBeforeItWakes) {
  fs::create_directories(root / "voice");
  for (const char* name : {"cat", "dog"}) std::ofstream(root / "voice" / (std::string(name) + ".ogg")) << name;
  // The decoder waits until the test opens it, and notes a decode on the test's own thread.
  std::mutex gate;
  std::condition_variable opened;
  bool open = false;
  std::atomic<int> onTestThread = 0;
  const std::thread::id testThread = std::this_thread::get_id();
  Resources::SetClipDecoder([&](const fs::path& file, std::string&) -> AudioClipPtr {
    if (std::this_thread::get_id() == testThread) ++onTestThread;
    std::unique_lock lock(gate);
    opened.wait(lock, [&] { return open; });
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(static_cast<size_t>(fs::file_size(file)), 7);
    return clip;
  });
  AudioClipPtr cat;
  int heardWhenAwake = -1;
  world.RegisterScene(1, "first", [](Scene& s) { s.Create("nothing"); });
  world.RegisterScene(2, "talks", [&](Scene& s) {
    cat = Resources::LoadClip("voice/cat");
    Resources::LoadClip("voice/dog");
    s.Create("listener").Add<Probe>().onAwake = [&] { heardWhenAwake = cat ? cat->frames() : -1; };
  });
  world.LoadScene(1);
  auto load = world.LoadSceneAsync(2);  // back at once, its sounds held in the decoder
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(world.activeScene().buildIndex(), 1) << "not shown before its sounds are in";
  EXPECT_LT(load->progress, 0.9f);
  // Asking for one of them now waits for them.
  std::jthread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard lock(gate);
    open = true;
    opened.notify_all();
  });
  const AudioClipPtr again = Resources::LoadClip("voice/cat");
  EXPECT_EQ(again, cat);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->frames(), 3);
  ASSERT_TRUE(FramesUntil([&] { return load->isDone; }));
  EXPECT_EQ(world.activeScene().buildIndex(), 2);
  EXPECT_EQ(heardWhenAwake, 3);
  EXPECT_EQ(onTestThread, 0) << "none decoded on the frames' thread";
  EXPECT_EQ(log::ErrorCount(), 0u);
}
