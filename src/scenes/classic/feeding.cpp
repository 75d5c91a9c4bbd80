// Scene 14: a rabbit, a pig and a cow on the farm, each with a bowl and a thought cloud of the food
// it would like; the child puts each food of the row into the bowl of the animal that thinks of
// it. Four sets of three foods.
#include <array>
#include <string>
#include <vector>

#include "games/classic/feeding/feeding_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"

namespace scenes {
namespace {

constexpr std::array<const char*, 3> Animals{"rabbit", "pig", "cow"};
/// Four sets of three; every animal here would eat any of them.
constexpr std::array<const char*, 12> Foods{"carrot",     "red-apple",   "banana",    "ear-of-corn",
                                            "watermelon", "leafy-green", "pear",      "strawberry",
                                            "broccoli",   "grapes",      "tangerine", "cucumber"};
/// Clear of the barn on the left.
constexpr std::array<float, 3> AnimalX{-3.6f, 2.4f, 8.4f};
constexpr float FeetY = -0.9f;
constexpr float AnimalScale = 1.35f;
/// Above each head, where its cloud grows.
constexpr float CloudY = 5.2f;
constexpr float BowlY = -1.6f;
constexpr float FoodRowY = -5.9f;
constexpr float FoodSpacing = 5;
constexpr int AnimalOrder = -5;
constexpr int BowlOrder = -4;
constexpr int CloudOrder = 1;
constexpr int FoodOrder = kit::Order::Item;

std::string FoodPicture(const char* food) { return std::string("feeding/food-") + food + ".sticker"; }

}  // namespace

void BuildFeeding(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = kit::GameBasics(
      stage, {.menu = SceneId::AnimalHousesMenu, .backdrop = "farm", .music = "animalhouses", .words = {}});
  // This game shows the older hint hand.
  basics.hand->object().SetActive(false);
  if (basics.hand->pointer) basics.hand->pointer->object().SetActive(false);
  kivro::HowToPlayController& hand = kit::OlderHintHand(stage);
  hand.scenario = "0213";

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game4::TableSprite>();
  for (const char* food : Foods) levels.sprites.push_back(Stage::Sprite(FoodPicture(food)));
  // A food speaks the name of its place in the row; the place says what its food of the set is.
  std::vector<kit::PictureWord> words;
  for (const char* food : Foods) words.push_back({FoodPicture(food), food});
  kit::WordsBySlot(stage, basics.voice, {"meel_0", "meel_1", "meel_2"}, words);

  engine::Object& food = stage.Template("Food", FoodPicture(Foods[0]), Pick::Box);
  food.Get<engine::SpriteRenderer>()->sortingOrder = FoodOrder;
  engine::Object& cloud = stage.Template("Cloud", "feeding/thought");
  cloud.Get<engine::SpriteRenderer>()->sortingOrder = CloudOrder;
  engine::Object& thought = stage.Empty("Food", {.order = CloudOrder + 1, .parent = &cloud.transform()});
  thought.Add<engine::SpriteRenderer>().sortingOrder = CloudOrder + 1;
  thought.transform().localScale = engine::Vec3(0.8f);

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game4::SceneController>();
  for (size_t i = 0; i < Animals.size(); ++i) {
    stage.Picture(std::string("feeding/animal-") + Animals[i],
                  {.at = {AnimalX[i], FeetY}, .order = AnimalOrder, .scale = AnimalScale, .name = Animals[i]});
    controller.headsTransfrom.emplace_back(
        &stage.Empty("Head_" + std::to_string(i), {.at = {AnimalX[i], CloudY}}).transform());
    controller.hidenObjects.emplace_back(
        &stage.Picture("feeding/bowl", {.at = {AnimalX[i], BowlY}, .order = BowlOrder, .name = "Hiden"}).transform());
  }
  controller.ofset = FoodSpacing;
  controller.multiplayOfset = 0.25f * FoodSpacing - AnimalX[1];
  controller.y = FoodRowY;
  controller.meelPrefab = food.transform();
  controller.cloudPrefab = cloud.transform();
  controller.howToPlayController = hand;
  controller.partyTransfrom = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
