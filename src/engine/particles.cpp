/*
 * Keeps a set of short-lived sprites, moves them with the frame time and turns them into quads for
 * the draw list. Play() resets the clock and fires the burst. Update() ages and moves what exists,
 * drops the expired, then converts elapsed time into new particles through Emit(), and Collect()
 * reads the result without changing it. Emission state is separate from the live particles, so
 * stopping ends the supply while those already out live on unless cleared.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Without a sprite a particle is a soft round dot, not a hard square.
Texture* SoftDot() {
  static const TexturePtr dot = [] {
    constexpr int kSide = 32;
    std::vector<uint8_t> rgba(size_t{kSide} * kSide * 4, 255);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) / (kSide / 2.0f) - Vec2(1.0f));
        // Opaque out to 0.65 of the radius, then fading to nothing at the rim, with a*a*(3-2a)
        // easing both ends. At d = 0.825, a is 0.5 and the alpha byte is 127.
        const float a = std::clamp((1.0f - d) / 0.35f, 0.0f, 1.0f);
        rgba[(y * kSide + x) * 4 + 3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255);
      }
    auto texture = std::make_shared<Texture>(kSide, kSide, std::move(rgba), true);
    texture->keepPixels = true;  // outlives devices
    return texture;
  }();
  return dot.get();
}

}  // namespace

void ParticleSystem::Start() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Random& random = world().random;
  const Transform& t = transform();
  const float spread = glm::radians(std::clamp(spreadDegrees, 0.0f, 360.0f));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    const float around = random.Range(0.0f, glm::two_pi<float>());
    // The square root spreads points evenly over the disc; a plain uniform radius would crowd them
    // at the centre.
    const float radius = shapeRadius * std::sqrt(random.value());
    const Vec3 offset{std::cos(around) * radius, std::sin(around) * radius, 0};
    // The direction is the object's up turned by up to half the spread either way, in x-y.
    const float turn = random.Range(-spread / 2, spread / 2);
    const Vec3 local{-std::sin(turn), std::cos(turn), 0};
    const float speed = random.Range(startSpeedMin, startSpeedMax);
    if (worldSpace) {
      p.position = t.position() + t.rotation() * offset;
      p.velocity = t.rotation() * local * speed;
    } else {
      p.position = offset;
      p.velocity = local * speed;
    }
    p.age = 0;
    // The floor keeps age / life in Collect() finite when the lifetime is zero.
    p.life = std::max(startLifetime, 1e-3f);
    p.size = random.Range(startSizeMin, startSizeMax);
    p.rotation = random.Range(0.0f, 360.0f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = world().time.deltaTime;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!playing_) return;
  time_ += dt;
  if (time_ >= duration) {
    if (!looping) {
      playing_ = false;
      return;
    }
    // Keeps the overshoot so that loops do not drift. A frame spanning several durations still
    // fires one burst.
    time_ = std::fmod(time_, std::max(duration, 1e-3f));
    if (burstCount > 0) Emit(burstCount);
  }
  // Carries the fraction between frames: at rate 10 and dt 0.016 the debt grows by 0.16, so the
  // seventh frame reaches 1.12, emits one and keeps 0.12.
  emitDebt_ += rateOverTime * dt;
  const int whole = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(whole);
  if (whole > 0) Emit(whole);
}

void ParticleSystem::Collect(DrawList& list) {
  if (particles_.empty()) return;
  DrawKey key = BaseKey(sprite ? sprite->texture.get() : SoftDot());
  const Mat4 toWorld = worldSpace ? Mat4(1.0f) : transform().LocalToWorld();
  const Vec4 uv = sprite ? sprite->uv : Vec4(0, 0, 1, 1);
  const Color tint = material ? material->color : Color{1, 1, 1, 1};
  for (const Particle& p : particles_) {
    const float f = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float half = 0.5f * p.size * (1 + (endSizeFactor - 1) * f);
    Color c = Lerp(startColor, endColor, f);
    c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    const float a = glm::radians(p.rotation);
    // The corners are built after the centre is in world space, so the object's scale moves local
    // particles apart without enlarging their quads.
    const Vec3 right{std::cos(a) * half, std::sin(a) * half, 0};
    const Vec3 up{-right.y, right.x, 0};
    const Vec3 centre = Vec3(toWorld * Vec4(p.position, 1.0f));
    const DrawVertex v[4] = {{centre - right - up, {uv.x, uv.y}, c},
                             {centre + right - up, {uv.z, uv.y}, c},
                             {centre + right + up, {uv.z, uv.w}, c},
                             {centre - right + up, {uv.x, uv.w}, c}};
    list.Quad(key, v);
  }
}

}  // namespace engine
