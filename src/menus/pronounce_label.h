// The caption beside the pronunciation switch: "With Pronunciation" or "Without Pronunciation",
// in the current language, following the switch.
#pragma once

#include "engine/object.h"
#include "engine/widgets.h"
#include "menus/settings_menu.h"

namespace kivro {

class PronounceLabel : public engine::Behaviour<PronounceLabel> {
 public:
  engine::Ref<UICheckBoc> box;
  void LateUpdate() override;
};

}  // namespace kivro
