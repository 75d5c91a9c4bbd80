#include "looking.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <regex>
#include <tuple>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "framework/controller_base.h"
#include "framework/hint_hand.h"

namespace playtest {
namespace {

/// Frames a hidden or off-screen item, or a clipped text, must last before it counts: long
/// enough for a flight, a drag over scenery or a slide in from the edge to pass.
constexpr int kItemFrames = 60;
constexpr int kTextFrames = 15;
/// No item moves this far in one frame of `kEvenFrame` seconds unless a finger carries it
/// (flights go at most 10 units a second; a drop snaps by at most its 3-unit radius). A longer
/// frame is as many even frames' time: what the game moves by itself goes that much farther.
constexpr float kLeap = 3.5f;
constexpr float kEvenFrame = 1.0f / 30.0f;
/// Frames after an item is first listed in which its game may still be setting it out.
constexpr uint64_t kSettlingFrames = 30;
/// Effects and the celebration are drawn over everything on purpose.
constexpr int kOverlayOrder = 30;
/// A picture at least this opaque hides what it covers.
constexpr float kOpaque = 0.5f;

uint64_t Key(const engine::Transform& t) {
  const auto id = t.HandleId();
  return (uint64_t{id.slot} << 32) | id.generation;
}

std::string Name(const engine::Transform& t) {
  std::string path = t.object().name;
  for (const engine::Transform* p = t.parent(); p != nullptr; p = p->parent()) path = p->object().name + "/" + path;
  return path;
}

bool Below(const engine::Transform& t, const engine::Transform& root) {
  for (const engine::Transform* p = &t; p != nullptr; p = p->parent())
    if (p == &root) return true;
  return false;
}

bool CarriesCollider(const engine::Transform& t) {
  for (const engine::Transform* p = &t; p != nullptr; p = p->parent())
    if (p->object().Get<engine::Collider2D>() != nullptr) return true;
  return false;
}

/// The drawing order of a renderer: larger is drawn later, in front.
auto Order(const engine::Renderer& r) {
  return std::make_tuple(r.sortingLayer, r.sortingOrder, -r.transform().position().z, r.serial());
}

/// The renderer that shows an item: its own, else the largest one it carries.
const engine::Renderer* Shows(const engine::Transform& t) {
  if (auto* own = t.object().Get<engine::Renderer>(); own != nullptr && own->isActiveAndEnabled()) return own;
  const engine::Renderer* best = nullptr;
  float area = -1;
  for (engine::Renderer* r : t.object().GetAllInChildren<engine::Renderer>(false)) {
    engine::Vec2 mn, mx;
    if (!r->isActiveAndEnabled() || !r->Bounds(mn, mx)) continue;
    const float a = (mx.x - mn.x) * (mx.y - mn.y);
    if (a > area) {
      area = a;
      best = r;
    }
  }
  return best;
}

/// The characters a text shows: tags of rich text and line breaks take no glyph.
size_t Shown(const std::string& text, bool rich) {
  std::string plain = text;
  if (rich) {
    static const std::regex tags(R"(</?(color|b|size)(=[^>]*)?>)");
    plain = std::regex_replace(plain, tags, "");
  }
  std::erase(plain, '\n');
  return engine::Utf8Length(plain);
}

/// What is wrong with a laid-out text, or nothing.
std::string TextFault(const engine::TextLayout& laid, const engine::TextLayoutSettings& s, const std::string& text) {
  const size_t want = Shown(text, s.rich);
  // A line broken at a space leaves that space out.
  if (laid.glyphs.size() + static_cast<size_t>(std::max(0, laid.lines - 1)) < want)
    return fmt::format("shows {} of its {} characters", laid.glyphs.size(), want);
  if (!laid.fits) return "does not fit its box";
  const engine::Vec2 half = s.box * 0.5f;
  const float slackX = 0.02f * s.box.x + 0.5f * laid.fontSize * 0.1f;
  const float slackY = 0.02f * s.box.y + 0.5f * laid.fontSize * 0.1f;
  if ((s.box.x > 0 && (laid.min.x < -half.x - slackX || laid.max.x > half.x + slackX)) ||
      (s.box.y > 0 && (laid.min.y < -half.y - slackY || laid.max.y > half.y + slackY)))
    return "runs out of its box";
  return {};
}

}  // namespace

std::optional<std::string> Eyes::Look(engine::World& world, const Player& player) {
  std::map<std::string, std::string> seen;  // key → what is wrong, this frame
  if (!SceneReader::Celebrating(world)) {
    CheckItems(world, player, seen);
    CheckTexts(world, seen);
  }
  CheckLeaps(world, player, seen);
  std::optional<std::string> fault;
  std::map<std::string, int> kept;
  for (const auto& [key, what] : seen) {
    const int frames = key.starts_with("leap:") ? 1 : key.starts_with("text:") ? kTextFrames : kItemFrames;
    kept[key] = lasting_[key] + 1;
    if (kept[key] >= frames && !fault) fault = what;
  }
  lasting_ = std::move(kept);
  return fault;
}

void Eyes::CheckItems(engine::World& world, const Player& player, std::map<std::string, std::string>& seen) {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Vec2 screen = world.input.screenSize;
  const engine::Vec3 lb = camera->ScreenToWorldPoint({0, 0, 0});
  const engine::Vec3 rt = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  const auto onScreen = [&](engine::Vec2 p) { return p.x >= lb.x && p.x <= rt.x && p.y >= lb.y && p.y <= rt.y; };

  std::vector<const engine::SpriteRenderer*> scenery;
  std::vector<const engine::Transform*> hands;
  for (auto* hand : world.FindObjectsOfType<kivro::HowToPlayControl>())
    if (hand->pointer) hands.push_back(hand->pointer.Get());
  for (engine::SpriteRenderer* r : world.FindObjectsOfType<engine::SpriteRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->sprite || r->color.a < kOpaque || r->sortingOrder >= kOverlayOrder ||
        r->maskInteraction != engine::MaskInteraction::None || CarriesCollider(r->transform()))
      continue;
    if (std::any_of(hands.begin(), hands.end(), [&](const engine::Transform* h) { return Below(r->transform(), *h); }))
      continue;
    scenery.push_back(r);
  }

