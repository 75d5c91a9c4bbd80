// What the application may hand to the system: data folder and openable addresses.
#include "engine/app.h"

#include <gtest/gtest.h>
#include <stdlib.h>

using namespace engine;

namespace {

// Checks two static functions of Application: a table of addresses with the answer expected for
// each, and the data folder for several settings of HOME and XDG_DATA_HOME. The second test
// changes the environment of the whole process and so sets the variables back at its end.
TEST(Application, OnlyPlainWebAndMailAddressesAreOpenable) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"https://kivro.org/parents", true},
      {"HTTP://kivro.org", true},
      {"mailto:hello@kivro.org?subject=Hi", true},
      {"https://", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://a.org/ --new-window", false},  // a space would split it into an option
      {"https://a.org/\n; rm -rf ~", false},
      {"https://a.org/\x7f", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(Application, DataFolderFollowsTheDesktopConventions) {
  const char* xdg = getenv("XDG_DATA_HOME");
  // The values are copied first, since setenv may invalidate what getenv returned; xdg itself is
  // later only tested for null.
  const std::string savedXdg = xdg ? xdg : "";
  const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/home/child", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(Application::DefaultDataPath(), "/data/kivro");
  // A relative path is passed over as if the variable were unset.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Application::DefaultDataPath(), "/home/child/.local/share/kivro");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Application::DefaultDataPath(), "/home/child/.local/share/kivro");
  setenv("HOME", savedHome.c_str(), 1);
  if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
