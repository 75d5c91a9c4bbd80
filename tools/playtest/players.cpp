#include "players.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/render.h"
#include "framework/celebration.h"
#include "framework/hint_hand.h"
#include "framework/older_hint_hand.h"
#include "menus/older_menus.h"
#include "menus/screen_scroll.h"

namespace playtest {
namespace {

/// A toddler plays wildly for this long, then carefully.
constexpr double kWildSeconds = 25;
constexpr int kMaxFingers = 3;
/// Frames without a move after which the careful player touches the screen (10 seconds).
constexpr int kIdleTapFrames = 300;

/// A deliberate tap: down for one frame only, so that it stays short in time also when frames
/// are long (menus take a press of under 0.2 seconds for a tap).
Gesture Tap(engine::Vec2 at) {
  Gesture g;
  g.from = g.to = at;
  g.glideFrames = 0;
  g.pressFrames = 0;
  g.holdFrames = 1;
  return g;
}
/// At a round's first move the careful player waits this long for the hand to show it.
constexpr int kHintWaitFrames = 180;
/// Frames the careful player watches the hand before doing what it shows.
constexpr int kWatchFrames = 30;
/// Share of the careful player's drags that are fast, and of its moves that follow at once.
constexpr float kFastShare = 0.3f;
/// Chance a frame that a toddler's finger, lifted a frame or two ago, comes down again at once.
constexpr float kQuickFollowUp = 0.35f;

bool Usable(const engine::Ref<engine::Transform>& t) { return t && t->object().activeInHierarchy(); }

/// Items within this many units of a press may be picked up by distance (a flash-card deck
/// takes presses 4 units from its top card).
constexpr float kPickByDistance = 4.5f;
/// A player's press is kept this many frames after its release, as the item it let go may
/// still be wanted for a quick second gesture.
constexpr uint64_t kSettleFrames = 4;
/// A released item may still settle onto its place in the frame after the engine saw the release.
constexpr uint64_t kSnapFrames = 1;

/// Whether `a` is `b` or one of them carries the other.
bool Related(const engine::Transform& a, const engine::Transform& b) {
  for (const engine::Transform* t = &a; t != nullptr; t = t->parent())
    if (t == &b) return true;
  for (const engine::Transform* t = &b; t != nullptr; t = t->parent())
    if (t == &a) return true;
  return false;
}

}  // namespace

engine::Vec2 SceneReader::ToScreen(const engine::World& world, engine::Vec3 p) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return {world.input.screenSize.x / 2, world.input.screenSize.y / 2};
  const engine::Vec3 s = camera->WorldToScreenPoint(p);
  return {s.x, s.y};
}

bool SceneReader::HintMove(engine::World& world, Move& move) {
  for (kivro::HowToPlayControl* hand : world.FindObjectsOfType<kivro::HowToPlayControl>()) {
    if (!hand->canControl) continue;
    for (const kivro::ShowingItem& step : hand->showingItems) {
      if (!Usable(step.start) || !step.end) continue;
      const engine::Vec3 a = step.start->position(), b = step.end->position();
      if (step.showType == kivro::ShowType::Click) {
        move = {a, a, true};
        return true;
      }
      if (glm::distance(engine::Vec2(a), engine::Vec2(b)) <= kDoneDistance) continue;
      // Pressed off its pivot, the item keeps that offset: aim so that the item lands on its place.
      const engine::Vec3 grab = GrabPoint(*step.start);
      move = {grab, b + (grab - a), false};
      return true;
    }
  }
  for (kivro::HowToPlayController* older : world.FindObjectsOfType<kivro::HowToPlayController>()) {
    if (!Usable(older->target1) || !older->target2) continue;
    const engine::Vec3 a = older->target1->position(), b = older->target2->position();
    if (glm::distance(engine::Vec2(a), engine::Vec2(b)) <= kDoneDistance) continue;
    const engine::Vec3 grab = GrabPoint(*older->target1);
    move = {grab, b + (grab - a), false};
    return true;
  }
  return false;
}

std::vector<uint32_t> SceneReader::RoundKey(engine::World& world) {
  std::vector<uint32_t> key;
  for (kivro::HowToPlayControl* hand : world.FindObjectsOfType<kivro::HowToPlayControl>())
    for (const kivro::ShowingItem& step : hand->showingItems) key.push_back(step.start.Slot());
  return key;
}

bool SceneReader::HintShowing(engine::World& world) {
  for (kivro::HowToPlayControl* hand : world.FindObjectsOfType<kivro::HowToPlayControl>())
    if (hand->showing && hand->pointer && hand->pointer->object().activeInHierarchy()) return true;
  for (kivro::HowToPlayController* older : world.FindObjectsOfType<kivro::HowToPlayController>())
    if (older->inAnima && older->hand && older->hand->object().activeInHierarchy()) return true;
  return false;
}

