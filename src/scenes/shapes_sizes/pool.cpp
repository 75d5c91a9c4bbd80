// Scene 64: a swimming pool where a small rabbit and a big bear wait; in each of five levels a
// smaller and a bigger pool toy (a ring, a ball, a duck, a board, a fish) come up on their floats,
// the small toy goes to the rabbit and the big one to the bear. In the second and the last level
// a served swimmer goes down into the water; in the fourth both climb out before the toys come.
#include <array>
#include <string>

#include "engine/resources.h"
#include "games/colours_shapes_sizes/pool/pool_game.h"
#include "scenes/kit/kit.h"
#include "scenes/shapes_sizes/shapes_sizes.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

constexpr std::array<const char*, 5> Toys{"ring", "ball", "duck", "board", "fish"};
/// Character 0 is the small rabbit, character 1 the big bear, more than 1.4 times as tall, both
/// large enough to read at once and clear of the toys in the middle. A swimmer stands with its
/// feet on the pool's edge; its root is at its middle, where the toy it gets is shown, and the
/// root's scale is the size of that toy.
struct Swimmer {
  const char* character;
  engine::Vec2 feet;
  float scale;
  float height;
  bool flipX;
};
constexpr std::array<Swimmer, 2> Swimmers{
    {{"rabbit", {-8.8f, -2.4f}, 0.95f, 4.5f, false}, {"bear", {8.6f, -2.4f}, 1.4f, 6.6f, true}}};
/// The root of a swimmer above its feet, as a share of its height.
constexpr float MiddleOverFeet = 0.45f;
constexpr engine::Vec2 Middle(const Swimmer& s, engine::Vec2 feet) {
  return {feet.x, feet.y + MiddleOverFeet * s.height};
}
/// Where the swimmers' feet are when they are down in the water.
constexpr std::array<engine::Vec2, 2> InWaterFeet{{{-7.4f, -6.0f}, {9.0f, -6.3f}}};
/// High enough that the big toy's float stays on a 21:9 screen.
constexpr std::array<engine::Vec2, 2> ToysAt{{{-2.8f, -4.8f}, {2.7f, -4.6f}}};
/// A toy speaks its size: toy 0 is small, toy 1 big.
constexpr std::array<const char*, 2> SizeWords{"Cloud_0", "Cloud_1"};

engine::Transform& Placement(Stage& stage, const std::string& name, const std::array<engine::Vec2, 2>& swimmers,
                             const std::array<engine::Vec2, 2>* forms) {
  engine::Object& root = stage.Empty(name);
  for (size_t i = 0; i < swimmers.size(); ++i)
    stage.Empty(std::to_string(i), {.at = swimmers[i], .z = 1, .parent = &root.transform()});
  if (forms) {
    engine::Object& f = stage.Empty("Forms", {.parent = &root.transform()});
    for (size_t i = 0; i < forms->size(); ++i)
      stage.Empty(std::to_string(i), {.at = (*forms)[i], .z = 1, .parent = &f.transform()});
  }
  return root.transform();
}

}  // namespace

void BuildPool(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::BigSmallMenu, .backdrop = "pool", .music = "bigsmall", .words = {}});
  if (auto* voice = basics.voice)
    for (size_t i = 0; i < SizeWords.size(); ++i)
      voice->spellData.emplace_back(std::to_string(i),
                                    engine::Resources::LoadClip(std::string("voice/") + SizeWords[i]));

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<BigSmall::Pool::SceneController>();

  for (size_t i = 0; i < Swimmers.size(); ++i) {
    const Swimmer& s = Swimmers[i];
    engine::Object& root = stage.Empty(std::to_string(i), {.at = Middle(s, s.feet), .z = 1, .scale = s.scale});
    auto& shown = root.Add<engine::SpriteRenderer>();
    shown.sortingOrder = kit::Order::Cast + 20;
    engine::Animator& rig = kit::Character(
        stage, {.character = s.character, .at = s.feet, .height = s.height, .flipX = s.flipX, .tappable = false});
    rig.transform().SetParent(&root.transform(), true);
    controller.charecters.emplace_back(&shown);
  }

  std::array<engine::Vec2, 2> edge{}, inWater{};
  for (size_t i = 0; i < edge.size(); ++i) {
    edge[i] = Middle(Swimmers[i], Swimmers[i].feet);
    inWater[i] = Middle(Swimmers[i], InWaterFeet[i]);
  }
  engine::Transform& intoWater = Placement(stage, "IntoWater", inWater, nullptr);
  engine::Transform& outAgain = Placement(stage, "OutAgain", edge, &ToysAt);

  auto& table = game.Add<BigSmall::Pool::TableSprites>();
  table.setSize = 1;
  for (size_t level = 0; level < Toys.size(); ++level) {
    BigSmall::Pool::GameSets set;
    // The big toy is drawn 1.25 times as large and the game grows it 1.25 times more than the
    // small one, so that the two differ by more than half on screen.
    const std::string small = std::string("pool/") + Toys[level] + "-small";
    const std::string big = std::string("pool/") + Toys[level] + "-big";
    set.iteams = {Stage::Sprite(small + ".sticker"), Stage::Sprite(big + ".sticker")};
    set.Charecters = {Stage::Sprite(small), Stage::Sprite(big)};
    set.StartCharecters = {nullptr, nullptr};
    set.wait = level + 1 == Toys.size() ? 1.5f : 1.0f;
    if (level == 1 || level == 4) set.action = intoWater;
    if (level == 3) {
      set.action = outAgain;
      set.onStart = true;
    }
    table.sets.push_back(std::move(set));
  }

  for (size_t i = 0; i < ToysAt.size(); ++i) {
    engine::Object& spawn = stage.Empty("ToyAt_" + std::to_string(i), {.at = ToysAt[i], .z = 1});
    controller.iteams.emplace_back(&spawn.Add<engine::SpriteRenderer>());
    engine::Object& form = stage.Picture(
        "pool/form", {.at = ToysAt[i], .z = 1, .order = kit::Order::Board, .name = "Float_" + std::to_string(i)});
    controller.objForms.emplace_back(&form.transform());
  }

  engine::Object& toy = stage.Template("Toy", "pool/ring-small.sticker", Pick::Circle);
  if (auto* r = toy.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item + 20;
  controller.objectPrefab = toy.transform();
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
