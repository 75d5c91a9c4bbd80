// The jigsaw scenes: a picture on a pale board in the middle, its pieces scattered on both
// sides; each piece goes back onto its dashed place, picture after picture.
#include <cstdio>
#include <string>

#include "engine/resources.h"
#include "games/numbers_puzzles_cards/jigsaw/jigsaw_game.h"
#include "scenes/kit/kit.h"
#include "scenes/puzzles_cards/puzzles_cards.h"

namespace scenes {
namespace {

/// The whole puzzle is drawn at this scale: a 14 x 10 picture becomes about 9 x 6.4 units.
constexpr float PuzzleScale = 0.64f;
constexpr engine::Vec2 PuzzleAt{0, 0.2f};
/// Pieces rest at 0.95 of their size and close up to full size when the picture is done.
constexpr float PieceSize = 0.95f;
constexpr float BlurAlpha = 0.3f;

struct PieceHome {
  engine::Vec2 home{0, 0};
  bool found = false;
};

/// The piece's centre relative to the picture's centre, from its baked sidecar.
PieceHome HomeOf(const std::string& piecePath) {
  const auto text = engine::Resources::LoadText(piecePath + ".json");
  if (!text) return {};
  const size_t at = text->find("\"home\"");
  if (at == std::string::npos) return {};
  const size_t open = text->find('[', at);
  if (open == std::string::npos) return {};
  float x = 0;
  float y = 0;
  if (std::sscanf(text->c_str() + open, "[%f,%f]", &x, &y) != 2) return {};
  return {{x, y}, true};
}

/// Shows the dashed places of the level being played and hides the others.
class ShowCurrentSlots : public engine::Behaviour<ShowCurrentSlots> {
 public:
  engine::Ref<Puzzle::Game1::SceneController> controller;
  void Update() override {
    if (!controller) return;
    const int current = controller->NextLevel() - 1;
    for (int k = 0; k < transform().childCount(); ++k) {
      engine::Transform& level = transform().GetChild(k);
      for (int c = 0; c < level.childCount(); ++c)
        if (auto* r = level.GetChild(c).object().Get<engine::SpriteRenderer>())
          r->SetEnabled(k == current && !controller->Ended());
    }
  }
};

}  // namespace

void BuildJigsaw(engine::Scene& scene, SceneId menu, const std::string& backdrop,
                 const std::vector<std::string>& pictures) {
  Stage stage(scene);
  std::vector<std::string> words;
  for (const auto& p : pictures) words.push_back("puzzle-" + p);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = menu, .backdrop = backdrop, .music = "puzzle", .words = words});

  engine::Object& game = stage.Empty("Puzzle", {.at = PuzzleAt, .scale = PuzzleScale, .active = false});
  auto& controller = game.Add<Puzzle::Game1::SceneController>();
  auto& table = game.Add<Puzzle::Game1::TableSprites>();
  table.setSize = 1;
  controller.table = table;

  engine::Object& board = stage.Picture("puzzle/" + pictures.front(), {.z = 1,
                                                                       .order = kit::Order::Board,
                                                                       .parent = &game.transform(),
                                                                       .name = "Blur",
                                                                       .color = engine::Color{1, 1, 1, BlurAlpha}});
  controller.bluredFigure = board.Get<engine::SpriteRenderer>();

  engine::Object& levels = stage.Empty("Levels", {.parent = &game.transform()});
  for (size_t k = 0; k < pictures.size(); ++k) {
    const std::string root = "jigsaw/" + pictures[k];
    engine::Object& level = stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform()});
    Puzzle::Game1::PuzzleLevel record{
        .name = "puzzle-" + pictures[k], .sprite = {}, .blurfigure = Stage::Sprite("puzzle/" + pictures[k])};
    for (int i = 0;; ++i) {
      const std::string piece = root + "/" + std::to_string(i);
      const PieceHome home = HomeOf("pictures/" + piece);
      if (!home.found) break;
      record.sprite.push_back(Stage::Sprite(piece));
      stage.Picture(root + "/outline-" + std::to_string(i), {.at = home.home,
                                                             .z = 1,
                                                             .order = kit::Order::Hollow,
                                                             .parent = &level.transform(),
                                                             .name = std::to_string(i + 1)});
    }
    table.sets.push_back(std::move(record));
  }
  levels.Add<ShowCurrentSlots>().controller = controller;

  // Two resting places on each side of the board, clear of it and of each other.
  constexpr float SideX = 7.6f;
  constexpr float SideY = 2.9f;
  const engine::Vec2 points[] = {{-SideX, SideY}, {SideX, -SideY}, {SideX, SideY}, {-SideX, -SideY}};
  for (size_t k = 0; k < std::size(points); ++k)
    controller.plasesTransforms.emplace_back(
        stage.Empty("Scatter_" + std::to_string(k), {.at = points[k], .z = 1, .scale = PieceSize}).transform());

  engine::Object& piece = stage.Template("Piece", "jigsaw/" + pictures.front() + "/0", Pick::Box);
  if (auto* r = piece.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;
  controller.drugObjPrefab = piece;
  controller.levelTransfrom = levels.transform();
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

namespace {

/// The themed pictures; a scene opens with its own and goes on with three others.
const char* const ThemedPictures[] = {"animals", "birds", "space", "vehicles", "underwater", "professions", "dino"};

void BuildThemed(engine::Scene& scene, size_t first, const std::string& backdrop) {
  std::vector<std::string> pictures;
  for (size_t k = 0; k < 4; ++k) pictures.emplace_back(ThemedPictures[(first + k * 2) % std::size(ThemedPictures)]);
  BuildJigsaw(scene, SceneId::PuzzleMenu, backdrop, pictures);
}

}  // namespace

void BuildPuzzleAnimals(engine::Scene& scene) { BuildThemed(scene, 0, "meadow"); }
void BuildPuzzleBirds(engine::Scene& scene) { BuildThemed(scene, 1, "park"); }
void BuildPuzzleSpace(engine::Scene& scene) { BuildThemed(scene, 2, "space"); }
void BuildPuzzleVehicles(engine::Scene& scene) { BuildThemed(scene, 3, "park"); }
void BuildPuzzleUnderwater(engine::Scene& scene) { BuildThemed(scene, 4, "reef"); }
void BuildPuzzleProfessions(engine::Scene& scene) { BuildThemed(scene, 5, "classroom"); }
void BuildPuzzleDino(engine::Scene& scene) { BuildThemed(scene, 6, "meadow"); }

}  // namespace scenes