bool SceneReader::MenuPick(engine::World& world, engine::Vec3& at) {
  for (kivro::MenuController* older : world.FindObjectsOfType<kivro::MenuController>()) {
    if (older->selected || older->gameTransform.empty()) continue;
    if (const engine::Transform* icon = older->gameTransform.front().Get()) {
      at = icon->position();
      return true;
    }
  }
  for (kivro::ScreenScroll* menu : world.FindObjectsOfType<kivro::ScreenScroll>()) {
    if (!menu->started() || !kivro::ScreenScroll::menuActive) continue;
    if (const engine::Transform* icon = menu->MiddleIcon()) {
      if (icon->localScale.x < 0.8f || std::abs(icon->position().x) > 0.5f) continue;  // still settling
      at = icon->position();
      return true;
    }
    const engine::Transform* best = nullptr;
    for (const auto& car : menu->Cars())
      if (car && car->object().name != "00" && (!best || car->position().y > best->position().y)) best = car.Get();
    if (best) {
      at = best->position();
      return true;
    }
  }
  return false;
}

bool SceneReader::Celebrating(engine::World& world) {
  return !world.FindObjectsOfType<kivro::PartyPostAction>().empty();
}

std::vector<engine::Vec3> SceneReader::Tappables(engine::World& world) {
  std::vector<engine::Vec3> out;
  for (kivro::PostActionItem* item : world.FindObjectsOfType<kivro::PostActionItem>())
    if (!item->exploded) out.push_back(item->transform().position());
  return out;
}

std::vector<engine::Vec3> SceneReader::Grabbables(engine::World& world) {
  std::vector<engine::Vec3> out;
  for (engine::Collider2D* c : world.FindObjectsOfType<engine::Collider2D>())
    if (c->isActiveAndEnabled()) out.push_back(c->transform().position());
  return out;
}

engine::Vec3 SceneReader::GrabPoint(const engine::Transform& t) {
  const engine::Vec3 at = t.position();
  const engine::Collider2D* own = nullptr;
  for (engine::Collider2D* c : t.object().GetAll<engine::Collider2D>())
    if (c->isActiveAndEnabled()) own = c;
  if (own == nullptr) return at;
  // Tested as the engine will see the press: through the screen's pixels and back, so that a
  // pivot on the collider's very edge does not count as on it.
  engine::Vec3 pressed = at;
  if (const engine::Camera* camera = engine::Camera::main())
    pressed = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(at));
  if (engine::physics::OverlapPoint({pressed.x, pressed.y}) == own) return at;
  const auto outline = own->WorldOutline();
  if (outline.empty()) return at;
  engine::Vec2 middle{0, 0};
  if (dynamic_cast<const engine::CircleCollider2D*>(own) != nullptr) {
    middle = outline[0];
  } else {
    for (const engine::Vec2 p : outline) middle += p;
    middle /= static_cast<float>(outline.size());
  }
  return {middle, at.z};
}

bool Player::Holds(const engine::Transform& t) const {
  const uint64_t now = world_.time.frameCount;
  for (const auto& p : seen_) {
    if (p.releasedAt != 0 && now > p.releasedAt + kSnapFrames) continue;
    for (const auto& item : p.items)
      if (item && Related(*item, t)) return true;
  }
  return false;
}

void Player::Begin(size_t finger, const Gesture& g) {
  gestures_[finger].Begin(g);
  // What the press lands on, seen as the engine will see it at the next frame.
  const uint64_t now = world_.time.frameCount;
  std::erase_if(pressed_,
                [&](const Pressed& old) { return old.releasedAt != 0 && now > old.releasedAt + kSettleFrames; });
  pressed_.push_back({.finger = finger, .items = ItemsAt(g.from), .releasedAt = 0});
}

std::vector<engine::Ref<engine::Transform>> Player::ItemsAt(engine::Vec2 screen) const {
  std::vector<engine::Ref<engine::Transform>> items;
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return items;
  const engine::Vec3 at = camera->ScreenToWorldPoint({screen, 0});
  if (engine::Collider2D* hit = engine::physics::OverlapPoint({at.x, at.y})) items.emplace_back(&hit->transform());
  for (engine::Collider2D* c : world_.FindObjectsOfType<engine::Collider2D>())
    if (c->isActiveAndEnabled() &&
        glm::distance(engine::Vec2(c->transform().position()), engine::Vec2(at)) < kPickByDistance)
      items.emplace_back(&c->transform());
  return items;
}

