// Spoken names and praise: the pronunciation player that speaks a picture's name after a right
// move when the setting is on, its per-scene recordings, and the praise voice that answers when
// a name has no recording. Speaking ducks the sound service's music and effects.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace kivro {

/// Stored setting: pronunciation on when not 0; absent is off.
inline constexpr const char* kPronunciationKey = "KivroPronounse";
/// Opens the debug line for a name that a scene speaks but holds no recording of.
inline constexpr const char* kNoRecordingLog = "no recording of ";
/// Opens the debug line for a recording or praise phrase as it starts to sound.
inline constexpr const char* kSpeaksLog = "speaks ";

/// One recording of a spoken name.
struct SpellIteam {
  SpellIteam() = default;
  SpellIteam(std::string name, engine::AudioClipPtr audioClip)
      : name(std::move(name)), audioClip(std::move(audioClip)) {}
  std::string name;
  engine::AudioClipPtr audioClip;
};

/// Ducks the sound service for the clip's length and speaks the clip on `source` once the volume
/// is down, as loud as every spoken name. Without the sound service nothing is spoken. The intros
/// name their category this way too.
void Speak(const engine::AudioClipPtr& clip, engine::Ref<engine::AudioSource> source);
/// About how long Speak takes to bring the music down before the voice starts, in seconds.
inline constexpr float kSpeechLead = 0.25f;

/// The recordings of a scene and the source that speaks them.
struct SpellBase {
  std::vector<SpellIteam> spellIteams;
  engine::Ref<engine::AudioSource> audioSource;

  /// The clip of the first recording named exactly `name`, else null.
  engine::AudioClipPtr Search(const std::string& name) const;
  /// Ducks the sound service for the clip's length and speaks the clip once the volume is
  /// down. Without the sound service nothing is spoken.
  void Play(const engine::AudioClipPtr& audioClip) const;
  /// Speaks the recording of `name`, or answers with the right-drop sound or praise.
  void FindPlay(const std::string& name);
};

/// The pronunciation player of a speaking scene; the newest one is `audioSpell`.
class AudioSpellController : public engine::Behaviour<AudioSpellController> {
 public:
  static inline engine::Ref<AudioSpellController> audioSpell;

  int item = 0;
  SpellBase spellBase;
  std::string oldIteam;
  bool spell = true;       // pronunciation on; read from the stored setting when created
  bool trueSound = false;  // keep the right-drop sound although names are spoken
  std::map<std::string, int> IteamGet;
  bool goodJob = false;
  bool oneShot = false;   // each recording speaks once a scene
  bool setEnd = false;    // a name without a recording answers with the right-drop sound
  bool onlyGood = false;  // a name without a recording answers with praise (unless setEnd)

  /// Speaks `name` or answers for it. Without recordings, every third different name is praised.
  void PlayByName(const std::string& name);

  void Awake() override;
};

/// The per-scene settings of the pronunciation player, handed over at scene start.
class AudioSpellData : public engine::Behaviour<AudioSpellData> {
 public:
  std::vector<SpellIteam> spellData;
  bool PlayTrue = false;
  bool goodJob = false;
  bool oneShot = false;
  bool setEnd = false;
  bool onlyGood = false;

  void Start() override;
};

/// The praise voice: short phrases, never the same one twice in a row.
class GoodWorkController : public engine::Behaviour<GoodWorkController> {
 public:
  static inline engine::Ref<GoodWorkController> GoodWork;

  std::vector<engine::AudioClipPtr> audio;
  engine::Ref<engine::AudioSource> audioSource;
  bool canPlay = true;
  int lastIndex = 0;

  /// Plays a praise phrase, ducking the sound service while it speaks.
  void PlayGood();

  void Start() override;
};

}  // namespace kivro
