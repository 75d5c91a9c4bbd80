/*
 * Moves and bursts three kinds of bubble from per-frame Update calls. A spawner builds a pool and
 * measures the screen in Start, then alternates random pauses with bursts; Spawn gives each copy
 * that pool, so the bubble can hand itself back once it has burst or risen past the top. The
 * tapped bubble uses no pool: it frees its first child and lets its holder fall. Interlude bubbles
 * share a static burst count and a preloaded scene, set up by the first of them to start.
 */
#include "framework/bubbles.h"

#include <cmath>
#include <numbers>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "framework/services.h"

namespace kivro {

using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kParticleSeconds = 5;
constexpr float kSpawnGap = 2;
constexpr int kMaxDraws = 64;
constexpr int kPauseEnd = 10;  // later pauses: 0 to 9 whole seconds
// The upper bound is exclusive, so count is 3 to 6. Update spawns once more than count, which
// makes later bursts of 4 to 7 bubbles.
constexpr int kCountBegin = 3, kCountEnd = 7;
constexpr int kInterludeBursts = 10;
constexpr float kInterludeReach = 2;
constexpr int kTapMenuScene = 1;

engine::World& W() { return engine::World::Current(); }

}  // namespace

// ---- ambient bubbles ----

void AmbientBubbleSpawner::Start() {
  pool_ = std::make_shared<ObjectPool<engine::Component>>(Ref<engine::Component>(this));
  SharedPool() = pool_;
  pool_->AddPrefab("bubble", Ref<engine::Component>(bubblePrefab.Get()));
  if (particlePrefab) pool_->AddPrefab("particlePrefab", &particlePrefab->object());
  pool_->InitPrefabs();
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vec2 s = W().input.screenSize;
    // startPos is the right edge and endPos the left one, and Spawn uses them in that order: edges
    // of 9 and -9 give it the bounds 8 and -8. Without a main camera the edges keep their earlier
    // values.
    startPos = cam->ScreenToWorldPoint({s.x, 0, 0}).x;
    endPos = cam->ScreenToWorldPoint({0, 0, 0}).x;
    bottomPos = cam->ScreenToWorldPoint({0, 0, 0}).y;
    topPos = cam->ScreenToWorldPoint({0, s.y, 0}).y;
  }
  rand = static_cast<float>(W().random.Range(0, firstPauseEnd));
  count = W().random.Range(firstCountBegin, firstCountEnd);
}

void AmbientBubbleSpawner::Update() {
  t += W().time.deltaTime;
  if (t < rand) return;
  // One bubble per frame, as t stays past rand until the burst is over. A count of 3 spawns on
  // four frames (3, 2, 1, 0); the fifth, at -1, draws the next pause.
  if (count >= 0) {
    Spawn();
    --count;
  } else {
    t = 0;
    rand = static_cast<float>(W().random.Range(0, kPauseEnd));
    count = W().random.Range(kCountBegin, kCountEnd);
  }
}

void AmbientBubbleSpawner::Spawn() {
  auto& random = W().random;
  const int first = static_cast<int>(std::nearbyint(startPos)) - 1;
  const int second = static_cast<int>(std::nearbyint(endPos)) + 1;
  const float low = std::nearbyint(bottomPos) - 15;
  const float high = std::nearbyint(bottomPos) - 4.5f;
  float x = static_cast<float>(random.Range(first, second));
  float y = random.Range(low, high);
  // Keeps neighbours apart: after x = 3 the draws 2, 3 and 4 are repeated, while 1 and 5 pass. On
  // a screen too narrow for the gap the loop gives up after 64 redraws and takes the last one.
  for (int i = 0; i < kMaxDraws && std::abs(x - lastPosition.x) < kSpawnGap; ++i) {
    x = static_cast<float>(random.Range(first, second));
    y = random.Range(low, high);
  }
  lastPosition = {x, y, 0};
  auto* bubble = dynamic_cast<AmbientBubble*>(pool_->Create("bubble", lastPosition, engine::Quat(1, 0, 0, 0), nullptr));
  if (bubble == nullptr) return;
  bubble->objectPool = pool_;
  bubble->particlePrefab = particlePrefab;
  // The bubble hands itself back within 2 units of this height: with the top at 5 that is between
  // 8 and 12, above the screen.
  bubble->bakePoint = topPos + 5;
  bubble->transform().SetEulerAngles({0, 0, random.Range(-20.0f, 20.0f)});
}

void AmbientBubble::Start() {
  sr = object().Get<engine::SpriteRenderer>();
  exploded = false;
  auto& random = W().random;
  canExplode = random.Range(0, 2) == 1;
  sinRandomoffset = random.Range(0.0f, 1.0f);
  engine::Vec2 lo, hi;
  if (sr && sr->Bounds(lo, hi)) size = (hi.x - lo.x) / 2;
  transform().localScale = Vec3(random.Range(0.2f, 0.9f));
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vec2 s = W().input.screenSize;
    exploidPoint = cam->ScreenToWorldPoint({std::floor(s.x / 2), 0.75f * s.y, 0}).y;
  }
}

