// Scene 19: the summer meadow on the left with the fox, the snowy wood on the
// right with the bear, and a column of four things on trays between them; each
// thing goes to its season, where it comes alive at its place or dresses the
// season's animal. Three levels.
#include <array>
#include <string>

#include "engine/animation.h"
#include "games/classic/summer_winter/summer_winter_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/mirrored_edges.h"

namespace scenes {
namespace {

/// A thing of the table: its picture, and either its spot or the animal's new
/// picture.
struct Thing {
  const char* picture;  // a picture of the group summerwinter
  int spot;             // -1: none
  const char* animal;   // nullptr: none
};
/// Three levels of two summer then two winter things.
constexpr std::array<Thing, 12> Things{{
    {"wear-sunglasses", -1, "fox-sunglasses"},
    {"thing-watermelon", 0, nullptr},
    {"wear-scarf", -1, "bear-scarf"},
    {"thing-sled", 4, nullptr},
    {"wear-sunhat", -1, "fox-sunhat"},
    {"thing-soft-ice-cream", 1, nullptr},
    {"wear-winter-hat", -1, "bear-winter-hat"},
    {"thing-skis", 5, nullptr},
    {"thing-umbrella-on-ground", 2, nullptr},
    {"thing-shorts", 3, nullptr},
    {"thing-snowman", 6, nullptr},
    {"thing-ice-skate", 7, nullptr},
}};
/// The spots, summer first; each shows its thing when the thing arrives.
struct Spot {
  const char* thing;
  engine::Vec2 at;
};
/// Each side: one spot in front and one behind it beside the column, two on the hill above the
/// animal, clear of the animal, of the column and of the edges of a 4:3 screen.
constexpr std::array<Spot, 8> Spots{{
    {"watermelon", {-4.0f, -6.6f}},
    {"soft-ice-cream", {-4.0f, -2.9f}},
    {"umbrella-on-ground", {-10.2f, -0.7f}},
    {"shorts", {-6.4f, -0.3f}},
    {"sled", {4.0f, -6.6f}},
    {"skis", {4.0f, -2.9f}},
    {"snowman", {10.2f, -0.7f}},
    {"ice-skate", {6.4f, -0.3f}},
}};
/// The sides lie farther from every thing of the column than the drop radius, so that a thing
/// is carried to its side and does not jump there at the first touch.
constexpr engine::Vec2 SummerAt{-9.6f, 4.4f};
constexpr engine::Vec2 WinterAt{9.6f, 4.4f};
constexpr engine::Vec2 FoxAt{-9.4f, -6.9f};
constexpr engine::Vec2 BearAt{9.4f, -6.9f};
constexpr int WinterBackdropOrder = kit::Order::Backdrop + 1;
constexpr int SeamOrder = kit::Order::Backdrop + 2;
constexpr engine::Vec2 SummerSunAt{-7.5f, 6.2f};
constexpr int AnimalOrder = kit::Order::Cast;
constexpr int HolderOrder = kit::Order::Item;
constexpr int SpotOrder = 1;
/// The winter wood covers the right half of the screen.
constexpr float WinterBackdropX = kit::BackdropSize.x / 2;
constexpr float SpotSeconds = 1.4f;
constexpr float BreathSeconds = 2.6f;
/// The animals' pictures have their pivot at the neck, this far above the feet.
constexpr float NeckHeight = 2.346f;

/// The spot's loop once its thing is home: a little hop and sway.
engine::ClipPtr SpotClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "alive";
  clip->length = SpotSeconds;
  const float t = SpotSeconds;
  clip->curves.push_back({.path = "",
                          .channel = engine::Channel::ScaleY,
                          .keys = {{0, 1}, {t * 0.25f, 1.08f}, {t * 0.5f, 0.96f}, {t * 0.75f, 1.04f}, {t, 1}}});
  clip->curves.push_back(
      {.path = "", .channel = engine::Channel::RotationZ, .keys = {{0, 0}, {t * 0.25f, 4}, {t * 0.75f, -4}, {t, 0}}});
  return clip;
}

/// The animal's slow breath, from its feet.
engine::ClipPtr BreathClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "breathe";
  clip->length = BreathSeconds;
  const float t = BreathSeconds;
  clip->curves.push_back({.path = "", .channel = engine::Channel::ScaleY, .keys = kit::BreathKeys(t, 1.03f)});
  return clip;
}

