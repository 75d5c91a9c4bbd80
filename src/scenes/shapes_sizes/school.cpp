// Scene 66: a classroom with a little bear at a small desk and a tall rabbit at a big one; in each
// of eight levels a smaller and a bigger thing to wear appear, the smaller goes to the bear and the
// bigger to the rabbit, who then wear it, and a star lands on the served pupil's desk. Then the
// classroom gives way to a street where both pupils are dragged aboard their school buses.
#include <array>
#include <string>

#include "engine/resources.h"
#include "games/colours_shapes_sizes/school/school_game.h"
#include "scenes/kit/kit.h"
#include "scenes/shapes_sizes/shapes_sizes.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

using BigSmall::School::SceneController;

/// The things of the eight levels, in order; both pupils get the same thing, the bear's smaller.
constexpr std::array<const char*, SceneController::Levels> Things{
    "cast/wear/crown", "cast/wear/sunhat", "school/cap",           "cast/wear/sunglasses",
    "cast/wear/scarf", "school/bow-tie",   "cast/wear/winter-hat", "school/bow"};
/// Pupil i takes thing i: the little bear the smaller, the tall rabbit the bigger.
constexpr std::array<const char*, 2> Pupils{"bear", "rabbit"};
constexpr std::array<float, 2> PupilHeight{3.0f, 4.3f};
constexpr std::array<engine::Vec2, 2> PupilAt{{{-6.2f, -4.6f}, {6.0f, -4.9f}}};
/// The desks stand in front of the pupils, sized to them.
constexpr std::array<engine::Vec2, 2> DeskAt{{{-6.2f, -6.4f}, {6.0f, -6.9f}}};
constexpr std::array<float, 2> DeskScale{0.9f, 1.25f};
/// Where the things appear; the bigger one grows to 1.25 times its spawn scale.
constexpr std::array<engine::Vec2, 2> ThingAt{{{-1.9f, 2.4f}, {2.1f, 2.4f}}};
constexpr float ThingScale = 2.2f;
/// A thing speaks its size: thing 0 is small, thing 1 big.
constexpr std::array<const char*, 2> SizeWords{"Cloud_0", "Cloud_1"};
/// The bus scene: a bus per pupil, and the spots where the pupils wait (their heads' places).
constexpr std::array<engine::Vec2, 2> BusAt{{{0.5f, -3.0f}, {6.8f, -1.6f}}};
constexpr std::array<float, 2> BusScale{0.9f, 1.25f};
constexpr std::array<engine::Vec2, 2> WaitAt{{{-9.6f, -3.2f}, {-5.6f, -2.0f}}};
constexpr std::array<const char*, 2> Aboard{"school/bus-bear", "school/bus-rabbit"};

engine::Transform* FindBelow(engine::Transform& root, const std::string& name) {
  for (int i = 0; i < root.childCount(); ++i) {
    engine::Transform& child = root.GetChild(i);
    if (child.object().name == name) return &child;
    if (engine::Transform* found = FindBelow(child, name)) return found;
  }
  return nullptr;
}

/// A pupil: its root sits on the head's joint and shows what the pupil wears; the drawn
/// character hangs below it, so dragging the pupil carries the whole character.
engine::Transform& Pupil(Stage& stage, engine::Transform& classroom, size_t i) {
  engine::Animator& rig =
      kit::Character(stage, {.character = Pupils[i], .at = PupilAt[i], .height = PupilHeight[i], .flipX = i == 1});
  engine::Transform& body = rig.object().transform();
  const engine::Transform* head = FindBelow(body, "head");
  const engine::Vec3 neck = head ? head->position() : body.position();
  engine::Object& pupil =
      stage.Empty("Pupil_" + std::to_string(i), {.at = {neck.x, neck.y}, .z = body.position().z, .parent = &classroom});
  pupil.transform().SetPosition(neck);
  pupil.transform().localScale = engine::Vec3(std::abs(body.localScale.y));
  auto& worn = pupil.Add<engine::SpriteRenderer>();
  worn.sortingOrder = kit::Order::Cast + 20;
  body.SetParent(&pupil.transform(), true);
  return pupil.transform();
}

}  // namespace

