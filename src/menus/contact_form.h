// The contact form of the parents' area: a reply address and a message, mailed to the makers'
// support account through the outgoing mail server of the product settings.
#pragma once

#include <string>

#include "engine/jobs.h"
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
  /// Takes the answer of a send under way.
  void Update() override;
  /// The send button. A message that was not sent stays in its field.
  void SandMailClick();
  /// Checks and starts the send, which runs aside while the form stays on screen; when the server
  /// has taken the mail, the main menu follows. False when the address or the message is refused,
  /// or while a send is still under way (a second press sends nothing).
  bool SandingMail(const std::string& mail, const std::string& text);
  /// A send has started and the server has not answered yet.
  bool sending() const { return send_.running(); }
  /// One at sign with something after it that has a dot in it, and no control characters, which
  /// could start a mail header of their own.
  static bool ValidMail(const std::string& email);

 private:
  /// Empty when the server took the mail, else what failed.
  engine::jobs::Background<std::string> send_;
};

}  // namespace kivro
