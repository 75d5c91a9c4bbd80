// Scene 66: a classroom with a little bear at a small desk and a tall rabbit at a big one; in each
// of eight levels a smaller and a bigger thing to wear appear, the smaller goes to the bear and the
// bigger to the rabbit, who then wear it, and a star lands on the served pupil's desk. Then the
// classroom gives way to a street where both pupils are dragged aboard their school buses.
#include <array>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "games/colours_shapes_sizes/school/school_game.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/mirrored_edges.h"
#include "scenes/shapes_sizes/shapes_sizes.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

using BigSmall::School::SceneController;

/// The things of the eight levels, in order, as worn; both pupils get the same thing, the bear's
/// smaller. What lies ready to be picked up is `school/thing-<name>.sticker`, centred on its pivot.
struct Thing {
  const char* name;
  const char* worn;
};
constexpr std::array<Thing, SceneController::Levels> Things{{{"crown", "cast/wear/crown"},
                                                             {"sunhat", "cast/wear/sunhat"},
                                                             {"cap", "school/cap"},
                                                             {"sunglasses", "cast/wear/sunglasses"},
                                                             {"scarf", "cast/wear/scarf"},
                                                             {"bow-tie", "school/bow-tie"},
                                                             {"winter-hat", "cast/wear/winter-hat"},
                                                             {"bow", "school/bow"}}};
std::string Lying(const Thing& thing) { return std::string("school/thing-") + thing.name + ".sticker"; }
/// Pupil i takes thing i: the little bear the smaller, the tall rabbit the bigger.
constexpr std::array<const char*, 2> Pupils{"bear", "rabbit"};
/// The rabbit is drawn with long ears: at 9.6 units it is 1.45 times the bear's size. Both are
/// large enough to read at once, and sit clear of the things in the middle.
constexpr std::array<float, 2> PupilHeight{4.9f, 9.6f};
constexpr std::array<engine::Vec2, 2> PupilAt{{{-9.2f, -6.6f}, {8.4f, -6.8f}}};
/// The desks stand in front of the pupils, sized to them: a pupil sits behind its desk, seen
/// from the waist up. The desk is drawn 10.24 x 4.9 units; a star row runs along its drawer.
constexpr std::array<engine::Vec2, 2> DeskAt{{{-9.2f, -6.6f}, {8.4f, -6.8f}}};
constexpr std::array<float, 2> DeskScale{0.42f, 0.56f};
/// Where the things appear. Thing 1 grows to 1.25 times its spawn scale, so that on screen it is
/// 1.44 times thing 0; every thing is drawn in a 2.6 x 1.4 box, the flat ones as wide as that. Either
/// place may get the bigger thing: both leave it room beside its pupil, the room between the pupils
/// lying a little left of the middle as the little bear is narrower than the tall rabbit. They lie
/// below the board, on the plain green of the wall.
constexpr std::array<engine::Vec2, 2> ThingAt{{{-3.3f, -1.1f}, {1.9f, -1.1f}}};
constexpr std::array<float, 2> ThingScale{1.3f, 1.5f};
/// A thing speaks its size: thing 0 is small, thing 1 big.
constexpr std::array<const char*, 2> SizeWords{"Cloud_0", "Cloud_1"};
/// The bus scene: a bus per pupil (its pivot on the big window, the wheels on the road at
/// y -5.5) and the spots where the pupils wait, given by their feet.
constexpr std::array<engine::Vec2, 2> BusAt{{{-2.4f, -3.9f}, {5.4f, -3.15f}}};
constexpr std::array<float, 2> BusScale{0.56f, 0.82f};
constexpr std::array<engine::Vec2, 2> WaitAt{{{-10.0f, -6.4f}, {-6.9f, -6.2f}}};
constexpr std::array<const char*, 2> Aboard{"school/bus-bear", "school/bus-rabbit"};
/// In the street the pupils are seen from further away: smaller, beside buses that they fit into.
constexpr float StreetScale = 0.72f;

/// Shrinks the pupils once, when the street comes on.
class StreetView : public engine::Behaviour<StreetView> {
 public:
  std::vector<engine::Ref<engine::Transform>> pupils;
  float scale = 1;

  void OnEnable() override {
    if (done_) return;
    done_ = true;
    for (const auto& pupil : pupils)
      if (pupil) pupil->localScale *= scale;
  }

