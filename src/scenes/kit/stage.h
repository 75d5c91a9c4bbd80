// The vocabulary that scene functions build with: pictures, empties, templates and colliders,
// each in one line with designated options.
#pragma once

#include <optional>
#include <string>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"

namespace scenes {

enum class Pick : uint8_t { None, Box, Circle };

struct Place {
  engine::Vec2 at{0, 0};
  float z = 0;
  int order = 0;
  float scale = 1;
  float rotation = 0;  // degrees about z
  engine::Transform* parent = nullptr;
  std::string name{};
  std::optional<engine::Color> color{};
  Pick pick = Pick::None;  // a collider sized to the picture, for grabbing and tapping
  bool flipX = false;
  bool active = true;
};

/// A scene under construction.
class Stage {
 public:
  explicit Stage(engine::Scene& scene) : scene_(scene) {}
  engine::Scene& scene() const { return scene_; }
  engine::World& world() const { return scene_.world(); }

  /// An object showing the baked picture `path` ("shapes/cracker.1" for pictures/shapes/cracker.1).
  engine::Object& Picture(const std::string& path, const Place& place = {});
  /// An object without a picture.
  engine::Object& Empty(const std::string& name, const Place& place = {});
  /// A template (outside the scene, copied by the game) showing `path`; empty `path` for none.
  engine::Object& Template(const std::string& name, const std::string& path = "", Pick pick = Pick::None);
  static engine::SpritePtr Sprite(const std::string& path);

 private:
  engine::Scene& scene_;
};

/// Applies a Place to an existing object.
void Arrange(engine::Object& object, const Place& place);
/// Adds a collider matching the object's sprite.
void AddPick(engine::Object& object, Pick pick);

}  // namespace scenes
