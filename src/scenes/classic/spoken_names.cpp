/*
 * Files a word's recording under the given name in the word list on a root named "Voice"; where
 * none has one, nothing is added.
 */
#include "engine/resources.h"
#include "scenes/classic/classic.h"
#include "shell/audio_spell.h"

namespace scenes {

void SpeakAs(Stage& stage, const std::string& name, const std::string& word) {
  for (engine::Object* root : stage.scene().roots()) {
    if (root->name != "Voice") continue;
    if (auto* words = root->Get<kivro::AudioSpellData>()) {
      words->spellData.emplace_back(name, engine::Resources::LoadClip("voice/" + word));
      return;
    }
  }
}

}  // namespace scenes
