// Stored settings: kinds of values, atomic replacement, damaged files, pipes, full disks, unwritable
// folders and a second process.
#include "engine/storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/log.h"
#include "support/small_disk.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("kivro-prefs-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "prefs.json";
    log::ResetErrorCount();
    // Warnings are counted here instead of being printed.
    previous = spdlog::default_logger();
    sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
    spdlog::set_level(spdlog::level::warn);
  }
  void TearDown() override {
    spdlog::set_default_logger(previous);
    Prefs::Open({});
    fs::remove_all(folder);
    EXPECT_EQ(log::ErrorCount(), 0u) << "settings trouble is a warning, never an error";
  }
  size_t Warnings() const { return sink->last_raw().size(); }

  fs::path folder, file;
  std::shared_ptr<spdlog::logger> previous;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
};

TEST_F(PrefsTest, ValuesKeepTheirKindAcrossASaveAndAReopen) {
  Prefs::Open(file);
  EXPECT_FALSE(Prefs::HasKey("Count"));
  EXPECT_EQ(Prefs::GetInt("Count", 7), 7);
  Prefs::SetInt("Count", 3);
  Prefs::SetFloat("MainMenu_Pos", 2.0f);  // a whole-numbered float stays a float
  Prefs::SetFloat("Menu_Pos", -12.625f);
  Prefs::SetString("KivroLanguage", "hye");
  Prefs::SetString("Note", "\"quoted\" \xd5\xa2\n");  // UTF-8 and escapes
  EXPECT_TRUE(Prefs::dirty());
  EXPECT_FALSE(fs::exists(file)) << "nothing is written before a save";
  Prefs::Save();
  EXPECT_FALSE(Prefs::dirty());

  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("Count"), 3);
  EXPECT_EQ(Prefs::GetFloat("MainMenu_Pos"), 2.0f);
  EXPECT_EQ(Prefs::GetFloat("Menu_Pos"), -12.625f);
  EXPECT_EQ(Prefs::GetString("KivroLanguage"), "hye");
  EXPECT_EQ(Prefs::GetString("Note"), "\"quoted\" \xd5\xa2\n");
  // A key holds one kind: asking for another gives the fallback.
  EXPECT_EQ(Prefs::GetFloat("Count", -1), -1);
  EXPECT_EQ(Prefs::GetInt("MainMenu_Pos", -1), -1);
  EXPECT_EQ(Prefs::GetString("Count", "none"), "none");
  Prefs::SetString("Count", "three");  // a Set may change the kind
  EXPECT_EQ(Prefs::GetInt("Count", -1), -1);

  Prefs::DeleteKey("Menu_Pos");
  Prefs::DeleteKey("Missing");
  Prefs::Save();
  Prefs::Open(file);
  EXPECT_FALSE(Prefs::HasKey("Menu_Pos"));
  EXPECT_EQ(Prefs::GetString("Count"), "three");
  Prefs::DeleteAll();
  Prefs::Save();
  Prefs::Open(file);
  EXPECT_FALSE(Prefs::HasKey("KivroLanguage"));
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(PrefsTest, SavingReplacesTheFileInsteadOfRewritingIt) {
  Prefs::Open(file);
  Prefs::SetInt("Count", 1);
  Prefs::Save();
  // A second name for the old file shows whether the save wrote into it or replaced it.
  const fs::path old = folder / "old.json";
  fs::create_hard_link(file, old);
  const std::string before = Read(old);
  Prefs::SetInt("Count", 2);
  Prefs::Save();
  EXPECT_EQ(Read(old), before) << "the old file was rewritten in place: a kill could leave half of it";
  EXPECT_NE(Read(file), before);
  EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp"));

  // A temporary file left by a killed save is ignored and later overwritten.
  Write(folder / "prefs.json.tmp", "{\"Count\": 99, \"bro");
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("Count"), 2);
  Prefs::SetInt("Count", 3);
  Prefs::Save();
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("Count"), 3);
}

