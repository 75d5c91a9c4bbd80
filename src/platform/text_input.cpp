/*
 * Joins the display and the engine's input fields both ways: two callbacks carry text and editing
 * keys in, and a port object passes the request for text input back.
 */
#include "platform/text_input.h"

#include <memory>

#include "engine/widgets.h"

namespace platform {

namespace {

class DisplayTextInput final : public engine::TextInputPort {
 public:
  explicit DisplayTextInput(Display& display) : display_(display) {}
  void SetActive(bool active) override { display_.SetTextInput(active); }

 private:
  Display& display_;
};

}  // namespace

void ConnectTextInput(Display& display) {
  display.onTextInput = [](const std::string& utf8) { engine::InputField::Type(utf8); };
  display.onKeyDown = [](const std::string& name) {
    if (auto key = engine::EditKeyNamed(name)) engine::InputField::Key(*key);
  };
  engine::TextInputPort::Set(std::make_unique<DisplayTextInput>(display));
  // A field may already have been focused before the port was set.
  display.SetTextInput(engine::InputField::Focused() != nullptr);
}

}  // namespace platform
