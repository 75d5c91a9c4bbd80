// The mail client against a submission server on loopback that requires STARTTLS and a login
// (delivery, a certificate that is not trusted, no server at all) and against servers that
// refuse the login, offer no STARTTLS, show another name's certificate, refuse STARTTLS or stall.
#include "platform/smtp_mail.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "smtp_mail_fixture.h"

namespace {

// Sends letters with a CurlMailSender to servers on loopback and judges the outcome twice: by the
// string that Send returns, empty for success and a reason otherwise, and by what the server
// recorded. The servers are static, started once for a suite and shared by its tests, while a
// fresh sender belongs to each test. Recorded messages therefore pile up from test to test, and
// counts are compared with the count taken before the send. The hostile servers are picked by
// name, which selects the port, and Heard gives back what that server was told. The payload test
// needs no server.
class SmtpMailTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<mailtest::SmtpServer>(std::filesystem::temp_directory_path() /
                                                    ("kivro-smtp-" + std::to_string(getpid())));
  }
  static void TearDownTestSuite() { server.reset(); }
  // A failed ASSERT in SetUp keeps the test body from running, so no test talks to a server that
  // did not start.
  void SetUp() override { ASSERT_TRUE(server->ok()) << "the test's mail server did not start"; }
  engine::MailAccount Account() const {
    return {.host = "127.0.0.1",
            .port = server->port(),
            .user = mailtest::SmtpServer::User,
            .password = mailtest::SmtpServer::Password,
            .caFile = server->cert().string()};
  }
  static engine::MailMessage Letter(const std::string& body) {
    return {.from = "parent@mail.example.co.uk", .to = mailtest::SmtpServer::User, .subject = "test", .body = body};
  }
  static inline std::unique_ptr<mailtest::SmtpServer> server;
  platform::CurlMailSender sender;
};

TEST_F(SmtpMailTest, AMessageIsDeliveredOverStartTlsAfterTheLogin) {
  // Another test of the suite may have delivered a letter already, so only the growth by one
  // counts.
  const size_t before = server->Messages().size();
  EXPECT_EQ(sender.Send(Account(), Letter("Hello from a parent.\nSecond line, ünïcode.")), "");
  const auto messages = server->Messages();
  ASSERT_EQ(messages.size(), before + 1);
  const std::string& m = messages.back();
  EXPECT_NE(m.find("\"from\": \"parent@mail.example.co.uk\""), std::string::npos) << m;
  EXPECT_NE(m.find("Subject: test"), std::string::npos) << m;
  EXPECT_NE(m.find("Hello from a parent."), std::string::npos) << m;
  EXPECT_NE(m.find(mailtest::SmtpServer::User), std::string::npos) << m;
}

TEST_F(SmtpMailTest, AnUntrustedCertificateOrNoServerIsReported) {
  // Three copies of the working account, each with one field spoilt, so a failure can be laid to
  // that field.
  engine::MailAccount untrusted = Account();
  untrusted.caFile.clear();  // the system's certificates do not know the test's own
  engine::MailAccount noServer = Account();
  noServer.port = 1;  // nothing listens there
  engine::MailAccount noHost = Account();
  noHost.host.clear();
  const size_t before = server->Messages().size();
  for (const auto& [what, account] : {std::pair{"an untrusted certificate", untrusted},
                                      std::pair{"no server", noServer}, std::pair{"no server configured", noHost}}) {
    const std::string failure = sender.Send(account, Letter("This should not arrive."));
    EXPECT_FALSE(failure.empty()) << what;
    // The reason is text that callers may show or log, so it must not repeat the password.
    EXPECT_EQ(failure.find(mailtest::SmtpServer::Password), std::string::npos) << "no password in " << failure;
  }
  // One check after the loop covers the three attempts: none of them left a message behind.
  EXPECT_EQ(server->Messages().size(), before);
}

/// Servers that refuse, cheat or stall: each send fails soon, with a reason, and only a server
/// that has shown the right certificate ever hears of the login.
class HostileMailTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    servers = std::make_unique<mailtest::HostileServers>(std::filesystem::temp_directory_path() /
                                                         ("kivro-hostile-" + std::to_string(getpid())));
  }
  static void TearDownTestSuite() { servers.reset(); }
  void SetUp() override { ASSERT_TRUE(servers->ok()) << "the test's mail servers did not start"; }
  static engine::MailAccount Account(const std::string& name, std::chrono::milliseconds timeout) {
    return {.host = "127.0.0.1",
            .port = servers->port(name),
            .user = "kivro-support@example.org",
            .password = "correct-horse",
            .caFile = (name == "othername" ? servers->otherCert() : servers->cert()).string(),
            .timeout = timeout};
  }
  static engine::MailMessage Letter() {
    return {.from = "parent@example.org", .to = "kivro-support@example.org", .subject = "test", .body = "Hello."};
  }
  static inline std::unique_ptr<mailtest::HostileServers> servers;
  platform::CurlMailSender sender;
};