/// A season's animal standing at `at` (its feet) and breathing. The picture hangs from its neck,
/// so that the things it is given fly to its middle rather than to its feet.
engine::Ref<engine::SpriteRenderer> Animal(Stage& stage, const std::string& name, engine::Vec2 at) {
  engine::Object& feet = stage.Empty(name, {.at = at});
  auto& breath = feet.Add<engine::Animator>();
  breath.states = {{.name = "breathe", .clip = BreathClip()}};
  engine::Object& picture =
      stage.Picture("summerwinter/" + name, {.at = {0, NeckHeight}, .order = AnimalOrder, .parent = &feet.transform()});
  return picture.Get<engine::SpriteRenderer>();
}

}  // namespace

void BuildSummerWinter(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = kit::GameBasics(
      stage, {.menu = SceneId::ColorsMenu, .backdrop = "meadow", .music = "colors", .words = {}, .props = false});
  // This game shows the older hint hand.
  basics.hand->object().SetActive(false);
  if (basics.hand->pointer) basics.hand->pointer->object().SetActive(false);
  kivro::HowToPlayController& hand = kit::OlderHintHand(stage);
  hand.scenario = "0213";
  kit::MirrorEdges(
      stage, stage.Picture("backdrops/winter", {.at = {WinterBackdropX, 0}, .z = 5, .order = WinterBackdropOrder}));
  kit::MirrorEdges(stage, stage.Picture("summerwinter/seam", {.z = 5, .order = SeamOrder}));
  // The summer half keeps its sun; the winter half has its own pale one.
  kit::Tappable(stage.Picture("props/sun", {.at = SummerSunAt, .z = 4, .order = SeamOrder}));

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game8::TableSprite>();
  for (const Thing& thing : Things)
    levels.sprites.push_back({.sprite = Stage::Sprite(std::string("summerwinter/") + thing.picture + ".sticker"),
                              .num = thing.spot,
                              .chage = thing.animal != nullptr
                                           ? Stage::Sprite(std::string("summerwinter/") + thing.animal)
                                           : engine::SpritePtr()});

  engine::Object& thing =
      stage.Template("Thing", std::string("summerwinter/") + Things[0].picture + ".sticker", Pick::Box);
  engine::Object& holder = stage.Template("Holder", "summerwinter/holder");
  holder.Get<engine::SpriteRenderer>()->sortingOrder = HolderOrder;

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game8::SceneController>();
  controller.tilePrefab = thing.transform();
  controller.backPrefab = holder.transform();
  controller.placesTransfrom = {
      stage.Picture("summerwinter/badge-summer", {.at = SummerAt, .order = kit::Order::Hollow, .name = "Summer"})
          .transform(),
      stage.Picture("summerwinter/badge-winter", {.at = WinterAt, .order = kit::Order::Hollow, .name = "Winter"})
          .transform()};
  for (const Spot& spot : Spots) {
    engine::Object& o = stage.Picture(std::string("summerwinter/spot-") + spot.thing,
                                      {.at = spot.at, .order = SpotOrder, .name = spot.thing});
    o.Get<engine::SpriteRenderer>()->SetEnabled(false);
    auto& alive = o.Add<engine::Animator>();
    alive.states = {{.name = "alive", .clip = SpotClip()}};
    alive.SetEnabled(false);
    controller.Plases.emplace_back(o.transform());
  }
  controller.animals = {Animal(stage, "fox", FoxAt), Animal(stage, "bear", BearAt)};
  controller.howToPlayController = hand;
  controller.PartyScreen = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
