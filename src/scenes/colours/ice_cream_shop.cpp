// Scene 53: the ice-cream shop. Two customers stand at the counter, each dreaming of its treat in
// a bubble; the two treats appear on the counter and each goes to the customer who wants it, who
// then holds it. Five pairs of customers, then the celebration.
#include <array>
#include <string>

#include "engine/physics.h"
#include "engine/resources.h"
#include "games/colours_shapes_sizes/ice_cream_shop/ice_cream_shop_game.h"
#include "scenes/colours/colours.h"
#include "scenes/kit/kit.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

struct Customer {
  const char* picture;  // icecream/customer-<picture> and its -holding
  const char* treat;    // icecream/treat-<treat>
};
/// The pairs in play order: customer 0 stands on the left, customer 1 on the right.
const std::array<std::array<Customer, 2>, 5> Pairs{{
    {{{"bear-purple", "strawberry"}, {"fox-orange", "sundae"}}},
    {{{"rabbit-tan", "lolly-orange"}, {"cat-grey", "mint"}}},
    {{{"bear-blue", "soft"}, {"fox-yellow", "three-scoops"}}},
    {{{"cat-pink", "chocolate"}, {"rabbit-green", "shaved-ice"}}},
    {{{"fox-red", "vanilla-chocolate"}, {"bear-yellow", "lolly-red"}}},
}};

/// The customers stand in front of the counter, drawn this much larger than the cast's own size,
/// far enough out that their bubbles leave the treats room, and whole inside a 4:3 screen.
constexpr float CustomerScale = 1.9f;
constexpr float CustomerX = 9.0f;
/// The customer's pivot is 1.4 units above its feet, which stand on the floor's line.
constexpr float CustomerY = -6.9f + 1.4f * CustomerScale;
/// The two places on the counter where the treats appear. A treat is drawn 4.9 units high and at
/// least 3.1 wide, its middle this high so that it stands on the counter's top at -2.
constexpr float CounterX = 2.4f;
constexpr float CounterY = 0.45f;
constexpr int CustomerOrder = kit::Order::Cast;

std::string TreatPath(const std::string& treat) { return "icecream/treat-" + treat + ".sticker"; }

}  // namespace

void BuildIceCreamShop(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = kit::GameBasics(
      stage, {.menu = SceneId::ColorsMenu, .backdrop = "icecream-shop", .music = "colors", .words = {}});
  // Each treat says its name, found by its picture's name.
  auto& words = stage.Empty("TreatWords").Add<kivro::AudioSpellData>();
  for (const auto& pair : Pairs)
    for (const Customer& c : pair)
      if (auto sprite = Stage::Sprite(TreatPath(c.treat)))
        words.spellData.emplace_back(sprite->name,
                                     engine::Resources::LoadClip(std::string("voice/icecream-") + c.treat));

  engine::Object& game = stage.Empty("Shop", {.active = false});
  auto& controller = game.Add<Colors::IceCream1::SceneController>();
  auto& table = game.Add<Colors::IceCream1::TableSprite>();
  table.setSize = 1;
  for (const auto& pair : Pairs) {
    Colors::IceCream1::IceCreamSet set;
    for (const Customer& c : pair) set.icecream.push_back(Stage::Sprite(TreatPath(c.treat)));
    for (const Customer& c : pair)
      set.charecters.push_back(Stage::Sprite(std::string("icecream/customer-") + c.picture));
    for (const Customer& c : pair)
      set.charecters.push_back(Stage::Sprite(std::string("icecream/customer-") + c.picture + "-holding"));
    table.sets.push_back(std::move(set));
  }

  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -CustomerX : CustomerX;
    // The right-hand customer faces the middle, its bubble too.
    engine::Object& customer = stage.Picture("icecream/customer-" + std::string(Pairs[0][side].picture),
                                             {.at = {x, CustomerY},
                                              .order = CustomerOrder,
                                              .scale = CustomerScale,
                                              .name = "Customer_" + std::to_string(side),
                                              .flipX = side == 1});
    stage.Picture("icecream/customer-" + std::string(Pairs[0][side].picture) + "-holding",
                  {.order = CustomerOrder,
                   .parent = &customer.transform(),
                   .name = "Holding",
                   .flipX = side == 1,
                   .active = false});
    controller.charecters.emplace_back(customer.Get<engine::SpriteRenderer>());
    engine::Object& place =
        stage.Empty("Counter_" + std::to_string(side), {.at = {side == 0 ? -CounterX : CounterX, CounterY}});
    controller.icecream.emplace_back(&place.Add<engine::SpriteRenderer>());
  }

  engine::Object& item = stage.Template("Treat", TreatPath(Pairs[0][0].treat), Pick::Box);
  if (auto* r = item.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;
  controller.itemPrefab = item.Get<engine::SpriteRenderer>();
  controller.firstScene = stage.Empty("FirstScene").transform();
  controller.party = basics.celebration;
  controller.partyScreenTransform = basics.celebration;
  controller.HowToPlay = basics.hand;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
