/*
 * Fits the main camera to the screen's aspect ratio and then derives the background's scale from
 * the resulting camera size. Awake makes the first fit, and Update repeats it when hightY changes
 * or, off a mobile device, in every frame.
 */
#include "shell/camera_aspect.h"

#include <algorithm>

#include "engine/app.h"
#include "engine/render.h"
#include "engine/world.h"

namespace kivro {

// ByX with targetAspect.x 1150, aspets 115 and a 2 gives 1150 / 2 / 115 = 5. ByBoth weights the
// two sizes by a, so hightY must not be 0 there.
float CameraAspect::SizeFor(float a, float current) const {
  const float byX = targetAspect.x / a / aspets;
  const float byY = targetAspect.y / a / aspetsY;
  switch (cameraScale) {
    case CamScale::ByX:
      return byX;
    case CamScale::ByY:
      return breakCondition ? std::min(byY, hightY) : byY;
    case CamScale::ByBoth:
      return ((1 - a) * byY + a * byX) / hightY;
  }
  return current;
}

void CameraAspect::Awake() {
  if (auto* camera = engine::Camera::main()) startCamScale = camera->orthographicSize;
  CameraScale();
  oldHightY = hightY;
}

void CameraAspect::Update() {
  if (updateOnDevice) {
    updateOnDevice = false;
  } else if (hightY != oldHightY) {
    updateOnDevice = true;
    oldHightY = hightY;
  }
  // Off a device the window can change size at any time, so the camera follows it every frame.
  if (updateOnDevice || !engine::Application::isMobile()) CameraScale();
}

void CameraAspect::CameraScale() {
  auto* camera = engine::Camera::main();
  const engine::Vec2 screen = world().input.screenSize;
  // A screen without height would make the aspect ratio a division by zero.
  if (camera == nullptr || screen.y <= 0) return;
  camera->orthographicSize = SizeFor(screen.x / screen.y, camera->orthographicSize);

  float b = camera->orthographicSize / targetX;
  if (maxScale != 0) b = std::clamp(b, 0.0f, maxScale);
  auto* back = background.Get();
  if (back == nullptr) return;
  switch (cameraRespons) {
    case CameraRespons::ScaleX:
      back->localScale = {b, 1, 1};
      break;
    case CameraRespons::ScaleY:
      back->localScale = {1, b, 1};
      break;
    case CameraRespons::ScaleBoth: {
      // A limit in XmaxScale replaces xScale; the factor counts just when the limit is 0.
      const float x = XmaxScale != 0 ? std::clamp(b, 0.0f, XmaxScale) : b * xScale;
      back->localScale = {x, b, 1};
      break;
    }
  }
}

}  // namespace kivro
