/*
 * Checks a reply address and a message, then mails them without holding up the frames. Start finds
 * the two input fields by child position, and the button handler passes their texts to
 * SandingMail, which either refuses them or starts a background send. From then on send_ carries
 * the state: Update polls it and, once the answer is in, shows the failure or loads the main menu.
 */
#include "menus/contact_form.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/mail.h"
#include "shell/animation_controller.h"
#include "shell/localization.h"
#include "shell/product_settings.h"
#include "shell/scene_manager.h"

namespace kivro {
namespace {

constexpr engine::Vec3 ShakeSwing{5, 0, 0};
constexpr float ShakeSpeed = 30;
constexpr int ShakeTimes = 2;

// Empty pieces are kept, so there is one part more than there are separators: "a@" gives "a" and
// "", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == at) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so five two-byte letters,
// ten bytes in all, count as 5 and just reach ShortestMessage.
size_t Characters(const std::string& utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void EmailController::Start() {
  if (transform().childCount() > 0) inputEmail = transform().GetChild(0).object().Get<engine::InputField>();
  if (transform().childCount() > 1) inputText = transform().GetChild(1).object().Get<engine::InputField>();
}

bool EmailController::ValidMail(const std::string& email) {
  const bool control = std::any_of(email.begin(), email.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
  if (control) return false;
  const auto parts = Split(email, '@');
  return parts.size() == 2 && Split(parts[1], '.').size() >= 2;
}

void EmailController::SandMailClick() {
  engine::InputField* email = inputEmail.Get();
  engine::InputField* message = inputText.Get();
  if (email == nullptr || message == nullptr) return;
  SandingMail(email->text, message->text);
}

bool EmailController::SandingMail(const std::string& mail, const std::string& text) {
  if (sending()) return false;
  const bool longEnough = Characters(text) >= ShortestMessage;
  if (!ValidMail(mail) || !longEnough) {
    // Either refusal shakes the address field, but the message is cleared only when it is itself
    // too short, so a mistyped address costs no text.
    if (engine::InputField* field = inputEmail.Get())
      Animation::AnimationController().ShakePosition(field->transform(), ShakeSwing, *this, ShakeSpeed, ShakeTimes, {});
    if (!longEnough)
      if (engine::InputField* message = inputText.Get()) message->text.clear();
    return false;
  }
  const ProductSettings::Mail& settings = ProductSettings::Current().mail;
  engine::MailAccount account{.host = settings.host,
                              .port = settings.port,
                              .user = settings.user,
                              .password = settings.password,
                              .caFile = settings.caFile};
  engine::MailMessage letter{
      .from = mail, .to = settings.to.empty() ? settings.user : settings.to, .subject = Subject, .body = text};
  if (engine::UiText* line = status.Get()) line->text.clear();
  // The server may take up to its time-out to answer: the frames go on meanwhile.
  send_ = engine::jobs::Background<std::string>::Run(
      [sender = engine::MailSender::Current(), account = std::move(account), letter = std::move(letter)] {
        // A missing sender yields a non-empty text, so Update handles it like any other failed
        // send.
        return sender != nullptr ? sender->Send(account, letter) : std::string("no mail client");
      });
  return true;
}

void EmailController::Update() {
  if (!send_.done()) return;
  const std::string failure = send_.Take();
  if (!failure.empty()) {
    engine::log::Warn("contact mail not sent: {}", failure);
    if (engine::UiText* line = status.Get()) line->text = LocalizationLoader::GetAmp("Could not send");
    return;
  }
  SceneManagerExtra::LoadScene(kMainMenuScene);
}

}  // namespace kivro
