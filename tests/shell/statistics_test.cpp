// Usage statistics: what is recorded when a game starts, ends or is left, in the local file and
// on the network port; the product settings they read.
#include "shell/statistics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/http.h"
#include "engine/storage.h"
#include "shell/product_settings.h"
#include "shell_fixture.h"

namespace kivro::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RecordingPoster final : public engine::HttpPoster {
 public:
  struct Sent {
    std::string url, body;
    std::vector<std::string> headers;
  };
  std::vector<Sent>* sent;
  explicit RecordingPoster(std::vector<Sent>* into) : sent(into) {}
  void Post(const std::string& url, const std::string& body, const std::string&,
            const std::vector<std::string>& headers) override {
    sent->push_back({url, body, headers});
  }
  size_t pending() const override { return 0; }
};

class StatisticsTest : public ShellTest {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kivro-stats-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Prefs::Open("");
    engine::Application::identifier = "org.kivro.rezirarur";
    engine::Application::platform = engine::Platform::Desktop;
    ProductSettings settings;
    settings.statisticsFile = (dir / "stats.jsonl").string();
    ProductSettings::Use(settings);
    LocalEventLog::Use(nullptr);
    EventAnalyticsClient::Instance().Init("");
    WorldTest::SetUp();
    for (const int n : {2, 57, 58, 31}) {
      world.RegisterScene(n, "scene", [](engine::Scene&) {});
    }
  }
  void TearDown() override {
    engine::HttpPoster::Install(nullptr);
    EventAnalyticsClient::Instance().Stop();
    TitleStatistics::secondaryAnalyticsApp = nullptr;
    MobileAnalyticsClient::Instance().SetAnalyticsCollectionEnabled(false);
    LocalEventLog::Use(nullptr);
    WorldTest::TearDown();
    fs::remove_all(dir);
  }
  void Enter(int scene) {
    world.LoadScene(scene);
    Frame();
  }
  AnalyticsGameEmpty& Stats() {
    AnalyticsGameEmpty::Ensure();
    Frame();
    return *AnalyticsGameEmpty::instant;
  }
  /// The recorded events of one service, in order.
  std::vector<json> Events(const std::string& service = "primary") {
    std::vector<json> out;
    LocalEventLog::Current().Flush();
    std::ifstream in(dir / "stats.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = json::parse(line);
      if (j["service"] == service && j["event"] != "$identify" && j["event"] != "session_start") out.push_back(j);
    }
    return out;
  }
  /// Plays scene 2 for `seconds`, then leaves it for the menu 57.
  void PlayGame(AnalyticsGameEmpty& stats, double seconds, bool finished, bool backed) {
    Enter(2);
    stats.GameStart();
    for (double t = 0; t < seconds - 1e-6; t += 0.25) Frame(0.25);
    if (finished) stats.GameEnd();
    if (backed) stats.GameBackSend();
    Enter(57);
  }

  fs::path dir;
};

TEST_F(StatisticsTest, AGameReportsItsStartAndHowItWasLeft) {
  auto& stats = Stats();
  PlayGame(stats, 90, true, true);
  auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "game_start");
  EXPECT_EQ(events[0]["properties"], (json{{"subGameName", "Shapes"}, {"Build index", "2"}, {"Game group", "Shapes"}}));
  EXPECT_EQ(events[1]["event"], "game_done") << "a finished game left by back is still done";
  EXPECT_EQ(events[1]["properties"]["Build index"], "57") << "the scene being entered";
  EXPECT_FLOAT_EQ(events[1]["properties"]["Delta Time"].get<float>(), 1.5f);

  PlayGame(stats, 100, false, true);
  events = Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[3]["event"], "back_to_menu");
  EXPECT_FLOAT_EQ(events[3]["properties"]["Delta Time"].get<float>(), 1.667f);

  PlayGame(stats, 10, false, false);
  EXPECT_EQ(Events().size(), 5u) << "left with neither flag: only the start";
  EXPECT_FALSE(stats.partys || stats.backed);
}

TEST_F(StatisticsTest, CatalogueEntriesReportTheirKindAndNumber) {
  auto& stats = Stats();
  Enter(57);
  auto& o = world.CreateObject("contact");
  auto& item = o.Add<AnalyticsItem>();
  item.id = -2;
  item.name = "settings_pressed";
  item.sendAnalyticsEvent();
  item.id = 51;
  item.name = "Menu Tapped";
  item.sendAnalyticsEvent();
  auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["properties"],
            (json{{"SettingButtonName", "Contact us"}, {"Build index", "-2"}, {"Game group", "Settings"}}));
  EXPECT_EQ(events[1]["event"], "Menu Tapped");
  EXPECT_EQ(events[1]["properties"], (json{{"GameName", "Shapes"}, {"Build index", "57"}, {"Game group", "Menu"}}))
      << "a positive id reports the active scene with the kind of its own id";
  (void)stats;
}

