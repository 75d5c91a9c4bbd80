/*
 * Runs the end of a game: it fades in a shade, reports the end, sends up bubbles and, with
 * loadMenu, lets the preloaded menu take over. Bubbles wait for simulate, which is set when the
 * fade is done, or at once without a shade. Spawn takes a copy from the pool, resets it and fills
 * in its pictures; the copy rises, pops by touch or by itself and goes back, so its state has to
 * be restored at the next spawn. A static count of touched pops decides whether bubbles still pop
 * by themselves.
 */
#include "framework/celebration.h"

#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "framework/services.h"

namespace kivro {

using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kShadeAlpha = 0.5f;
constexpr int kShadeOrder = 25;
constexpr float kSpawnSeconds = 7;  // bubbles come for this long when the menu follows
constexpr float kMenuSeconds = 10;  // the menu takes over after this long
constexpr float kBelowScreenNear = 1.5f;
constexpr float kBelowScreenFar = 4.5f;
constexpr float kRowGap = 2;        // consecutive row bubbles are at least this far apart
constexpr int kMaxDraws = 64;       // a real screen always has room; this bounds a tiny one
constexpr int kAutoPopTouches = 3;  // bubbles pop by themselves until the child has popped more
constexpr float kConfettiSeconds = 2;
constexpr const char* kShadeSprite = "GM05";

engine::World& W() { return engine::World::Current(); }

/// World corners of the screen through the main camera.
struct ScreenEdges {
  float right = 0, left = 0, bottom = 0, top = 0;
};
ScreenEdges MeasureScreen() {
  ScreenEdges e;
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return e;
  const engine::Vec2 s = W().input.screenSize;
  e.right = cam->ScreenToWorldPoint({s.x, 0, 0}).x;
  e.left = cam->ScreenToWorldPoint({0, 0, 0}).x;
  e.bottom = cam->ScreenToWorldPoint({0, 0, 0}).y;
  e.top = cam->ScreenToWorldPoint({0, s.y, 0}).y;
  return e;
}

float ThreeQuarterHeight() {
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return 0;
  const engine::Vec2 s = W().input.screenSize;
  return cam->ScreenToWorldPoint({std::floor(s.x / 2), 0.75f * s.y, 0}).y;
}

}  // namespace

// ---- the celebration ----

void PartyPostAction::Start() {
  pool_ = std::make_shared<ComponentPool>(Ref<engine::Component>(this));
  // Replaces the shared pool. Bubbles get pool_ instead, so copies of an older celebration still
  // go back to the pool they came from.
  objectPool = pool_;
  pool_->AddPrefab("bubble", Ref<engine::Component>(PostActionItemPrefab.Get()));
  if (pospicking) pool_->AddPrefab("posPicking", &pospicking->object());
  if (partclePrefab) pool_->AddPrefab("partclePrefab", &partclePrefab->object());
  pool_->InitPrefabs();
  PlayEffect(Effect::Win);
  indownFromStart = 0;
  const ScreenEdges edges = MeasureScreen();
  startPos = edges.right;
  endPos = edges.left;
  buttomPos = edges.bottom;
  topPos = edges.top;
  engine::log::Debug("{}", topPos);
  interval = 0.1f;
  randomize = false;
  if (Transform* parent = transform().parent()) {
    for (int i = 0; i < parent->childCount(); ++i) {
      auto* r = parent->GetChild(i).object().Get<engine::SpriteRenderer>();
      // The shade is a sibling known by its sprite's name; if several match, the last one is used.
      if (r != nullptr && r->sprite && r->sprite->name == kShadeSprite) shadow = r;
    }
  }
  if (loadMenu) {
    const int menu = SceneNumber();
    // Loading starts with the celebration, but the menu has to wait until Update sets
    // allowSceneActivation.
    async = PreloadScene(menu);
    engine::log::Debug("__________{}", menu);
  }
  if (shadow) {
    shadow->color.a = 0;
    // Order 25 lies below the bubbles' default of 50, so the shade dims the game and not the
    // bubbles.
    if (sortShadow) shadow->sortingOrder = kShadeOrder;
    Ref<engine::SpriteRenderer> shade = shadow;
    Ref<PartyPostAction> self(this);
    Animation::AnimationController().PropertyAnimation(
        *this, {},
        [shade](float a) {
          if (shade) shade->color.a = a;
        },
        kShadeAlpha, 0, 8,
        [self] {
          if (self) self->simulate = true;
        },
        0.01f);
  } else {
    // A celebration without a shade of its own (its game darkens the scene) starts at once.
    simulate = true;
  }
}

