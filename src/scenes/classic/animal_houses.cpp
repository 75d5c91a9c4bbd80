// Scenes 32 to 39: the animal houses, each a place of its own with two animals and their homes.
// Three levels a scene; the fish bowl and the hen house keep a picture of each animal that came
// home, the cat (a cut-out of the cast) and the bird are skinned animals whose coat changes per
// level and who stay where they settled, and the owl's and the penguin's snowy wood goes from day
// to night.
#include <array>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "games/classic/animal_houses/animal_houses_game.h"
#include "games/classic/animal_houses/skin.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/mirrored_edges.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

using engine::Vec2;

/// A home: its picture, where it stands (the pivot, on the ground), its size, and the door, in
/// the picture's own units above its pivot, with the size an animal has there.
struct House {
  const char* picture;
  Vec2 at;
  float scale;
  Vec2 door;
  float settle;
  bool flipX = false;
};

/// Where an animal that came home shows, in the house's own units: its picture inside the house,
/// or, for a skinned animal, a spot at the house where it stays itself.
struct Inside {
  int house;
  const char* animal;
  Vec2 at;
  float scale;
};

struct Pair {
  const char* backdrop;
  std::array<House, 2> houses;
  std::array<std::array<const char*, 2>, 3> levels;  // the animals' pictures, level by level
  std::vector<Inside> inside{};
  bool skinned = false;
  std::vector<const char*> backgrounds{};  // one a level; empty: the backdrop stays
};

constexpr std::array<Vec2, 2> SpawnAt{{{-2.4f, -4.7f}, {2.4f, -4.7f}}};
constexpr float Z = 1;
constexpr int HouseOrder = kit::Order::Board;
constexpr int AnimalOrder = kit::Order::Item;
constexpr int ShadowOrder = kit::Order::Item - 1;
constexpr Vec2 AnimalSize{2.6f, 2.6f};
/// The pictures' pivot lies this far above the bottom of the picture.
constexpr float AnimalPivot = 0.06f;

/// The cut-out cat of the cast, in its coats.
constexpr float CastHeight = 2.8f;
constexpr Vec2 CastPick{2.2f, 2.8f};
constexpr std::array<const char*, 3> CatCoats{"grey", "orange", "pink"};

/// An animal's picture; a coat of the cut-out cat is its body in that colour.
std::string AnimalPicture(const std::string& animal) {
  for (const char* coat : CatCoats)
    if (animal == coat) return "cast/cat/body-" + animal;
  return animal == "squirrel" ? "houses/squirrel" : "houses/animal-" + animal;
}
/// The picture of a level's animal as the table holds it: stickers, apart from the cast's coats.
std::string TablePicture(const std::string& animal) {
  const std::string picture = AnimalPicture(animal);
  return picture.starts_with("cast/") ? picture : picture + ".sticker";
}

/// The recording of what an animal is: a coat of the cut-out cat is a cat.
std::string WordOf(const std::string& animal) {
  for (const char* coat : CatCoats)
    if (animal == coat) return "cat";
  return animal;
}

/// The picture that an animal shows: its sprite's, or a skinned animal's coat.
std::string ShownPicture(engine::Object& animal) {
  if (const auto* r = animal.Get<engine::SpriteRenderer>(); r != nullptr && r->sprite) return r->sprite->name;
  if (const auto* skin = animal.GetInChildren<kivro::SkinRenderer>(true))
    if (skin->sharedMaterial && skin->sharedMaterial->mainTexture) return skin->sharedMaterial->mainTexture->name;
  return {};
}