TEST_F(HostileMailTest, EachFaultFailsSoonAndThePasswordStaysWithTheRightServer) {
  using std::chrono::milliseconds;
  struct Case {
    const char* server;
    milliseconds timeout;  // far above the expected answer, except where the server stalls
    // True for "refuse" alone, the one server here that gets through STARTTLS with the right
    // certificate and so may be sent AUTH.
    bool mayHearLogin;
  };
  for (const Case& c : {Case{"refuse", milliseconds(5000), true}, Case{"plain", milliseconds(5000), false},
                        Case{"othername", milliseconds(5000), false}, Case{"tlserror", milliseconds(5000), false},
                        Case{"hang", milliseconds(300), false}}) {
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = sender.Send(Account(c.server, c.timeout), Letter());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(failure.empty()) << c.server;
    // The limit lies between the two time-outs: waiting out 5000 ms would break it, while "hang"
    // gives up after 300 ms and still fits.
    EXPECT_LT(took, milliseconds(2000)) << c.server << ": an answer, not a time-out";
    EXPECT_EQ(failure.find("correct-horse"), std::string::npos) << c.server << ": " << failure;
    const std::string heard = servers->Heard(c.server);
    if (!c.mayHearLogin) EXPECT_EQ(heard.find("AUTH"), std::string::npos) << c.server << " heard:\n" << heard;
    EXPECT_EQ(heard.find("correct-horse"), std::string::npos) << c.server;
    // DATA is the SMTP command that opens the message itself, so its absence shows that the letter
    // stayed here.
    EXPECT_EQ(heard.find("DATA"), std::string::npos) << c.server << ": no message without a login";
  }
  // Without this the loop could pass for the wrong reason: a send that broke off before the login
  // would also fail quickly and leak nothing.
  EXPECT_NE(servers->Heard("refuse").find("AUTH"), std::string::npos) << "the refusing server was asked to log in";
}

TEST_F(HostileMailTest, AbandoningEndsASendUnderWayAndEveryLaterOne) {
  // The send runs on its own thread, because Abandon has to reach the same sender while Send is
  // blocked. The 10 second time-out is far longer than the waits below, so an early return can't
  // be the time-out. A future from std::async waits for its task when destroyed, so a failed
  // ASSERT still lets the send finish before the fixture goes.
  auto send = std::async(std::launch::async,
                         [this] { return sender.Send(Account("hang", std::chrono::milliseconds(10'000)), Letter()); });
  // Still unfinished after 300 ms, the send is known to be under way when Abandon is called.
  ASSERT_EQ(send.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "the server stalls";
  const auto start = std::chrono::steady_clock::now();
  sender.Abandon();
  ASSERT_EQ(send.wait_for(std::chrono::seconds(1)), std::future_status::ready) << "the send was waited for";
  EXPECT_FALSE(send.get().empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(sender.Send(Account("refuse", std::chrono::milliseconds(5000)), Letter()).empty());
}

// The date is passed in as text, which keeps the payload the same on each run.
TEST(MailPayload, HeadersThenTheBodyWithEveryLineEndedByCrLf) {
  const std::string p =
      platform::MailPayload({.from = "a@b.c", .to = "d@e.f", .subject = "test", .body = "one\ntwo\r\nthree"}, "DATE");
  // "Date: DATE" is 10 characters and CR LF makes 12, so the date has to be the first header.
  EXPECT_EQ(p.substr(0, 12), "Date: DATE\r\n");
  EXPECT_NE(p.find("From: <a@b.c>\r\n"), std::string::npos);
  // The empty line parts headers from body. The bare LF after "one" gains a CR, the CR LF after
  // "two" is not doubled, and "three", which had no ending, gets one.
  EXPECT_NE(p.find("\r\n\r\none\r\ntwo\r\nthree\r\n"), std::string::npos) << p;
}

}  // namespace
