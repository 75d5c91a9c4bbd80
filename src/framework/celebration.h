// The celebration that ends every game: the end sound, a shade that dims the scene, bubbles that
// rise for the child to pop, the end report and, when set, the return to the game's menu.
#pragma once

#include <memory>
#include <vector>

#include "engine/render.h"
#include "engine/world.h"
#include "framework/draggable.h"
#include "framework/object_pool.h"

namespace kivro {

using ComponentPool = ObjectPool<engine::Component>;

/// One bubble of the celebration, on the root of each copy; its picture is the first child.
class PostActionItem : public engine::Behaviour<PostActionItem> {
 public:
  engine::Ref<engine::Transform> partclePrefab;
  engine::SpritePtr postSprite;
  engine::SpritePtr startSprite;
  engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
  float bakePoint = 0;
  float exploidPoint = 0;
  int number = 0;
  bool exploded = false;
  engine::Ref<engine::Transform> posPicking;
  int sorting = 50;
  engine::MaterialPtr postMaterial;
  engine::MaterialPtr startMaterial;
  float size = 1;
  bool both = true;
  float sinRandomofset = 0;
  float exploadTime = 2;
  engine::Vec3 pos{0.0f};
  std::shared_ptr<CameraPointer> cameraPointer;
  std::shared_ptr<ComponentPool> objectPool;

  /// Every spawn: full opacity, not popped. A copy used before gets its start look back at its
  /// first frame, once the spawn has given it its pictures.
  void Reset();

  void Start() override;
  void Update() override;

 private:
  void ApplyStartLook();
  void Explod();
  void HandBack();
  bool setUp_ = false;
  bool lookPending_ = false;
};

/// On the celebration object, switched off until the game is won.
class PartyPostAction : public engine::Behaviour<PartyPostAction> {
 public:
  struct ActionSprite {
    engine::SpritePtr postSprite;
    engine::SpritePtr startSprite;
    float rot = 0;  // fixed tilt in degrees; 0 = none
  };

  engine::Ref<engine::Transform> partclePrefab;
  std::vector<ActionSprite> actionSprite;
  engine::SpritePtr postSprite;
  engine::SpritePtr startSprite;
  engine::Ref<PostActionItem> PostActionItemPrefab;
  engine::Ref<engine::Transform> pospicking;
  float interval = 0.1f;
  float rand = 0;
  float startPos = 0, endPos = 0;
  float buttomPos = 0, topPos = 0;
  int sortingLayer = 50;
  engine::MaterialPtr postMaterial;
  engine::MaterialPtr startMaterial;
  float size = 1;
  float t = 0;
  float loadSceneTime = 0;
  bool loadMenu = false;
  bool rotating = false;
  std::shared_ptr<engine::AsyncLoad> async;
  bool randomize = false;
  bool simulate = false;
  engine::Ref<engine::SpriteRenderer> shadow;
  bool sortShadow = true;
  bool instCount = false;
  engine::Vec3 lastPosition{0.0f};
  bool sanded = false;

  /// Bubbles popped by touch since the last celebration started.
  static inline int indownFromStart = 0;
  /// The pool of the celebration that started last.
  static inline std::shared_ptr<ComponentPool> objectPool;

  void Start() override;
  void Update() override;

 private:
  void Spawn();
  engine::Vec3 RowPosition();
  std::shared_ptr<ComponentPool> pool_;
};

}  // namespace kivro
