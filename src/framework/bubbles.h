// Bubbles that are not the celebration's: ambient bubbles rising from below the screen, a bubble
// that holds an object until it is tapped, and the bubbles of an interlude that lead on.
#pragma once

#include <memory>

#include "engine/audio.h"
#include "engine/render.h"
#include "engine/world.h"
#include "framework/object_pool.h"

namespace kivro {

/// An ambient bubble copy; its sprite is on its own object. Decoration: it reacts to no touch.
class AmbientBubble : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> sr;
  bool canExplode = false;
  bool exploded = false;
  float size = 0;
  float bakePoint = 0;
  float exploidPoint = 0;
  float sinRandomoffset = 0;
  std::shared_ptr<ObjectPool<engine::Component>> objectPool;
  engine::Ref<engine::Transform> particlePrefab;

  void Start() override;
  void OnEnable() override { exploded = false; }
  void Update() override;

 private:
  void Burst();
};

/// Releases bursts of ambient bubbles after random pauses, as long as its scene lives.
class AmbientBubbleSpawner : public engine::Component {
 public:
  engine::Ref<AmbientBubble> bubblePrefab;
  engine::Ref<engine::Transform> particlePrefab;
  float startPos = 0, endPos = 0;
  float bottomPos = 0, topPos = 0;
  engine::Vec3 lastPosition{0.0f};
  float t = 0;
  int count = 10;
  float interval = 0.5f;
  bool randomize = true;
  float rand = 0;

  void Start() override;
  void Update() override;

 protected:
  /// The first pause is a whole number of seconds below this; the first burst has this many
  /// bubbles at least and `firstCountEnd` - 1 + 1 at most (count + 1 bubbles).
  int firstPauseEnd = 10;
  int firstCountBegin = 3;
  int firstCountEnd = 7;
  /// The static pool of the concrete spawner class.
  virtual std::shared_ptr<ObjectPool<engine::Component>>& SharedPool() = 0;

 private:
  void Spawn();
  std::shared_ptr<ObjectPool<engine::Component>> pool_;
};

class UnderwaterBubble : public engine::Behaviour<UnderwaterBubble, AmbientBubble> {};
class Bubble : public engine::Behaviour<Bubble, AmbientBubble> {};

class UnderWaterBubbleManager : public engine::Behaviour<UnderWaterBubbleManager, AmbientBubbleSpawner> {
 public:
  static inline std::shared_ptr<ObjectPool<engine::Component>> objectPool;

 protected:
  std::shared_ptr<ObjectPool<engine::Component>>& SharedPool() override { return objectPool; }
};

/// The twin spawner with a shorter first pause (0 to 3 s) and a smaller first burst (3 to 5).
class BubbleAnim : public engine::Behaviour<BubbleAnim, AmbientBubbleSpawner> {
 public:
  static inline std::shared_ptr<ObjectPool<engine::Component>> objectPool;
  BubbleAnim() {
    firstPauseEnd = 4;
    firstCountBegin = 2;
    firstCountEnd = 5;
  }

 protected:
  std::shared_ptr<ObjectPool<engine::Component>>& SharedPool() override { return objectPool; }
};

/// A bubble that holds an object: a tap sets its burst object free, the holder falls and,
/// with `toMenu`, the scene returns to the older tap menu 2 seconds later.
class BubbleBoom : public engine::Behaviour<BubbleBoom> {
 public:
  engine::AudioClipPtr audio;
  bool phisicsOn = true;
  bool hasChild = false;
  engine::Ref<engine::Transform> parent;
  bool toMenu = false;

  /// The holder falls under gravity; its frame animation stops.
  void PhisicsOn(engine::Transform& holder);
  /// The tap: what a press on the bubble's collider does.
  void OnTapped();

  void Update() override;
};

/// A bubble of an interlude scene: it bursts when tapped near or after a random delay; the tenth
/// burst lets the preloaded next scene take over. Each interlude scene counts afresh.
class BubblesEfectes : public engine::Behaviour<BubblesEfectes> {
 public:
  engine::Ref<engine::Transform> particles;
  float t = 0;
  float delayTime = 0;
  static inline int numbers = 0;
  static inline std::shared_ptr<engine::AsyncLoad> scene;

  void Start() override;
  void Update() override;

 private:
  void Burst();
  /// The SceneType object of the interlude that made the shared preload.
  static inline engine::Ref<engine::Object> owner_;
};

}  // namespace kivro