TEST_F(PrefsTest, AKillDuringSavingLosesAtMostTheLastWrite) {
  // A child saves an ever larger count as fast as it can and is killed at a random moment; the
  // file must then hold a whole, earlier or current, state.
  for (int round = 0; round < 12; ++round) {
    Prefs::Open({});  // the child keeps the folder while it runs
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Prefs::Open(file);
      const int start = Prefs::GetInt("Count", 0);
      for (int n = start + 1;; ++n) {
        Prefs::SetInt("Count", n);
        Prefs::SetString("Padding", std::string(static_cast<size_t>(2000 + n % 4000), 'x'));
        Prefs::Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1500 * round));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    Prefs::Open(file);
    EXPECT_FALSE(fs::exists(folder / "prefs.json.damaged")) << "round " << round;
    if (!fs::exists(file)) continue;  // killed before its first save
    const int n = Prefs::GetInt("Count", -1);
    EXPECT_GT(n, 0) << "round " << round;
    EXPECT_EQ(Prefs::GetString("Padding").size(), static_cast<size_t>(2000 + n % 4000)) << "round " << round;
  }
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(PrefsTest, ADamagedFileIsSetAsideAndDefaultsAreUsed) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"cut short", "{\"Count\": 4, \"KivroLang"},
      {"not an object", "[1, 2, 3]"},
      {"binary", "\x89PNG\r\n\x1a\n\x00\x01"},
  };
  int n = 0;
  for (const Case& c : cases) {
    Write(file, c.text);
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::HasKey("Count")) << c.what;
    EXPECT_EQ(Prefs::GetInt("Count", 5), 5) << c.what;
    EXPECT_FALSE(fs::exists(file)) << c.what;
    const fs::path kept =
        n == 0 ? folder / "prefs.json.damaged" : folder / ("prefs.json.damaged-" + std::to_string(n + 1));
    EXPECT_EQ(Read(kept), c.text) << c.what << ": each damaged file is kept under its own name";
    ++n;
  }
  EXPECT_EQ(Warnings(), 3u);

  // A folder in the file's place is set aside too, so that the settings can be saved.
  fs::create_directories(file / "inside");
  Prefs::Open(file);
  EXPECT_TRUE(fs::is_directory(folder / "prefs.json.damaged-4" / "inside"));
  EXPECT_EQ(Warnings(), 4u);

  Prefs::SetInt("Count", 1);
  Prefs::Save();
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("Count"), 1);

  // Entries of kinds we never write are left out; the rest is kept.
  Write(file, R"({"Count": 2, "List": [1], "Big": 99999999999, "Name": "a", "Half": 0.5})");
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("Count"), 2);
  EXPECT_EQ(Prefs::GetString("Name"), "a");
  EXPECT_EQ(Prefs::GetFloat("Half"), 0.5f);
  EXPECT_FALSE(Prefs::HasKey("List"));
  EXPECT_FALSE(Prefs::HasKey("Big"));
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(PrefsTest, AnUnwritableFolderWarnsOnceAndKeepsTheValues) {
  Write(folder / "blocked", "a file where the folder should be");
  Prefs::Open(folder / "blocked" / "kivro" / "prefs.json");
  for (int i = 0; i < 5; ++i) {
    Prefs::SetInt("Count", i);
    Prefs::Save();
  }
  EXPECT_EQ(Warnings(), 1u);
  EXPECT_EQ(Prefs::GetInt("Count"), 4);
  EXPECT_TRUE(Prefs::dirty()) << "the changes wait for a write that succeeds";
}

TEST_F(PrefsTest, EveryDamagedFileKeepsItsOwnCopy) {
  // Ninety-nine copies kept before: the hundredth damaged file must not replace any of them.
  for (int n = 1; n < 100; ++n)
    Write(folder / (n == 1 ? std::string("prefs.json.damaged") : "prefs.json.damaged-" + std::to_string(n)),
          "copy " + std::to_string(n));
  Write(file, "{\"Count\": 100, \"Kivro");
  Prefs::Open(file);
  for (int n = 1; n < 100; ++n)
    ASSERT_EQ(Read(folder / (n == 1 ? std::string("prefs.json.damaged") : "prefs.json.damaged-" + std::to_string(n))),
              "copy " + std::to_string(n));
  EXPECT_EQ(Read(folder / "prefs.json.damaged-100"), "{\"Count\": 100, \"Kivro");
  ASSERT_EQ(Warnings(), 1u);
  EXPECT_NE(sink->last_formatted().back().find("prefs.json.damaged-100"), std::string::npos)
      << "the log names the copy that holds it";
}

TEST_F(PrefsTest, APipeInTheFilesPlaceNeitherHoldsTheStartNorStopsTheSaving) {
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  auto opened = std::async(std::launch::async, [this] { Prefs::Open(file); });
  if (opened.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
    // Let the stuck reader go, so that the test can end.
    const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    FAIL() << "reading the settings waited on a pipe";
  }
  opened.get();
  EXPECT_EQ(fs::status(folder / "prefs.json.damaged").type(), fs::file_type::fifo) << "the pipe is set aside";
  Prefs::SetInt("Count", 1);
  EXPECT_TRUE(Prefs::Save());
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("Count"), 1);

  // A pipe where the temporary file goes is replaced, not written into.
  ASSERT_EQ(::mkfifo((folder / "prefs.json.tmp").c_str(), 0644), 0);
  Prefs::SetInt("Count", 2);
  auto saved = std::async(std::launch::async, [] { return Prefs::Save(); });
  if (saved.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
    const int reader = ::open((folder / "prefs.json.tmp").c_str(), O_RDONLY | O_NONBLOCK);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (reader >= 0) ::close(reader);
    FAIL() << "saving waited on a pipe";
  }
  EXPECT_TRUE(saved.get());
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("Count"), 2);
}

