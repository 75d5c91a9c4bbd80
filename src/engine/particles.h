// Particle systems: bursts and streams of sprites with speed, size and colour over life.
#pragma once

#include <vector>

#include "engine/render.h"

namespace engine {

class ParticleSystem : public Behaviour<ParticleSystem, Renderer> {
 public:
  SpritePtr sprite;
  float duration = 1;
  bool looping = false;
  bool playOnAwake = true;
  float rateOverTime = 10;
  int burstCount = 0;  // emitted at once when played
  float startLifetime = 1;
  float startSpeedMin = 1, startSpeedMax = 3;
  float startSizeMin = 0.2f, startSizeMax = 0.4f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float endSizeFactor = 1;
  float gravity = 0;
  float spreadDegrees = 360;  // around the object's up
  float shapeRadius = 0;
  int maxParticles = 200;
  bool worldSpace = true;
  void Play();
  void Stop(bool clear = false);
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  void Start() override;
  void Update() override;
  void Collect(DrawList& list) override;

 private:
  struct Particle {
    Vec3 position, velocity;
    float age, life, size, rotation;
  };
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0, emitDebt_ = 0;
};

}  // namespace engine
