// Start-up refuses bad input with one clear line, before anything opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/runtime.h"
#include "engine/app.h"
#include "shell/scene_manager.h"

namespace {

// The process id gives each test process a data folder of its own, so runs side by side do not
// share saved state; drawing and sound are off.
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
  // Each case spoils a single option of the same base set, so the expected message can be traced
  // to that one option.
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
      // Reached only when the constructor accepted the bad input; ADD_FAILURE records that and
      // lets the remaining cases run.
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
      // An edition that cannot start is recorded and skipped, so one failure does not hide the
      // results of the others.
      ADD_FAILURE() << name << ": " << e.what();
      continue;
    }
    runtime->Start();
    // The table checked below comes up with the first scene, so the start and one frame have to
    // run before it is looked at.
    runtime->Frame(1.0 / 30);
    const auto& table = kivro::SceneManagerExtra::buildGroup;
    // ASSERT rather than EXPECT, because the lines below dereference the table; a failure here
    // ends the whole test.
    ASSERT_TRUE(table) << name << ": the first scene brings up the scene service with the table";
    // Wendor is the exception whose bundle does not end in the edition's own name.
    EXPECT_EQ(table->bundle, "org.kivro." + std::string(name == "Wendor" ? "rezirarur" : name)) << name;
    const engine::Scene& first = runtime->world().activeScene();
    EXPECT_EQ(first.buildIndex(), 0) << name;
    EXPECT_EQ(first.name(), std::filesystem::path(table->splashScenePath).filename().string()) << name;
    // The scene reference above points into this runtime's world, so the runtime goes only after
    // the last check, and before the next edition is built.
    runtime.reset();
  }
}

}  // namespace

namespace {

app::CommandLine Parse(std::vector<const char*> args) {
  // The parser takes arguments as main receives them, with the program name in front.
  args.insert(args.begin(), "kivro");
  return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, EveryStartDrawsItsOwnRandomNumbers) {
  // Two starts alike would show a child the same gate form and the same buttons every time.
  const uint64_t first = Parse({}).options.seed, second = Parse({}).options.seed;
  EXPECT_NE(first, second);
  EXPECT_NE(first, app::Options{}.seed) << "the tools' fixed seed";
}

TEST(CommandLineTest, WindowKeepsAWindowOfItsSizeAndTheEditionDefaultsToTheIdentifiers) {
  const app::CommandLine plain = Parse({});
  EXPECT_FALSE(plain.exitStatus);
  EXPECT_FALSE(plain.options.keepWindow) << "full screen once the title asks";
  EXPECT_EQ(plain.options.edition, "") << "the identifier's";
  const app::CommandLine windowed = Parse({"--window", "800x600", "--edition", "shapes"});
  EXPECT_TRUE(windowed.options.keepWindow);
  EXPECT_EQ(windowed.options.width, 800);
  EXPECT_EQ(windowed.options.height, 600);
  EXPECT_EQ(windowed.options.edition, "shapes");
  // Good arguments leave the exit status unset, as checked above; a size that cannot be read sets
  // it to 2.
  EXPECT_EQ(Parse({"--window", "big"}).exitStatus, 2);
}

}  // namespace

namespace {

TEST(StartTest, TheIdentifierSettingNamesTheEditionUnlessOneIsAsked) {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("kivro-identifier-" + std::to_string(::getpid()) + ".json");
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // Runtime reads it.
  std::ofstream(config) << R"({"identifier": "org.kivro.colors"})";
  struct Case {
    const char* what;
    const char* variable;  // KIVRO_IDENTIFIER, or none
    const char* edition;   // asked on the command line, or none
    const char* plays;
    const char* identifier;
  };
  // The file stays in place for all three rows, so they show the order of precedence: the asked
  // edition, then the variable, then the file. In the last row, numbers replaces the third part of
  // com.maker.shapes.
  const Case cases[] = {{"the file's", nullptr, "", "colors", "org.kivro.colors"},
                        {"the variable's over the file's", "com.maker.shapes", "", "shapes", "com.maker.shapes"},
                        {"the asked edition", "com.maker.shapes", "numbers", "numbers", "com.maker.numbers"}};
  for (const Case& c : cases) {
    if (c.variable != nullptr) setenv("KIVRO_IDENTIFIER", c.variable, 1);
    app::Options o = Base();
    o.config = config;
    o.edition = c.edition;
    app::Runtime runtime(o);
    EXPECT_EQ(runtime.options().edition, c.plays) << c.what;
    EXPECT_EQ(engine::Application::identifier, c.identifier) << c.what;
    // Cleared after each row, because the environment belongs to the whole process and would carry
    // over into later tests.
    unsetenv("KIVRO_IDENTIFIER");
  }
  // With no dots there is no third part to name an edition, and none is asked for, so construction
  // has to throw.
  setenv("KIVRO_IDENTIFIER", "kivro", 1);
  app::Options o = Base();
  o.edition = "";
  EXPECT_THROW(app::Runtime{o}, app::StartError) << "an identifier without a third part names no edition";
  unsetenv("KIVRO_IDENTIFIER");
  std::filesystem::remove(config);
}

}  // namespace
