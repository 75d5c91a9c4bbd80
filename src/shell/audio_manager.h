// The persistent sound service: effects by index into the current scene's clip list, the
// scene's music with cross-fades, and ducking while a name or praise is spoken.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "shell/effect_player.h"

namespace kivro {

class AudioManager : public engine::Behaviour<AudioManager>, public EffectPlayer {
 public:
  /// The single service; the first one created wins.
  static inline engine::Ref<AudioManager> instance;

  /// Shortest game time between two pop effects, in seconds.
  static constexpr float PopInterval = 0.05f;
  /// Shortest game time between two starts of one effect, in seconds: as for pops, a frame or
  /// two at the slowest frame rate.
  static constexpr double RepeatInterval = 0.05;

  engine::Ref<engine::AudioSource> audioSource;   // plays the music and every effect
  engine::Ref<engine::AudioSource> audioSource1;  // the same source, kept across loads with the service
  std::vector<engine::AudioClipPtr> audioClips;   // the current scene's effects by index
  float lastSound = 0;                            // game time of the last pop that played
  bool DontDestroy = false;

  /// Plays effect `i` once over whatever plays. A right-drop sound gives way to a spoken name
  /// unless `foce`; pops are rate limited; an index past the list plays nothing. An effect asked
  /// for again within RepeatInterval of its start (a game's own end sound, the end hook of
  /// AudioController and the celebration's) plays once: starts that close are not heard as two,
  /// only as one twice as loud and blurred.
  void PlayByIndex(int i, bool foce) override;
  /// Plays `audioClip` once on the service's source; a null clip plays nothing.
  void PlayClipShot(const engine::AudioClipPtr& audioClip);
  /// Ducks to `scale`, calls `turned` once the volume is down, holds `time` real seconds and
  /// comes back to full volume. A new ducking cuts an earlier one and any music switch.
  void TurnVolumeLow(float time, float scale, std::function<void()> turned);
  /// Takes the scene's effects, then switches to its music.
  void SetSounds(std::vector<engine::AudioClipPtr> clips, engine::AudioClipPtr mainMusic);
  /// Fades the current music out and `mainMusic` in; nothing when it already plays it.
  void SetMainMusic(engine::AudioClipPtr mainMusic);
  /// Starts the source's clip from its beginning.
  void Play();

  /// Plays an effect when the service exists: the one helper for "play it if there is sound".
  static void PlayEffect(int i, bool foce = false) { EffectPlayer::Play(i, foce); }

  void Awake() override;
  void OnDestroy() override;

 private:
  /// The effects started within the last RepeatInterval, with the game time of their start.
  std::vector<std::pair<const engine::AudioClip*, double>> recentShots_;
};

/// A scene's effects and music, handed to the sound service when the scene starts; also ties the
/// game's end to the win sound when its object carries a game (IGam).
class AudioController : public engine::Behaviour<AudioController> {
 public:
  std::vector<engine::AudioClipPtr> audioClips;
  engine::AudioClipPtr mainMusic;

  void Start() override;
};

/// Raises everything that sounds by `decibels` while its scene lives: a menu, with only music and
/// taps, then stands as loud as a game, whose voice and effects add to the same music. The scene
/// started last sets the level; the usual level comes back when that scene goes.
class OutputLevel : public engine::Behaviour<OutputLevel> {
 public:
  float decibels = 0;

  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<OutputLevel> current_;
};

}  // namespace kivro
