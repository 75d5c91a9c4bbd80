// Typing from the window into the engine's input fields.
#pragma once

#include "platform/display.h"

namespace platform {

/// Sends the display's typed text and editing keys to the focused input field, and turns the
/// platform's text input (the on-screen keyboard on phones) on only while a field is focused.
/// The display must outlive the connection; call it again for a new display.
void ConnectTextInput(Display& display);

}  // namespace platform
