// Scene 24: at the submarine's berth three stones show groups of crabs or fish; the child puts each
// numeral card on the place under the stone of its count. The stones and places stay and show new
// groups each level. Five levels, from one to three up to eight to ten.
#include <string>
#include <vector>

#include "games/numbers_puzzles_cards/numeral_pictures/numeral_pictures_game.h"
#include "scenes/underwater/sea.h"
#include "scenes/underwater/underwater.h"

namespace scenes {
namespace {

struct PictureLevel {
  std::vector<int> numbers;  // the cards, in table order
  const char* thing;
};
const std::vector<PictureLevel> Levels = {
    {{2, 1, 3}, "crab"}, {{3, 5, 4}, "fish"}, {{6, 4, 5}, "crab"}, {{8, 7, 6}, "fish"}, {{9, 10, 8}, "crab"}};
constexpr int Count = 3;
constexpr float Gap = 7.4f;
constexpr float StoneY = 3.6f;
constexpr float StoneScale = 1.6f;
constexpr float PlaceY = -1.1f;
constexpr float SlotY = -5.3f;

std::string Stone(const char* thing, int n) {
  return std::string("underwater/slate-") + thing + "-" + std::to_string(n);
}

}  // namespace

void BuildNumeralPictures(engine::Scene& scene) {
  Stage stage(scene);
  // The cards speak by their numeral's picture.
  std::vector<sea::Spoken> spoken;
  for (int n = 1; n <= 10; ++n) spoken.push_back({Stage::Sprite(sea::Card(n))->name, sea::Word(n)});
  const kit::Game basics = sea::Basics(stage, sea::Corner::Submarine, spoken);
  sea::SeaBedSides(stage);

  engine::Object& places = stage.Empty("Places");
  std::vector<engine::Ref<engine::SpriteRenderer>> stones;
  std::vector<engine::Ref<engine::Transform>> slots;
  for (int i = 0; i < Count; ++i) {
    const float x = Gap * static_cast<float>(i - 1);
    stage.Picture("underwater/hole", {.at = {x, PlaceY}, .order = kit::Order::Hollow, .parent = &places.transform()});
    engine::Object& stone =
        stage.Picture(Stone("crab", 1), {.at = {x, StoneY}, .order = kit::Order::Board, .scale = StoneScale});
    stones.emplace_back(stone.Get<engine::SpriteRenderer>());
    slots.emplace_back(&stage.Empty("Slot_" + std::to_string(i), {.at = {x, SlotY}}).transform());
  }
  engine::Object& card = stage.Template("Card", sea::Card(1), Pick::Box);
  card.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Item;

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& table = game.Add<Underwater::Game4::TableSprites>();
  table.setSize = Count;
  for (const PictureLevel& l : Levels)
    for (int n : l.numbers) table.sets.push_back({Stage::Sprite(sea::Card(n)), Stage::Sprite(Stone(l.thing, n))});
  auto& controller = game.Add<Underwater::Game4::SceneController>();
  controller.spritesTransform = stones;
  sea::HookDragGame(controller, basics, places.transform(), slots, card.transform());
  game.SetActive(true);
}

}  // namespace scenes
