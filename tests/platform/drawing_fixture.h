// Pieces the drawing tests share: a world's camera and sprites of one colour.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render.h"
#include "engine/world.h"

namespace engine::testing {

/// The main camera, looking at the origin from -10 and showing 8 units from bottom to top.
inline Camera& AddCamera(World& world, Color background) {
  Object& o = world.CreateObject("camera");
  o.tag = "MainCamera";
  o.transform().localPosition = {0, 0, -10};
  auto& camera = o.Add<Camera>();
  camera.orthographicSize = 4;
  camera.backgroundColor = background;
  return camera;
}

/// A sprite one unit square of `px` x `px` texels of one colour.
inline SpritePtr Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255, int px = 4) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < px * px; ++i) rgba.insert(rgba.end(), {r, g, b, a});
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(px, px, std::move(rgba), false);
  sprite->size = {1, 1};
  return sprite;
}

}  // namespace engine::testing