void BuildSchool(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = kit::GameBasics(
      stage, {.menu = SceneId::BigSmallMenu, .backdrop = "classroom", .music = "bigsmall", .words = {}});
  for (auto* voice : stage.world().FindObjectsOfType<kivro::AudioSpellData>())
    for (size_t i = 0; i < SizeWords.size(); ++i)
      voice->spellData.emplace_back(std::to_string(i),
                                    engine::Resources::LoadClip(std::string("voice/") + SizeWords[i]));

  engine::Object& root = stage.Empty("School", {.active = false});
  auto& controller = root.Add<SceneController>();
  auto& table = root.Add<BigSmall::School::TableSprites>();
  table.setSize = 1;
  for (const char* thing : Things) {
    BigSmall::School::GameSet set;
    const auto picture = Stage::Sprite(thing);
    set.items = {picture, picture};
    set.postSprite = {picture, picture};
    table.sets.push_back(std::move(set));
  }

  engine::Object& classroom = stage.Empty("Game");
  controller.game = classroom.transform();
  for (size_t i = 0; i < Pupils.size(); ++i) {
    controller.charecters.emplace_back(&Pupil(stage, classroom.transform(), i));
    engine::Object& desk = stage.Picture("school/desk", {.at = DeskAt[i],
                                                         .order = kit::Order::Cast + 30,
                                                         .scale = DeskScale[i],
                                                         .parent = &classroom.transform(),
                                                         .name = "Desk_" + std::to_string(i)});
    // A star for each level joins the row on the desk's drawer panel as the pupil is served.
    for (int level = 1; level <= SceneController::Levels; ++level) {
      const float x = (static_cast<float>(level) - 4.5f) * 0.42f;
      stage.Picture("kit/star", {.at = {x, 0.9f},
                                 .order = kit::Order::Cast + 31,
                                 .scale = 0.22f,
                                 .parent = &desk.transform(),
                                 .name = std::to_string(level),
                                 .active = false});
    }
    controller.tables.emplace_back(&desk.transform());
    controller.spawnPlaces.emplace_back(
        &stage
             .Empty("ThingAt_" + std::to_string(i),
                    {.at = ThingAt[i], .scale = ThingScale, .parent = &classroom.transform()})
             .transform());
  }

  engine::Object& street = stage.Empty("LastScene", {.active = false});
  controller.lastScene = street.transform();
  stage.Picture("backdrops/park",
                {.z = 4, .order = kit::Order::Backdrop + 1, .parent = &street.transform(), .name = "Street"});
  engine::Object& buses = stage.Empty("Bus", {.parent = &street.transform()});
  engine::Object& spots = stage.Empty("Charecters", {.parent = &street.transform()});
  for (size_t i = 0; i < BusAt.size(); ++i) {
    stage.Picture("school/bus", {.at = BusAt[i],
                                 .order = kit::Order::Board + static_cast<int>(i),
                                 .scale = BusScale[i],
                                 .parent = &buses.transform(),
                                 .name = std::to_string(i)});
    stage.Empty(std::to_string(i), {.at = WaitAt[i], .parent = &spots.transform()});
    controller.partyBus.push_back(Stage::Sprite(Aboard[i]));
  }
  if (basics.celebration) {
    basics.celebration->object().name = "Party";
    basics.celebration->SetParent(&street.transform(), true);
  }

  engine::Object& thing = stage.Template("Thing", Things[0], Pick::Box);
  if (auto* r = thing.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item + 40;
  controller.objectPrefab = thing.transform();
  controller.HowToPlay = basics.hand;
  controller.trueAnswParticle = basics.effect;
  root.SetActive(true);
}

}  // namespace scenes
