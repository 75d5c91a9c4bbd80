// The contact form: which reply addresses pass, and the form played by taps and typing against a
// mail server on loopback: a good message goes and the main menu follows; a refused login or a
// bad address leaves the form with the message still in it.
#include "menus/contact_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/widgets.h"
#include "menu_fixture.h"
#include "smtp_mail_fixture.h"

namespace {

using scenes::Number;
using scenes::SceneId;

TEST(ValidMail, OneAtSignAndADottedDomainWithoutControlCharacters) {
  struct Case {
    const char* address;
    bool valid;
  };
  for (const Case c :
       {Case{"parent@example.org", true}, Case{"parent@mail.example.co.uk", true}, Case{"@example.org", true},
        Case{"parent@.org", true}, Case{"parent@example", false}, Case{"parent.example.org", false},
        Case{"a@b@example.org", false}, Case{"parent@example.org\r\nBcc: all@example.org", false},
        Case{"par\tent@example.org", false}, Case{"", false}})
    EXPECT_EQ(kivro::EmailController::ValidMail(c.address), c.valid) << c.address;
}

class ContactFormTest : public menutest::MenuTest {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<mailtest::SmtpServer>(std::filesystem::temp_directory_path() /
                                                    ("kivro-form-smtp-" + std::to_string(::getpid())));
  }
  static void TearDownTestSuite() { server.reset(); }
  /// The product settings for a run against the test's server.
  void Settings(const std::string& password) {
    config = dataDir / "settings-product.json";
    std::filesystem::create_directories(dataDir);
    std::ofstream(config) << R"({"mail": {"host": "127.0.0.1", "port": )" << server->port() << R"(, "user": ")"
                          << mailtest::SmtpServer::User << R"(", "password": ")" << password << R"(", "caFile": ")"
                          << server->cert().string() << R"("}})";
  }
  engine::InputField& Field(const std::string& name) {
    for (engine::InputField* f : world().FindObjectsOfType<engine::InputField>())
      if (f->object().name == name) return *f;
    throw std::runtime_error("no field " + name);
  }
  void Type(const std::string& field, const std::string& text) {
    ASSERT_TRUE(TapButtonLike(field));
    engine::InputField::Type(text);
    Frames(2);
  }
  /// A tap in the middle of a widget of that name.
  bool TapButtonLike(const std::string& name) {
    const auto* rect = Field(name).object().Get<engine::RectTransform>();
    engine::Vec2 min, max;
    rect->ScreenRect(min, max);
    playtest::Finger finger(world().input, false, 5);
    finger.Press((min + max) / 2.0f);
    Frames(1);
    finger.Release();
    Frames(1);
    return true;
  }
  int FormIndex() { return kivro::SceneManagerExtra::MapScene(Number(SceneId::ContactForm)); }
  static inline std::unique_ptr<mailtest::SmtpServer> server;
};

TEST_F(ContactFormTest, AGoodMessageIsMailedAndTheMainMenuFollows) {
  ASSERT_TRUE(server->ok());
  Settings(mailtest::SmtpServer::Password);
  Start(Number(SceneId::ContactForm));
  Frames(5);
  const size_t before = server->Messages().size();
  Type("Email", "parent@mail.example.co.uk");
  Type("Message", "Our daughter loves the pizza game!");
  ASSERT_TRUE(TapButton("Send"));
  ASSERT_TRUE(FramesUntil([&] { return world().activeScene().buildIndex() != FormIndex(); }, 15));
  EXPECT_EQ(world().activeScene().buildIndex(), kivro::SceneManagerExtra::MapScene(Number(SceneId::MainMenu)));
  const auto messages = server->Messages();
  ASSERT_EQ(messages.size(), before + 1);
  EXPECT_NE(messages.back().find("Our daughter loves the pizza game!"), std::string::npos);
}

TEST_F(ContactFormTest, ARefusedSendOrABadAddressLeavesTheFormWithTheMessageKept) {
  ASSERT_TRUE(server->ok());
  Settings("wrong password");
  Start(Number(SceneId::ContactForm));
  Frames(5);
  const size_t before = server->Messages().size();
  const std::string message = "Please add more dinosaurs.";
  Type("Email", "parent@example.org");
  Type("Message", message);
  ASSERT_TRUE(TapButton("Send"));
  Frames(10);
  EXPECT_EQ(world().activeScene().buildIndex(), FormIndex()) << "the form stays";
  EXPECT_EQ(Field("Message").text, message);
  EXPECT_EQ(server->Messages().size(), before);
  // A bad address is shaken off; the good message stays in its field.
  Field("Email").text = "parent-at-example";
  ASSERT_TRUE(TapButton("Send"));
  Frames(30);
  EXPECT_EQ(world().activeScene().buildIndex(), FormIndex());
  EXPECT_EQ(Field("Message").text, message);
  // A message of four characters is too short and is emptied.
  Field("Email").text = "parent@example.org";
  Field("Message").text = "Hi!!";
  ASSERT_TRUE(TapButton("Send"));
  Frames(5);
  EXPECT_EQ(Field("Message").text, "");
}

}  // namespace
