// The jigsaw scenes: a picture in a wooden tray in the middle, its pieces scattered on both
// sides; each piece goes back onto its dashed place, picture after picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/resources.h"
#include "games/numbers_puzzles_cards/jigsaw/jigsaw_game.h"
#include "scenes/kit/drawn_size.h"
#include "scenes/kit/kit.h"
#include "scenes/puzzles_cards/puzzles_cards.h"

namespace scenes {
namespace {

/// A 14 x 10 picture is drawn as large as its pieces allow beside it, at most at this scale.
constexpr float BoardScale = 0.8f;
constexpr float ShrinkStep = 0.98f;
constexpr engine::Vec2 PuzzleAt{0, 0.2f};
/// The finished picture of the celebration lies this far below the balloons, above the shade.
constexpr int FinishedBelow = 20;
constexpr engine::Vec2 PictureSize{14, 10};
/// The wooden tray's rim around the picture, in picture units.
constexpr float FrameRim = 0.6f;
/// Pieces rest at 0.95 of their size and close up to full size when the picture is done.
constexpr float PieceSize = 0.95f;
constexpr float BlurAlpha = 0.3f;
/// The pieces rest beside the board within what every screen shape shows: x up to 11.8 (4:3),
/// y within ±6.9 (21:9), a little apart from the board and from each other.
constexpr float SideOuter = 11.8f;
constexpr float SideHalfHeight = 6.9f;
constexpr float BoardGap = 0.35f;
constexpr float PieceGap = 0.2f;

struct PieceInfo {
  engine::Vec2 home{0, 0};
  engine::Vec2 size{0, 0};
  bool found = false;
};

/// Reads a number pair `"key":[x,y]` from a sidecar's text.
bool ReadPair(const std::string& text, const char* key, engine::Vec2& out) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return false;
  const size_t open = text.find('[', at);
  if (open == std::string::npos) return false;
  return std::sscanf(text.c_str() + open, "[%f,%f]", &out.x, &out.y) == 2;
}

/// The piece's centre relative to the picture's centre, and its size, from its baked sidecar.
PieceInfo InfoOf(const std::string& piecePath) {
  const auto text = engine::Resources::LoadText(piecePath + ".json");
  PieceInfo info;
  if (!text) return info;
  info.found = ReadPair(*text, "\"home\"", info.home);
  ReadPair(*text, "\"size\"", info.size);
  return info;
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

/// A rectangle in world units.
struct Box {
  engine::Vec2 low, high;
  bool Overlaps(const Box& o) const {
    return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
  }
};

Box Around(engine::Vec2 centre, engine::Vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

/// A rectangle of a backdrop's drawing, 100 of its pixels a unit, top left at (-17, 9).
Box Drawn(float left, float top, float right, float bottom) {
  return {{left / 100 - 17, 9 - bottom / 100}, {right / 100 - 17, 9 - top / 100}};
}

/// Candidate places for a piece that its first place puts on furniture are this far apart.
constexpr float SearchStep = 0.25f;
/// The board is never drawn smaller than this, whatever the pieces need.
constexpr float LeastScale = 0.3f;

/// Resting places on both sides of the board, alternating left and right, in one or two columns
/// a side, each cell large enough for the largest piece. A place that would lie on `furniture`
/// moves to the nearest free place on its side, on the floor below the board or on the wall
/// above it. Shrinks `scale` until they fit.
std::vector<engine::Vec2> ScatterPoints(int count, engine::Vec2 largest, const std::vector<Box>& furniture,
                                        float& scale) {
  const int perSide = (count + 1) / 2;
  for (;; scale *= ShrinkStep) {
    const engine::Vec2 piece = largest * scale * PieceSize + engine::Vec2(PieceGap);
    const float inner = (PictureSize.x / 2 + FrameRim) * scale + BoardGap;
    const float width = SideOuter - inner;
    const int columns = static_cast<float>(perSide) * piece.y <= 2 * SideHalfHeight ? 1 : 2;
    const int rows = (perSide + columns - 1) / columns;
    const bool least = scale < LeastScale;
    if ((width / static_cast<float>(columns) < piece.x || 2 * SideHalfHeight / static_cast<float>(rows) < piece.y) &&
        !least)
      continue;
    std::vector<engine::Vec2> side;
    for (int k = 0; k < perSide; ++k) {
      const int column = k % columns;
      const int row = k / columns;
      // Cells are as tall as the pieces need and centred on the board's height.
      const float step = std::min(2 * SideHalfHeight / static_cast<float>(rows), piece.y * 1.25f);
      const float y = PuzzleAt.y + (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * step;
      const float x = inner + width * (static_cast<float>(column) + 0.5f) / static_cast<float>(columns);
      side.push_back({x, std::clamp(y, -SideHalfHeight + piece.y / 2, SideHalfHeight - piece.y / 2)});
    }
    const float trayHalfHeight = (PictureSize.y / 2 + FrameRim) * scale + BoardGap;
    const Box tray{{-inner, PuzzleAt.y - trayHalfHeight}, {inner, PuzzleAt.y + trayHalfHeight}};
    // A hair smaller than the cell, so that cells laid edge to edge do not count as overlapping.
    const engine::Vec2 footprint = piece - engine::Vec2(1e-3f);
    // Where a resting piece may lie: what 4:3 and 21:9 screens both show, less a rim.
    const Box resting{{-SideOuter, -SideHalfHeight}, {SideOuter, SideHalfHeight}};
    std::vector<Box> taken;
    const auto free = [&](engine::Vec2 at) {
      const Box b = Around(at, footprint);
      if (b.low.x < resting.low.x || b.low.y < resting.low.y || b.high.x > resting.high.x ||
          b.high.y > resting.high.y || b.Overlaps(tray))
        return false;
      for (const Box& f : furniture)
        if (b.Overlaps(f)) return false;
      for (const Box& t : taken)
        if (b.Overlaps(t)) return false;
      return true;
    };
    std::vector<engine::Vec2> points;
    for (int k = 0; k < count; ++k) {
      const engine::Vec2 p = side[static_cast<size_t>(k / 2)];
      engine::Vec2 at = k % 2 == 0 ? engine::Vec2(-p.x, p.y) : engine::Vec2(p.x, -p.y);
      if (!free(at)) {
        const float sign = at.x < 0 ? -1.0f : 1.0f;
        float nearest = std::numeric_limits<float>::max();
        engine::Vec2 found = at;
        for (float x = 0; x <= SideOuter; x += SearchStep)
          for (float y = -SideHalfHeight; y <= SideHalfHeight; y += SearchStep) {
            const engine::Vec2 c{sign * x, y};
            const float d = glm::distance(c, at);
            if (d < nearest && free(c)) {
              nearest = d;
              found = c;
            }
          }
        if (nearest == std::numeric_limits<float>::max() && !least) break;
        at = found;
      }
      taken.push_back(Around(at, footprint));
      points.push_back(at);
    }
    if (static_cast<int>(points.size()) == count) return points;
  }
}

/// What each room draws where pieces could rest, read off its backdrop.
std::vector<Box> FurnitureOf(const std::string& backdrop) {
  if (backdrop == "toyroom")
    return {Drawn(160, 390, 880, 694),     // the shelf of toys
            Drawn(2570, 900, 3270, 1470),  // the toy box with the ball and the drum
            Drawn(2880, 60, 3180, 760),    // the kite
            Drawn(1480, 140, 1940, 480)};  // the framed picture
  if (backdrop == "bedroom")
    return {Drawn(320, 124, 1220, 844),    // the window with its curtains
            Drawn(350, 874, 690, 1420),    // the lamp on its table
            Drawn(2630, 330, 3270, 596),   // the shelf with its toys
            Drawn(2440, 630, 3540, 1430),  // the bed
            Drawn(1650, 170, 1750, 340)};  // the moon hanging from the ceiling
  if (backdrop == "reef")
    return {Drawn(380, 1050, 800, 1470),    // the coral on its rock at the left
            Drawn(2700, 1020, 3130, 1480),  // and at the right
            Drawn(1240, 1430, 1440, 1630),  // the crab on the sand
            Drawn(640, 1470, 780, 1610)};   // the shell
  if (backdrop == "classroom")
    return {Drawn(230, 280, 790, 900),      // the window
            Drawn(340, 1010, 780, 1420),    // the little table
            Drawn(2720, 520, 3280, 1420)};  // the bookshelf
  if (backdrop == "park")
    return {Drawn(360, 1120, 880, 1345),     // the bench
            Drawn(2230, 670, 2370, 1345),    // the lamp post
            Drawn(2430, 1130, 3270, 1370)};  // the pond with the duck
  if (backdrop == "space")
    return {Drawn(2520, 170, 3290, 670),    // the ringed planet
            Drawn(260, 390, 600, 730),      // the moon
            Drawn(1240, 170, 1360, 290),    // the little green planet
            Drawn(2950, 960, 3210, 1220)};  // the rocket
  return {};
}

}  // namespace

std::vector<std::pair<engine::Vec2, engine::Vec2>> JigsawFurniture(const std::string& backdrop) {
  std::vector<std::pair<engine::Vec2, engine::Vec2>> boxes;
  for (const Box& b : FurnitureOf(backdrop)) boxes.emplace_back(b.low, b.high);
  return boxes;
}

void BuildJigsaw(engine::Scene& scene, SceneId menu, const std::string& backdrop,
                 const std::vector<std::string>& pictures) {
  Stage stage(scene);
  std::vector<std::string> words;
  for (const auto& p : pictures) words.push_back("puzzle-" + p);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = menu, .backdrop = backdrop, .music = "puzzle", .words = words});

  // The pieces of every picture, read first: their number and size lay out the resting places.
  std::vector<std::vector<PieceInfo>> pieces;
  engine::Vec2 largest{0, 0};
  for (const auto& p : pictures) {
    auto& list = pieces.emplace_back();
    for (int i = 0;; ++i) {
      const PieceInfo info = InfoOf("pictures/jigsaw/" + p + "/" + std::to_string(i));
      if (!info.found) break;
      list.push_back(info);
      largest = glm::max(largest, info.size);
    }
  }
  size_t most = 0;
  for (const auto& list : pieces) most = std::max(most, list.size());
  // A placed piece passes its number to the voice: it has no word and answers with the right
  // sound or praise; only the finished picture is named.
  if (basics.voice)
    for (size_t i = 1; i <= most; ++i) basics.voice->spellData.emplace_back(std::to_string(i), nullptr);
  float scale = BoardScale;
  const std::vector<engine::Vec2> points = ScatterPoints(static_cast<int>(most), largest, FurnitureOf(backdrop), scale);

  engine::Object& game = stage.Empty("Puzzle", {.at = PuzzleAt, .scale = scale, .active = false});
  auto& controller = game.Add<Puzzle::Game1::SceneController>();
  auto& table = game.Add<Puzzle::Game1::TableSprites>();
  table.setSize = 1;
  controller.table = table;

  stage.Picture("puzzle/frame", {.z = 1, .order = kit::Order::Board - 1, .parent = &game.transform(), .name = "Frame"});
  engine::Object& board = stage.Picture("puzzle/" + pictures.front(), {.z = 1,
                                                                       .order = kit::Order::Board,
                                                                       .parent = &game.transform(),
                                                                       .name = "Blur",
                                                                       .color = engine::Color{1, 1, 1, BlurAlpha}});
  controller.bluredFigure = board.Get<engine::SpriteRenderer>();

  engine::Object& levels = stage.Empty("Levels", {.parent = &game.transform()});
  // Pieces and pictures are drawn at the board's size, on it or scattered a little smaller.
  const float boardScale = game.transform().lossyScale().y;
  for (size_t k = 0; k < pictures.size(); ++k) {
    const std::string root = "jigsaw/" + pictures[k];
    engine::Object& level = stage.Empty("Level_" + std::to_string(k), {.parent = &levels.transform()});
    Puzzle::Game1::PuzzleLevel record{.name = "puzzle-" + pictures[k],
                                      .sprite = {},
                                      .blurfigure = SpriteAt(scene, "puzzle/" + pictures[k], boardScale)};
    for (size_t i = 0; i < pieces[k].size(); ++i) {
      record.sprite.push_back(SpriteAt(scene, root + "/" + std::to_string(i), boardScale));
      stage.Picture(root + "/outline-" + std::to_string(i), {.at = pieces[k][i].home,
                                                             .z = 1,
                                                             .order = kit::Order::Hollow,
                                                             .parent = &level.transform(),
                                                             .name = std::to_string(i + 1)});
    }
    table.sets.push_back(std::move(record));
  }
  levels.Add<ShowCurrentSlots>().controller = controller;

  for (size_t k = 0; k < points.size(); ++k)
    controller.plasesTransforms.emplace_back(
        stage.Empty("Scatter_" + std::to_string(k), {.at = points[k], .z = 1, .scale = PieceSize}).transform());

  engine::Object& piece = stage.Template("Piece", "jigsaw/" + pictures.front() + "/0", Pick::Box);
  if (auto* r = piece.Get<engine::SpriteRenderer>()) r->sortingOrder = kit::Order::Item;
  controller.drugObjPrefab = piece;
  controller.levelTransfrom = levels.transform();
  controller.HowToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  // While the balloons rise, the last picture stands finished in its frame, bright over the shade:
  // the game clears its pieces before the celebration. One child, so that the celebration takes
  // none of it for a background.
  if (basics.celebration) {
    engine::Object& finished =
        stage.Empty("Finished", {.at = PuzzleAt, .z = 1, .scale = scale, .parent = basics.celebration});
    stage.Picture("puzzle/frame",
                  {.order = kit::Order::Celebration - FinishedBelow - 1, .parent = &finished.transform()});
    stage.Picture("puzzle/" + pictures.back(),
                  {.order = kit::Order::Celebration - FinishedBelow, .parent = &finished.transform()});
  }
  game.SetActive(true);
}

namespace {

/// Each scene's four pictures, in play order: the themed scenes are cut in four pieces, the
/// last three in six, eight and ten.
using Pictures = std::array<const char*, 4>;
constexpr Pictures AnimalPictures{"animals", "savanna", "tiger", "monkey"};
constexpr Pictures BirdPictures{"birds", "peacock", "penguins", "ducks"};
constexpr Pictures SpacePictures{"space", "moon", "planets", "telescope"};
constexpr Pictures VehiclePictures{"vehicles", "train", "aeroplane", "boats"};
constexpr Pictures UnderwaterPictures{"underwater", "otter", "jellyfish", "lobster"};
constexpr Pictures ProfessionPictures{"professions", "teacher", "builder", "scientist"};
constexpr Pictures DinoPictures{"dino", "volcano", "stegosaurus", "triceratops"};
constexpr Pictures SixPiecePictures{"six", "snowman", "castle", "camping"};
constexpr Pictures EightPiecePictures{"eight", "house", "kite", "hedgehog"};
constexpr Pictures TenPiecePictures{"ten", "island", "mountain", "bugs"};

void Build(engine::Scene& scene, const Pictures& pictures, const std::string& backdrop) {
  BuildJigsaw(scene, SceneId::PuzzleMenu, backdrop, std::vector<std::string>(pictures.begin(), pictures.end()));
}

}  // namespace

void BuildPuzzleAnimals(engine::Scene& scene) { Build(scene, AnimalPictures, "meadow"); }
void BuildPuzzleBirds(engine::Scene& scene) { Build(scene, BirdPictures, "park"); }
void BuildPuzzleSpace(engine::Scene& scene) { Build(scene, SpacePictures, "space"); }
void BuildPuzzleVehicles(engine::Scene& scene) { Build(scene, VehiclePictures, "park"); }
void BuildPuzzleUnderwater(engine::Scene& scene) { Build(scene, UnderwaterPictures, "reef"); }
void BuildPuzzleProfessions(engine::Scene& scene) { Build(scene, ProfessionPictures, "classroom"); }
void BuildPuzzleDino(engine::Scene& scene) { Build(scene, DinoPictures, "meadow"); }
void BuildPuzzleSix(engine::Scene& scene) { Build(scene, SixPiecePictures, "toyroom"); }
void BuildPuzzleEight(engine::Scene& scene) { Build(scene, EightPiecePictures, "bedroom"); }
void BuildPuzzleTen(engine::Scene& scene) { Build(scene, TenPiecePictures, "toyroom"); }

}  // namespace scenes
