// Skinned animals: a renderer that draws the picture its material carries, and SetSkin, which
// keeps a chosen material on such a renderer whatever else replaces it.
#pragma once

#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/render.h"

namespace kivro {

/// A material that carries the picture to draw, its main texture.
struct SkinMaterial : engine::Material {
  engine::SpritePtr mainTexture;
};
using SkinMaterialPtr = std::shared_ptr<SkinMaterial>;

/// Draws its shared material's main texture, like a sprite renderer draws its sprite; one piece
/// of a cut-out animal whose picture is chosen per copy.
class SkinRenderer : public engine::Behaviour<SkinRenderer, engine::Renderer> {
 public:
  SkinMaterialPtr sharedMaterial;
  engine::Color color{1, 1, 1, 1};
  /// The name of the main texture of the shared material; empty without one.
  std::string MainTextureName() const;
  void Collect(engine::DrawList& list) override;
  bool Bounds(engine::Vec2& min, engine::Vec2& max) const override;
};

}  // namespace kivro

/// Keeps a skinned animal's material in place: from `Init` on, whenever the renderer's shared
/// material shows another main texture, the kept material goes back on in the next late step.
class SetSkin : public engine::Behaviour<SetSkin> {
 public:
  void Init(kivro::SkinMaterialPtr material);
  void LateUpdate() override;

 private:
  engine::Ref<kivro::SkinRenderer> renderer;
  kivro::SkinMaterialPtr material;
  std::string name;
  bool inited = false;
};
