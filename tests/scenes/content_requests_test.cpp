// Every scene, played by the careful player with pronunciation on, finds everything it asks for:
// each picture and clip (a miss is a logged error), a recording for each name it speaks and, in
// every language, a translation for each text it shows.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "playtest/players.h"
#include "scene_numbers.h"
#include "shell/audio_spell.h"
#include "shell/localization.h"
#include "shell/scene_manager.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr double kGiveUpSeconds = 600;

/// Keeps the log lines that tell of something a scene asked for and did not find.
class MissSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::string text(msg.payload.data(), msg.payload.size());
    if (text.starts_with(kivro::kNoRecordingLog) || msg.level >= spdlog::level::err) lines.push_back(text);
  }
  void flush_() override {}
};

class ContentRequestsTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dataDir_);
    engine::Prefs::Open(dataDir_ / "settings.json");
    engine::Prefs::DeleteAll();
    engine::Prefs::SetInt(kivro::kPronunciationKey, 1);
    engine::Prefs::Save();
  }
  void TearDown() override {
    if (logger_) {
      auto& sinks = logger_->sinks();
      std::erase(sinks, sink_);
      for (auto& s : sinks) s->set_level(spdlog::level::trace);
      logger_->set_level(spdlog::level::warn);
    }
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  /// Plays the scene until it has handed over to another one, collecting the keys of its texts.
  void Play(int scene) {
    engine::log::ResetErrorCount();
    app::Options options;
    options.scene = scene;
    options.headless = true;
    options.drawing = false;
    options.silent = true;
    options.dataDir = dataDir_;
    runtime_ = std::make_unique<app::Runtime>(options);
    // Listen from the build on; debug lines reach only this sink, not the terminal.
    logger_ = spdlog::get("kivro");
    ASSERT_NE(logger_, nullptr);
    for (auto& s : logger_->sinks()) s->set_level(spdlog::level::warn);
    sink_ = std::make_shared<MissSink>();
    logger_->sinks().push_back(sink_);
    logger_->set_level(spdlog::level::debug);

    engine::World& world = runtime_->world();
    runtime_->Start();
    playtest::Player player(world, false, 1, false);
    const int buildIndex = kivro::SceneManagerExtra::MapScene(scene);
    int settle = -1;
    for (int frame = 0; world.time.time < kGiveUpSeconds; ++frame) {
      player.Step();
      if (!runtime_->Frame(kFrame)) break;
      if (frame % 15 == 0) CollectKeys(world);
      if (settle < 0 && world.activeScene().buildIndex() != buildIndex && world.activeScene().buildIndex() >= 0)
        settle = 30;
      if (settle > 0 && --settle == 0) break;
    }
    // Whether a game is finished is the playtest's to show; the parents' forms stay until Back.
  }

  /// The keys of every translated text of the live scenes, also of panels not yet shown.
  void CollectKeys(engine::World& world) {
    for (engine::Scene* scene : world.LiveScenes())
      for (engine::Object* root : scene->roots())
        for (auto* text : root->GetAllInChildren<kivro::LocalizationElement>(true)) {
          std::string key = text->key();
          if (key.empty()) key = text->placeHolder;
          const engine::Object& o = text->object();
          if (key.empty())
            if (auto* t = o.Get<engine::TextMesh>()) key = t->text;
          if (key.empty())
            if (auto* t = o.Get<engine::UiText>()) key = t->text;
          if (key.empty())
            if (auto* t = o.Get<engine::RichText>()) key = t->text;
          if (key.empty())
            if (auto* t = o.Get<engine::UiRichText>()) key = t->text;
          std::erase(key, '\n');
          std::erase(key, '\r');
          if (!key.empty()) keys_.insert(key);
        }
  }

  std::unique_ptr<app::Runtime> runtime_;
  std::shared_ptr<spdlog::logger> logger_;
  std::shared_ptr<MissSink> sink_;
  std::set<std::string> keys_;
  std::filesystem::path dataDir_ = std::filesystem::temp_directory_path() /
                                   ("kivro-content-" + std::to_string(GetParam()) + "-" + std::to_string(::getpid()));
};

TEST_P(ContentRequestsTest, EverythingAskedForExists) {
  Play(GetParam());
  const std::set<std::string> misses(sink_->lines.begin(), sink_->lines.end());
  for (const auto& line : misses) ADD_FAILURE() << "scene " << GetParam() << ": " << line;
  EXPECT_EQ(engine::log::ErrorCount(), 0u);

  const auto languages = kivro::LocalizationLoader::LocalizationNameSave();
  ASSERT_FALSE(languages.empty());
  for (const auto& code : languages) {
    if (code == kivro::kEnglish) continue;
    const auto text = engine::Resources::LoadText("Lang/" + code + ".txt");
    ASSERT_TRUE(text.has_value()) << "no table for " << code;
    std::map<std::string, std::string> table;
    kivro::LocalizationLoader::ParseTable(*text, table);
    for (const auto& key : keys_)
      EXPECT_TRUE(table.contains(kivro::LocalizationLoader::ValueKey(key))) << code << " lacks \"" << key << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(AllScenes, ContentRequestsTest, ::testing::ValuesIn(PlayedSceneNumbers()),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

}  // namespace
