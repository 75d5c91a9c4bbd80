/*
 * Answers a spoken name with its recording, the right-drop effect or a praise phrase. PlayByName
 * is the entry and counts names in scenes without recordings; FindPlay picks the answer, and both
 * recordings and phrases end in Speak, which lowers the sound service first. The static references
 * audioSpell and GoodWork join the parts, and while one is empty the calls that need it do
 * nothing. The player's Awake has to run before AudioSpellData starts, because the scene's
 * settings are copied into whatever audioSpell refers to at that moment.
 */
#include "shell/audio_spell.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "shell/audio_manager.h"

namespace kivro {

namespace {

constexpr float kDuckedVolume = 0.3f;  // the service's volume while a voice speaks
constexpr float kVoiceScale = 5;       // a voice is recorded softer than the effects
constexpr size_t kNamesBeforePraise = 3;

void Praise() {
  if (auto* good = GoodWorkController::GoodWork.Get()) good->PlayGood();
}

}  // namespace

void Speak(const engine::AudioClipPtr& clip, engine::Ref<engine::AudioSource> source) {
  auto* service = AudioManager::instance.Get();
  if (!clip || service == nullptr) return;
  // The voice starts later than this call, when the source may be gone, so the callback holds a
  // Ref and checks it again.
  service->TurnVolumeLow(clip->length(), kDuckedVolume, [clip, source] {
    auto* s = source.Get();
    if (s == nullptr) return;
    engine::log::Debug("{}'{}'", kSpeaksLog, clip->name);
    s->PlayOneShot(clip, kVoiceScale);
  });
}

engine::AudioClipPtr SpellBase::Search(const std::string& name) const {
  for (const auto& item : spellIteams)
    if (item.name == name) return item.audioClip;
  return nullptr;
}

void SpellBase::Play(const engine::AudioClipPtr& audioClip) const { Speak(audioClip, audioSource); }

void SpellBase::FindPlay(const std::string& name) {
  const auto* player = AudioSpellController::audioSpell.Get();
  if (player == nullptr || !player->spell) return;
  if (const auto clip = Search(name)) {
    if (name.empty()) {
      Praise();
      return;
    }
    Play(clip);
    if (player->oneShot) {
      // Keeping the entry without its clip leaves the name known, so its next call falls through
      // to the effect or praise without the log line.
      for (auto& item : spellIteams)
        if (item.name == name) item.audioClip = nullptr;
    }
    return;
  }
  // A scene without recordings answers with praise on purpose; one with recordings lacks this one
  // (a name that a scene answers on purpose has a recording without a clip).
  const bool known = std::ranges::any_of(spellIteams, [&](const SpellIteam& item) { return item.name == name; });
  if (!spellIteams.empty() && !known) engine::log::Debug("{}'{}'", kNoRecordingLog, name);
  // setEnd outranks onlyGood. With neither set, a draw of 0 or 1 decides and 1 gives the effect.
  const bool rightSound = player->setEnd || (!player->onlyGood && engine::World::Current().random.Range(0, 2) == 1);
  if (rightSound) {
    AudioManager::PlayEffect(Effect::Right, true);
  } else {
    Praise();
  }
}

void AudioSpellController::Awake() {
  audioSpell = this;
  spell = engine::Prefs::GetInt(kPronunciationKey, 0) != 0;
}

void AudioSpellController::PlayByName(const std::string& name) {
  if (!spell) return;
  ++IteamGet[name];
  // The map's size counts different names, so repeats do not advance it: the names a, a, b reach
  // FindPlay, then c makes the size 3, which clears the map and praises.
  if (!spellBase.spellIteams.empty() || IteamGet.size() < kNamesBeforePraise) {
    spellBase.FindPlay(name);
    oldIteam = name;
    return;
  }
  IteamGet.clear();
  Praise();
}

void AudioSpellData::Start() {
  auto* player = AudioSpellController::audioSpell.Get();
  if (player == nullptr) return;
  player->spellBase.spellIteams = spellData;
  player->trueSound = PlayTrue;
  player->goodJob = goodJob;
  player->oneShot = oneShot;
  player->setEnd = setEnd;
  player->onlyGood = onlyGood;
}

void GoodWorkController::Start() {
  if (GoodWork && GoodWork.Get() != this) {
    world().Destroy(*this);
    return;
  }
  GoodWork = this;
}

void GoodWorkController::PlayGood() {
  if (audio.empty()) return;
  const int count = static_cast<int>(audio.size());
  int index = engine::World::Current().random.Range(0, count);
  // A repeated draw moves on to the next phrase, wrapping at the end; a single phrase stays at
  // index 0.
  if (index == lastIndex) index = (index + 1) % count;
  lastIndex = index;
  if (canPlay) Speak(audio[static_cast<size_t>(index)], audioSource);
}

}  // namespace kivro