const Pair& PairOf(int k) {
  static const std::array<Pair, 8> pairs{{
      {.backdrop = "meadow",
       .houses = {{{"houses/fishbowl", {-8.3f, -5.3f}, 1.35f, {0, 2.0f}, 0.55f},
                   {"houses/beehive", {8.3f, -5.2f}, 1.45f, {0, 0.35f}, 0.45f}}},
       .levels = {{{"tropical-fish", "honeybee"}, {"fish", "honeybee"}, {"blowfish", "honeybee"}}},
       .inside = {{0, "tropical-fish", {-0.95f, 2.05f}, 0.5f},
                  {0, "fish", {0.95f, 2.5f}, 0.5f},
                  {0, "blowfish", {0.15f, 1.35f}, 0.45f}}},
      {.backdrop = "park",
       .houses = {{{"houses/basket", {-8.3f, -5.4f}, 1.45f, {0, 0.95f}, 0.8f},
                   {"houses/birdhouse", {8.5f, -5.6f}, 1.12f, {0, 3.45f}, 0.5f}}},
       .levels = {{{"grey", "bird"}, {"orange", "dove"}, {"pink", "bird"}}},
       .inside = {{0, "grey", {-1.05f, 0.9f}, 0.43f},
                  {0, "orange", {1.05f, 0.9f}, 0.43f},
                  {0, "pink", {0, 1.0f}, 0.43f},
                  {1, "bird", {0, 3.45f}, 0.45f},
                  {1, "dove", {0.9f, 4.85f}, 0.42f}},
       .skinned = true},
      {.backdrop = "farm",
       .houses = {{{"houses/kennel", {-8.3f, -5.4f}, 1.45f, {0, 0.25f}, 0.7f},
                   {"houses/pond-lily", {7.7f, -5.6f}, 1.35f, {1.2f, 0.95f}, 0.6f}}},
       .levels = {{{"dog", "frog"}, {"poodle", "turtle"}, {"dog", "duck"}}}},
      {.backdrop = "beach",
       .houses = {{{"houses/treehouse", {-8.5f, -5.8f}, 1.1f, {0, 3.7f}, 0.6f},
                   {"houses/pond-sea", {7.7f, -5.6f}, 1.35f, {0, 0.55f}, 0.8f}}},
       .levels = {{{"monkey", "dolphin"}, {"sloth", "whale"}, {"orangutan", "octopus"}}}},
      {.backdrop = "beach",
       .houses = {{{"houses/cage", {-8.4f, -5.7f}, 1.15f, {-0.35f, 3.2f}, 0.55f},
                   {"houses/floe", {7.7f, -5.5f}, 1.35f, {-1.0f, 0.9f}, 0.75f}}},
       .levels = {{{"parrot", "seal"}, {"dove", "otter"}, {"bird", "polar-bear"}}}},
      {.backdrop = "winter",
       .houses = {{{"houses/tree-snow", {-8.4f, -5.8f}, 1.12f, {0, 2.75f}, 0.55f},
                   {"houses/igloo", {8.2f, -5.4f}, 1.35f, {0, 0.12f}, 0.65f}}},
       .levels = {{{"owl", "penguin"}, {"eagle", "polar-bear"}, {"bird", "penguin"}}},
       .backgrounds = {"houses/snowfield-day", "houses/snowfield-evening", "houses/snowfield-night"}},
      {.backdrop = "meadow",
       .houses = {{{"houses/web", {8.4f, -5.6f}, 1.15f, {0, 2.6f}, 0.55f},
                   {"houses/coop", {-8.2f, -5.4f}, 1.3f, {0, 1.0f}, 0.55f}}},
       .levels = {{{"spider", "chicken"}, {"spider", "rooster"}, {"spider", "baby-chick"}}},
       .inside = {{1, "chicken", {-1.65f, 0.0f}, 0.55f},
                  {1, "rooster", {1.7f, 0.0f}, 0.6f},
                  {1, "baby-chick", {0, 1.0f}, 0.42f}}},
      {.backdrop = "park",
       .houses = {{{"houses/tree-autumn", {-8.4f, -5.8f}, 1.12f, {0, 2.75f}, 0.55f},
                   {"houses/pond-mud", {7.6f, -5.6f}, 1.4f, {0, 0.5f}, 0.85f}}},
       .levels = {{{"squirrel", "hippopotamus"}, {"raccoon", "pig"}, {"owl", "rhinoceros"}}}},
  }};
  return pairs[static_cast<size_t>(k)];
}

