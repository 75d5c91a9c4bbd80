// Start-up refuses bad input with one clear line, before anything opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/runtime.h"
#include "shell/scene_manager.h"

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

TEST(StartTest, EveryEditionStartsFromItsOwnTableInTheSceneThatItsTableNamesFirst) {
  for (const std::string& name : app::EditionNames()) {
    app::Options o = Base();
    o.edition = name;
    std::unique_ptr<app::Runtime> runtime;
    try {
      runtime = std::make_unique<app::Runtime>(o);
    } catch (const app::StartError& e) {
      ADD_FAILURE() << name << ": " << e.what();
      continue;
    }
    runtime->Start();
    runtime->Frame(1.0 / 30);
    const auto& table = kivro::SceneManagerExtra::buildGroup;
    ASSERT_TRUE(table) << name << ": the first scene brings up the scene service with the table";
    EXPECT_EQ(table->bundle, "org.kivro." + std::string(name == "Wendor" ? "rezirarur" : name)) << name;
    const engine::Scene& first = runtime->world().activeScene();
    EXPECT_EQ(first.buildIndex(), 0) << name;
    EXPECT_EQ(first.name(), std::filesystem::path(table->splashScenePath).filename().string()) << name;
    runtime.reset();
  }
}

}  // namespace
