// Scene 52: an ice-cream cart on the beach with six empty cones pushed into its lip, each with a
// faint scoop of its colour; six scoops wait on a shelf under the cart's canopy, and each goes onto
// its cone.
#include <array>
#include <string>

#include "games/colours_shapes_sizes/ice_cream_cones/ice_cream_cones_game.h"
#include "scenes/colours/colours.h"
#include "scenes/kit/kit.h"

namespace scenes {
namespace {

struct Flavour {
  const char* name;
  engine::Color colour;
};
/// The six colours, cones from left to right; no two alike, and red and pink far apart.
const std::array<Flavour, 6> Flavours{{{"red", {0.941f, 0.282f, 0.243f, 1}},
                                       {"yellow", {1.0f, 0.824f, 0.235f, 1}},
                                       {"blue", {0.184f, 0.561f, 0.937f, 1}},
                                       {"orange", {1.0f, 0.580f, 0.188f, 1}},
                                       {"green", {0.298f, 0.757f, 0.353f, 1}},
                                       {"purple", {0.584f, 0.376f, 0.878f, 1}}}};

/// Everything of the game is laid out in the cart's frame and drawn at this scale.
constexpr float GameScale = 0.8f;
/// Cones stand this far apart, their tips this high (in the game's frame).
constexpr float ConeSpacing = 3.9f;
constexpr float TipY = -5.3f;
/// A scoop sits this far above its cone's tip.
constexpr float ScoopOnCone = 2.6f;
/// The cart's lip, just above the tips, hides the cones' points.
constexpr float CartTop = -4.55f;
/// The shelf and the scoops on it.
constexpr float ShelfY = 2.7f;
constexpr float ScoopSpacing = 4.2f;
constexpr float ScoopY = ShelfY + 1.55f;
constexpr int ConeOrder = kit::Order::Board + 2;
constexpr int CartOrder = kit::Order::Board + 6;
constexpr int PlaceOrder = kit::Order::Board + 4;

std::string ScoopPath(const char* name) { return std::string("icecream/scoop-") + name + ".sticker"; }

}  // namespace

void BuildIceCreamCones(engine::Scene& scene) {
  Stage stage(scene);
  std::vector<std::string> words;
  for (const Flavour& f : Flavours) words.emplace_back(f.name);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ColorsMenu, .backdrop = "beach", .music = "colors", .words = words});

  engine::Object& controllerObject = stage.Empty("IceCream", {.active = false});
  auto& controller = controllerObject.Add<Colors::IceCream::SceneController>();

  engine::Object& root = stage.Empty("Cart", {.scale = GameScale});
  stage.Picture("icecream/cart",
                {.at = {0, CartTop}, .order = CartOrder, .parent = &root.transform(), .name = "Front"});
  stage.Picture("icecream/canopy",
                {.at = {0, CartTop}, .order = kit::Order::Board - 2, .parent = &root.transform(), .name = "Canopy"});
  const float middle = static_cast<float>(Flavours.size() - 1) / 2;
  for (size_t k = 0; k < Flavours.size(); ++k) {
    const float x = (static_cast<float>(k) - middle) * ConeSpacing;
    engine::Object& cone = stage.Picture(
        "icecream/cone",
        {.at = {x, TipY}, .order = ConeOrder, .parent = &root.transform(), .name = "Cone_" + std::to_string(k)});
    engine::Object& target = stage.Empty(Flavours[k].name, {.at = {0, ScoopOnCone}, .parent = &cone.transform()});
    stage.Picture("icecream/scoop-place",
                  {.order = PlaceOrder, .parent = &target.transform(), .name = "Place", .color = Flavours[k].colour});
    controller.icecreams.emplace_back(target.transform());
  }

  engine::Object& shelf = stage.Picture(
      "icecream/shelf", {.at = {0, ShelfY}, .order = kit::Order::Board, .parent = &root.transform(), .name = "Shelf"});
  controller.game = shelf.transform();
  for (size_t k = 0; k < Flavours.size(); ++k) {
    const float x = (static_cast<float>(k) - middle) * ScoopSpacing;
    engine::Object& scoop = stage.Picture(ScoopPath(Flavours[k].name), {.at = {x, ScoopY},
                                                                        .order = kit::Order::Item,
                                                                        .parent = &root.transform(),
                                                                        .name = Flavours[k].name,
                                                                        .pick = Pick::Box});
    controller.colors.emplace_back(scoop.transform());
  }

  engine::Object& ball = stage.Template("Ball", "icecream/ball");
  controller.iceCreamSphere = ball.Get<engine::SpriteRenderer>();
  controller.party = basics.celebration;
  controller.partyScreenTransform = basics.celebration;
  controller.HowToPlay = basics.hand;
  controller.trueAnswParticle = basics.effect;
  controllerObject.SetActive(true);
}

}  // namespace scenes
