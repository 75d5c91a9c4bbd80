/*
 * Keeps one sound service alive between scenes and lets scene components feed it. A scene's
 * AudioController hands over its clips and music in Start, so the service must have registered
 * itself in Awake by then, and effect indexes refer to the list handed over last. Ducking and
 * music switches drive the volume of the same source through routines on the service, each stage
 * started by the completion action of the one before. Stopping the service's routines therefore
 * breaks such a chain wherever it stands. OutputLevel works apart from this, on the master gain of
 * the device.
 */
#include "shell/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"
#include "shell/animation_controller.h"
#include "shell/audio_spell.h"
#include "shell/game_events.h"

namespace kivro {

using Animation::AnimationController;

namespace {

constexpr float kDuckSpeed = 20;     // rate of the fade down to the ducked volume
constexpr float kRestoreSpeed = 10;  // rate of the fade back to full volume after a ducking
constexpr float kMusicOutSpeed = 10;
constexpr float kMusicInSpeed = 5;
constexpr float kFadeEpsilon = 0.01f;

/// A setter that drives the volume of the service's source while both exist.
AnimationController::PropertyAssinFunction VolumeOf(engine::Ref<engine::AudioSource> source) {
  return [source](float f) {
    if (auto* s = source.Get()) s->volume = f;
  };
}

}  // namespace

void AudioManager::Awake() {
  audioSource = object().Get<engine::AudioSource>();
  if (!instance) {
    instance = this;
    Install(*this, *this);
  } else if (instance.Get() != this) {
    // The first service stays; a later one gives up its own parts, not its object.
    world().Destroy(*this);
    if (auto* source = audioSource.Get()) world().Destroy(*source);
  }
  audioSource1 = object().Get<engine::AudioSource>();
  if (object().parentObject() == nullptr) world().KeepAcrossLoads(object());
}

void AudioManager::OnDestroy() { StopAllRoutines(); }

void AudioManager::PlayByIndex(int i, bool foce) {
  if (i == Effect::Pop) {
    const auto now = static_cast<float>(world().time.time);
    // A refused pop leaves `lastSound` alone. With pops at 2.00, 2.03 and 2.06 the second is
    // dropped, and the third is measured from 2.00 and passes this limit.
    if (now - lastSound < PopInterval) return;
    lastSound = now;
  }
  if (i == Effect::Right && !foce) {
    if (const auto* spell = AudioSpellController::audioSpell.Get();
        spell != nullptr && !spell->spellBase.spellIteams.empty() && !spell->trueSound && spell->spell) {
      return;  // the spoken name takes the place of the right-drop sound
    }
  }
  // Tested before the cast to size_t, which would turn a negative index into a huge one. An empty
  // list refuses every index.
  if (i < 0 || i >= static_cast<int>(audioClips.size())) return;
  const engine::AudioClipPtr& clip = audioClips[static_cast<size_t>(i)];
  const double now = world().time.time;
  // A start that lies ahead of `now` is dropped too: if the clock ever went back, it would
  // otherwise block its clip until the time caught up.
  std::erase_if(recentShots_,
                [now](const auto& shot) { return now - shot.second >= RepeatInterval || now < shot.second; });
  // Compares clips, not indexes, so two indexes that share one clip count as the same effect.
  if (std::ranges::any_of(recentShots_, [&](const auto& shot) { return shot.first == clip.get(); })) return;
  auto* source = audioSource.Get();
  if (source == nullptr) return;
  source->PlayOneShot(clip);
  // Recorded only when the effect is really started, so refused requests do not lengthen the
  // block.
  recentShots_.emplace_back(clip.get(), now);
}

void AudioManager::PlayClipShot(const engine::AudioClipPtr& audioClip) {
  if (!audioClip) return;
  if (auto* source = audioSource.Get()) source->PlayOneShot(audioClip);
}

void AudioManager::TurnVolumeLow(float time, float scale, std::function<void()> turned) {
  // An earlier fade left running would go on writing the same volume against this one.
  StopAllRoutines();
  auto* source = audioSource.Get();
  if (source == nullptr) return;
  // The closures below run frames or seconds later, so they hold a checked reference in place of a
  // bare `this`.
  engine::Ref<AudioManager> self(this);
  auto restore = [self, time, turned = std::move(turned)] {
    if (turned) turned();
    // Looked up after `turned` has run, since that call may itself bring the service to an end.
    auto* service = self.Get();
    if (service == nullptr) return;
    AnimationController().WaitFor(
        *service,
        [self] {
          auto* s = self.Get();
          if (s == nullptr || !s->audioSource) return;
          // The target comes before the start value: the volume rises to 1 from whatever it is
          // when the hold ends, which need not be `scale`.
          AnimationController().PropertyAnimation(*s, {}, VolumeOf(s->audioSource), 1, s->audioSource->volume,
                                                  kRestoreSpeed, {}, kFadeEpsilon);
        },
        time);
  };
  AnimationController().PropertyAnimation(*this, {}, VolumeOf(audioSource), scale, source->volume, kDuckSpeed,
                                          std::move(restore), kFadeEpsilon);
}

void AudioManager::SetSounds(std::vector<engine::AudioClipPtr> clips, engine::AudioClipPtr mainMusic) {
  // Replaced before the music is compared, so a scene that shares its music with the last one
  // still gets its own effects.
  audioClips = std::move(clips);
  SetMainMusic(std::move(mainMusic));
}

void AudioManager::SetMainMusic(engine::AudioClipPtr mainMusic) {
  auto* source = audioSource.Get();
  // Music shared by two scenes is not faded out and in again.
  if (source == nullptr || source->clip == mainMusic) return;
  // The fade-out starts from 1, so a volume left low by a cut ducking does not carry over into it.
  source->volume = 1;
  engine::Ref<AudioManager> self(this);
  auto fadeIn = [self, mainMusic] {
    auto* s = self.Get();
    if (s == nullptr || !s->audioSource) return;
    // Swapped only in the completion action of the fade-out, when the old music is down to zero
    // volume.
    s->audioSource->clip = mainMusic;
    AnimationController().PropertyAnimation(*s, {}, VolumeOf(s->audioSource), 1, s->audioSource->volume, kMusicInSpeed,
                                            {}, kFadeEpsilon);
    s->audioSource->Play();
  };
  AnimationController().PropertyAnimation(*this, {}, VolumeOf(audioSource), 0, 1, kMusicOutSpeed, std::move(fadeIn),
                                          kFadeEpsilon);
}

void AudioManager::Play() {
  engine::log::Debug("Play");
  if (auto* source = audioSource.Get()) source->Play();
}

void AudioController::Start() {
  if (auto* service = AudioManager::instance.Get()) {
    service->SetSounds(audioClips, mainMusic);
    if (auto* still = AudioManager::instance.Get()) still->Play();
  }
  if (auto* game = object().Get<IGam>()) {
    // The closure holds nothing of this controller; the service is looked up when the game ends.
    game->AddGameEnd([] { AudioManager::PlayEffect(Effect::Win); });
  }
}

void OutputLevel::Start() {
  current_ = engine::Ref<OutputLevel>(this);
  // Decibels become a gain factor: 0 gives 1, 6 gives about 2, and -20 gives 0.1.
  engine::AudioDevice::Current().SetMasterGain(std::pow(10.0f, decibels / 20));
}

void OutputLevel::OnDestroy() {
  // When the next scene's level starts before this one is destroyed, `current_` already names the
  // newer one, and its gain must stay.
  if (current_.Get() != this) return;
  current_ = {};
  engine::AudioDevice::Current().SetMasterGain(1);
}

}  // namespace kivro
