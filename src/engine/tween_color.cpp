// Colour tweens live apart from the others: only programs that draw link them, with the renderer.
#include <memory>

#include "engine/tween.h"

namespace engine {
namespace {

// Color and Fade share one kind and key, so a fade that begins ends an earlier colour tween on the
// same renderer, and the other way round.
class ColorTween final : public Tween {
 public:
  ColorTween(SpriteRenderer& r, engine::Color to, bool alphaOnly) : target(&r), to(to), alphaOnly(alphaOnly) {}
  bool TargetAlive() const override { return target.Alive() && !target->object().destroyPending(); }
  const Tracked* Target() const override { return target.Get(); }
  // Read when the delay is over, so colour changes made while waiting are taken in.
  void Begin(Tween*) override { from = target->color; }
  void Apply(float eased, float) override {
    // A fade writes alpha alone; changes others make to red, green and blue meanwhile are kept.
    if (alphaOnly)
      target->color.a = from.a + (to.a - from.a) * eased;
    else
      target->color = Lerp(from, to, eased);
  }
  Ref<SpriteRenderer> target;
  engine::Color from, to;
  bool alphaOnly;
};

}  // namespace

namespace tween {

TweenPtr Color(SpriteRenderer& r, engine::Color to, float duration) {
  return Start(std::make_shared<ColorTween>(r, to, false), &r, TweenKind::Color, duration);
}
TweenPtr Fade(SpriteRenderer& r, float alpha, float duration) {
  // Red, green and blue are filled in but not used by an alpha-only tween.
  engine::Color to = r.color;
  to.a = alpha;
  return Start(std::make_shared<ColorTween>(r, to, true), &r, TweenKind::Color, duration);
}
}  // namespace tween

}  // namespace engine
