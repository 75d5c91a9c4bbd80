/*
 * Turns taps and button presses into scene loads, and runs the small fades, bursts and pop-ins
 * that go with them. The components work apart from one another, except that the veil waits for
 * the static ScreenScroll::isDown, which the scrolling menu's Click raises and OnOverlay lowers.
 * The fading components fetch their sprite and give it a material of its own in Start, because
 * their routines write into that material. Each routine holds a Ref to its component and asks it
 * again after a wait, so it ends quietly once the component is gone.
 */
#include "menus/older_menus.h"

#include <algorithm>
#include <string>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/widgets.h"
#include "menus/screen_scroll.h"
#include "shell/animation_controller.h"
#include "shell/scene_manager.h"

namespace kivro {
namespace {

// A full fade takes about twenty steps: roughly one second at FadeWait and a fifth of a second at
// FastFadeWait.
constexpr float FadeStep = 0.05f;
constexpr float FadeWait = 0.05f;
constexpr float FastFadeWait = 0.01f;
constexpr float FadeOutFloor = 0.05f;
constexpr float BurstSpeed = 8;
constexpr float RiseDelay = 0.5f;
constexpr float PopFrom = 0.5f;
constexpr float PopRate = 7;  // scale per second
constexpr float MostRandomSpeed = 1.5f;

/// The renderer's own material, so that a fade changes this sprite alone.
engine::Material& OwnMaterial(engine::SpriteRenderer& sprite) {
  // The copy keeps the old material's settings, or takes the defaults when there was none. The
  // sprite holds the only lasting pointer to it, so the returned reference must not outlive that
  // assignment.
  auto own = std::make_shared<engine::Material>(sprite.material ? *sprite.material : engine::Material{});
  sprite.material = own;
  return *own;
}

void SetAlpha(engine::SpriteRenderer* sprite, float alpha) {
  if (sprite != nullptr && sprite->material) sprite->material->color.a = alpha;
}

}  // namespace

void MenuController::Update() {
  if (selected || !world().input.GetMouseButtonUp(0)) return;
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Vec3 point = camera->ScreenToWorldPoint(engine::Vec3(engine::Vec2(world().input.mousePosition()), 0));
  engine::Collider2D* hit = engine::physics::OverlapPoint({point.x, point.y});
  if (hit == nullptr) return;
  engine::Transform* icon = &hit->transform();
  const bool listed = std::any_of(gameTransform.begin(), gameTransform.end(),
                                  [icon](engine::Ref<engine::Transform>& t) { return t.Get() == icon; });
  // The collider under the finger may belong to anything in the scene; only icons listed in
  // gameTransform go further.
  if (!listed) return;
  // The trigger comes before the name is read, so an icon without a number still answers the tap,
  // and `selected` stays down for the next one.
  if (auto* animation = icon->object().Get<engine::Animator>()) animation->SetTrigger("anim");
  int number = 0;
  try {
    number = std::stoi(icon->name());
  } catch (const std::exception&) {
    return;  // an icon without a number launches nothing
  }
  selected = true;
  // An icon named "4" loads build index 7.
  asyncOperation = SceneManagerExtra::LoadSceneAsync(number + IndexOffset);
  if (!asyncOperation) return;
  // The scene loads while the icon's animation plays, and the timer lets it appear. The callback
  // owns a share of the load, so it doesn't depend on this component's field.
  asyncOperation->allowSceneActivation = false;
  const std::shared_ptr<engine::AsyncLoad> load = asyncOperation;
  Animation::AnimationController().WaitFor(*this, [load] { load->allowSceneActivation = true; }, LaunchDelay);
}

void MenuController::ShowSetings() {
  if (auto* settings = setingsTransfrom.Get()) settings->object().SetActive(true);
}

void MenuController::HideSetings() {
  if (auto* settings = setingsTransfrom.Get()) settings->object().SetActive(false);
}

void Game1::MenuControllerUI::Start() {
  engine::Transform* buttons = UITransfrom.Get();
  if (buttons == nullptr) return;
  // The index counts every child, with or without a button: the third child loads scene 4 even if
  // the second is mere decoration.
  for (int i = 0; i < buttons->childCount(); ++i)
    if (auto* button = buttons->GetChild(i).object().Get<engine::Button>())
      button->AddListener([i] { SceneManagerExtra::LoadScene(i + 2); });
}

void Invisible::Start() {
  sprite = object().Get<engine::SpriteRenderer>();
  if (auto* s = sprite.Get()) OwnMaterial(*s).color.a = 0;
  startInvisible();
}

void Invisible::startInvisible() { StartRoutine(Invisible1(*this)); }

engine::Routine Invisible::Invisible1(engine::Ref<Invisible> self) {
  float f = 0;
  while (f < 1) {
    f += FadeStep;
    Invisible* fade = self.Get();
    if (fade == nullptr) co_return;
    SetAlpha(fade->sprite.Get(), f);
    co_await engine::wait::Seconds{FadeWait};
  }
}

void Invisible2::Start() {
  sprite = object().Get<engine::SpriteRenderer>();
  // The sprite stays hidden until the routine's first step writes 0.95; from there it fades out.
  if (auto* s = sprite.Get()) OwnMaterial(*s).color.a = 0;
  startInvisible();
}

void Invisible2::startInvisible() { StartRoutine(Invisible1(*this)); }

engine::Routine Invisible2::Invisible1(engine::Ref<Invisible2> self) {
  float f = 1;
  // The test runs before the subtraction, so the last alpha written is at or below FadeOutFloor.
  while (f > FadeOutFloor) {
    f -= FadeStep;
    Invisible2* fade = self.Get();
    if (fade == nullptr) co_return;
    SetAlpha(fade->sprite.Get(), f);
    co_await engine::wait::Seconds{FastFadeWait};
  }
}

void Invisible1::Start() {
  sprite = object().Get<engine::SpriteRenderer>();
  if (auto* s = sprite.Get()) OwnMaterial(*s).color.a = 0;
  constexpr int Side = 10;
  // Four bytes of 255 for each of the 100 pixels make opaque white; the colour passed to
  // DrawTexture then sets how much of it shows.
  load = std::make_shared<engine::Texture>(Side, Side, std::vector<uint8_t>(size_t{Side} * Side * 4, 255));
  color = {0, 0, 0, 0};
}

void Invisible1::OnOverlay() {
  if (ScreenScroll::isDown) {
    // Lowered before the fade starts, so one launching tap starts one fade however often the
    // overlay is drawn.
    ScreenScroll::isDown = false;
    StartRoutine(Fade(*this));
  }
  auto* renderer = world().GetSystem<engine::RenderSystem>();
  if (renderer == nullptr || !load || color.a <= 0) return;
  renderer->DrawTexture({0, 0}, world().input.screenSize, load.get(), color, 1000);
}

engine::Routine Invisible1::Fade(engine::Ref<Invisible1> self) {
  if (Invisible1* veil = self.Get()) veil->color = {1, 1, 1, 0};
  float f = 0;
  while (f < 1) {
    f += FadeStep;
    Invisible1* veil = self.Get();
    if (veil == nullptr) co_return;
    veil->color.a = f;
    if (auto* s = veil->sprite.Get(); s != nullptr && s->material) s->material->color = veil->color;
    co_await engine::wait::Seconds{FadeWait};
  }
}

// Without `alpha` the children are the pictures, and each offset from the centre becomes that
// picture's velocity. With `alpha` the first child carries the pictures, and only its own offset
// is kept.
void PrticleScroll::Start() {
  const engine::Vec3 own = transform().position();
  if (!alpha) {
    for (int i = 0; i < transform().childCount(); ++i) {
      engine::Transform& child = transform().GetChild(i);
      vectors.push_back(child.position() - own);
      sr.emplace_back(child.object().Get<engine::SpriteRenderer>());
    }
  } else if (transform().childCount() > 0) {
    engine::Transform& first = transform().GetChild(0);
    vectors.push_back(first.position() - own);
    for (int j = 0; j < first.childCount(); ++j)
      sr.emplace_back(first.GetChild(j).object().Get<engine::SpriteRenderer>());
    engine::Ref<PrticleScroll> self(this);
    Animation::AnimationController().WaitFor(
        *this,
        [self] {
          if (PrticleScroll* burst = self.Get()) burst->startAlpha = true;
        },
        RiseDelay);
  }
  world().Destroy(object(), LifeSeconds);
}

void PrticleScroll::Update() {
  const float dt = world().time.deltaTime;
  if (!alpha) {
    for (int i = 0; i < transform().childCount() && i < static_cast<int>(vectors.size()); ++i) {
      engine::Transform& child = transform().GetChild(i);
      // The offset was measured once at the start, so the speed is constant and outer pictures fly
      // faster: one 0.2 units out covers 1.6 units a second.
      child.SetPosition(child.position() + child.rotation() * (vectors[static_cast<size_t>(i)] * BurstSpeed * dt));
    }
    return;
  }
  if (transform().childCount() == 0 || vectors.empty()) return;
  engine::Transform& first = transform().GetChild(0);
  for (int j = 0; j < first.childCount(); ++j) {
    engine::Transform& picture = first.GetChild(j);
    picture.localRotation = glm::slerp(picture.localRotation, engine::Quat(1, 0, 0, 0), std::clamp(5 * dt, 0.0f, 1.0f));
    const engine::Vec3 up(0, 1, 0);
    // This runs once per picture, as does the fall of `t` below, so the number of pictures sets
    // the pace: three rise three times as fast as one and fade in one second instead of three.
    first.SetPosition(first.position() + first.rotation() * (up * glm::dot(vectors[0] * BurstSpeed * dt, up)));
    if (startAlpha && static_cast<size_t>(j) < sr.size()) {
      if (auto* s = sr[static_cast<size_t>(j)].Get()) s->color = {1, 1, 1, std::clamp(t, 0.0f, 1.0f)};
      t -= dt / 3;
    }
  }
}

void ScalMoveMax::Update() {
  const engine::Object* object = watched.Get();
  if (object == nullptr || !object->activeInHierarchy() || s) return;
  // Raised before the routine starts, so neither a later frame nor another instance starts a
  // second pop.
  s = true;
  StartRoutine(Grow(*this));
}

engine::Routine ScalMoveMax::Grow(engine::Ref<ScalMoveMax> self) {
  float x = PopFrom;
  while (ScalMoveMax* pop = self.Get()) {
    // At 60 frames a second x gains about 0.117 a step and passes 1 on the fifth, which ends the
    // routine.
    x += PopRate * pop->world().time.deltaTime;
    pop->transform().localScale = engine::Vec3(x, x, 0);
    if (x >= 1) co_return;
    co_await engine::wait::NextFrame{};
  }
}

void randomSpeed::OnStateEnter(engine::Animator& animator) {
  // The speed belongs to the whole animator, so it stays in force after this state until something
  // sets it again.
  animator.speed = animator.world().random.Range(0.0f, MostRandomSpeed);
}

}  // namespace kivro