  std::map<std::string, float> outsideNow;
  for (auto* hand : world.FindObjectsOfType<kivro::HowToPlayControl>()) {
    if (!hand->canControl || !hand->object().activeInHierarchy()) continue;
    // An item with several places (two wheels, two slots) is done once it sits on any of them.
    std::vector<const engine::Transform*> done;
    for (const kivro::ShowingItem& step : hand->showingItems)
      if (step.start && step.end && step.showType == kivro::ShowType::Moving &&
          glm::distance(engine::Vec2(step.start->position()), engine::Vec2(step.end->position())) <= kDoneDistance)
        done.push_back(step.start.Get());
    for (const kivro::ShowingItem& step : hand->showingItems) {
      if (!step.start || !step.end || !step.start->object().activeInHierarchy()) continue;
      const engine::Transform& item = *step.start;
      if (std::find(done.begin(), done.end(), &item) != done.end()) continue;
      const engine::Vec3 b = step.end->position();
      const std::string name = Name(item);
      // Two items may bear one name (two bubbles of one number): each counts apart.
      const std::string id = std::to_string(Key(item));
      if (hand->showing && step.showType == kivro::ShowType::Moving && !onScreen(b))
        seen["place:" + Name(*step.end)] = fmt::format("the hint hand points at {}, off the screen", Name(*step.end));
      const engine::Renderer* look = Shows(item);
      engine::Vec2 mn, mx;
      if (look == nullptr || !look->Bounds(mn, mx) || mx.x - mn.x < 1e-3f || mx.y - mn.y < 1e-3f) continue;
      const engine::Vec2 centre = (mn + mx) * 0.5f, quarter = (mx - mn) * 0.25f;
      if (!onScreen(centre)) {
        // An item that its game takes farther off the screen, frame by frame, is leaving the
        // round (a missed bubble rising out of view); once it stops going away, it counts.
        const float off = std::max({lb.x - centre.x, centre.x - rt.x, lb.y - centre.y, centre.y - rt.y});
        const auto was = outside_.find(id);
        outsideNow[id] = off;
        if (was != outside_.end() && off > was->second && !player.Holds(item)) continue;
        seen["off:" + id] = fmt::format(
            "{}, still to be moved, is off the screen at ({:.1f}, {:.1f}); the screen shows x {:.1f} to "
            "{:.1f}, y {:.1f} to {:.1f}",
            name, centre.x, centre.y, lb.x, rt.x, lb.y, rt.y);
        continue;
      }
      const auto front = Order(*look);
      for (const engine::SpriteRenderer* s : scenery) {
        if (Below(s->transform(), item) || Order(*s) <= front) continue;
        engine::Vec2 smn, smx;
        if (!s->Bounds(smn, smx)) continue;
        if (smn.x <= centre.x - quarter.x && smn.y <= centre.y - quarter.y && smx.x >= centre.x + quarter.x &&
            smx.y >= centre.y + quarter.y) {
          seen["hidden:" + id] = fmt::format("{} (order {}), still to be moved, is hidden behind {} (order {})", name,
                                             look->sortingOrder, Name(s->transform()), s->sortingOrder);
          break;
        }
      }
    }
  }
  outside_ = std::move(outsideNow);
}

