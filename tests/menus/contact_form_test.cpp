// The contact form: which reply addresses pass, and the form played by taps and typing against a
// mail server on loopback: a good message goes and the main menu follows; a refused login or a
// bad address leaves the form with the message still in it; a slow server holds up no frame, and
// quitting while it takes its time holds up no exit.
#include "menus/contact_form.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>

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
  static void TearDownTestSuite() {
    server.reset();
    hostile.reset();
  }
  /// The product settings for a run against the test's server, or another one on loopback.
  void Settings(const std::string& password, int port = 0, const std::filesystem::path& caFile = {}) {
    config = dataDir / "settings-product.json";
    std::filesystem::create_directories(dataDir);
    std::ofstream(config) << R"({"mail": {"host": "127.0.0.1", "port": )" << (port != 0 ? port : server->port())
                          << R"(, "user": ")" << mailtest::SmtpServer::User << R"(", "password": ")" << password
                          << R"(", "caFile": ")" << (caFile.empty() ? server->cert() : caFile).string() << R"("}})";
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
  /// Frames with a real pause between them, for the send that runs aside in real time.
  template <class F>
  bool FramesUntilReally(F done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  bool Sending() {
    const auto* form = world().FindObjectOfType<kivro::EmailController>();
    return form != nullptr && form->sending();
  }
  int FormIndex() { return kivro::SceneManagerExtra::MapScene(Number(SceneId::ContactForm)); }
  static inline std::unique_ptr<mailtest::SmtpServer> server;
  static inline std::unique_ptr<mailtest::HostileServers> hostile;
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
  ASSERT_TRUE(FramesUntilReally([&] { return world().activeScene().buildIndex() != FormIndex(); }, 15));
  EXPECT_EQ(world().activeScene().buildIndex(), kivro::SceneManagerExtra::MapScene(Number(SceneId::MainMenu)));
  const auto messages = server->Messages();
  ASSERT_EQ(messages.size(), before + 1);
  EXPECT_NE(messages.back().find("Our daughter loves the pizza game!"), std::string::npos);
}

TEST_F(ContactFormTest, ARefusedSendOrABadAddressLeavesTheFormWithTheMessageKept) {
  hostile = std::make_unique<mailtest::HostileServers>(std::filesystem::temp_directory_path() /
                                                       ("kivro-form-hostile-" + std::to_string(::getpid())));
  ASSERT_TRUE(hostile->ok());
  const std::string password = "not-the-password";
  Settings(password, hostile->port("refuse"), hostile->cert());
  Start(Number(SceneId::ContactForm));
  Frames(5);
  // Everything logged, at every level, is looked at for the password.
  const auto previous = spdlog::default_logger();
  const auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
  spdlog::set_level(spdlog::level::debug);
  const std::string message = "Please add more dinosaurs.";
  Type("Email", "parent@example.org");
  Type("Message", message);
  ASSERT_TRUE(TapButton("Send"));
  ASSERT_TRUE(FramesUntilReally([&] { return !Sending(); }, 3)) << "the refusal is an answer, not a time-out";
  Frames(10);
  spdlog::set_default_logger(previous);
  EXPECT_EQ(world().activeScene().buildIndex(), FormIndex()) << "the form stays";
  EXPECT_EQ(Field("Message").text, message);
  EXPECT_NE(hostile->Heard("refuse").find("AUTH"), std::string::npos) << "the login was tried and refused";
  int refusals = 0;
  for (const std::string& line : sink->last_formatted()) {
    EXPECT_EQ(line.find(password), std::string::npos) << line;
    refusals += static_cast<int>(line.find("contact mail not sent") != std::string::npos);
  }
  EXPECT_EQ(refusals, 1);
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

/// A port on loopback that takes a connection and never says a word, until it is closed.
class SilentServer {
 public:
  SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 4) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { Close(); }
  int port() const { return port_; }
  /// Whether a client has connected within the time; the connection is then held, unanswered.
  bool Connected(int milliseconds) {
    pollfd waiting{.fd = socket_, .events = POLLIN, .revents = 0};
    if (::poll(&waiting, 1, milliseconds) != 1) return false;
    client_ = ::accept(socket_, nullptr, nullptr);
    return client_ >= 0;
  }
  /// Hangs up on the client.
  void Close() {
    if (client_ >= 0) ::close(std::exchange(client_, -1));
    if (socket_ >= 0) ::close(std::exchange(socket_, -1));
  }

 private:
  int socket_ = -1;
  int client_ = -1;
  int port_ = 0;
};

TEST_F(ContactFormTest, TheFormStaysLiveWhileTheServerTakesItsTimeAndAPressMeanwhileSendsNothing) {
  SilentServer silent;
  ASSERT_NE(silent.port(), 0);
  Settings(mailtest::SmtpServer::Password, silent.port());
  Start(Number(SceneId::ContactForm));
  Frames(5);
  const std::string message = "Could you add a counting song?";
  Type("Email", "parent@example.org");
  Type("Message", message);
  auto* form = world().FindObjectOfType<kivro::EmailController>();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(TapButton("Send"));
  // The frames go on while the mail client waits for the server's first word.
  ASSERT_TRUE(silent.Connected(5000));
  Frames(10);
  EXPECT_TRUE(form->sending());
  EXPECT_FALSE(form->SandingMail("parent@example.org", message)) << "one send at a time";
  ASSERT_TRUE(TapButton("Send"));
  EXPECT_EQ(world().activeScene().buildIndex(), FormIndex());
  // The server hangs up: the send fails, the form stays and keeps the message.
  silent.Close();
  ASSERT_TRUE(FramesUntilReally([&] { return !form->sending(); }, 15));
  Frames(2);
  EXPECT_EQ(world().activeScene().buildIndex(), FormIndex());
  EXPECT_EQ(Field("Message").text, message);
}