void AmbientBubble::Update() {
  Transform& tr = transform();
  if (canExplode && tr.position().y > exploidPoint + 0.1f) Burst();
  if (!exploded) {
    const float s = std::sin(tr.position().y + sinRandomoffset * std::numbers::pi_v<float>);
    const Vec3 v = Vec3(-0.5f * s, 4 + 0.5f * s, 0) * W().time.deltaTime;
    tr.SetPosition(tr.position() + tr.rotation() * v);
    // Straight up is a direction of 90 degrees and must leave the bubble upright, hence the
    // subtraction. At s = 1 the step points along (-0.5, 4.5), about 96.3 degrees, so the tilt is
    // 6.3; at s = -1 it is about -8.1.
    tr.SetEulerAngles({0, 0, std::atan2(v.y, v.x) * 57.29578f - 90});
  }
  if (std::abs(tr.position().y - bakePoint) < 2 && object().activeSelf() && objectPool)
    objectPool->Destroy("bubble", Ref<engine::Component>(this), 0);
}

void AmbientBubble::Burst() {
  if (exploded) return;
  PlayEffect(Effect::Pop);
  if (particlePrefab && objectPool) {
    const Vec3 at = transform().position();
    objectPool->Destroy("bubble", Ref<engine::Component>(this), 0);
    if (engine::Component* p = objectPool->Create("particlePrefab", at, particlePrefab->rotation(), nullptr))
      W().Destroy(p->object(), kParticleSeconds);
  }
  exploded = true;
}

// ---- a bubble that holds an object ----

void BubbleBoom::Update() {
  const engine::Input& in = W().input;
  if (!in.GetMouseButtonDown(0)) return;
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return;
  const Vec3 p = cam->ScreenToWorldPoint(in.mousePosition());
  engine::Collider2D* hit = engine::physics::OverlapPoint({p.x, p.y});
  if (hit != nullptr && &hit->object() == &object()) OnTapped();
}

void BubbleBoom::OnTapped() {
  Transform& self = transform();
  // A tap takes child 0 away, so a bubble with a single child reacts once and then ignores taps.
  if (self.childCount() == 0) return;
  Transform* holder = parent ? parent.Get() : self.parent();
  Transform& burst = self.GetChild(0);
  burst.SetParent(nullptr, true);
  burst.object().SetActive(true);
  // Only the picture goes; the object itself is left active, as the wait for the menu runs on this
  // component.
  if (auto* r = object().Get<engine::SpriteRenderer>()) r->sprite = nullptr;
  if (hasChild && self.parent() != nullptr) {
    Transform& p = *self.parent();
    for (int i = 0; i < p.childCount(); ++i) {
      engine::log::Debug("{}", p.name());
      if (auto* r = p.GetChild(i).object().Get<engine::SpriteRenderer>()) r->SetEnabled(false);
    }
  }
  if (audio)
    if (auto* source = burst.object().Get<engine::AudioSource>()) source->PlayOneShot(audio);
  if (holder != nullptr) PhisicsOn(*holder);
  if (toMenu) {
    Animation::AnimationController().WaitFor(*this, [] { LoadMappedScene(kTapMenuScene); }, 2);
  }
}

void BubbleBoom::PhisicsOn(Transform& holder) {
  engine::Object& o = holder.object();
  auto* body = o.Get<engine::Rigidbody2D>();
  if (body == nullptr) body = &o.Add<engine::Rigidbody2D>();
  body->freezeRotation = true;
  body->gravityScale = 1;
  if (auto* anim = o.Get<engine::Animator>()) anim->SetEnabled(false);
}

// ---- interlude bubbles ----

void BubblesEfectes::Start() {
  delayTime = static_cast<float>(W().random.Range(0, 8));
  // The scene's SceneType object tells one interlude from the next: a count and a preload left by
  // an interlude that has gone belong to it, and this one starts afresh.
  const auto marks = W().FindAllWithTag("SceneType");
  engine::Object* mark = marks.empty() ? &object() : marks.back();
  // Later bubbles under the same mark stop here, so the count and the preload are set up once per
  // interlude.
  if (scene && owner_ == mark) return;
  numbers = 0;
  owner_ = Ref<engine::Object>(mark);
  scene = PreloadScene(SceneNumber());
}

void BubblesEfectes::Update() {
  t += W().time.deltaTime;
  if (t >= delayTime) {
    Burst();
    return;
  }
  const engine::Input& in = W().input;
  if (!in.GetMouseButtonDown(0)) return;
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return;
  const Vec3 p = cam->ScreenToWorldPoint(in.mousePosition());
  if (glm::distance(engine::Vec2(p), engine::Vec2(transform().position())) < kInterludeReach) Burst();
}

void BubblesEfectes::Burst() {
  if (particles) particles->object().SetActive(true);
  object().SetActive(false);
  ++numbers;
  // The count is shared by the bubbles: bursts 1 to 9 remove their own component, and the tenth
  // (10 < 10 is false) releases the scene.
  if (numbers < kInterludeBursts) {
    W().Destroy(*this);
  } else if (scene) {
    scene->allowSceneActivation = true;
  }
}

}  // namespace kivro
