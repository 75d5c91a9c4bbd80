/*
 * Builds scene objects from a Place: the object is created, given a renderer if it shows a
 * picture, then arranged, and only after that given its sprite and collider. That order matters,
 * because arranging writes to a renderer already present, the sprite is loaded for the object's
 * world scale, and the collider is measured from the loaded sprite. Templates skip the arranging
 * and load their sprite without a drawing density.
 */
#include "scenes/kit/stage.h"

#include <algorithm>
#include <cmath>

#include "engine/resources.h"
#include "scenes/kit/drawn_size.h"

namespace scenes {

engine::SpritePtr Stage::Sprite(const std::string& path) { return engine::Resources::LoadSprite("pictures/" + path); }

void Arrange(engine::Object& object, const Place& place) {
  auto& t = object.transform();
  if (place.parent) t.SetParent(place.parent, false);
  t.localPosition = {place.at, place.z};
  t.localScale = {place.scale, place.scale, 1};
  t.SetLocalEulerAngles({0, 0, place.rotation});
  // Without a renderer, the order, colour and flipX are dropped silently, as for an Empty.
  if (auto* r = object.Get<engine::SpriteRenderer>()) {
    r->sortingOrder = place.order;
    if (place.color) r->color = *place.color;
    r->flipX = place.flipX;
  }
  // Only ever switches off: a Place with active true leaves an inactive object inactive.
  if (!place.active) object.SetActive(false);
}

void AddPick(engine::Object& object, Pick pick) {
  const auto* r = object.Get<engine::SpriteRenderer>();
  const engine::Vec2 size = r && r->sprite ? r->sprite->size : engine::Vec2(1, 1);
  // Offset from the pivot to the picture's middle: a 2 by 4 sprite with pivot (0.5, 0) gives (0,
  // 2).
  const engine::Vec2 centre =
      r && r->sprite ? (engine::Vec2(0.5f, 0.5f) - r->sprite->pivot) * r->sprite->size : engine::Vec2(0, 0);
  switch (pick) {
    case Pick::None:
      break;
    case Pick::Box: {
      auto& box = object.Add<engine::BoxCollider2D>();
      box.size = size;
      box.offset = centre;
      break;
    }
    case Pick::Circle: {
      auto& circle = object.Add<engine::CircleCollider2D>();
      circle.radius = 0.5f * std::max(size.x, size.y);
      circle.offset = centre;
      break;
    }
  }
}

float DrawnPixelsPerUnit(const engine::Scene& scene, float scale) {
  return engine::ScenePixelsPerUnit(scene) * std::abs(scale);
}

engine::SpritePtr SpriteAt(const engine::Scene& scene, const std::string& path, float scale) {
  return engine::Resources::LoadSprite("pictures/" + path, DrawnPixelsPerUnit(scene, scale));
}

engine::Object& Stage::Picture(const std::string& path, const Place& place) {
  engine::Object& o = scene_.Create(place.name.empty() ? path : place.name);
  auto& renderer = o.Add<engine::SpriteRenderer>();
  Arrange(o, place);
  // Placed first, so that the picture is decoded for the size it is drawn at.
  const engine::Vec3 scale = o.transform().lossyScale();
  // The larger axis counts, parents included: scale 2 under a parent of 0.5 loads for 1.
  renderer.sprite = SpriteAt(scene_, path, std::max(std::abs(scale.x), std::abs(scale.y)));
  AddPick(o, place.pick);
  return o;
}

engine::Object& Stage::Empty(const std::string& name, const Place& place) {
  engine::Object& o = scene_.Create(name);
  Arrange(o, place);
  return o;
}

engine::Object& Stage::Template(const std::string& name, const std::string& path, Pick pick) {
  engine::Object& o = scene_.CreateTemplate(name);
  if (!path.empty()) o.Add<engine::SpriteRenderer>().sprite = Sprite(path);
  AddPick(o, pick);
  return o;
}

}  // namespace scenes
