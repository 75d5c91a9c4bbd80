// Camera fitting: sets the main camera's size from the screen's aspect ratio so that the layout
// stays in view on every screen, and scales a background so that it still fills the screen.
#pragma once

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace kivro {

class CameraAspect : public engine::Behaviour<CameraAspect> {
 public:
  /// How the camera size follows the aspect ratio.
  enum class CamScale : int { ByX = 0, ByY = 1, ByBoth = 2 };
  /// Which axes of the background follow the camera size.
  enum class CameraRespons : int { ScaleX = 0, ScaleY = 1, ScaleBoth = 2 };

  engine::Vec2 targetAspect{0, 0};  // the layout's reference dimensions
  engine::Ref<engine::Transform> background;
  CameraRespons cameraRespons = CameraRespons::ScaleX;
  CamScale cameraScale = CamScale::ByX;
  float startCamScale = 0;
  float aspets = 115;   // divisor of targetAspect.x
  float aspetsY = 115;  // divisor of targetAspect.y
  float hightY = 0;     // ByBoth divisor; ByY limit with breakCondition; a change refits
  float targetX = 1;    // divisor of the background scale
  float xScale = 1;
  bool newScale = false;
  float maxScale = 0;   // when not 0, the background scale's upper limit
  float XmaxScale = 0;  // when not 0, the upper limit of the background's x scale in ScaleBoth
  bool breakCondition = false;
  /// A new fit is due this frame; shared by every instance.
  static inline bool updateOnDevice = false;
  float oldHightY = 0;

  void SetUpdateOnDevice(bool value) { updateOnDevice = value; }

  /// The camera size that one fit gives for aspect ratio `a` (width ÷ height); `current` when
  /// the mode is unknown.
  float SizeFor(float a, float current) const;

  void Awake() override;
  void Update() override;

 private:
  void CameraScale();
};

}  // namespace kivro
