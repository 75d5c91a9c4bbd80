// The mail client against a submission server on loopback that requires STARTTLS and a login:
// delivery, a refused login, a certificate that is not trusted, and no server at all.
#include "platform/smtp_mail.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "smtp_mail_fixture.h"

namespace {

class SmtpMailTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<mailtest::SmtpServer>(std::filesystem::temp_directory_path() /
                                                    ("kivro-smtp-" + std::to_string(getpid())));
  }
  static void TearDownTestSuite() { server.reset(); }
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

TEST_F(SmtpMailTest, FailuresAreReportedAndDeliverNothing) {
  struct Case {
    const char* what;
    engine::MailAccount account;
  };
  engine::MailAccount wrongPassword = Account();
  wrongPassword.password = "wrong";
  engine::MailAccount untrusted = Account();
  untrusted.caFile.clear();  // the system's certificates do not know the test's own
  engine::MailAccount noServer = Account();
  noServer.port = 1;  // nothing listens there
  engine::MailAccount noHost = Account();
  noHost.host.clear();
  const size_t before = server->Messages().size();
  for (const Case& c : {Case{"a refused login", wrongPassword}, Case{"an untrusted certificate", untrusted},
                        Case{"no server", noServer}, Case{"no server configured", noHost}}) {
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = sender.Send(c.account, Letter("This should not arrive."));
    EXPECT_FALSE(failure.empty()) << c.what;
    EXPECT_EQ(failure.find(mailtest::SmtpServer::Password), std::string::npos) << "no password in " << failure;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(11)) << c.what << " within the time-out";
  }
  EXPECT_EQ(server->Messages().size(), before);
}

TEST(MailPayload, HeadersThenTheBodyWithEveryLineEndedByCrLf) {
  const std::string p =
      platform::MailPayload({.from = "a@b.c", .to = "d@e.f", .subject = "test", .body = "one\ntwo\r\nthree"}, "DATE");
  EXPECT_EQ(p.substr(0, 12), "Date: DATE\r\n");
  EXPECT_NE(p.find("From: <a@b.c>\r\n"), std::string::npos);
  EXPECT_NE(p.find("\r\n\r\none\r\ntwo\r\nthree\r\n"), std::string::npos) << p;
}

}  // namespace
