/*
 * Shows timed notices on a shared panel, flips cards in a frame-by-frame routine and shakes a
 * transform. The notices and the flip are independent of each other; both notice calls go through
 * Show, which differs only in the colour it is given.
 */
#include "shell/small_components.h"

#include <algorithm>

#include "engine/render.h"
#include "engine/tween.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "shell/animation_controller.h"

namespace kivro {

namespace {

const engine::Color kNoticeGreen = engine::Color::Hex(0x4cc15a);
const engine::Color kNoticeYellow = engine::Color::Hex(0xffd23c);

void Show(PanelLogging& logging, const std::string& text, engine::Color color) {
  if (auto* panel = logging.panel.Get()) panel->object().SetActive(true);
  if (auto* message = logging.messegeText.Get()) {
    message->text = text;
    message->color = color;
  }
  Animation::AnimationController().WaitFor(
      logging,
      [panel = logging.panel] {
        // The callback holds a handle to the panel and looks it up again, since the panel may be
        // gone by the time the wait ends.
        if (auto* p = panel.Get()) p->object().SetActive(false);
      },
      PanelLogging::ShowSeconds);
}

// The lists are taken by value so that the suspended routine owns its copies and does not depend
// on the component's vectors.
engine::Routine FlipCards(std::vector<engine::Ref<engine::Object>> cards,
                          std::vector<engine::Ref<engine::Object>> faces) {
  constexpr float kHalfTurn = 1.1f;  // seconds of each half, the last 0.1 s held at the end angle
  for (size_t i = 0; i < cards.size(); ++i) {
    for (float t = 0; t < kHalfTurn; t += engine::World::Current().time.deltaTime) {
      // Half a second in, the angle is 45 degrees. The clamp stops it at exactly 90 even when a
      // frame steps from 0.98 to 1.02.
      cards[i]->transform().SetEulerAngles({0, 90 * std::min(t, 1.0f), 0});
      co_await engine::wait::NextFrame{};
    }
    auto* card = cards[i]->Get<engine::SpriteRenderer>();
    auto* face = i < faces.size() && faces[i] ? faces[i]->Get<engine::SpriteRenderer>() : nullptr;
    // The picture changes while the card stands edge-on. A card with no matching face still turns
    // but keeps its sprite.
    if (card != nullptr && face != nullptr) card->sprite = face->sprite;
    for (float t = 0; t < kHalfTurn; t += engine::World::Current().time.deltaTime) {
      cards[i]->transform().SetEulerAngles({0, 90 + 90 * std::min(t, 1.0f), 0});
      co_await engine::wait::NextFrame{};
    }
  }
}

}  // namespace

void PanelLogging::Start() {
  // The first panel to start stays; a later one takes its whole object with it.
  if (instace && instace.Get() != this) {
    world().Destroy(object());
    return;
  }
  instace = this;
}

void PanelLogging::Log(const std::string& text) { Show(*this, text, kNoticeGreen); }

void PanelLogging::LogWarning(const std::string& text) { Show(*this, text, kNoticeYellow); }

engine::Routine Test::FlipCard() { return FlipCards(Objects, Hiden_Objects); }

void NewBehaviourScript::Update() {
  constexpr float kSeconds = 1;
  constexpr int kVibrato = 5;
  constexpr float kRandomness = 10;
  // Each shake lasts a second, so at 60 frames a second about 60 overlap.
  if (auto* t = exo.Get()) engine::tween::ShakeRotation(*t, kSeconds, {0, 0, 10}, kVibrato, kRandomness, true);
}

}  // namespace kivro
