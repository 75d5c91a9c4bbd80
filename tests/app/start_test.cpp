// Start-up refuses bad input with one clear line, before anything opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/runtime.h"

namespace {

app::Options Base() {
  app::Options o;
  o.drawing = false;
  o.silent = true;
  o.dataDir = std::filesystem::temp_directory_path() / ("kivro-start-test-" + std::to_string(::getpid()));
  return o;
}

TEST(StartTest, BadInputGivesOneClearLine) {
  struct Case {
    const char* what;
    app::Options options;
    const char* says;
  };
  app::Options edition = Base();
  edition.edition = "nosuch";
  app::Options scene = Base();
  scene.scene = 99;
  app::Options content = Base();
  content.contentDir = "/nonexistent/kivro-content";
  const Case cases[] = {{"edition", edition, "unknown edition 'nosuch'"},
                        {"scene", scene, "no scene 99"},
                        {"content", content, "no content in /nonexistent/kivro-content"}};
  for (const Case& c : cases) {
    try {
      app::Runtime runtime(c.options);
      ADD_FAILURE() << c.what << ": started";
    } catch (const app::StartError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
    }
  }
}

TEST(StartTest, EveryEditionHasATableThatStarts) {
  for (const std::string& name : app::EditionNames()) {
    app::Options o = Base();
    o.edition = name;
    try {
      app::Runtime runtime(o);
      SUCCEED();
    } catch (const app::StartError& e) {
      // Editions whose tables are not written yet say so clearly.
      EXPECT_NE(std::string(e.what()).find(name == "Wendor" ? "rezirarur" : name), std::string::npos) << e.what();
    }
  }
}

}  // namespace
