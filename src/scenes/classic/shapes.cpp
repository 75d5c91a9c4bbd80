// Scene 2: a meadow with a wooden board of three hollows; each shape goes into its hollow, four
// sets of three, while Kivro cheers every right drop.
#include "engine/resources.h"
#include "games/classic/shapes/shapes_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"

namespace scenes {
namespace {

/// The level table, a set a line, each ordered square, circle, triangle.
const char* const ShapeSets[] = {"square.1", "circle.2", "triangle.3", "cracker.1", "cookie.2", "sandwich.3",
                                 "window.1", "clock.2",  "tent.3",     "gift.1",    "ball.2",   "partyhat.3"};
constexpr engine::Vec2 BoardAt{1.6f, 2.2f};
constexpr float BoardScale = 1;
constexpr float HollowSpacing = 4.8f;
/// Shapes and hollows hang under the table, and grow to its scale: about 3.9 units across.
constexpr float TableScale = 1.4f;
constexpr float ShapeZ = 1;

/// Shows a hollow's silhouette: the picture of the shape its mask was given, as a hole.
class HollowLook : public engine::Behaviour<HollowLook> {
 public:
  void Start() override {
    const auto* mask = object().Get<engine::SpriteMask>();
    auto* look = object().Get<engine::SpriteRenderer>();
    if (mask == nullptr || look == nullptr || !mask->sprite) return;
    std::string name = mask->sprite->name;
    if (const size_t at = name.rfind(".sticker"); at != std::string::npos) name.erase(at);
    look->sprite = engine::Resources::LoadSprite(name + ".silhouette");
  }
};

}  // namespace

void BuildShapes(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = kit::GameBasics(
      stage, {.menu = SceneId::ShapesMenu, .music = "shapes", .words = {"Sprite_0", "Sprite_1", "Sprite_2"}});

  stage.Picture("shapes/board", {.at = BoardAt, .z = 2, .order = kit::Order::Board, .scale = BoardScale});
  engine::Object& table = stage.Empty("Table", {.scale = TableScale});
  table.tag = "Table";
  auto& levels = table.Add<Game1::TableSprites>();
  for (const char* name : ShapeSets)
    levels.sprites.push_back(Stage::Sprite(std::string("shapes/") + name + ".sticker"));
  levels.SetSprites();

  engine::Object& shape = stage.Template("Shape", "shapes/square.1.sticker", Pick::Box);
  engine::Object& hollow = stage.Template("Hollow");
  hollow.Add<engine::SpriteMask>();
  hollow.Add<engine::SpriteRenderer>().sortingOrder = kit::Order::Hollow;
  hollow.Add<HollowLook>();

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game1::SceneController>();
  controller.objectPrefab = shape;
  controller.hideObjectPrefab = hollow;
  for (int k = 0; k < 3; ++k) {
    const engine::Vec2 at{BoardAt.x + static_cast<float>(k - 1) * HollowSpacing, BoardAt.y};
    controller.hidenObjectsTransforms.emplace_back(
        stage.Empty("Point_" + std::to_string(k), {.at = at, .z = ShapeZ}).transform());
  }
  controller.ParentsHight = 10;
  controller.offset = HollowSpacing;
  controller.ofsetMultiplay = BoardAt.x - controller.offset;
  controller.charecter = kit::Character(stage, {.character = "bear", .at = {-9.0f, -6.9f}, .height = 5.4f});
  controller.howToPlay = basics.hand;
  controller.partyScreenTransform = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.Add<Game1::GameManager>().SceneManagerExtra = controller;
  game.SetActive(true);
}

}  // namespace scenes