 private:
  bool done_ = false;
};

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
engine::Transform& Pupil(Stage& stage, size_t i) {
  engine::Animator& rig = kit::Character(
      stage, {.character = Pupils[i], .at = PupilAt[i], .height = PupilHeight[i], .flipX = i == 1, .tappable = false});
  engine::Transform& body = rig.object().transform();
  const engine::Transform* head = FindBelow(body, "head");
  const engine::Vec3 neck = head ? head->position() : body.position();
  engine::Object& pupil = stage.Empty("Pupil_" + std::to_string(i), {.at = {neck.x, neck.y}, .z = body.position().z});
  pupil.transform().SetPosition(neck);
  pupil.transform().localScale = engine::Vec3(std::abs(body.localScale.y));
  auto& worn = pupil.Add<engine::SpriteRenderer>();
  worn.sortingOrder = kit::Order::Cast + 20;
  body.SetParent(&pupil.transform(), true);
  // A thing given to the head or the chest is given to the pupil, not only one given at its neck.
  for (const auto& [name, y] : {std::pair{"Head", 0.5f}, std::pair{"Chest", -0.6f}})
    stage.Empty(name, {.at = {0, y}, .parent = &pupil.transform()});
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
  for (const Thing& thing : Things) {
    BigSmall::School::GameSet set;
    const auto lying = Stage::Sprite(Lying(thing));
    const auto worn = Stage::Sprite(thing.worn);
    set.items = {lying, lying};
    set.postSprite = {worn, worn};
    table.sets.push_back(std::move(set));
  }

  engine::Object& classroom = stage.Empty("Game");
  controller.game = classroom.transform();
  std::array<engine::Vec2, 2> neckOverFeet{};
  for (size_t i = 0; i < Pupils.size(); ++i) {
    controller.charecters.emplace_back(&Pupil(stage, i));
    neckOverFeet[i] = engine::Vec2(controller.charecters[i]->position()) - PupilAt[i];
    engine::Object& desk = stage.Picture("school/desk", {.at = DeskAt[i],
                                                         .order = kit::Order::Cast + 30,
                                                         .scale = DeskScale[i],
                                                         .parent = &classroom.transform(),
                                                         .name = "Desk_" + std::to_string(i)});
    // A star for each level joins the row on the desk's drawer panel as the pupil is served.
    for (int level = 1; level <= SceneController::Levels; ++level) {
      const float x = (static_cast<float>(level) - 4.5f) * 0.98f;
      stage.Picture("kit/star", {.at = {x, 2.3f},
                                 .order = kit::Order::Cast + 31,
                                 .scale = 0.8f,
                                 .parent = &desk.transform(),
                                 .name = std::to_string(level),
                                 .active = false});
    }
    controller.tables.emplace_back(&desk.transform());
    controller.spawnPlaces.emplace_back(
        &stage
             .Empty("ThingAt_" + std::to_string(i),
                    {.at = ThingAt[i], .scale = ThingScale[i], .parent = &classroom.transform()})
             .transform());
  }

  engine::Object& street = stage.Empty("LastScene", {.active = false});
  controller.lastScene = street.transform();
  engine::Object& park = stage.Picture(
      "backdrops/park", {.z = 4, .order = kit::Order::Backdrop + 1, .parent = &street.transform(), .name = "Street"});
  kit::MirrorEdges(stage, park);
  kit::BackdropProps(stage, park, "park");
  engine::Object& buses = stage.Empty("Bus", {.parent = &street.transform()});
  engine::Object& spots = stage.Empty("Charecters", {.parent = &street.transform()});
  for (size_t i = 0; i < BusAt.size(); ++i) {
    stage.Picture("school/bus", {.at = BusAt[i],
                                 .order = kit::Order::Board + static_cast<int>(i),
                                 .scale = BusScale[i],
                                 .parent = &buses.transform(),
                                 .name = std::to_string(i)});
    stage.Empty(std::to_string(i), {.at = WaitAt[i] + neckOverFeet[i] * StreetScale, .parent = &spots.transform()});
    controller.partyBus.push_back(Stage::Sprite(Aboard[i]));
  }
  auto& view = street.Add<StreetView>();
  view.scale = StreetScale;
  for (const auto& pupil : controller.charecters) view.pupils.emplace_back(pupil);
  if (basics.celebration) {
    basics.celebration->object().name = "Party";
    basics.celebration->SetParent(&street.transform(), true);
  }

  // One grip for every thing, as wide as the widest and as tall as the tallest.
  engine::Object& thing = stage.Template("Thing", Lying(Things[0]), Pick::Box);
  if (auto* r = thing.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item + 40;
  if (auto* grip = thing.Get<engine::BoxCollider2D>()) {
    for (const Thing& t : Things)
      if (const auto picture = Stage::Sprite(Lying(t))) grip->size = glm::max(grip->size, picture->size);
    grip->offset = engine::Vec2(0);
  }
  controller.objectPrefab = thing.transform();
  controller.HowToPlay = basics.hand;
  // The bus scene shows the older hint hand: from a waiting pupil to its bus.
  kit::OlderHintHand(stage).scenario = "0213";
  controller.trueAnswParticle = basics.effect;
  root.SetActive(true);
}

}  // namespace scenes