/// The skinned animal's motion: it breathes and sways while it waits, and hops once when it
/// is home ("Active"), then rests.
void AddMotion(engine::Object& body) {
  using engine::Channel;
  auto idle = std::make_shared<engine::Clip>();
  idle->name = "Idle";
  idle->length = 1.6f;
  idle->curves = {{.channel = Channel::RotationZ, .keys = {{0, -4}, {0.8f, 4}, {1.6f, -4}}},
                  {.channel = Channel::ScaleY, .keys = {{0, 1}, {0.4f, 1.05f}, {0.8f, 1}, {1.2f, 1.05f}, {1.6f, 1}}}};
  auto hop = std::make_shared<engine::Clip>();
  hop->name = "Home";
  hop->length = 0.8f;
  hop->loop = false;
  hop->curves = {{.channel = Channel::PositionY, .keys = {{0, 0}, {0.2f, 0.9f}, {0.4f, 0}, {0.55f, 0.35f}, {0.7f, 0}}},
                 {.channel = Channel::RotationZ, .keys = {{0, 0}, {0.2f, 10}, {0.4f, 0}}}};
  auto rest = std::make_shared<engine::Clip>();
  rest->name = "Rest";
  rest->length = 2.4f;
  rest->curves = {{.channel = Channel::ScaleY, .keys = kit::BreathKeys(rest->length, 1.03f)}};
  auto& animator = body.Add<engine::Animator>();
  animator.states = {{.name = "Idle", .clip = idle, .transitions = {{.to = "Home", .trigger = "Active"}}},
                     {.name = "Home", .clip = hop, .transitions = {{.to = "Rest", .atEnd = true}}},
                     {.name = "Rest", .clip = rest}};
}

/// Dresses the pieces of a cut-out cast animal in the coat of its body: when the body's skin
/// shows another colour (`<body>-<colour>`), every piece of the old colour takes the new one.
class CoatFollower : public engine::Behaviour<CoatFollower> {
 public:
  engine::Ref<kivro::SkinRenderer> body;
  std::string bodyBase;  // the body's picture without its colour, "pictures/cast/cat/body-"
  std::string colour;

  void LateUpdate() override {
    if (!body) return;
    // Only a coat of this body counts: a passing picture of anything else changes nothing.
    const std::string coat = body->MainTextureName();
    if (!coat.starts_with(bodyBase) || coat.substr(bodyBase.size()) == colour) return;
    const std::string old = "-" + colour;
    colour = coat.substr(bodyBase.size());
    for (auto* piece : object().GetAllInChildren<engine::SpriteRenderer>(true)) {
      if (!piece->sprite) continue;
      const std::string& name = piece->sprite->name;
      if (name.size() > old.size() && name.ends_with(old))
        piece->sprite = engine::Resources::LoadSprite(name.substr(0, name.size() - old.size()) + "-" + colour);
    }
  }
};

/// A cut-out cast animal, `height` units tall, as the skinned part of a template: its body is
/// drawn through a skin whose picture is the body in the level's coat, and the other pieces
/// follow that coat.
void CastAnimal(Stage& stage, engine::Object& animal, const std::string& character, float height) {
  engine::Animator& rig =
      kit::Character(stage, {.character = character, .height = height, .order = AnimalOrder, .tappable = false});
  rig.transform().SetParent(&animal.transform(), false);
  rig.transform().localPosition = engine::Vec3(0);
  rig.anyState.push_back({.to = "cheer", .trigger = "Active"});  // home
  auto& follower = rig.object().Add<CoatFollower>();
  for (auto* piece : rig.object().GetAllInChildren<engine::SpriteRenderer>(true)) {
    if (piece->object().name != "body" || !piece->sprite) continue;
    auto& skin = piece->object().Add<kivro::SkinRenderer>();
    skin.sortingOrder = piece->sortingOrder;
    skin.sharedMaterial = std::make_shared<kivro::SkinMaterial>();
    skin.sharedMaterial->name = "Coat";
    skin.sharedMaterial->mainTexture = piece->sprite;
    piece->object().Add<SetSkin>();
    piece->SetEnabled(false);
    follower.body = &skin;
    const std::string& name = piece->sprite->name;
    follower.bodyBase = name.substr(0, name.rfind('-') + 1);
    follower.colour = name.substr(follower.bodyBase.size());
  }
}