/// The program's part of the test below, in a process of its own: the form sends to the server
/// named in the folder's product settings, and the program ends while the send is under way.
/// It tells the test through the descriptor in KIVRO_EXIT_TEST_FD when the runtime is gone.
TEST(ContactFormExit, TheProgramsPart) {
  const char* folder = std::getenv("KIVRO_EXIT_TEST_FOLDER");
  const char* fd = std::getenv("KIVRO_EXIT_TEST_FD");
  if (folder == nullptr || fd == nullptr) GTEST_SKIP() << "run by QuittingDuringASendWaitsForNoServer";
  {
    app::Options options;
    options.scene = Number(SceneId::ContactForm);
    options.headless = true;
    options.drawing = false;
    options.silent = true;
    options.dataDir = std::filesystem::path(folder) / "data";
    options.config = std::filesystem::path(folder) / "product.json";
    app::Runtime runtime(options);
    runtime.Start();
    for (int i = 0; i < 5; ++i) runtime.Frame(1.0 / 30);
    auto* form = runtime.world().FindObjectOfType<kivro::EmailController>();
    if (form == nullptr || !form->SandingMail("parent@example.org", "Please add more trains.")) std::_Exit(3);
    for (int i = 0; i < 10; ++i) {
      runtime.Frame(1.0 / 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!form->sending()) std::_Exit(4);
  }  // the window closes
  if (::write(std::atoi(fd), "x", 1) != 1) std::_Exit(5);
  std::exit(0);  // the end of the program, as after the last frame
}

TEST(ContactFormExit, QuittingDuringASendWaitsForNoServer) {
  // The program runs in a process of its own, for its end is what is measured: the threads that
  // ran aside are joined when a program ends, after the runtime, and with it the mail sender, is gone.
  SilentServer silent;
  ASSERT_NE(silent.port(), 0);
  const auto folder = std::filesystem::temp_directory_path() / ("kivro-form-exit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "product.json") << R"({"mail": {"host": "127.0.0.1", "port": )" << silent.port()
                                         << R"(, "user": "kivro@example.org", "password": "correct-horse"}})";
  int gone[2];
  ASSERT_EQ(::pipe(gone), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(gone[0]);
    ::setenv("KIVRO_EXIT_TEST_FOLDER", folder.c_str(), 1);
    ::setenv("KIVRO_EXIT_TEST_FD", std::to_string(gone[1]).c_str(), 1);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::execl("/proc/self/exe", "menu_tests", "--gtest_filter=ContactFormExit.TheProgramsPart", nullptr);
    std::_Exit(127);
  }
  ::close(gone[1]);
  EXPECT_TRUE(silent.Connected(15000)) << "the send reached the server";
  pollfd closed{.fd = gone[0], .events = POLLIN, .revents = 0};
  EXPECT_EQ(::poll(&closed, 1, 15000), 1) << "the runtime went";
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(child, &status, 0);
  const auto took = std::chrono::steady_clock::now() - start;
  ::close(gone[0]);
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_LT(took, std::chrono::seconds(1)) << "the end of the program waited for the mail server";
}

}  // namespace

namespace {

TEST_F(ContactFormTest, EveryPartOfTheFormStandsClearOfTheNextInsideThePanel) {
  for (const engine::Vec2 size : {engine::Vec2{1280, 720}, engine::Vec2{1024, 768}, engine::Vec2{2560, 1080}}) {
    Start(Number(SceneId::ContactForm), false, size);
    Frames(3);
    kivro::EmailController* mail = world().FindObjectOfType<kivro::EmailController>();
    ASSERT_NE(mail, nullptr);
    auto rect = [&](const engine::Object& o) {
      std::pair<engine::Vec2, engine::Vec2> r;
      o.Get<engine::RectTransform>()->ScreenRect(r.first, r.second);
      return r;
    };
    // Top to bottom; a gap of at least this share of the screen's height between neighbours.
    const std::vector<std::pair<const char*, const engine::Object*>> parts{{"address", &Field("Email").object()},
                                                                           {"message", &Field("Message").object()},
                                                                           {"send button", world().Find("Send")},
                                                                           {"status line", &mail->status->object()}};
    const float gap = size.y * 0.015f;
    const auto panel = rect(*world().Find("Panel"));
    for (size_t k = 0; k < parts.size(); ++k) {
      ASSERT_NE(parts[k].second, nullptr) << parts[k].first;
      const auto r = rect(*parts[k].second);
      EXPECT_TRUE(r.first.x >= panel.first.x && r.second.x <= panel.second.x && r.first.y >= panel.first.y &&
                  r.second.y <= panel.second.y)
          << size.x << "x" << size.y << ": the " << parts[k].first << " stands out of the panel";
      if (k + 1 < parts.size())
        EXPECT_GE(r.first.y - rect(*parts[k + 1].second).second.y, gap)
            << size.x << "x" << size.y << ": the " << parts[k].first << " touches the " << parts[k + 1].first;
    }
    runtime.reset();
  }
}

}  // namespace
