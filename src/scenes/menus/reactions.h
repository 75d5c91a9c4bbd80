// What keeps the menus alive: the reaction that a tapped icon or car switches on (its "Anim"
// part), the locomotive with its driver and lights, and the twinkles and clouds of the skies.
#pragma once

#include "engine/object.h"
#include "scenes/kit/stage.h"

namespace scenes {

/// The seven categories, each with its own tap reaction.
enum class MenuCategory { Shapes, Colors, BigSmall, Numbers, Puzzle, FlashCards, AnimalHouses };

/// The fixed height that the reactions' parts are measured from: an empty at world y 0, so that a
/// part's target height is the reaction's own offset, wherever the icon stands.
engine::Transform& ReactionLevel(Stage& stage);

/// Where a reaction sits on its icon: the middle of the icon's picture window, in the icon's own
/// units, and the window's size over that of a car's window (4 x 3 units).
struct ReactionFrame {
  float windowHeight = 0;
  float size = 1;
  float burst = 6;  // the sunburst's width, in the icon's units
  float lift = 1;   // how far above the window the parts settle, as a share of their own lift
  int order = 7;    // the parts' sorting order; the burst behind them goes far below it
};

/// A template of a tap reaction, for a catalogue record's `partPrefab`: a slowly turning burst
/// behind the icon and the category's things flying out of the window and settling above it.
engine::Object& TapReaction(Stage& stage, MenuCategory category, engine::Transform& level, const ReactionFrame& frame);

/// Twinkling stars over the sky of a menu, between the heights `low` and `high`.
void SkyTwinkles(Stage& stage, float low, float high, float size);

/// Clouds that fade in as the menu opens, then drift slowly leftward across its sky and come back
/// from the right.
void DriftingClouds(Stage& stage, float y, float size);

/// Dresses the train's locomotive (its sprite under `body`, scaled like it): Kivro waves from the cab,
/// the lamp glows, a string of lights along the roof chases its colours and smoke puffs rise.
void DressLocomotive(Stage& stage, engine::Transform& body);

}  // namespace scenes