/// The template of every animal: its picture with a collider to pick it up, and its shadow as
/// the first child. A skinned animal draws its picture through its body's material instead.
engine::Object& AnimalTemplate(Stage& stage, const std::string& picture, bool skinned, int index) {
  engine::Object& animal = stage.Template("Animal_" + std::to_string(index));
  auto& box = animal.Add<engine::BoxCollider2D>();
  box.size = AnimalSize;
  box.offset = {0, (0.5f - AnimalPivot) * AnimalSize.y};
  engine::Object& shadow = stage.Picture("houses/shadow", {.order = ShadowOrder, .parent = &animal.transform()});
  shadow.name = "Shadow";
  if (!skinned) {
    auto& r = animal.Add<engine::SpriteRenderer>();
    r.sprite = Stage::Sprite(picture);
    r.sortingOrder = AnimalOrder;
    return animal;
  }
  if (picture.starts_with("cast/")) {
    CastAnimal(stage, animal, picture.substr(5, picture.find('/', 5) - 5), CastHeight);
    box.size = CastPick;
    box.offset = {0, 0.5f * CastPick.y};
    return animal;
  }
  engine::Object& body = stage.Empty("Body", {.parent = &animal.transform()});
  auto& skin = body.Add<kivro::SkinRenderer>();
  skin.sortingOrder = AnimalOrder;
  skin.sharedMaterial = std::make_shared<kivro::SkinMaterial>();
  skin.sharedMaterial->name = "Coat";
  skin.sharedMaterial->mainTexture = Stage::Sprite(picture);
  AddMotion(body);
  return animal;
}

