// Backdrops for screens taller than their pictures: a mirror image of the picture's own top and
// bottom drawn beyond those edges, so that a window narrower than 4:3, or one held upright, shows
// the place to its edges and no bare sky colour.
#pragma once

#include "engine/render.h"
#include "scenes/kit/stage.h"

namespace scenes::kit {

/// Draws, on a child of a backdrop, the backdrop's picture mirrored about its top and its bottom
/// edge, each band half the picture's height deep. It follows the backdrop's picture, colour and
/// flip as they change, and moves nothing: what stands on the backdrop stays where it was drawn,
/// and the picture is never stretched.
class MirroredEdges : public engine::Behaviour<MirroredEdges, engine::Renderer> {
 public:
  void Collect(engine::DrawList& list) override;
  /// Around both bands.
  bool Bounds(engine::Vec2& min, engine::Vec2& max) const override;

 private:
  /// The backdrop's picture, or nullptr when the parent shows none.
  const engine::SpriteRenderer* Backdrop() const;
  /// The band above (`top`) or below the picture, in the corners' order of SpriteCorners.
  void Band(const engine::SpriteRenderer& backdrop, bool top, engine::DrawVertex (&out)[4]) const;
};

/// Gives `backdrop` its mirrored edges, on a child of its own.
void MirrorEdges(Stage& stage, engine::Object& backdrop);

}  // namespace scenes::kit
