/*
 * Gives scene objects their visual extras: an outline, a drop shadow, falling pictures, sparks
 * while the pointer is held, camera antialiasing and a square on the overlay. The components do
 * not call one another; they share just the helpers for the current world, its frame time and the
 * pointer button. Each builds what it needs in Start, and the animated ones then move a step per
 * frame, scaled by the frame time. Objects they create may vanish before they do, so they hold
 * them by Ref and test it before use.
 */
#include "framework/effects.h"

#include <numbers>

#include "engine/log.h"
#include "engine/resources.h"
#include "framework/services.h"

namespace kivro {

using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

// Must equal the number of offsets in MaskPos; a larger count would leave the extra masks
// unshifted at the centre.
constexpr int kMaskCount = 8;
constexpr float kFall = 5;  // units a second
constexpr float kRowSeconds = 0.1f;
constexpr float kShadowRate = 5;
constexpr float kHeldTilt = 20;
constexpr int kFilterSquare = 100;

engine::World& W() { return engine::World::Current(); }
float dt() { return W().time.deltaTime; }
// Looks at the button alone, not at what lies under the pointer, so a press anywhere on the screen
// counts.
bool Held() { return W().input.GetMouseButton(0); }

engine::SpriteRenderer* SpriteOf(const engine::Object& o) { return o.Get<engine::SpriteRenderer>(); }

}  // namespace

// ---- outline ----

void OutlineScript::Start() {
  // These two values serve the Scale call below; the first Update replaces them with `position`
  // and `scale`.
  pos = 0.1f;
  outline_scale = 1.1f;
  if (!Outline_Sprite) Outline_Sprite = engine::Resources::LoadSprite(outlineResource);
  engine::SpritePtr own = SpriteOf(object()) != nullptr ? SpriteOf(object())->sprite : nullptr;
  object().Add<engine::SpriteMask>().sprite = own;
  for (int i = 0; i < kMaskCount; ++i) outline_masks.emplace_back(W().CreateObject("Mask"));
  SpawnOutlineSP();
  for (const auto& mask : outline_masks) {
    mask->transform().SetParent(&transform(), false);
    mask->Add<engine::SpriteMask>().sprite = own;
  }
  transform().localScale = {0.9f, 0.9f, 0};
  for (const auto& mask : outline_masks) mask->transform().localScale = {1, 1, 0};
  for (const auto& mask : outline_masks) mask->Add<engine::SpriteRenderer>().sortingOrder = -1;
  Scale();
}

// The sprite shows only where a mask covers it. The masks are the picture's own shape plus eight
// shifted copies, so what sticks out past the picture forms a rim of roughly the shift's width.
void OutlineScript::SpawnOutlineSP() {
  engine::Object& o = W().CreateObject("OutlineSprite");
  auto& r = o.Add<engine::SpriteRenderer>();
  r.sprite = Outline_Sprite;
  r.maskInteraction = engine::MaskInteraction::VisibleInsideMask;
  r.sortingOrder = -1;
  o.transform().SetParent(&transform(), false);
  o.transform().localPosition = Vec3(0.0f);
  outline_SP = o;
}

// Removes the coloured sprite only. Scale and Update test `outline_SP`, so they keep running
// without it.
void OutlineScript::DestroyOutline() {
  if (outline_SP) W().Destroy(*outline_SP);
}

void OutlineScript::Scale() {
  const engine::SpriteRenderer* own = SpriteOf(object());
  if (!outline_SP || own == nullptr || !own->sprite || !Outline_Sprite || Outline_Sprite->size.x == 0) return;
  const float w = std::max(own->sprite->size.x, own->sprite->size.y);
  // Fits the outline's width to the picture's longer side: a 2 by 3 picture with an outline sprite
  // 1.5 wide and a factor of 1.1 gives 3 / 1.5 * 1.1 = 2.2. The guard above keeps a zero width out
  // of the division.
  const float k = w / Outline_Sprite->size.x * outline_scale;
  outline_SP->transform().localScale = Vec3(k);
}

void OutlineScript::MaskPos() {
  // The diagonal copies move by `pos` on both axes, so at 0.1 they lie about 0.14 away, further
  // than the straight ones.
  const engine::Vec2 offsets[kMaskCount] = {{pos, 0},    {-pos, 0},   {0, -pos},    {0, pos},
                                            {pos, -pos}, {-pos, pos}, {-pos, -pos}, {pos, pos}};
  for (size_t i = 0; i < outline_masks.size() && i < kMaskCount; ++i)
    if (outline_masks[i]) outline_masks[i]->transform().localPosition = {offsets[i], 0};
}

void OutlineScript::Update() {
  if (outline_SP)
    if (auto* r = SpriteOf(*outline_SP)) Outline_Color = r->color;
  // The public values are copied in every frame, which is how a change made by Scales or
  // Scales_Back reaches the masks and the scale.
  pos = position;
  size = sizes;
  outline_scale = scale;
  Scale();
  MaskPos();
  transform().localScale = {sizes, sizes, 0};
}