void PartyPostAction::Update() {
  if (simulate && !sanded) {
    ReportGameEnd();
    sanded = true;
  }
  if (!simulate) return;
  // loadSceneTime runs only once simulate is set, so the fade is not counted. Bubbles come for 7
  // seconds, those on screen get 3 more to rise, and then the menu may open. Without loadMenu
  // there is no limit and bubbles keep coming.
  if (loadMenu && loadSceneTime > kMenuSeconds && async) async->allowSceneActivation = true;
  if (loadSceneTime < kSpawnSeconds || !loadMenu) {
    t += W().time.deltaTime;
    // At most one bubble a frame, and time beyond the interval is dropped: with an interval of 0.1
    // and rand at 0, frames of 0.04 s spawn on every third one, 0.12 s apart.
    if (t >= interval + rand) {
      Spawn();
      t = 0;
    }
  }
  if (loadMenu) loadSceneTime += W().time.deltaTime;
}

Vec3 PartyPostAction::RowPosition() {
  auto& random = W().random;
  const int first = static_cast<int>(std::nearbyint(startPos)) - 1;
  const int second = static_cast<int>(std::nearbyint(endPos)) + 1;
  int x = random.Range(first, second);
  for (int i = 0; i < kMaxDraws && std::abs(static_cast<float>(x) - lastPosition.x) < kRowGap; ++i)
    x = random.Range(first, second);
  // Spawn flips instCount before the call, so the start depth alternates between 1.5 and 4.5 below
  // the screen and the bubbles rise in two staggered rows.
  lastPosition = {static_cast<float>(x), instCount ? buttomPos - kBelowScreenNear : buttomPos - kBelowScreenFar, 0};
  return lastPosition;
}

void PartyPostAction::Spawn() {
  auto& random = W().random;
  PostActionItem* item = nullptr;
  if (!actionSprite.empty()) {
    engine::log::Debug("{}", startPos);
    const int index = random.Range(0, static_cast<int>(actionSprite.size()));
    const float x = random.Range(startPos - 1, endPos + 1);
    auto* c = pool_->Create("bubble", {x, buttomPos - kBelowScreenNear, 0}, engine::Quat(1, 0, 0, 0), nullptr);
    item = dynamic_cast<PostActionItem*>(c);
    if (item == nullptr) return;
    item->Reset();
    const ActionSprite& set = actionSprite[static_cast<size_t>(index)];
    if (set.rot != 0) {
      item->transform().SetEulerAngles({0, 0, set.rot});
    } else if (rotating) {
      const float x0 = transform().position().x;
      const bool nearerLeft = std::abs(x0 - startPos) > std::abs(x0 - endPos);
      item->transform().SetEulerAngles({0, 0, nearerLeft ? random.Range(-5.0f, 0.0f) : random.Range(0.0f, 5.0f)});
    }
    item->partclePrefab = partclePrefab;
    item->postSprite = set.postSprite;
    item->startSprite = set.startSprite;
  } else {
    instCount = !instCount;
    auto* c = pool_->Create("bubble", RowPosition(), engine::Quat(1, 0, 0, 0), nullptr);
    item = dynamic_cast<PostActionItem*>(c);
    if (item == nullptr) return;
    item->Reset();
    if (rotating) item->transform().SetEulerAngles({0, 0, random.Range(-20.0f, 20.0f)});
    item->partclePrefab = partclePrefab;
    item->postSprite = postSprite;
    item->startSprite = startSprite;
  }
  item->bakePoint = topPos + 5;
  item->posPicking = pospicking;
  item->sorting = sortingLayer;
  item->postMaterial = postMaterial;
  item->size = size;
  item->startMaterial = startMaterial;
  item->objectPool = pool_;
}

