// What the application may hand to the system: data folder and openable addresses.
#include "engine/app.h"

#include <gtest/gtest.h>
#include <stdlib.h>

using namespace engine;

namespace {

TEST(Application, OnlyWebAndMailAddressesAreOpenedAndThoseOnlyEncoded) {
  struct Case {
    const char* url;
    const char* opened;  // nullptr: refused
  };
  const Case cases[] = {
      {"https://kivro.org/parents?a=1&b=%20#top", "https://kivro.org/parents?a=1&b=%20#top"},
      {"HTTP://kivro.org", "HTTP://kivro.org"},
      {"mailto:hello@kivro.org?subject=Kivro support", "mailto:hello@kivro.org?subject=Kivro%20support"},
      {"https://a.org/ --new-window", "https://a.org/%20--new-window"},  // one argument, never an option
      {"https://a.org/\"`$(x)`\"", "https://a.org/%22%60$(x)%60%22"},
      {"https://a.org/\xd5\xa2", "https://a.org/%D5%A2"},
      {"https://", nullptr},
      {"mailto:", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"--help", nullptr},
      {" https://a.org", nullptr},
      {"https://a.org/\n; rm -rf ~", nullptr},
      {"https://a.org/\x7f", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto opened = Application::OpenableUrl(c.url);
    if (c.opened == nullptr) {
      EXPECT_FALSE(opened.has_value()) << c.url;
    } else {
      EXPECT_EQ(opened.value_or("(refused)"), c.opened) << c.url;
    }
  }
}

TEST(Application, DataFolderFollowsTheDesktopConventions) {
  const char* xdg = getenv("XDG_DATA_HOME");
  const std::string savedXdg = xdg ? xdg : "";
  const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/home/child", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(Application::DefaultDataPath(), "/data/kivro");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Application::DefaultDataPath(), "/home/child/.local/share/kivro");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Application::DefaultDataPath(), "/home/child/.local/share/kivro");
  setenv("HOME", savedHome.c_str(), 1);
  if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
