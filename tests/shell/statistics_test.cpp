// Usage statistics: what is recorded when a game starts, ends or is left, in the local file and
// on the network port; the product settings they read.
#include "shell/statistics.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/app.h"
#include "engine/http.h"
#include "engine/storage.h"
#include "shell/product_settings.h"
#include "shell_fixture.h"
#include "support/small_disk.h"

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

  engine::Prefs::SetInt("Count", std::numeric_limits<int>::max());
  EventAnalyticsClient::Instance().Stop();
  TitleStatistics::PrimaryAnalyticsBase();
  EXPECT_EQ(engine::Prefs::GetInt("Count"), std::numeric_limits<int>::max()) << "no wrap to negative";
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

TEST(LocalEventLogTest, AFullDiskLeavesNoHalfLine) {
  const fs::path where = fs::temp_directory_path() / ("kivro-full-" + std::to_string(::getpid()));
  {
    SmallDisk disk(where);
    if (!disk.ok()) GTEST_SKIP() << "mounting a small file system needs root";
    const fs::path file = disk.path() / "stats.jsonl";
    LocalEventLog log(file);
    log.Append({{"event", "first"}});
    log.Flush();
    disk.Fill();
    // Most of this fits into the room left in the file's last block, the rest does not.
    log.Append({{"event", "cut"}, {"padding", std::string(6000, 'x')}});
    log.Flush();
    disk.Free();
    log.Append({{"event", "after"}});
    log.Flush();
    std::ifstream in(file);
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
      const json j = json::parse(line, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << "a damaged line: " << line.substr(0, 80);
      events.push_back(j["event"]);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"first", "after"}));
  }
  fs::remove_all(where);
}

TEST(LocalEventLogTest, APipeInTheFilesPlaceHoldsNothingAndGetsNothing) {
  const fs::path dir = fs::temp_directory_path() / ("kivro-pipe-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "stats.jsonl";
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  for (const bool reader : {false, true}) {
    // With a reader a write would go through; without one an open for writing would wait.
    const int end = reader ? ::open(file.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    auto log = std::make_shared<LocalEventLog>(file);
    auto written = std::async(std::launch::async, [log] {
      log->Append({{"event", "tap"}});
      log->Flush();
    });
    if (written.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
      const int release = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);  // let the stuck writer go
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::close(release);
      FAIL() << "appending waited on a pipe";
    }
    if (end >= 0) {
      char got[64];
      EXPECT_LE(::read(end, got, sizeof got), 0) << "nothing goes into a pipe";
      ::close(end);
    }
    EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo);
  }
  fs::remove_all(dir);
}

TEST(ProductSettingsTest, ADamagedFileNamesItselfAndItsFault) {
  const fs::path dir = fs::temp_directory_path() / ("kivro-config-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.json");
  std::ofstream(dir / "array.json") << "[1, 2]";
  std::ofstream(dir / "cut.json") << R"({"mail": {"host": "smtp.exa)";
  std::ofstream(dir / "port.json") << R"({"mail": {"port": 70000}})";
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0644), 0);
  struct Case {
    fs::path file;
    const char* says;
  };
  const Case cases[] = {{dir / "array.json", "one JSON object"}, {dir / "cut.json", "parse error"},
                        {dir / "port.json", "port number"},      {dir / "folder.json", "is a folder"},
                        {dir / "pipe.json", "not a plain file"}, {"/dev/zero", "not a plain file"},
                        {dir / "missing.json", "no such file"}};
  for (const Case& c : cases) {
    auto loaded = std::async(std::launch::async, [&c] { return ProductSettings::Load(c.file); });
    ASSERT_EQ(loaded.wait_for(std::chrono::seconds(3)), std::future_status::ready) << c.file << " holds the start";
    try {
      loaded.get();
      ADD_FAILURE() << c.file << " was taken";
    } catch (const ProductSettings::Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
  ::setenv("KIVRO_MAIL_PORT", "smtp", 1);
  EXPECT_THROW(ProductSettings::Load(std::nullopt), ProductSettings::Error);
  ::unsetenv("KIVRO_MAIL_PORT");
  fs::remove_all(dir);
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
  EXPECT_NE(line.find("password=(set)"), std::string::npos) << line;

  // The debug log shows them so, and only so.
  const auto previous = spdlog::default_logger();
  const auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
  spdlog::set_level(spdlog::level::debug);
  ProductSettings::Load(file);
  spdlog::set_default_logger(previous);
  const auto logged = sink->last_formatted();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("product settings: " + line), std::string::npos) << logged[0];
  EXPECT_EQ(logged[0].find("hunter2"), std::string::npos);

  std::ofstream(file) << R"({"mail": {"port": "many"}})";
  EXPECT_THROW(ProductSettings::Load(file), std::runtime_error);
  fs::remove(file);
}

}  // namespace
}  // namespace kivro::testing