// ---- a bubble ----

void PostActionItem::Reset() {
  exploded = false;
  if (transform().childCount() > 0) m_spriteRenderer = transform().GetChild(0).object().Get<engine::SpriteRenderer>();
  if (m_spriteRenderer) m_spriteRenderer->color.a = 1;
  // A fresh copy has setUp_ false and gets its look from Start. A used one has its Start behind
  // it, so Update must apply the look instead.
  lookPending_ = setUp_;
}

void PostActionItem::ApplyStartLook() {
  lookPending_ = false;
  if (transform().childCount() == 0) return;
  Transform& child = transform().GetChild(0);
  m_spriteRenderer = child.object().Get<engine::SpriteRenderer>();
  if (m_spriteRenderer) {
    m_spriteRenderer->sprite = startSprite;
    m_spriteRenderer->sortingOrder = sorting;
    if (startMaterial) m_spriteRenderer->material = startMaterial;
  }
  const float s = W().random.Range(0.8f, 1.2f);
  // Set outright and not multiplied, because the last pop left the picture enlarged.
  child.localScale = Vec3(s);
  engine::Vec2 lo, hi;
  if (m_spriteRenderer && m_spriteRenderer->Bounds(lo, hi)) size = (hi.x - lo.x) / 2;
}

void PostActionItem::Start() {
  ApplyStartLook();
  setUp_ = true;
  auto& random = W().random;
  sinRandomofset = random.Range(0.0f, 1.0f);
  exploadTime += random.Range(-0.5f, 0.5f);
  exploidPoint = ThreeQuarterHeight();
  cameraPointer = std::make_shared<CameraPointer>(engine::Camera::main());
  cameraPointer->UpdatePoints();
}

void PostActionItem::HandBack() {
  if (objectPool) {
    objectPool->Destroy("bubble", Ref<engine::Component>(this), 0);
  } else {
    object().SetActive(false);
  }
}

void PostActionItem::Update() {
  if (lookPending_) ApplyStartLook();
  Transform& t = transform();
  // The count is shared, so the fourth touched bubble ends this for the whole celebration: 3 <= 3
  // still pops, 4 <= 3 does not. Above the height the call repeats every frame, and the guard at
  // the top of Explod turns the repeats away.
  if (PartyPostAction::indownFromStart <= kAutoPopTouches && t.position().y > exploidPoint + 0.1f) Explod();
  if (std::abs(t.position().y - bakePoint) < 2) {
    HandBack();
    return;
  }
  if (!exploded) {
    const float y = t.position().y;
    const float s = std::sin(y + sinRandomofset * std::numbers::pi_v<float>);
    const Vec3 v = Vec3(-0.5f * s, 4 + 0.5f * s, 0) * W().time.deltaTime;
    t.SetPosition(t.position() + t.rotation() * v);
    t.SetEulerAngles({0, 0, std::atan2(v.y, v.x) * 57.29578f - 90});
  }
  const engine::Input& in = W().input;
  // Tests for a held button, not a fresh press, so a finger sliding over the screen pops the
  // bubbles it crosses.
  if (in.GetMouseButton(0) && !exploded && cameraPointer) {
    pos = cameraPointer->GetPoint(in.mousePosition());
    const float reach = t.localScale.x != 0 ? size / t.localScale.x : 0;
    if (glm::distance(engine::Vec2(pos), engine::Vec2(t.position())) < reach) {
      // Counted here and not in Explod, so bubbles that pop by themselves do not add to it.
      ++PartyPostAction::indownFromStart;
      Explod();
    }
  }
}