TEST_F(PrefsTest, AFailedWriteIsTriedAgainUntilItSucceeds) {
  SmallDisk disk(folder / "disk");
  if (!disk.ok()) GTEST_SKIP() << "mounting a small file system needs root";
  const fs::path onDisk = disk.path() / "prefs.json";
  Prefs::Open(onDisk);
  Prefs::SetInt("Count", 1);
  ASSERT_TRUE(Prefs::Save());
  disk.Fill();
  Prefs::SetInt("Count", 2);
  Prefs::SetString("KivroLanguage", std::string(2000, 'x'));  // more than the disk has left
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(Prefs::dirty());
  EXPECT_EQ(nlohmann::json::parse(Read(onDisk))["Count"], 1) << "the old file stays whole";
  EXPECT_FALSE(fs::exists(disk.path() / "prefs.json.tmp"));
  EXPECT_EQ(Warnings(), 1u);

  // Room again: the end of a frame writes the pending change without a further one.
  disk.Free();
  Prefs::SetRetryDelay(0);
  {
    World world;
    world.AddSystem<PrefsSystem>();
    world.Frame(1.0 / 30);
    EXPECT_FALSE(Prefs::dirty());
    EXPECT_EQ(nlohmann::json::parse(Read(onDisk))["Count"], 2);

    // Full again, for the rest of the run: the save when the world goes tries once more.
    disk.Fill();
    Prefs::SetInt("Count", 3);
    world.Frame(1.0 / 30);
    EXPECT_TRUE(Prefs::dirty());
    disk.Free();
    Prefs::SetRetryDelay(3600);
    world.Frame(1.0 / 30);
    EXPECT_TRUE(Prefs::dirty()) << "the frame-end save waits after a failure";
  }
  Prefs::SetRetryDelay(2);
  EXPECT_FALSE(Prefs::dirty());
  EXPECT_EQ(nlohmann::json::parse(Read(onDisk))["Count"], 3);
  Prefs::Open({});
}

TEST_F(PrefsTest, OneProcessAtATimeKeepsTheFolder) {
  Prefs::Open(file);
  Prefs::SetInt("Count", 1);
  Prefs::Save();
  // Another process is turned away, with what it would change kept in its memory only.
  const auto other = [this] {
    const pid_t child = ::fork();
    if (child == 0) {
      try {
        Prefs::Open(file);
      } catch (const PrefsInUse& e) {
        Prefs::SetInt("Count", 99);
        Prefs::Save();
        _exit(std::string(e.what()).find(folder.string()) != std::string::npos ? 3 : 4);
      }
      Prefs::SetInt("Count", Prefs::GetInt("Count") + 1);
      _exit(Prefs::Save() ? 0 : 5);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(other(), 3) << "turned away, with the folder named";
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("Count"), 1);
  Prefs::Open({});  // let go: now the other one may
  EXPECT_EQ(other(), 0);
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("Count"), 2);
}

TEST_F(PrefsTest, ACounterStopsAtTheLargestInt) {
  Prefs::Open({});
  EXPECT_EQ(Prefs::CountUp("Count"), 1);
  Prefs::SetInt("Count", std::numeric_limits<int>::max() - 1);
  EXPECT_EQ(Prefs::CountUp("Count"), std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs::CountUp("Count"), std::numeric_limits<int>::max());
  Prefs::SetString("Count", "three");
  EXPECT_EQ(Prefs::CountUp("Count"), 1);
}

TEST_F(PrefsTest, InMemorySettingsWriteNothingAndTheSystemSavesAtFrameEnd) {
  Prefs::Open({});
  Prefs::SetInt("Count", 1);
  Prefs::Save();
  EXPECT_EQ(Prefs::GetInt("Count"), 1);
  EXPECT_TRUE(fs::is_empty(folder));

  Prefs::Open(file);
  {
    World world;
    world.AddSystem<PrefsSystem>();
    Prefs::SetInt("Count", 2);
    world.Frame(1.0 / 30);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(nlohmann::json::parse(Read(file))["Count"], 2);
    Prefs::SetInt("Count", 3);
  }  // the world goes: the last change is saved
  EXPECT_EQ(nlohmann::json::parse(Read(file))["Count"], 3);
}

}  // namespace