void Player::Watch() {
  const uint64_t now = world_.time.frameCount;
  std::erase_if(seen_, [&](const Pressed& old) { return old.releasedAt != 0 && now > old.releasedAt + kSnapFrames; });
  const auto saw = [&](size_t pointer, bool pressed, bool released, engine::Vec2 at) {
    if (released)
      for (auto& p : seen_)
        if (p.finger == pointer && p.releasedAt == 0) p.releasedAt = now;
    if (pressed) seen_.push_back({.finger = pointer, .items = ItemsAt(at), .releasedAt = 0});
  };
  const engine::Input& input = world_.input;
  if (!touch_) {
    saw(0, input.GetMouseButtonDown(0), input.GetMouseButtonUp(0) || !input.GetMouseButton(0),
        engine::Vec2(input.mousePosition()));
    return;
  }
  // The engine numbers touches its own way: a record goes by the engine's finger id. A touch
  // that is gone without an end (a new scene) is let go too.
  for (auto& p : seen_)
    if (p.releasedAt == 0 && std::none_of(input.touches().begin(), input.touches().end(), [&](const engine::Touch& t) {
          return static_cast<size_t>(t.fingerId) == p.finger;
        }))
      p.releasedAt = now;
  for (const engine::Touch& t : input.touches())
    saw(static_cast<size_t>(t.fingerId), t.phase == engine::TouchPhase::Began,
        t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled, t.position);
}

Player::Player(engine::World& world, bool touch, uint64_t seed, bool wild)
    : world_(world), touch_(touch), random_(seed * 7919 + 17), wild_(wild), wildUntil_(wild ? kWildSeconds : 0) {
  const int count = touch ? kMaxFingers : 1;
  fingers_.reserve(count);
  gestures_.reserve(count);
  for (int i = 0; i < count; ++i) fingers_.emplace_back(world.input, touch, 100 + i);
  for (int i = 0; i < count; ++i) gestures_.emplace_back(fingers_[static_cast<size_t>(i)]);
  sinceRelease_.assign(static_cast<size_t>(count), 1000);
}

engine::Vec2 Player::RandomScreenPoint() {
  // The back button's corner is left alone, or a run would end before its game does.
  constexpr float kCornerWidth = 0.12f, kCornerHeight = 0.22f;
  const engine::Vec2 size = world_.input.screenSize;
  engine::Vec2 p;
  do {
    p = {random_.Range(0.0f, size.x - 1), random_.Range(0.0f, size.y - 1)};
  } while (p.x < kCornerWidth * size.x && p.y > (1 - kCornerHeight) * size.y);
  return p;
}

void Player::Step() {
  for (size_t i = 0; i < gestures_.size(); ++i) {
    const bool was = gestures_[i].busy();
    gestures_[i].Step();
    if (was && !gestures_[i].busy()) {
      for (auto& p : pressed_)
        if (p.finger == i && p.releasedAt == 0) p.releasedAt = world_.time.frameCount;
      sinceRelease_[i] = 0;
    } else if (!gestures_[i].busy()) {
      ++sinceRelease_[i];
    }
  }
  if (dragFrame_ >= 0) dragFrame_ = gestures_[0].busy() ? dragFrame_ + 1 : -1;
  if (wild_ && world_.time.time < wildUntil_)
    Wild();
  else
    Careful();
}