/// Scene 32 + `k`.
void BuildPair(engine::Scene& scene, int k) {
  const Pair& pair = PairOf(k);
  Stage stage(scene);
  const kit::Game basics = kit::GameBasics(
      stage, {.menu = SceneId::AnimalHousesMenu, .backdrop = pair.backdrop, .music = "animalhouses", .words = {}});
  // An animal speaks the name of its slot, "0" or "1"; the slot says what its animal of the
  // level shows.
  std::vector<kit::PictureWord> words;
  for (const auto& level : pair.levels)
    for (const char* animal : level) words.push_back({TablePicture(animal), WordOf(animal)});
  kit::WordsBySlot(stage, basics.voice, {"0", "1"}, words, ShownPicture);

  engine::Object* background = nullptr;
  if (!pair.backgrounds.empty()) {
    background =
        &stage.Picture(pair.backgrounds.front(), {.z = 0, .order = kit::Order::Backdrop + 1, .name = "Background"});
    kit::MirrorEdges(stage, *background);
    // The place's props stand in front of the picture that covers its backdrop.
    kit::BackdropProps(stage, *background, pair.backdrop);
  }

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game14::TableSprite>();
  levels.setSize = pair.backgrounds.empty() ? 2 : 3;
  for (size_t l = 0; l < pair.levels.size(); ++l) {
    for (const char* animal : pair.levels[l]) levels.sets.push_back(Stage::Sprite(TablePicture(animal)));
    if (!pair.backgrounds.empty()) levels.sets.push_back(Stage::Sprite(pair.backgrounds[l]));
  }

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game14::SceneController>();
  for (size_t i = 0; i < pair.houses.size(); ++i) {
    const House& h = pair.houses[i];
    engine::Object& house = stage.Picture(h.picture, {.at = h.at,
                                                      .z = Z,
                                                      .order = HouseOrder,
                                                      .scale = h.scale,
                                                      .name = "House_" + std::to_string(i),
                                                      .flipX = h.flipX});
    engine::Object& door = stage.Empty("Door_" + std::to_string(i), {.z = 0, .parent = &house.transform()});
    door.transform().localPosition = engine::Vec3(h.door, 0);
    // The door's own scale is what an animal settles to, in world units, whatever the house's size.
    door.transform().SetParent(nullptr, true);
    door.transform().localScale = engine::Vec3(h.settle, h.settle, 1);
    engine::Object& place = stage.Empty(std::to_string(i), {.parent = &door.transform()});
    controller.placeTransforms.emplace_back(place.transform());
    // The places inside hang from an unscaled holder at the house, so that their own scale is
    // their size in the world, the size an animal takes on its way in.
    engine::Object* holder = nullptr;
    for (const Inside& in : pair.inside) {
      if (in.house != static_cast<int>(i)) continue;
      if (pair.skinned) {
        // A skinned animal keeps its own body at home: its place is only a spot, with no house
        // to hang from, where it stays and cheers.
        engine::Object& spot = stage.Empty(Stage::Sprite(TablePicture(in.animal))->name,
                                           {.at = h.at + in.at * h.scale, .z = Z, .scale = in.scale * h.scale});
        controller.exacPlases.emplace_back(spot.transform());
        continue;
      }
      if (holder == nullptr) holder = &stage.Empty("Inside_" + std::to_string(i), {.at = h.at, .z = Z});
      const std::string picture = AnimalPicture(in.animal);
      engine::Object& shown = stage.Picture(picture, {.at = in.at * h.scale,
                                                      .z = 0,
                                                      .order = HouseOrder + 1,
                                                      .scale = in.scale * h.scale,
                                                      .parent = &holder->transform(),
                                                      .name = Stage::Sprite(picture + ".sticker")->name,
                                                      .active = false});
      controller.exacPlases.emplace_back(shown.transform());
    }
  }
  for (size_t k = 0; k < SpawnAt.size(); ++k)
    controller.spawnPlaces.emplace_back(
        stage.Empty("Spawn_" + std::to_string(k), {.at = SpawnAt[k], .z = Z}).transform());

  const auto& first = pair.levels.front();
  if (pair.skinned) {
    for (size_t i = 0; i < first.size(); ++i)
      controller.skeletPrefabs.emplace_back(
          AnimalTemplate(stage, TablePicture(first[i]), true, static_cast<int>(i)).transform());
  } else {
    controller.drugObjectProfab = AnimalTemplate(stage, AnimalPicture(first[0]) + ".sticker", false, 0).transform();
  }
  if (background) {
    controller.background = true;
    controller.backGroundTransfrom = background->transform();
  }
  controller.HowToPlay = basics.hand;
  controller.partyTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace

void BuildFishBee(engine::Scene& scene) { BuildPair(scene, 0); }
void BuildKittyBird(engine::Scene& scene) { BuildPair(scene, 1); }
void BuildDogFrog(engine::Scene& scene) { BuildPair(scene, 2); }
void BuildMonkeyDolphin(engine::Scene& scene) { BuildPair(scene, 3); }
void BuildParrotSeal(engine::Scene& scene) { BuildPair(scene, 4); }
void BuildOwlPenguin(engine::Scene& scene) { BuildPair(scene, 5); }
void BuildSpiderChicken(engine::Scene& scene) { BuildPair(scene, 6); }
void BuildSquirrelHippo(engine::Scene& scene) { BuildPair(scene, 7); }

}  // namespace scenes
