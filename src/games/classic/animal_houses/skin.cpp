/*
 * Draws a picture carried by a material and holds a chosen material in place. SkinRenderer reads
 * its shared material at each draw, so SetSkin changes the picture by swapping that pointer, first
 * in Init and again in LateUpdate when another picture has appeared.
 */
#include "games/classic/animal_houses/skin.h"

namespace kivro {

std::string SkinRenderer::MainTextureName() const {
  return sharedMaterial && sharedMaterial->mainTexture ? sharedMaterial->mainTexture->name : std::string();
}

void SkinRenderer::Collect(engine::DrawList& list) {
  if (!sharedMaterial || !sharedMaterial->mainTexture) return;
  const engine::Sprite& sprite = *sharedMaterial->mainTexture;
  const engine::Color& m = sharedMaterial->color;
  // The renderer's and the material's colours multiply, so two alphas of 0.5 give 0.25; at zero
  // nothing is queued.
  const engine::Color tint{color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
  if (tint.a <= 0) return;
  engine::DrawVertex v[4];
  engine::SpriteCorners(sprite, transform(), engine::Vec2(0), false, false, tint, v);
  engine::DrawKey key = BaseKey(sprite.texture.get());
  key.blend = sharedMaterial->blend;
  key.greyscale = sharedMaterial->greyscale;
  list.Quad(key, v);
}

bool SkinRenderer::Bounds(engine::Vec2& min, engine::Vec2& max) const {
  if (!sharedMaterial || !sharedMaterial->mainTexture) return false;
  engine::DrawVertex v[4];
  engine::SpriteCorners(*sharedMaterial->mainTexture, transform(), engine::Vec2(0), false, false, color, v);
  // Starting from a real corner keeps the origin out of the box when the picture lies away from
  // it.
  min = max = engine::Vec2(v[0].position);
  for (const auto& c : v) {
    min = glm::min(min, engine::Vec2(c.position));
    max = glm::max(max, engine::Vec2(c.position));
  }
  return true;
}

}  // namespace kivro

void SetSkin::Init(kivro::SkinMaterialPtr skin) {
  renderer = object().Get<kivro::SkinRenderer>();
  material = std::move(skin);
  name = material && material->mainTexture ? material->mainTexture->name : std::string();
  if (renderer) renderer->sharedMaterial = material;
  inited = true;
}

void SetSkin::LateUpdate() {
  if (!inited || !renderer) return;
  // Names are compared, not pointers, so another material with a picture of the same name is left
  // on.
  if (renderer->MainTextureName() != name) renderer->sharedMaterial = material;
}
