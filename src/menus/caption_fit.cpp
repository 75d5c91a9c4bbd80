/*
 * Refits the caption at every late update, so changed text is rescaled too.
 */
#include "menus/caption_fit.h"

#include <algorithm>

#include "engine/text.h"

namespace kivro {

void CaptionFit::LateUpdate() {
  auto* text = object().Get<engine::TextMesh>();
  if (text == nullptr) return;
  const float width = text->Measure().x * baseScale;
  // Width 8 against maxWidth 4 halves baseScale.
  const float scale = width > maxWidth && width > 0 ? baseScale * maxWidth / width : baseScale;
  transform().localScale = engine::Vec3(scale, scale, 1);
}

}  // namespace kivro
