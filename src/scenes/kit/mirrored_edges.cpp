#include "scenes/kit/mirrored_edges.h"

#include "scenes/kit/stage.h"

namespace scenes::kit {
namespace {

/// How deep each band is, as a fraction of the picture's height: half of a backdrop of 18 units is
/// enough for a camera that shows 36 units of height, an upright phone's screen.
constexpr float Depth = 0.5f;

}  // namespace

const engine::SpriteRenderer* MirroredEdges::Backdrop() const {
  const engine::Transform* parent = transform().parent();
  if (parent == nullptr) return nullptr;
  const auto* r = parent->object().Get<engine::SpriteRenderer>();
  return r != nullptr && r->sprite ? r : nullptr;
}

void MirroredEdges::Band(const engine::SpriteRenderer& backdrop, bool top, engine::DrawVertex (&out)[4]) const {
  const engine::Sprite& picture = *backdrop.sprite;
  const float d = Depth;
  const engine::Vec2 size = (backdrop.size.x == 0 && backdrop.size.y == 0) ? picture.size : backdrop.size;
  // The band is a picture of its own: `d` of the backdrop's height, its texture rows read from the
  // edge inwards while the band runs from the edge outwards. Its pivot puts the shared edge where
  // the backdrop's is, so that flipping mirrors it about the backdrop's pivot as the backdrop's own.
  engine::Sprite band = picture;
  band.size = {size.x, size.y * d};
  const float v0 = picture.uv.y, v1 = picture.uv.w, dv = (v1 - v0) * d;
  if (top) {
    band.uv = {picture.uv.x, v1, picture.uv.z, v1 - dv};
    band.pivot = {picture.pivot.x, -(1 - picture.pivot.y) / d};
  } else {
    band.uv = {picture.uv.x, v0 + dv, picture.uv.z, v0};
    band.pivot = {picture.pivot.x, 1 + picture.pivot.y / d};
  }
  const engine::Color tint =
      backdrop.material ? engine::Multiply(backdrop.color, backdrop.material->color) : backdrop.color;
  engine::SpriteCorners(band, backdrop.transform(), band.size, backdrop.flipX, backdrop.flipY, tint, out);
}

void MirroredEdges::Collect(engine::DrawList& list) {
  const engine::SpriteRenderer* backdrop = Backdrop();
  if (backdrop == nullptr || !backdrop->isActiveAndEnabled()) return;
  engine::DrawVertex v[4];
  Band(*backdrop, true, v);
  if (v[0].color.a <= 0) return;
  // Drawn as the backdrop is, at its layer, order and depth, should the scene have changed them.
  sortingLayer = backdrop->sortingLayer;
  sortingOrder = backdrop->sortingOrder;
  engine::DrawKey key = BaseKey(backdrop->sprite->texture.get());
  key.mask = backdrop->maskInteraction;
  list.Quad(key, v);
  Band(*backdrop, false, v);
  list.Quad(key, v);
}

bool MirroredEdges::Bounds(engine::Vec2& min, engine::Vec2& max) const {
  const engine::SpriteRenderer* backdrop = Backdrop();
  if (backdrop == nullptr) return false;
  engine::DrawVertex v[2][4];
  Band(*backdrop, true, v[0]);
  Band(*backdrop, false, v[1]);
  min = max = engine::Vec2(v[0][0].position);
  for (const auto& band : v)
    for (const auto& c : band) {
      min = glm::min(min, engine::Vec2(c.position));
      max = glm::max(max, engine::Vec2(c.position));
    }
  return true;
}

void MirrorEdges(Stage& stage, engine::Object& backdrop) {
  auto& edges = stage.Empty("Edges", {.parent = &backdrop.transform()}).Add<MirroredEdges>();
  if (const auto* picture = backdrop.Get<engine::SpriteRenderer>()) {
    edges.sortingLayer = picture->sortingLayer;
    edges.sortingOrder = picture->sortingOrder;
  }
}

}  // namespace scenes::kit