// Shrinks the rim over about a second. The loop ends without writing a final 0, so `position`
// keeps the small value of its last step.
engine::Routine OutlineScript::Scales() {
  Ref<OutlineScript> self(this);
  for (float a = 1; a > 0; a -= dt()) {
    // The component may be destroyed while the routine waits, so the Ref is tested after each
    // resume before anything is written.
    if (!self) co_return;
    self->position = 0.1f * glm::clamp(a, 0.0f, 1.0f);
    co_await engine::wait::NextFrame{};
  }
}

engine::Routine OutlineScript::Scales_Back() {
  Ref<OutlineScript> self(this);
  for (float b = 0; b < 1; b += dt()) {
    if (!self) co_return;
    self->sizes = 0.95f + 0.05f * b;
    co_await engine::wait::NextFrame{};
  }
}

// ---- shadow ----

void SpriteShadow::Start() {
  m_spriteRenderer = SpriteOf(object());
  engine::Object& shade = W().CreateObject(object().name);
  shade.transform().SetParent(&transform(), false);
  shade.transform().localPosition = Vec3(0.0f);
  auto& r = shade.Add<engine::SpriteRenderer>();
  // Copied once; a sprite that the object is given later does not reach the shadow.
  if (m_spriteRenderer) r.sprite = m_spriteRenderer->sprite;
  r.material = post;
  r.color = {0, 0, 0, 0.6f};
  m_shadowRenderer = r;
}

void SpriteShadow::Update() {
  if (!m_shadowRenderer) return;
  // The cap stops a long frame from overshooting: 0.02 s gives a step of 0.1, while 0.5 s would
  // give 2.5 and is cut to 1.
  const float k = std::min(dt() * kShadowRate, 1.0f);
  Transform& shade = m_shadowRenderer->transform();
  const engine::Color lifted{0, 0, 0, 0.2f}, resting{0, 0, 0, 0.6f};
  const Vec3 angles = transform().localEulerAngles();
  auto toward = [k](Vec3 from, Vec3 to) { return from + (to - from) * k; };
  // Angles are reported in [0, 360); the way to 0 or 20 goes the short way round.
  auto turn = [k](Vec3 from, Vec3 to) {
    Vec3 out;
    // From 350 to 0 the difference is +10, so a step of 0.1 gives 351; plain interpolation would
    // give 315 and spin the picture backwards.
    for (int i = 0; i < 3; ++i) out[i] = from[i] + engine::DeltaAngle(from[i], to[i]) * k;
    return out;
  };
  if (Held()) {
    // Read again in each held frame, because the order can change during a drag: an item raised to
    // 10 gets its shadow at 9.
    if (m_spriteRenderer) m_shadowRenderer->sortingOrder = m_spriteRenderer->sortingOrder - 1;
    m_shadowRenderer->color = engine::Lerp(m_shadowRenderer->color, lifted, k);
    shade.localPosition = toward(shade.localPosition, {0.1f, -0.08f, 0});
    transform().SetLocalEulerAngles(turn(angles, {0, 0, kHeldTilt}));
    shade.object().SetActive(true);
  } else {
    shade.localPosition = toward(shade.localPosition, {0.01f, -0.008f, 0});
    m_shadowRenderer->color = engine::Lerp(m_shadowRenderer->color, resting, k);
    transform().SetLocalEulerAngles(turn(angles, {0, 0, 0}));
  }
}

// ---- snowfall of pictures ----

engine::Object& ObjectParticle::Piece(int i) {
  engine::Object& o = W().CreateObject("Part" + std::to_string(i));
  auto& r = o.Add<engine::SpriteRenderer>();
  // Relies on the integer Range leaving out its upper bound, since the list's size is not a valid
  // index.
  if (!sprites.empty()) r.sprite = sprites[static_cast<size_t>(W().random.Range(0, static_cast<int>(sprites.size())))];
  return o;
}

void ObjectParticle::Row() {
  Animation::AnimationController toolbox;
  Ref<ObjectParticle> self(this);
  for (int i = 0; i < Objcount; ++i) {
    engine::Object& o = Piece(i);
    Vec3 p = transform().position();
    p.x += W().random.Range(-10.0f, 10.0f);
    o.transform().SetPosition(p);
    Ref<Transform> piece(o.transform());
    particles.push_back(piece);
    o.transform().localScale = Vec3(0.0f);
    o.Add<ParticleSnow>();
    toolbox.ScaleMove(*this, piece, Vec3(1.0f), 0.8f);
    toolbox.WaitFor(
        *this,
        [self, piece] {
          // Either the emitter or the piece may be gone when the time is up, so each is tested on
          // its own.
          if (self) std::erase(self->particles, piece);
          if (piece) W().Destroy(piece->object());
        },
        liveTime);
  }
}

