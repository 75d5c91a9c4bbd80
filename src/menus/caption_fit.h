// Keeps a world caption within a width: a long name, or a long translation, shrinks its caption
// instead of running off the ribbon it is written on.
#pragma once

#include "engine/object.h"

namespace kivro {

class CaptionFit : public engine::Behaviour<CaptionFit> {
 public:
  float maxWidth = 4;   // units, in the caption's parent's space
  float baseScale = 1;  // the caption's scale when it fits
  void LateUpdate() override;
};

}  // namespace kivro
