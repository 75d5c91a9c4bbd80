// Scene 5: a kitchen with a big pizza and eight toppings in two columns beside it; each topping
// goes onto the place of its shape, and the finished pizza rolls away to the party.
#include <array>

#include "engine/resources.h"
#include "games/classic/pizza/pizza_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

/// A topping: its picture and the recording that names it.
struct Topping {
  const char* picture;
  const char* word;
};
constexpr std::array<Topping, 8> Toppings{{{"salami", "salami"},
                                           {"cheese", "cheese-wedge"},
                                           {"ham", "ham"},
                                           {"mushroom", "mushroom"},
                                           {"olive", "olive"},
                                           {"basil", "basil"},
                                           {"pepper", "bell-pepper"},
                                           {"egg", "egg"}}};
constexpr engine::Vec2 PizzaAt{4.4f, -0.2f};
constexpr float PizzaScale = 1.3f;
/// Places: the first in the middle, the others on a ring around it.
constexpr float RingRadius = 3.1f;
constexpr float PlaceScale = 0.85f;
constexpr float PlaceZ = 1;
constexpr int PlaceOrder = -15;

std::string PicturePath(const Topping& t) { return std::string("pizza/") + t.picture; }

}  // namespace

void BuildPizza(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ShapesMenu, .backdrop = "kitchen", .music = "shapes", .words = {}});

  engine::Object& pizza = stage.Picture(
      "pizza/base", {.at = PizzaAt, .z = 2, .order = kit::Order::Board, .scale = PizzaScale, .name = "Pizza"});

  // Made after the kit's word list, so that it starts after it and its names are the ones
  // in use. The recordings are filed under the pictures' names, which are the toppings' names.
  auto& words = stage.Empty("PizzaWords").Add<kivro::AudioSpellData>();
  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game7::TableSprite>();
  engine::Object& level = stage.Empty("Level");
  for (size_t i = 0; i < Toppings.size(); ++i) {
    const engine::SpritePtr sprite = Stage::Sprite(PicturePath(Toppings[i]) + ".sticker");
    levels.sprites.push_back(sprite);
    words.spellData.emplace_back(sprite->name, engine::Resources::LoadClip(std::string("voice/") + Toppings[i].word));
    engine::Vec2 at = PizzaAt;
    if (i > 0) {
      const float angle = glm::radians(90.0f + static_cast<float>(i - 1) * 360.0f / 7.0f);
      at += RingRadius * engine::Vec2(std::cos(angle), std::sin(angle));
    }
    stage.Picture(PicturePath(Toppings[i]) + ".silhouette", {.at = at,
                                                             .z = PlaceZ,
                                                             .order = PlaceOrder,
                                                             .scale = PlaceScale,
                                                             .parent = &level.transform(),
                                                             .name = sprite->name});
  }

  engine::Object& tile = stage.Template("Topping", PicturePath(Toppings[0]) + ".sticker", Pick::Box);

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game7::SceneController>();
  controller.tilePrefab = tile;
  controller.ofset = 3.15f;
  controller.ofsetMultiplay = {-9.2f, 4.6f, 1};
  controller.HowToPlay = basics.hand;
  controller.level = level.transform();
  controller.pizza = pizza.transform();
  controller.party = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
