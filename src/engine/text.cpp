/*
 * World text keeps one cached layout and draws it through the current transform. Collect stores
 * the size class that suits the camera, brings the cache up to date and emits the quads; the
 * accessors reuse the stored class. Bounds reads the cache as it is, so it returns false until
 * something has laid the text out.
 */
#include "engine/text.h"

#include <algorithm>

namespace engine {

Font& TextMesh::ActiveFont() {
  if (!font) font = Font::Default();
  return *font;
}

int TextMesh::SizeClass() const {
  const Camera* camera = Camera::main();
  if (camera == nullptr || camera->orthographicSize <= 0) return Font::kLargestClass;
  const float pixelsPerUnit = camera->pixelSize().y / (2 * camera->orthographicSize);
  // Before the first layout there is no auto-sized result, so the upper limit stands in. With
  // orthographicSize 5 and 1080 pixels of height, a unit is 108 pixels and an em of 0.5 asks for
  // 54.
  const float em =
      cache_.version() > 0 ? cache_.layout().fontSize : (layout.autoSize ? layout.maxSize : layout.fontSize);
  return Font::SizeClassFor(em * pixelsPerUnit * std::abs(transform().lossyScale().y));
}

const TextLayout& TextMesh::Layout() {
  cache_.Update(ActiveFont(), text, layout, sizeClass_);
  return cache_.layout();
}

std::vector<GlyphQuad>& TextMesh::glyphs() {
  cache_.Update(ActiveFont(), text, layout, sizeClass_);
  return cache_.layout().glyphs;
}

void TextMesh::ForceUpdate() {
  cache_.Invalidate();
  cache_.Update(ActiveFont(), text, layout, sizeClass_);
}

Vec2 TextMesh::Measure() { return Layout().size; }

void TextMesh::Collect(DrawList& list) {
  sizeClass_ = SizeClass();
  Font& f = ActiveFont();
  cache_.Update(f, text, layout, sizeClass_);
  const TextLayout& laid = cache_.layout();
  TexturePtr atlas = f.atlas(laid.sizeClass);
  const DrawKey key = BaseKey(atlas.get());
  const Color tint = material ? Multiply(color, material->color) : color;
  const Mat4 m = transform().LocalToWorld();
  EmitText(list, key, laid, tint, shadow, [&m](Vec2 p) { return Vec3(m * Vec4(p, 0, 1)); }, outline);
}

bool TextMesh::Bounds(Vec2& min, Vec2& max) const {
  if (cache_.version() == 0 || cache_.layout().glyphs.empty()) return false;
  const TextLayout& laid = cache_.layout();
  const Mat4 m = transform().LocalToWorld();
  // A turned transform can put any corner at an extreme, so all four are mapped.
  const Vec2 corners[4] = {laid.min, {laid.max.x, laid.min.y}, laid.max, {laid.min.x, laid.max.y}};
  min = Vec2(1e30f);
  max = Vec2(-1e30f);
  for (const Vec2& c : corners) {
    const Vec2 w = Vec2(m * Vec4(c, 0, 1));
    min = glm::min(min, w);
    max = glm::max(max, w);
  }
  return true;
}

}  // namespace engine
