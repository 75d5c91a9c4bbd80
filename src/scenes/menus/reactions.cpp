#include "scenes/menus/reactions.h"

#include <array>
#include <string>
#include <vector>

#include "engine/render.h"
#include "menus/ambient_movers.h"
#include "menus/animators.h"
#include "menus/bone_swings.h"
#include "menus/choreographies.h"
#include "menus/older_menus.h"
#include "scenes/kit/kit.h"

namespace scenes {
namespace {

using engine::Vec2;

/// A part of a reaction: a picture in the reaction's holder, where it starts.
struct Part {
  std::string picture;
  Vec2 at;
  float scale;
  float rotation = 0;
};

/// What flies out of a window, by category, and which choreography takes it to its place. The
/// parts start out of reach of their heights and the choreography settles them at its own heights
/// above the holder; `lift` puts the holder above the window's middle, in car-window units.
struct Choreography {
  bool shapesTable;  // the shapes menu's table, else the common one
  int iconNumber;
  float lift;
  std::vector<Part> parts;
};

Choreography ChoreographyOf(MenuCategory category) {
  switch (category) {
    case MenuCategory::Shapes:
      // Three shapes rise out of the window to three heights, the circle highest.
      return {true,
              1,
              0,
              {{"shapes/square.1", {-1.3f, -0.4f}, 0.36f, -8},
               {"shapes/circle.2", {0, -0.2f}, 0.36f},
               {"shapes/triangle.3", {1.3f, -0.4f}, 0.36f, 8}}};
    case MenuCategory::Colors:
      // Paint drops fall from above and land on a rising row over the roof.
      return {false,
              6,
              3.2f,
              {{"colours/paint-red", {-2, 1.4f}, 0.42f},
               {"colours/paint-yellow", {-1, 2.2f}, 0.42f},
               {"colours/paint-green", {0, 1.8f}, 0.42f},
               {"colours/paint-blue", {1, 2.6f}, 0.42f},
               {"colours/paint-purple", {2, 2}, 0.42f}}};
    case MenuCategory::BigSmall:
      // Two big balls and two small ones drop in; the big ones sink lower.
      return {false,
              48,
              5.0f,
              {{"shapes/ball.2", {-1.5f, -0.8f}, 0.5f},
               {"shapes/ball.2", {1.5f, -1.2f}, 0.5f},
               {"shapes/ball.2", {-0.3f, 0.2f}, 0.26f},
               {"shapes/ball.2", {0.5f, 0.6f}, 0.26f}}};
    case MenuCategory::Numbers:
      // The numerals 1 to 5 drop onto a staircase, one step higher each.
      return {false,
              75,
              4.8f,
              {{"numbers/numeral-1", {-2, -0.6f}, 0.42f},
               {"numbers/numeral-2", {-1, 0}, 0.42f},
               {"numbers/numeral-3", {0, 0.6f}, 0.42f},
               {"numbers/numeral-4", {1, 1.2f}, 0.42f},
               {"numbers/numeral-5", {2, 1.8f}, 0.42f}}};
    case MenuCategory::Puzzle:
      // Three pieces fall in side by side, the middle one a little higher.
      return {false,
              42,
              4.6f,
              {{"menu/piece-purple", {-1.4f, -0.8f}, 0.62f, -12},
               {"menu/piece-orange", {0, -0.1f}, 0.62f, 6},
               {"menu/piece-green", {1.4f, 0.6f}, 0.62f, 14}}};
    case MenuCategory::FlashCards:
      // Two cards pop up out of the window, one above the other.
      return {false,
              78,
              2.4f,
              {{"menu/card-vehicles", {-0.9f, -0.6f}, 0.34f, -10}, {"menu/card-toys", {0.9f, -1.2f}, 0.34f, 10}}};
    case MenuCategory::AnimalHouses:
      // Four animals drop onto the roof and peek over it, each at its own height.
      return {false,
              9,
              2.6f,
              {{"houses/animal-cat", {-1.8f, 2}, 0.4f},
               {"houses/animal-dog", {-0.6f, 2.3f}, 0.4f},
               {"houses/animal-bird", {0.6f, 2.6f}, 0.4f},
               {"houses/animal-frog", {1.8f, 2.9f}, 0.4f}}};
  }
  return {};
}

/// The width of the star picture, in units.
constexpr float StarWidth = 1.2f;
constexpr float TwinkleScale = 0.22f;

}  // namespace

engine::Transform& ReactionLevel(Stage& stage) { return stage.Empty("Level").transform(); }

engine::Object& TapReaction(Stage& stage, MenuCategory category, engine::Transform& level, const ReactionFrame& frame) {
  engine::Object& reaction = stage.Template("Anim");
  // A sunburst behind the icon turns slowly while the game loads.
  engine::Object& burst = stage.Picture("kit/star", {.at = {0, frame.windowHeight},
                                                     .order = frame.order - 6,
                                                     .scale = frame.burst / StarWidth,
                                                     .parent = &reaction.transform(),
                                                     .name = "Burst",
                                                     .color = engine::Color{1, 1, 1, 0.8f}});
  const Choreography choreography = ChoreographyOf(category);
  engine::Object& holder =
      stage.Empty("Parts", {.at = {0, frame.windowHeight + choreography.lift * frame.lift * frame.size},
                            .scale = frame.size,
                            .parent = &reaction.transform()});
  std::vector<engine::Ref<engine::Transform>> items;
  int order = frame.order;
  for (const Part& part : choreography.parts)
    items.emplace_back(stage
                           .Picture(part.picture, {.at = part.at,
                                                   .order = order++,
                                                   .scale = part.scale,
                                                   .rotation = part.rotation,
                                                   .parent = &holder.transform()})
                           .transform());
  if (choreography.shapesTable) {
    auto& spin = burst.Add<kivro::ShapesMenuItemAnim>();
    spin.items = {burst.transform()};
    spin.iconNumber = 12;
    auto& parts = holder.Add<kivro::ShapesMenuItemAnim>();
    parts.items = items;
    parts.centr = level;
    parts.iconNumber = choreography.iconNumber;
  } else {
    auto& spin = burst.Add<kivro::AnimMenu>();
    spin.items = {burst.transform()};
    spin.iconNumber = 2;
    auto& parts = holder.Add<kivro::AnimMenu>();
    parts.items = items;
    parts.centr = level;
    parts.iconNumber = choreography.iconNumber;
  }
  return reaction;
}

void SkyTwinkles(Stage& stage, float low, float high, float size) {
  engine::Object& sky = stage.Empty("Twinkles");
  auto& stars = sky.Add<kivro::RobotStars>();
  stars.speedStarScale = 0.9f;
  // Their sizes are the component's own; the holder makes them small.
  engine::Object& holder = stage.Empty("Stars", {.scale = TwinkleScale * size});
  const float step = (high - low) / 3;
  const std::array<Vec2, 8> places = {Vec2{-9, high},        Vec2{-5, low + step}, Vec2{-2, high - step},
                                      Vec2{6, low},          Vec2{3, high},        Vec2{9, low + 2 * step},
                                      Vec2{-11, low + step}, Vec2{11, high - step}};
  for (size_t i = 0; i < places.size(); ++i) {
    engine::Object& star = stage.Picture("kit/star", {.order = kit::Order::Scenery + 1, .parent = &holder.transform()});
    star.transform().SetPosition({places[i], 0});
    star.transform().localScale =
        engine::Vec3(0.2f + 0.2f * static_cast<float>(i % 4), 0.2f + 0.2f * static_cast<float>(i % 4), 1);
    stars.star.emplace_back(star.transform());
  }
  stars.scalMax1 = true;
  stars.scalMax3 = true;
}

void DriftingClouds(Stage& stage, float y, float size) {
  auto& sky = stage.Empty("Clouds").Add<kivro::CloudsController>();
  sky.maxSpeed = 0.35f;
  for (const Vec2 at : {Vec2{5, y + 0.6f * size}, Vec2{-6, y}, Vec2{13, y - 0.8f * size}}) {
    kivro::Cloud cloud;
    engine::Object& picture =
        stage.Picture("title/cloud", {.at = at, .order = kit::Order::Scenery, .scale = 0.7f * size});
    picture.Add<kivro::Invisible>();
    cloud.cloud = picture.transform();
    sky.clouds.push_back(cloud);
  }
}

void DressLocomotive(Stage& stage, engine::Transform& body) {
  const int order = 3;
  // Kivro drives, standing on the sill of the cab's window, and waves.
  engine::Animator& driver =
      kit::Character(stage, {.character = "bear", .at = {1.45f, 1.88f}, .height = 1.45f, .order = order + 1});
  driver.transform().SetParent(&body, false);
  // The lamp at the front glows.
  engine::Object& lamp =
      stage.Picture("kit/glow", {.at = {-2.86f, 0.78f}, .order = order + 2, .scale = 0.3f, .parent = &body});
  lamp.Add<kivro::PizzaLights>();
  // A string of lights along the roof, its colours running toward the front.
  engine::Object& lights = stage.Empty("Lights", {.at = {1.45f, 4.2f}, .parent = &body});
  auto& chase = lights.Add<kivro::IceCreamStore>();
  chase.changeColorInterval = 0.4f;
  chase.colors = {{0.941f, 0.282f, 0.243f, 1},
                  {1, 0.824f, 0.235f, 1},
                  {0.298f, 0.757f, 0.353f, 1},
                  {0.184f, 0.561f, 0.937f, 1},
                  {1, 0.541f, 0.722f, 1}};
  for (int i = 0; i < 5; ++i)
    stage.Picture("menu/bulb", {.at = {-1.12f + 0.56f * static_cast<float>(i), 0},
                                .order = order + 2,
                                .scale = 0.55f,
                                .parent = &lights.transform()});
  // The engine starts with a big puff of smoke that thins away as the train rolls in.
  stage
      .Picture("title/cloud",
               {.at = {-1.7f, 3.9f}, .order = order - 1, .scale = 0.55f, .parent = &body, .name = "Puff"})
      .Add<kivro::Invisible2>();
  // Two puffs of smoke over the chimney swell and shrink, and sway.
  for (int i = 0; i < 2; ++i) {
    const float step = static_cast<float>(i);
    engine::Object& puff = stage.Picture("title/cloud", {.at = {-1.95f + 0.25f * step, 3.15f + 0.55f * step},
                                                         .order = order - 1,
                                                         .scale = 0.3f,
                                                         .parent = &body,
                                                         .color = engine::Color{1, 1, 1, 0.9f}});
    auto& swell = puff.Add<kivro::RabbitAnim50>();
    swell.objectId = 3;
    swell.animParameters.push_back({.bone = puff.transform(),
                                    .minAngle = 0.36f + 0.1f * step,
                                    .maxAngle = 0.5f + 0.1f * step,
                                    .time = 0.7f + 0.2f * step});
    auto& sway = puff.Add<kivro::AquaTreesAnim>();
    sway.animParameters.push_back({.bone = puff.transform(), .minAngle = -8, .maxAngle = 8, .time = 1.1f});
  }
}

}  // namespace scenes
