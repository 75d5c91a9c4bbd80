/*
 * Compares the caption with the switch, the language and the current font every frame and assigns
 * only what differs, so no change has to be announced to it.
 */
#include "menus/pronounce_label.h"

#include "shell/localization.h"

namespace kivro {

void PronounceLabel::LateUpdate() {
  auto* text = object().Get<engine::UiText>();
  const UICheckBoc* state = box.Get();
  if (text == nullptr || state == nullptr) return;
  const std::string shown = LocalizationLoader::GetAmp(state->checed ? "With Pronunciation" : "Without Pronunciation");
  if (text->text != shown) text->text = shown;
  if (auto* manager = LocalizationManager::localizationManager.Get()) {
    const auto font = manager->GetFont().font;
    if (font && text->font != font) text->font = font;
  }
}

}  // namespace kivro