void Eyes::CheckTexts(engine::World& world, std::map<std::string, std::string>& seen) {
  for (engine::TextMesh* t : world.FindObjectsOfType<engine::TextMesh>()) {
    if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a < 0.05f) continue;
    const std::string fault = TextFault(t->Layout(), t->layout, t->text);
    if (!fault.empty())
      seen["text:" + Name(t->transform())] =
          fmt::format("the text \"{}\" of {} {}", t->text, Name(t->transform()), fault);
  }
  for (engine::UiText* t : world.FindObjectsOfType<engine::UiText>()) {
    if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a < 0.05f) continue;
    const engine::TextLayout& laid = t->Layout();
    // The widget's box is its rectangle, which the layout has checked as `fits`.
    engine::TextLayoutSettings s = t->layout;
    s.box = {0, 0};
    const std::string fault = TextFault(laid, s, t->text);
    if (!fault.empty())
      seen["text:" + Name(t->transform())] =
          fmt::format("the text \"{}\" of {} {}", t->text, Name(t->transform()), fault);
  }
}

void Eyes::CheckLeaps(engine::World& world, const Player& player, std::map<std::string, std::string>& seen) {
  // The items the child is to move, as the hint hands list them; scenery that a game moves on
  // its own (a train coming round) may leap.
  std::vector<const engine::Transform*> items;
  for (auto* hand : world.FindObjectsOfType<kivro::HowToPlayControl>())
    for (const kivro::ShowingItem& step : hand->showingItems)
      if (step.start) items.push_back(step.start.Get());
  for (auto* game : world.FindObjectsOfType<kivro::SceneControllerBase>())
    for (const auto& item : game->placeObjects)
      if (item) items.push_back(item.Get());
  std::map<uint64_t, Stand> now;
  for (const engine::Transform* item : items) {
    if (!item->object().activeInHierarchy()) continue;
    const engine::Transform& t = *item;
    const uint64_t key = Key(t);
    const engine::Vec3 at = t.position();
    const engine::Transform* parent = t.parent();
    now[key] = Stand{at, parent != nullptr ? Key(*parent) : 0, t.localPosition};
    const uint64_t frame = world.time.frameCount;
    const uint64_t since = firstSeen_.try_emplace(key, frame).first->second;
    const auto was = last_.find(key);
    // A game puts a new round's items in their places over its first frames.
    if (was == last_.end() || frame < since + kSettlingFrames) continue;
    // A placed item goes where its place takes it (a tile on a turning robot): only its own move
    // within its parent counts.
    const bool carried = parent != nullptr && was->second.parent == Key(*parent);
    const engine::Vec3 from = carried ? parent->TransformPoint(was->second.local) : was->second.at;
    const float leap = glm::distance(engine::Vec2(from), engine::Vec2(at));
    if (leap > kLeap * std::max(1.0f, world.time.deltaTime / kEvenFrame) && !player.Holds(t))
      seen["leap:" + Name(t)] = fmt::format("{} leapt {:.1f} units in one frame with no finger on it", Name(t), leap);
  }
  last_ = std::move(now);
}

}  // namespace playtest
