// What the two colour adventures (the park 55 and the sea 56) share: the cast of a red bear, a
// green fox and a yellow cat, the riders that sit on the things of their colours, and the kit's
// parts laid out for a camera that travels.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "framework/hint_hand.h"
#include "scenes/kit/stage.h"

namespace scenes::adventure {

/// Pair i shares colour i; the recordings "0", "1" and "2" say the colours.
inline constexpr std::array<const char*, 3> Colours{"red", "green", "yellow"};
inline constexpr std::array<const char*, 3> Cast{"bear", "fox", "cat"};

/// Sorting layers above the world's own (0): the items, then the hint hand and effects.
inline constexpr int ItemLayer = 1;
inline constexpr int HandLayer = 2;

/// Puts every renderer under `root` onto a sorting layer.
void Layer(engine::Object& root, int layer);

/// Character i as a cut-out under `parent`, named `name`, with its feet at `at`.
engine::Object& Rider(Stage& stage, size_t i, engine::Transform& parent, const std::string& name, engine::Vec2 at,
                      float height, int order, bool active);

/// Picture `picture` of colour i from the folder `place`, such as "park/car-red".
std::string Coloured(const std::string& place, const char* picture, size_t i);

/// A character standing at `at` to be picked up: an empty with a box and an ordering renderer,
/// and the character as its child "Look".
engine::Transform& Pickable(Stage& stage, size_t i, engine::Vec2 at, engine::Vec2 box, engine::Vec2 boxOffset,
                            float height, int pickOrder, int lookOrder);

/// The kit's parts of a game whose camera travels.
struct Parts {
  kivro::HowToPlayControl* hand = nullptr;
  engine::Transform* effect = nullptr;
  engine::Transform* party = nullptr;
  /// The celebration's holder with its shade, or null.
  engine::Transform* holder = nullptr;
};

/// The sounds, voice, hint hand, right-answer effect and
/// celebration. The hand and the effect draw on the hand layer; the celebration's shade goes
/// with the camera `eye`, scaled to cover its widest view.
Parts GameParts(Stage& stage, engine::Transform& eye, float shadeScale);

}  // namespace scenes::adventure