void Player::Careful() {
  if (gestures_[0].busy()) return;
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  Move move;
  if (SceneReader::HintMove(world_, move)) {
    // A new round: first let the hand show what to do, as a child would watch it.
    const auto key = SceneReader::RoundKey(world_);
    if (key != round_) {
      // Watch the hand for a second once it shows; give up waiting after a while.
      if (SceneReader::HintShowing(world_)) ++handFrames_;
      if (handFrames_ < kWatchFrames && ++hintWait_ < kHintWaitFrames) return;
      round_ = key;
      hintWait_ = 0;
      handFrames_ = 0;
    }
    // The same move over and over means it does not take; wait longer between tries.
    sameMoveCount_ = (glm::distance(move.from, last_.from) < 0.05f && glm::distance(move.to, last_.to) < 0.05f)
                         ? sameMoveCount_ + 1
                         : 0;
    last_ = move;
    Gesture g;
    g.from = SceneReader::ToScreen(world_, move.from);
    g.to = SceneReader::ToScreen(world_, move.tap ? move.from : move.to);
    g.glideFrames = move.tap ? 0 : 14;
    // Now and then a fast but accurate drag: pressed and already far on by the next frame.
    if (!move.tap && random_.value() < kFastShare) {
      g.dash = true;
      g.glideFrames = random_.Range(2, 5);
      g.steps = 3;
      g.pressFrames = 0;
      g.holdFrames = random_.Range(0, 2);
    }
    if (move.tap) g = Tap(g.from);
    Begin(0, g);
    dragFrame_ = 0;
    idleFrames_ = 0;
    // A quick next move, pressed in the frame of this one's release or just after it.
    cooldown_ = random_.value() < kFastShare && sameMoveCount_ == 0 ? random_.Range(0, 3)
                                                                    : 20 + std::min(sameMoveCount_, 5) * 20;
    return;
  }
  // In a menu: tap the car at the top, as a child picking the game in front.
  engine::Vec3 car;
  if (SceneReader::MenuPick(world_, car)) {
    Begin(0, Tap(SceneReader::ToScreen(world_, car)));
    cooldown_ = 90;
    return;
  }
  // No hint: pop what the celebration offers, now and then.
  const auto taps = SceneReader::Tappables(world_);
  if (!taps.empty()) {
    const auto& p = taps[static_cast<size_t>(random_.Range(0, static_cast<int>(taps.size())))];
    Begin(0, Tap(SceneReader::ToScreen(world_, p)));
    cooldown_ = 10;
    return;
  }
  // Nothing to do for a long while: touch the screen somewhere, as a waiting child would. An
  // older hint hand whose item went away waits for such a touch before it shows the next one.
  if (++idleFrames_ >= kIdleTapFrames) {
    idleFrames_ = 0;
    Begin(0, Tap(RandomScreenPoint()));
  }
}

void Player::Wild() {
  // A toddler: taps anywhere, grabs what moves, drops anywhere, lets go early, uses several fingers.
  for (size_t i = 0; i < gestures_.size(); ++i) {
    if (gestures_[i].busy()) continue;
    if (sinceRelease_[i] <= 2 && random_.value() < kQuickFollowUp && QuickFollowUp(i)) continue;
    if (i > 0 && random_.value() > 0.02f) continue;  // extra fingers now and then
    if (i == 0 && random_.value() > 0.25f) continue;
    Gesture g;
    const auto grabs = SceneReader::Grabbables(world_);
    const float pick = random_.value();
    if (!grabs.empty() && pick < 0.6f) {
      g.from =
          SceneReader::ToScreen(world_, grabs[static_cast<size_t>(random_.Range(0, static_cast<int>(grabs.size())))]);
    } else {
      g.from = RandomScreenPoint();
    }
    const float kind = random_.value();
    if (kind < 0.3f) {
      g.to = g.from;  // a tap
      g.glideFrames = 0;
      g.holdFrames = random_.Range(0, 3);
    } else {
      Move hint;
      if (kind < 0.5f && SceneReader::HintMove(world_, hint))
        g.to = SceneReader::ToScreen(world_, hint.to);
      else if (!grabs.empty() && kind < 0.75f)
        g.to =
            SceneReader::ToScreen(world_, grabs[static_cast<size_t>(random_.Range(0, static_cast<int>(grabs.size())))]);
      else
        g.to = RandomScreenPoint();
      g.glideFrames = random_.Range(1, 25);
      g.holdFrames = random_.Range(0, 4);
      g.pressFrames = random_.Range(0, 3);
      g.liftEarly = random_.value() < 0.2f;
      g.dash = random_.value() < 0.4f;
      g.steps = random_.Range(1, 5);
    }
    Begin(i, g);
  }
}

bool Player::QuickFollowUp(size_t finger) {
  Gesture g;
  const float where = random_.value();
  const auto grabs = SceneReader::Grabbables(world_);
  const Pressed* last = nullptr;
  for (const auto& p : pressed_)
    if (p.finger == finger && !p.items.empty()) last = &p;
  if (where < 0.4f && last != nullptr && Usable(last->items.front())) {
    // The item let go, often still in flight.
    g.from = SceneReader::ToScreen(world_, SceneReader::GrabPoint(*last->items.front()));
  } else if (where < 0.8f && !grabs.empty()) {
    g.from =
        SceneReader::ToScreen(world_, grabs[static_cast<size_t>(random_.Range(0, static_cast<int>(grabs.size())))]);
  } else {
    g.from = RandomScreenPoint();
  }
  Move hint;
  g.to = random_.value() < 0.5f && SceneReader::HintMove(world_, hint) ? SceneReader::ToScreen(world_, hint.to)
                                                                       : RandomScreenPoint();
  g.dash = true;
  g.glideFrames = random_.Range(1, 6);
  g.steps = random_.Range(2, 6);
  g.pressFrames = 0;
  g.holdFrames = random_.Range(0, 2);
  Begin(finger, g);
  return true;
}

}  // namespace playtest
