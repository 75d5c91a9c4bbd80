#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "scenes/kit/kit.h"
#include "shell/audio_spell.h"

namespace scenes::kit {
namespace {

std::string SpriteName(engine::Object& item) {
  const auto* r = item.Get<engine::SpriteRenderer>();
  return r != nullptr && r->sprite ? r->sprite->name : std::string();
}

/// Keeps the recording of each slot's name on the word of what the slot's item shows now.
class SlotWords : public engine::Behaviour<SlotWords> {
 public:
  std::vector<std::string> slots;
  std::map<std::string, engine::AudioClipPtr> words;  // by picture name
  PictureOf pictureOf;
  engine::Ref<kivro::AudioSpellData> voice;

  void LateUpdate() override {
    std::map<std::string, engine::Object*> newest;
    for (engine::Object* root : object().scene()->roots()) Collect(root->transform(), newest);
    for (const auto& [slot, item] : newest) {
      const auto word = words.find(pictureOf ? pictureOf(*item) : SpriteName(*item));
      if (word == words.end()) continue;
      if (voice) Bind(voice->spellData, slot, word->second);
      // The player took its copy of the recordings when the scene started.
      if (auto* player = kivro::AudioSpellController::audioSpell.Get())
        Bind(player->spellBase.spellIteams, slot, word->second);
    }
  }

 private:
  /// The item of the latest set for each slot: the last made of the scene's active objects of
  /// the slot's name.
  void Collect(engine::Transform& t, std::map<std::string, engine::Object*>& newest) const {
    if (!t.object().activeSelf()) return;
    if (std::ranges::find(slots, t.object().name) != slots.end()) newest[t.object().name] = &t.object();
    for (int c = 0; c < t.childCount(); ++c) Collect(t.GetChild(c), newest);
  }
  static void Bind(std::vector<kivro::SpellIteam>& items, const std::string& slot, const engine::AudioClipPtr& clip) {
    for (auto& item : items)
      if (item.name == slot) {
        item.audioClip = clip;
        return;
      }
    items.emplace_back(slot, clip);
  }
};

}  // namespace

void WordsBySlot(Stage& stage, kivro::AudioSpellData* voice, std::vector<std::string> slots,
                 const std::vector<PictureWord>& words, PictureOf pictureOf) {
  auto& binder = stage.Empty("SlotWords").Add<SlotWords>();
  binder.slots = std::move(slots);
  for (const PictureWord& w : words)
    binder.words[Stage::Sprite(w.picture)->name] = engine::Resources::LoadClip("voice/" + w.word);
  binder.pictureOf = std::move(pictureOf);
  binder.voice = voice;
}

}  // namespace scenes::kit
