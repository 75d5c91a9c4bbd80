// The flash-card scenes: a deck on its tray beside a table with ten places, each showing its
// picture faintly; then two rounds of five cards below a shelf of pictures. Each scene has its
// own setting, table colour and deck of ten pictures with their spoken names.
#include <array>
#include <string>

#include "engine/resources.h"
#include "games/numbers_puzzles_cards/flash_cards/flash_cards_game.h"
#include "scenes/kit/drawn_size.h"
#include "scenes/kit/kit.h"
#include "scenes/puzzles_cards/puzzles_cards.h"
#include "shell/audio_spell.h"

namespace scenes {
namespace {

/// One card: its face picture (pictures/flashcards/<face>) and the recording of its name.
struct Card {
  const char* face;
  const char* word;
};

struct Deck {
  const char* backdrop;
  const char* table;  // a variant of the table pictures
  std::array<Card, FlashCards::SceneController::DeckCards> cards;
};

constexpr float PlaceAlpha = 0.4f;
constexpr engine::Vec2 TrayAt{-9, -0.2f};
constexpr engine::Vec2 BoardAt{3, -0.2f};
constexpr float ColumnStep = 3.0f;
constexpr float RowStep = 3.7f;
constexpr int Columns = 5;
/// The rounds are seen from the camera's second position, 1.6 units lower: the shelf above the
/// middle of that view, its top below the back button, and the cards below it, all inside the
/// 24 x 14.4 that every screen shows. A round's cards are as large as five fit across: 3.75 x 4.8.
constexpr float ShelfY = 0.8f;
constexpr float RoundCardsY = -5.4f;
constexpr float RoundStep = 4.2f;
constexpr float RoundCardScale = 1.5f;
constexpr int Rounds = 2;

/// Hangs the scene's backdrop on the camera at its start, so that the backdrop covers the view
/// at both of the camera's positions.
class BackdropOnCamera : public engine::Behaviour<BackdropOnCamera> {
 public:
  void Start() override {
    engine::Camera* camera = engine::Camera::main();
    engine::Object* backdrop = world().Find("Backdrop");
    if (camera == nullptr || backdrop == nullptr) return;
    engine::Transform& eye = camera->transform();
    const engine::Vec3 at = backdrop->transform().position() - eye.position();
    backdrop->transform().SetParent(&eye, false);
    backdrop->transform().localPosition = at;
  }
};

std::string FacePath(const Card& card) { return std::string("flashcards/") + card.face; }

void BuildFlashCards(engine::Scene& scene, const Deck& deck) {
  Stage stage(scene);
  // No prop of the place looks like a card: the space deck has its own rocket.
  std::vector<std::string> cards;
  for (const Card& card : deck.cards) cards.emplace_back(card.word);
  const kit::Game basics = kit::GameBasics(stage, {.menu = SceneId::FlashCardsMenu,
                                                   .backdrop = deck.backdrop,
                                                   .music = "flashcards",
                                                   .words = {},
                                                   .leaveOut = cards});
  // The backdrop goes with the camera, so that it covers the view at both of its positions.
  // A card speaks the name of the face it shows.
  if (auto* voice = basics.voice)
    for (const Card& card : deck.cards)
      voice->spellData.emplace_back("pictures/" + FacePath(card),
                                    engine::Resources::LoadClip(std::string("voice/") + card.word));

  engine::Object& game = stage.Empty("Game", {.active = false});
  game.Add<BackdropOnCamera>();
  auto& controller = game.Add<FlashCards::SceneController>();
  auto& decks = game.Add<FlashCards::TableSprites>();
  auto& rounds = game.Add<FlashCards::TableSprites>();
  decks.setSize = FlashCards::SceneController::DeckCards;
  rounds.setSize = FlashCards::SceneController::RoundCards;
  const engine::SpritePtr back = Stage::Sprite("flashcards/back");
  for (size_t i = 0; i < deck.cards.size(); ++i) decks.sets.push_back(back);

  const std::string table = deck.table;
  engine::Object& tray = stage.Picture("flashcards/tray-" + table, {.at = TrayAt, .z = 1, .order = kit::Order::Board});
  controller.backTransfrom = tray.transform();
  controller.spawnPlace = stage.Empty("Deck", {.at = TrayAt, .z = 1}).transform();

  engine::Object& levels = stage.Empty("Boards");
  engine::Object& board = stage.Picture(
      "flashcards/board-" + table, {.at = BoardAt, .z = 1, .order = kit::Order::Board, .parent = &levels.transform()});
  for (size_t i = 0; i < deck.cards.size(); ++i) {
    const auto c = static_cast<int>(i) % Columns;
    const auto r = static_cast<int>(i) / Columns;
    const engine::Vec2 at{(static_cast<float>(c) - 2) * ColumnStep, (0.5f - static_cast<float>(r)) * RowStep};
    stage.Picture(FacePath(deck.cards[i]), {.at = at,
                                            .order = kit::Order::Hollow,
                                            .parent = &board.transform(),
                                            .name = std::to_string(i),
                                            .color = engine::Color{1, 1, 1, PlaceAlpha}});
    controller.hiden_obj.emplace_back(
        stage.Picture(FacePath(deck.cards[i]), {.name = "Face_" + std::to_string(i), .active = false}).transform());
  }

  // Each round takes five of the deck's cards, in an order of its own on the shelf.
  constexpr std::array<std::array<int, 5>, Rounds> RoundCards{{{3, 0, 4, 1, 2}, {7, 9, 5, 8, 6}}};
  for (int k = 0; k < Rounds; ++k) {
    engine::Object& shelf = stage.Picture(
        "flashcards/strip-" + table,
        {.at = {0, ShelfY}, .z = 1, .order = kit::Order::Board, .parent = &levels.transform(), .active = false});
    for (int i = 0; i < 5; ++i) {
      const Card& card = deck.cards[static_cast<size_t>(RoundCards[static_cast<size_t>(k)][static_cast<size_t>(i)])];
      rounds.sets.push_back(SpriteAt(scene, FacePath(card), RoundCardScale));
      engine::Object& holder =
          stage.Empty("Slot_" + std::to_string(i),
                      {.at = {(static_cast<float>(i) - 2) * RoundStep, 0}, .parent = &shelf.transform()});
      stage.Picture(FacePath(card), {.order = kit::Order::Hollow,
                                     .scale = RoundCardScale,
                                     .parent = &holder.transform(),
                                     .name = std::to_string(i),
                                     .color = engine::Color{1, 1, 1, PlaceAlpha}});
    }
  }
  for (int i = 0; i < 5; ++i)
    controller.secondSpawnPlace.emplace_back(
        stage
            .Empty("Spawn_" + std::to_string(i),
                   {.at = {(static_cast<float>(i) - 2) * RoundStep, RoundCardsY}, .z = 1, .scale = RoundCardScale})
            .transform());

  engine::Object& card = stage.Template("Card", "flashcards/back", Pick::Box);
  auto* look = card.Get<engine::SpriteRenderer>();
  look->sortingOrder = kit::Order::Item;
  controller.cardPrefab = engine::Ref<engine::SpriteRenderer>(look);
  controller.levelsTransfrom = levels.transform();
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

// clang-format off
const Deck Fruits{"kitchen", "honey", {{{"face-red-apple", "red-apple"}, {"face-banana", "banana"}, {"face-grapes", "grapes"},
  {"face-strawberry", "strawberry"}, {"face-watermelon", "watermelon"}, {"face-pear", "pear"}, {"face-cherries", "cherries"},
  {"face-lemon", "lemon"}, {"face-pineapple", "pineapple"}, {"face-tangerine", "tangerine"}}}};
const Deck Animals{"farm", "leaf", {{{"face-dog", "dog"}, {"face-cat", "cat"}, {"face-cow", "cow"}, {"face-pig", "pig"},
  {"face-horse", "horse"}, {"face-ewe", "ewe"}, {"face-chicken", "chicken"}, {"face-rabbit", "rabbit"}, {"face-duck", "duck"},
  {"face-goat", "goat"}}}};
const Deck Colours{"classroom", "sky", {{{"face-red-heart", "red"}, {"face-green-heart", "green"}, {"face-yellow-heart", "yellow"},
  {"face-blue-heart", "blue"}, {"face-orange-heart", "orange"}, {"face-purple-heart", "purple"}, {"face-pink-heart", "pink"},
  {"face-brown-heart", "brown"}, {"face-white-heart", "white"}, {"face-black-heart", "black"}}}};
const Deck Shapes{"toyroom", "lilac", {{{"shape-square", "square"}, {"shape-circle", "circle"}, {"shape-triangle", "triangle"},
  {"shape-rectangle", "rectangle"}, {"shape-star", "star"}, {"shape-heart", "heart"}, {"shape-oval", "oval"},
  {"shape-diamond", "diamond"}, {"shape-pentagon", "pentagon"}, {"shape-hexagon", "hexagon"}}}};
const Deck Instruments{"park", "rose", {{{"face-guitar", "guitar"}, {"face-violin", "violin"}, {"face-trumpet", "trumpet"},
  {"face-saxophone", "saxophone"}, {"face-drum", "drum"}, {"face-musical-keyboard", "musical-keyboard"},
  {"face-accordion", "accordion"}, {"face-banjo", "banjo"}, {"face-flute", "flute"}, {"face-maracas", "maracas"}}}};
const Deck Toys{"bedroom", "peach", {{{"face-teddy-bear", "teddy-bear"}, {"face-kite", "kite"}, {"face-yo-yo", "yo-yo"},
  {"face-soccer-ball", "soccer-ball"}, {"face-basketball", "basketball"}, {"face-balloon", "balloon"},
  {"face-puzzle-piece", "puzzle-piece"}, {"face-nesting-dolls", "nesting-dolls"}, {"face-crayon", "crayon"},
  {"face-robot", "robot"}}}};
const Deck Vehicles{"park", "sand", {{{"face-automobile", "automobile"}, {"face-bus", "bus"}, {"face-police-car", "police-car"},
  {"face-fire-engine", "fire-engine"}, {"face-ambulance", "ambulance"}, {"face-taxi", "taxi"}, {"face-bicycle", "bicycle"},
  {"face-tractor", "tractor"}, {"face-locomotive", "locomotive"}, {"face-helicopter", "helicopter"}}}};
const Deck Food{"icecream-shop", "mint", {{{"face-bread", "bread"}, {"face-cheese-wedge", "cheese-wedge"}, {"face-pizza", "pizza"},
  {"face-hamburger", "hamburger"}, {"face-hot-dog", "hot-dog"}, {"face-cookie", "cookie"}, {"face-doughnut", "doughnut"},
  {"face-birthday-cake", "birthday-cake"}, {"face-pancakes", "pancakes"}, {"face-croissant", "croissant"}}}};
const Deck Vegetables{"meadow", "lemon", {{{"face-carrot", "carrot"}, {"face-broccoli", "broccoli"}, {"face-tomato", "tomato"},
  {"face-potato", "potato"}, {"face-ear-of-corn", "ear-of-corn"}, {"face-cucumber", "cucumber"}, {"face-eggplant", "eggplant"},
  {"face-onion", "onion"}, {"face-mushroom", "mushroom"}, {"face-pea-pod", "pea-pod"}}}};
const Deck Space{"space", "night", {{{"face-ringed-planet", "ringed-planet"}, {"face-crescent-moon", "crescent-moon"},
  {"face-sun", "sun"}, {"face-comet", "comet"}, {"face-flying-saucer", "flying-saucer"}, {"face-satellite", "satellite"},
  {"face-telescope", "telescope"}, {"face-astronaut", "astronaut"}, {"face-rocket", "rocket"}, {"face-star", "star"}}}};
// clang-format on

}  // namespace

void BuildFlashFruits(engine::Scene& scene) { BuildFlashCards(scene, Fruits); }
void BuildFlashAnimals(engine::Scene& scene) { BuildFlashCards(scene, Animals); }
void BuildFlashColours(engine::Scene& scene) { BuildFlashCards(scene, Colours); }
void BuildFlashShapes(engine::Scene& scene) { BuildFlashCards(scene, Shapes); }
void BuildFlashInstruments(engine::Scene& scene) { BuildFlashCards(scene, Instruments); }
void BuildFlashToys(engine::Scene& scene) { BuildFlashCards(scene, Toys); }
void BuildFlashVehicles(engine::Scene& scene) { BuildFlashCards(scene, Vehicles); }
void BuildFlashFood(engine::Scene& scene) { BuildFlashCards(scene, Food); }
void BuildFlashVegetables(engine::Scene& scene) { BuildFlashCards(scene, Vegetables); }
void BuildFlashSpace(engine::Scene& scene) { BuildFlashCards(scene, Space); }

}  // namespace scenes
