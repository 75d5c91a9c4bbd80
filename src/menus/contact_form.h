// The contact form of the parents' area: a reply address and a message, mailed to the makers'
// support account through the outgoing mail server of the product settings.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/widgets.h"

namespace kivro {

class EmailController : public engine::Behaviour<EmailController> {
 public:
  static constexpr const char* Subject = "test";
  static constexpr size_t ShortestMessage = 5;  // characters
  engine::Ref<engine::InputField> inputEmail;   // on child 0
  engine::Ref<engine::InputField> inputText;    // on child 1
  engine::Ref<engine::UiText> status;           // optional: says that a send failed

  void Start() override;
  /// The send button. A message that was not sent stays in its field.
  void SandMailClick();
  /// Checks and sends; true when the server took the mail (the main menu follows).
  bool SandingMail(const std::string& mail, const std::string& text);
  /// One at sign with something after it that has a dot in it, and no control characters, which
  /// could start a mail header of their own.
  static bool ValidMail(const std::string& email);
};

}  // namespace kivro
