// Components that decorate sprites and scenes: a coloured outline that can melt away, a shadow
// that lifts while the screen is held, a snowfall of pictures, particles on touch and the
// antialiasing service of every scene's camera.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/particles.h"
#include "engine/render.h"
#include "engine/world.h"

namespace kivro {

/// A border of thickness `position` around a sprite, drawn by eight offset masks of the sprite
/// and an outline picture shown only inside them and behind the sprite.
class OutlineScript : public engine::Behaviour<OutlineScript> {
 public:
  /// The outline picture, loaded once and shared by all outlines.
  static inline std::string outlineResource = "pictures/kit/outline";
  static inline engine::SpritePtr Outline_Sprite;

  std::vector<engine::Ref<engine::Object>> outline_masks;
  float pos = 0.1f;
  float size = 0.95f;
  float scale = 1.1f;
  float position = 0.08f;
  float sizes = 0.95f;
  float outline_scale = 1.1f;
  engine::Color Outline_Color;
  engine::Ref<engine::Object> outline_SP;

  void MaskPos();
  void Scale();
  void SpawnOutlineSP();
  /// Removes the outline picture, so no outline shows; the masks stay.
  void DestroyOutline();
  /// The border shrinks from 0.1 to about 0 in one second. Started by the caller on its own host.
  engine::Routine Scales();
  /// The sprite grows from 0.95 to about 1 in one second.
  engine::Routine Scales_Back();

  void Start() override;
  void Update() override;
};

/// A soft dark copy behind a sprite that lifts away and tilts the sprite while the screen is held.
class SpriteShadow : public engine::Behaviour<SpriteShadow> {
 public:
  engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
  engine::Ref<engine::SpriteRenderer> m_shadowRenderer;
  bool shadowRender = false;
  float pos = 0;
  engine::MaterialPtr post;

  void Start() override;
  void Update() override;
};

/// Marks a piece emitted by an ObjectParticle.
class ParticleSnow : public engine::Behaviour<ParticleSnow> {
 public:
  engine::Ref<class ObjectParticle> objectParticle;
};

/// Emits rows of falling pictures, each piece living `liveTime` seconds.
class ObjectParticle : public engine::Behaviour<ObjectParticle> {
 public:
  std::vector<engine::SpritePtr> sprites;
  int Objcount = 5;
  float liveTime = 1;
  int allcount = 100;
  bool simulate = true;
  std::vector<engine::Ref<engine::Transform>> particles;
  float m_t = 0;

  /// Pieces fanned out above the emitter, each gone after a second.
  void CreateParticles();

  void Start() override;
  void Update() override;

 private:
  void Row();
  engine::Object& Piece(int i);
};

/// Lets the particle systems under its first child emit while the screen is held.
class PraticleClick : public engine::Behaviour<PraticleClick> {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> particleSystem;
  void Start() override;
  void Update() override;
};

class ParticleSystemEffects : public engine::Behaviour<ParticleSystemEffects> {};

/// The settings of the antialiasing camera effect.
struct Antialiasing {
  bool enabled = true;
};

/// A persistent service that gives every scene's main camera the same antialiasing effect.
class CameraPostProcesingManager : public engine::Behaviour<CameraPostProcesingManager> {
 public:
  Antialiasing antialiasing;
  static inline engine::Ref<CameraPostProcesingManager> postProcesingManager;

  /// The platform calls it whenever the active scene changes.
  void ChangeScene(engine::Scene* previous, engine::Scene& current);

  void Start() override;
  void OnDestroy() override;

 private:
  void CameraPostProcesingSet();
  int listener_ = 0;
};

/// A debug aid: a blank square at the top-left corner of the screen.
class SpriteFiltersMod : public engine::Behaviour<SpriteFiltersMod> {
 public:
  int filterMode = 0;
  engine::Ref<engine::SpriteRenderer> sr;
  engine::TexturePtr texture;

  void Start() override;
  void OnOverlay() override;
};

}  // namespace kivro
