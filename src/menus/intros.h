// The category intros: the category's word, the mascot and a few of its pictures fly in, a voice
// names the category and the edition's main menu follows. Six share one frame (a held preload of
// the main menu, released once); the numbers intro loads the menu at its end instead, and the
// flash-cards intro runs as chains of completion callbacks.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/world.h"

namespace kivro {

/// What the preloading intros share: the held load of the main menu and its release.
class IntroBase {
 public:
  std::shared_ptr<engine::AsyncLoad> asyncOperation;
  /// Lets the held load in; only the first call counts.
  void Release();
  /// Seconds from now until the release: the rest of a voice of `length` seconds started at
  /// `startedAt` (scene time), plus `extra`; 0 once the voice is over.
  static float VoiceRest(double now, double startedAt, float length, float extra);

 protected:
  /// The scene service and the held preload of `buildIndex` as it is (31 for the intros).
  void CommonStart(int buildIndex = 31);
  /// Releases after `seconds` of real time, on `host`.
  void ReleaseAfter(engine::Component& host, float seconds);

 private:
  std::shared_ptr<bool> released_ = std::make_shared<bool>(false);
};

using Transforms = std::vector<engine::Ref<engine::Transform>>;

class ShapesTitleController : public engine::Behaviour<ShapesTitleController>, public IntroBase {
 public:
  Transforms shapes, shapesPoints;
  engine::Ref<engine::Transform> hand;
  engine::SpritePtr clearShapes;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Transform> kivro, kivroPoint, fox;
  std::vector<engine::AudioClipPtr> sounds;  // 0 pop, 1 voice
  engine::Ref<engine::AudioSource> audioSource;
  double ti = 0;
  void Start() override;

 private:
  static engine::Routine allShapes(engine::Ref<ShapesTitleController> self);
  static engine::Routine shapeDo(engine::Ref<ShapesTitleController> self, engine::Ref<engine::Transform> shape,
                                 engine::Ref<engine::Transform> point);
};

class SplashAnimalHome : public engine::Behaviour<SplashAnimalHome>, public IntroBase {
 public:
  Transforms animals, animalsPlaces;
  engine::Ref<engine::Transform> logo, logoPoint, kivro, animal;
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClipPtr audioClip;
  void Start() override;

 private:
  static engine::Routine AnimalsSplash(engine::Ref<SplashAnimalHome> self);
};

class SplashBigSmall : public engine::Behaviour<SplashBigSmall>, public IntroBase {
 public:
  Transforms spawnPlaces, iteams, iteamsPlaces, animals;
  engine::Ref<engine::Transform> logo, bigsmall;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::AudioClipPtr> audioClip;  // 0 pop, 1 voice
  void Start() override;

 private:
  static engine::Routine BigSmall(engine::Ref<SplashBigSmall> self);
};

class SplashColors : public engine::Behaviour<SplashColors>, public IntroBase {
 public:
  Transforms fishes, fishesPoints, ships;
  engine::Ref<engine::Transform> logo, colors;
  std::vector<engine::AudioClipPtr> audioClips;  // 0 arrival, 1 voice
  engine::Ref<engine::AudioSource> audioSource;
  void Start() override;

 private:
  static engine::Routine IESplashColors(engine::Ref<SplashColors> self);
};

class SplashNumbers : public engine::Behaviour<SplashNumbers> {
 public:
  Transforms numbers;  // three
  engine::Ref<engine::Transform> submarin, kivro;
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClipPtr voice;  // names the category as the mascot greets
  void Start() override;

 private:
  static engine::Routine NumSplash(engine::Ref<SplashNumbers> self);
  int seated_ = 0;
};

class SplashPuzzleController : public engine::Behaviour<SplashPuzzleController>, public IntroBase {
 public:
  engine::Ref<engine::SpriteRenderer> hidenFigure;
  Transforms figurePuzzle, puzzlePlaces, puzzles;
  engine::Ref<engine::Transform> fullFigure, kivro, puzzle;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::AudioClipPtr> audioClips;  // 0 pop, 1 voice
  void Start() override;

 private:
  static engine::Routine PuzzleSplash(engine::Ref<SplashPuzzleController> self);
};

class splashFalshcardsController : public engine::Behaviour<splashFalshcardsController>, public IntroBase {
 public:
  Transforms cardsVidible, cardsInvisible;
  engine::Ref<engine::Transform> kivru, flashcards;
  engine::Ref<engine::Object> particle;
  std::vector<engine::AudioClipPtr> audioClips;  // 0 voice, 1 burst
  engine::Ref<engine::AudioSource> audioSource;
  double timeClip = 0;
  void Start() override;

 private:
  void Burst();
  void MascotStep(int step);
  void WordStep(int step);
};

}  // namespace kivro
