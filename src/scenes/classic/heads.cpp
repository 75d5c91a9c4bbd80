// Scene 17: three of the cast stand without their heads, and their heads wait in a column beside
// them; each head goes back onto its own body, and the three shake and fly off. Four levels, each
// in its own place.
#include <array>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "games/classic/heads/heads_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "shell/camera_aspect.h"

namespace scenes {
namespace {

/// A body of a level: a cast member and colour ("bear", "purple") standing at x.
struct Body {
  const char* animal;
  const char* colour;
  float x;
};
struct Level {
  const char* backdrop;
  std::array<Body, 3> bodies;
  std::array<int, 3> heads;  // the column from the bottom: the index of the body whose head it is
};
/// Within a level no two share a kind or a colour; a rabbit's head goes on top, where its ears have room.
constexpr std::array<Level, 4> Levels{{
    {"meadow", {{{"fox", "orange", -3.5f}, {"rabbit", "tan", 2.5f}, {"bear", "purple", 8.5f}}}, {2, 0, 1}},
    {"park", {{{"cat", "grey", -3.5f}, {"bear", "yellow", 2.5f}, {"fox", "red", 8.5f}}}, {2, 0, 1}},
    {"farm", {{{"rabbit", "pink", -3.5f}, {"cat", "orange", 2.5f}, {"bear", "green", 8.5f}}}, {1, 2, 0}},
    {"beach", {{{"bear", "pink", -3.5f}, {"rabbit", "yellow", 2.5f}, {"cat", "blue", 8.5f}}}, {2, 0, 1}},
}};
constexpr float FeetY = -5.6f;
/// The neck of a drawn body, above its feet; a head's pivot is its neck.
constexpr float NeckHeight = 1.33f * 1.7f;
/// The loose heads stand in a column at the left, clear of a 4:3 screen's edge.
constexpr engine::Vec2 FirstHeadAt{-9.6f, -6.5f};
constexpr float HeadSpacing = 4;
constexpr int BodyOrder = 1;
constexpr int HoleOrder = 2;
constexpr int SlotOrder = 3;
/// The celebration is scaled with the camera: 1 at 16:9, where the half-height is this.
constexpr float WideHalfHeight = kit::CameraBaseHalfHeight + kit::CameraAspectTerm * 9 / 16;

std::string HeadPicture(const Body& b) { return std::string("heads/head-") + b.animal + "-" + b.colour; }

/// Fits a head's collider to the picture it was given, whatever its pivot.
class FitPick : public engine::Behaviour<FitPick> {
 public:
  void Start() override {
    auto* box = object().Get<engine::BoxCollider2D>();
    const auto* r = object().Get<engine::SpriteRenderer>();
    if (box == nullptr || r == nullptr || !r->sprite) return;
    box->size = r->sprite->size;
    box->offset = (engine::Vec2(0.5f) - r->sprite->pivot) * r->sprite->size;
  }
};

}  // namespace

void BuildHeads(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = kit::GameBasics(stage, {.menu = SceneId::AnimalHousesMenu,
                                                   .backdrop = Levels[0].backdrop,
                                                   .music = "animalhouses",
                                                   .words = {},
                                                   .props = false});
  // This game shows the older hint hand.
  basics.hand->object().SetActive(false);
  if (basics.hand->pointer) basics.hand->pointer->object().SetActive(false);
  kivro::HowToPlayController& hand = kit::OlderHintHand(stage);
  hand.scenario = "0213";
  if (auto* fit = basics.camera->object().Get<kivro::CameraAspect>()) {
    fit->cameraRespons = kivro::CameraAspect::CameraRespons::ScaleBoth;
    fit->targetX = WideHalfHeight;
  }

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game6::TableSprite>();
  engine::Object& groups = stage.Empty("Levels");
  for (size_t l = 0; l < Levels.size(); ++l) {
    const Level& level = Levels[l];
    for (const int i : level.heads)
      levels.sprites.push_back(Stage::Sprite(HeadPicture(level.bodies[static_cast<size_t>(i)]) + ".sticker"));
    levels.backgrounds.push_back(Stage::Sprite(std::string("backdrops/") + level.backdrop));
    engine::Object& group = stage.Empty("Level_" + std::to_string(l), {.parent = &groups.transform(), .active = false});
    for (const Body& b : level.bodies) {
      engine::Object& body = stage.Picture(std::string("heads/body-") + b.animal + "-" + b.colour,
                                           {.order = BodyOrder, .parent = &group.transform(), .name = b.animal});
      body.transform().localPosition = {b.x, FeetY, 0};
      engine::Object& slot =
          stage.Picture(HeadPicture(b) + ".sticker", {.order = SlotOrder, .parent = &body.transform(), .name = "Slot"});
      slot.transform().localPosition = {0, NeckHeight, 0};
      engine::Object& hole = stage.Picture(HeadPicture(b) + ".silhouette",
                                           {.order = HoleOrder, .parent = &body.transform(), .name = "Hole"});
      hole.transform().localPosition = {0, NeckHeight, 0};
    }
  }

  engine::Object& head = stage.Template("Head", HeadPicture(Levels[0].bodies[0]) + ".sticker", Pick::Box);
  head.Add<FitPick>();

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game6::SceneController>();
  controller.ofset = HeadSpacing;
  controller.ofsetMultiplay = FirstHeadAt;
  controller.levels = groups.transform();
  controller.patrentPrefab = head.transform();
  std::vector<kit::PlaceShown> places;
  for (const Level& level : Levels) places.push_back({.backdrop = level.backdrop});
  for (engine::Object* root : stage.scene().roots())
    if (root->name == "Backdrop") {
      controller.baclground = root->Get<engine::SpriteRenderer>();
      // Each level's place stands with its own props.
      kit::PropsOfPlaces(stage, *root, places);
    }
  controller.howToPlayController = hand;
  controller.partyTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