void ObjectParticle::CreateParticles() {
  Animation::AnimationController toolbox;
  auto& random = W().random;
  for (int i = 0; i < Objcount; ++i) {
    engine::Object& o = Piece(i);
    // Whole degrees around straight up. The two distances below are drawn separately, so at 45
    // degrees a piece can start anywhere in a square of about 0.71 a side, not just along the ray.
    const float angle = static_cast<float>(random.Range(45, 135)) * std::numbers::pi_v<float> / 180;
    const Vec3 at = transform().position() +
                    Vec3(std::cos(angle) * random.Range(0.0f, 1.0f), std::sin(angle) * random.Range(0.0f, 1.0f), 0);
    o.transform().SetPosition(at);
    o.transform().localScale = Vec3(0.0f);
    toolbox.ScaleMove(*this, o.transform(), Vec3(random.Range(0.5f, 1.0f)), 0.8f);
    // These pieces never enter `particles`, so Update neither moves them nor counts them towards
    // `allcount`.
    W().Destroy(o, 1);
  }
}

void ObjectParticle::Start() { Row(); }

void ObjectParticle::Update() {
  // Must come before the loop below, which uses each Ref without a test, and before the count is
  // compared with the limit.
  std::erase_if(particles, [](const Ref<Transform>& p) { return !p; });
  engine::log::Debug("{}", particles.size());
  for (const auto& p : particles) p->SetPosition(p->position() - Vec3(0, kFall * dt(), 0));
  if (!simulate) return;
  // The limit is checked before a whole row is added, so it can be passed: with a limit of 10 and
  // rows of 4, 8 pieces become 12. At the limit `m_t` keeps growing, and the next row comes as
  // soon as there is room.
  if (m_t > kRowSeconds && static_cast<int>(particles.size()) < allcount) {
    Row();
    m_t = 0;
  } else {
    m_t += dt();
  }
}

// ---- particles while held ----

void PraticleClick::Start() {
  if (transform().childCount() == 0) return;
  Transform& first = transform().GetChild(0);
  // Looks only at the direct children of the first child, once; systems added later are not picked
  // up.
  for (int i = 0; i < first.childCount(); ++i)
    if (auto* ps = first.GetChild(i).object().Get<engine::ParticleSystem>()) particleSystem.emplace_back(ps);
}

void PraticleClick::Update() {
  if (!Held()) return;
  engine::log::Debug("_______________");
  // One particle per system per frame, so the density follows the frame rate.
  for (const auto& ps : particleSystem)
    if (ps) ps->Emit(1);
}

// ---- antialiasing of every scene's camera ----

void CameraPostProcesingManager::Start() {
  // A further manager, such as one that arrives with another scene, removes itself before it
  // registers a listener.
  if (postProcesingManager && postProcesingManager.Get() != this) {
    W().Destroy(*this);
    return;
  }
  postProcesingManager = Ref<CameraPostProcesingManager>(this);
  // The topmost parent is the one kept, because a child would go down with its root when the scene
  // is unloaded.
  Transform* root = &transform();
  while (root->parent() != nullptr) root = root->parent();
  W().KeepAcrossLoads(root->object());
  // Called directly for the present camera, as the listener below only hears of later scene
  // changes.
  CameraPostProcesingSet();
  Ref<CameraPostProcesingManager> self(this);
  listener_ = W().OnActiveSceneChanged([self](engine::Scene* previous, engine::Scene& current) {
    if (self) self->ChangeScene(previous, current);
  });
}

void CameraPostProcesingManager::OnDestroy() {
  if (listener_ != 0) W().RemoveSceneChanged(listener_);
}

void CameraPostProcesingManager::ChangeScene(engine::Scene*, engine::Scene&) { CameraPostProcesingSet(); }

void CameraPostProcesingManager::CameraPostProcesingSet() {
  engine::Camera* cam = engine::Camera::main();
  // A camera that already has antialiasing keeps it, even when the setting here is off.
  if (cam == nullptr || cam->antialiasing) return;
  cam->antialiasing = antialiasing.enabled;
}

// ---- debug square ----

void SpriteFiltersMod::Start() {
  sr = SpriteOf(object());
  texture = std::make_shared<engine::Texture>(
      kFilterSquare, kFilterSquare, std::vector<uint8_t>(static_cast<size_t>(kFilterSquare * kFilterSquare * 4), 0));
}

void SpriteFiltersMod::OnOverlay() {
  auto* renderer = W().GetSystem<engine::RenderSystem>();
  if (renderer == nullptr || !texture) return;
  // Top-left corner, in pixels from the bottom left.
  const float top = W().input.screenSize.y;
  const float side = static_cast<float>(kFilterSquare);
  engine::DrawKey key;
  // The key takes a bare pointer; the `texture` member is what keeps the pixels alive.
  key.texture = texture.get();
  key.screenSpace = true;
  const engine::Color white{1, 1, 1, 1};
  // Corners run counterclockwise from the bottom left. On a screen 720 pixels high the square
  // spans y from 620 to 720.
  const engine::DrawVertex quad[4] = {{{0, top - side, 0}, {0, 0}, white},
                                      {{side, top - side, 0}, {1, 0}, white},
                                      {{side, top, 0}, {1, 1}, white},
                                      {{0, top, 0}, {0, 1}, white}};
  renderer->overlay().Quad(key, quad);
}

}  // namespace kivro