TEST_F(StatisticsTest, TheSecondaryServiceGetsNumbersAndTidyNames) {
  TitleStatistics::SecondaryAnalyticsIntegration();
  MobileAnalyticsClient::Instance().WaitForCheck();
  ASSERT_NE(TitleStatistics::secondaryAnalyticsApp.load(), nullptr);
  auto& stats = Stats();
  stats.AnalyticsData("Game Done", {{"Game name", "Shapes"}, {"Build index", "57"}, {"Delta Time", 1.5f}});
  auto events = Events("secondary");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "game_done");
  EXPECT_EQ(events[0]["parameters"], (json{{"Game name", "Shapes"}, {"Build index", 57.0}, {"Delta Time", 1.5}}));
}

TEST_F(StatisticsTest, OtherEditionsSendNoGameEvents) {
  engine::Application::identifier = "org.kivro.shapes";
  AnalyticsGameEmpty::Ensure();
  Frame();
  Frame();
  EXPECT_FALSE(AnalyticsGameEmpty::instant);
  EXPECT_TRUE(world.FindObjectsOfType<AnalyticsGameEmpty>().empty());
}

TEST_F(StatisticsTest, TheTitleCountsStartsAndSetsTheFirstOpeningOnce) {
  EventAnalyticsClient::Instance().Stop();
  TitleStatistics::PrimaryAnalyticsBase();
  EventAnalyticsClient::Instance().Stop();
  TitleStatistics::PrimaryAnalyticsBase();
  EXPECT_EQ(engine::Prefs::GetInt("Count"), 2);
  LocalEventLog::Current().Flush();
  std::ifstream in(dir / "stats.jsonl");
  int once = 0, counts = 0;
  for (std::string line; std::getline(in, line);) {
    const auto j = json::parse(line);
    if (j.contains("set_once")) once += static_cast<int>(j["set_once"].contains("first_app_opened"));
    if (j.contains("set")) counts = j["set"]["app_opened_count"].get<int>();
  }
  EXPECT_EQ(once, 1);
  EXPECT_EQ(counts, 2);
}

TEST_F(StatisticsTest, AnEndpointAlsoGetsEachEventWithTheKeyOnlyInAHeader) {
  std::vector<RecordingPoster::Sent> sent;
  engine::HttpPoster::Install(std::make_unique<RecordingPoster>(&sent));
  ProductSettings settings = ProductSettings::Current();
  settings.statisticsEndpoint = "https://stats.example.org/events";
  ProductSettings::Use(settings);
  EventAnalyticsClient::Instance().Stop();
  EventAnalyticsClient::Instance().Init("0123456789abcdef0123456789abcdef");
  auto& stats = Stats();
  Enter(2);
  stats.GameStart();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(json::parse(sent.back().body)["event"], "game_start");
  EXPECT_EQ(sent.back().headers, std::vector<std::string>{"Authorization: Bearer 0123456789abcdef0123456789abcdef"});
  LocalEventLog::Current().Flush();
  std::ifstream in(dir / "stats.jsonl");
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file.find("0123456789abcdef"), std::string::npos) << "the key is not stored";
}

TEST(LocalEventLogTest, TheFileStaysWithinItsCap) {
  const fs::path file = fs::temp_directory_path() / ("kivro-cap-" + std::to_string(::getpid()) + ".jsonl");
  fs::remove(file);
  fs::remove(fs::path(file.string() + ".1"));
  LocalEventLog log(file, 300);
  for (int i = 0; i < 50; ++i) log.Append({{"event", "tap"}, {"n", i}});
  log.Flush();
  EXPECT_LE(fs::file_size(file), 300u);
  EXPECT_LE(fs::file_size(file.string() + ".1"), 300u);
  std::ifstream in(file);
  std::string last;
  for (std::string line; std::getline(in, line);) last = line;
  EXPECT_EQ(json::parse(last)["n"], 49) << "the newest event is kept";
  fs::remove(file);
  fs::remove(fs::path(file.string() + ".1"));
}

TEST(ProductSettingsTest, FileThenEnvironmentAndSecretsAreMasked) {
  const fs::path file = fs::temp_directory_path() / ("kivro-settings-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << R"({"identifier": "org.kivro.colors", "analyticsKey": "0123456789abcdef0123456789abcdef",
                             "mail": {"host": "smtp.example.org", "user": "kivro", "password": "hunter2"}})";
  ::setenv("KIVRO_MAIL_PASSWORD", "from-environment", 1);
  const auto s = ProductSettings::Load(file);
  ::unsetenv("KIVRO_MAIL_PASSWORD");
  EXPECT_EQ(s.identifier, "org.kivro.colors");
  EXPECT_TRUE(s.HasAnalyticsKey());
  EXPECT_EQ(s.mail.password, "from-environment");
  EXPECT_EQ(s.mail.port, 587);
  const std::string line = s.Describe();
  EXPECT_EQ(line.find("from-environment"), std::string::npos);
  EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos);

  std::ofstream(file) << R"({"mail": {"port": "many"}})";
  EXPECT_THROW(ProductSettings::Load(file), std::runtime_error);
  fs::remove(file);
}

}  // namespace
}  // namespace kivro::testing