// Pops in one of two ways. Without posPicking the picture swells, changes and fades; with it and a
// pool, confetti is thrown out and the picture swells once. The hand-back comes from an
// animation's callback, not from this method, so the copy stays in use while it is still seen
// popping.
void PostActionItem::Explod() {
  if (exploded) return;
  PlayEffect(Effect::Pop);
  Animation::AnimationController toolbox;
  Ref<engine::Component> particle;
  if (partclePrefab && objectPool)
    particle = objectPool->Create("partclePrefab", transform().position(), partclePrefab->rotation(), nullptr);
  Transform* child = transform().childCount() > 0 ? &transform().GetChild(0) : nullptr;
  Ref<PostActionItem> self(this);
  if (!posPicking) {
    if (child != nullptr) {
      Ref<Transform> picture(*child);
      toolbox.ScaleMoveIE(*this, picture, child->localScale * 1.2f, 4, [self, picture] {
        if (!self || !picture) return;
        if (self->m_spriteRenderer) {
          if (self->postMaterial) self->m_spriteRenderer->material = self->postMaterial;
          self->m_spriteRenderer->sprite = self->postSprite;
        }
        // Traced from a picture scale of 1: the swell ends at 1.2, this line makes it 0.96, and
        // the next growth aims at 0.96 / 1.1 * 4, about 3.5.
        picture->localScale *= 0.8f;
        Animation::AnimationController().ScaleMoveIE(*self, picture, picture->localScale / 1.1f * 4.0f, 10);
      });
    }
    // The fade starts 0.1 s later, beside the swelling, and its end hands the bubble back. It
    // leaves the alpha at 0, which is why Reset sets it to 1.
    toolbox.WaitFor(
        *this,
        [self] {
          if (!self) return;
          Ref<engine::SpriteRenderer> sprite = self->m_spriteRenderer;
          Animation::AnimationController().PropertyAnimation(
              *self, {},
              [sprite](float a) {
                if (sprite) sprite->color.a = a;
              },
              0, 1, 14,
              [self] {
                if (self) self->HandBack();
              },
              0.01f);
        },
        0.1f);
  } else if (objectPool) {
    engine::log::Debug("pool of {}", objectPool->mono() ? objectPool->mono()->object().name : std::string("none"));
    engine::Component* confetti =
        objectPool->Create("posPicking", transform().position(), engine::Quat(1, 0, 0, 0), nullptr);
    // The confetti's pieces are animated on the pool's owner, because this bubble goes back to the
    // pool while they may still be flying.
    engine::Component* host = objectPool->mono().Get();
    if (confetti != nullptr && host != nullptr) {
      Transform& c = confetti->transform();
      // A used confetti copy comes back with its pieces shrunk to 0 by the loop below, so their
      // scale is restored first.
      for (int i = 0; i < c.childCount(); ++i) c.GetChild(i).localScale = Vec3(1.0f);
      c.localScale = Vec3(0.9f);
      toolbox.ScaleMove(*this, c, Vec3(1.0f), 5);
      auto& random = W().random;
      for (int i = 0; i < c.childCount(); ++i) {
        Transform& piece = c.GetChild(i);
        auto* r = piece.object().Get<engine::SpriteRenderer>();
        if (r == nullptr) {
          r = &piece.object().Add<engine::SpriteRenderer>();
          r->sprite = postSprite;
        }
        r->sortingOrder = sorting;
        toolbox.Shake(piece, static_cast<float>(random.Range(-90, 90)), *host, 10, 1, {});
        toolbox.ScaleMove(*host, piece, Vec3(0.0f), static_cast<float>(random.Range(0, 2) + 2));
      }
      // A weak pointer, so the two-second wait does not keep the pool alive; if the pool has gone
      // there is nothing to hand back.
      std::weak_ptr<ComponentPool> pool = objectPool;
      Ref<engine::Component> confettiRef(confetti);
      toolbox.WaitFor(
          *host,
          [pool, confettiRef, particle] {
            auto p = pool.lock();
            if (!p) return;
            p->Destroy("posPicking", confettiRef, 0);
            p->Destroy("partclePrefab", particle, 0);
          },
          kConfettiSeconds);
    }
    if (child != nullptr) {
      toolbox.ScaleMove(*this, Ref<Transform>(*child), Vec3(1.2f), 5, [self] {
        if (self) self->HandBack();
      });
    }
  }
  exploded = true;
}

}  // namespace kivro
