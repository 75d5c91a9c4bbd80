// Scene 71: a colouring picture in a wooden frame in the classroom, and four felt pens in a tray
// below it; each pen goes onto the part of the picture that wants its colour. Four pictures.
#include <algorithm>
#include <array>
#include <string>

#include "games/classic/colour_pens/colour_pens_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "shell/audio_manager.h"

namespace scenes {
namespace {

/// The colour ids of the spoken colour names (content/words/colours.txt).
enum class Colour : uint8_t { Red = 0, Green = 1, Yellow = 2, Blue = 3, Orange = 4, Purple = 5, Pink = 6 };
constexpr std::array<const char*, 7> ColourNames{"red", "green", "yellow", "blue", "orange", "purple", "pink"};

/// A part of a picture: its picture, its colour, where a pen goes (its pivot, in units from the
/// picture's middle) and how far in front of the other parts it lies.
struct Part {
  const char* name;
  Colour colour;
  engine::Vec2 at;
  int layer;
};
struct Picture {
  const char* name;
  std::array<Part, 4> parts;  // in the order of the pens in the tray
};
constexpr std::array<Picture, 4> Pictures{{
    {"house",
     {{{"tree", Colour::Green, {3.0f, -0.7f}, 0},
       {"roof", Colour::Red, {-1.6f, 1.1f}, 0},
       {"door", Colour::Blue, {-1.6f, -2.1f}, 1},
       {"wall", Colour::Yellow, {-3.0f, -1.9f}, 0}}}},
    {"boat",
     {{{"hull", Colour::Red, {-0.6f, -2.1f}, 1},
       {"sun", Colour::Yellow, {3.6f, 2.6f}, 0},
       {"sea", Colour::Blue, {4.2f, -3.7f}, 0},
       {"sail", Colour::Orange, {-1.2f, 0.2f}, 0}}}},
    {"flower",
     {{{"butterfly", Colour::Purple, {2.6f, 1.1f}, 0},
       {"pot", Colour::Orange, {-1.8f, -2.8f}, 1},
       {"petals", Colour::Pink, {-1.8f, 1.5f}, 1},
       {"stem", Colour::Green, {-1.8f, -1.1f}, 0}}}},
    {"balloon",
     {{{"envelope", Colour::Purple, {0.0f, 1.6f}, 2},
       {"hills", Colour::Green, {-3.8f, -3.5f}, 1},
       {"basket", Colour::Orange, {0.0f, -1.6f}, 2},
       {"sky", Colour::Blue, {-4.2f, 2.7f}, 0}}}},
}};
/// A part's id: its colour, and tens for its picture, so that every part of every picture is its own.
constexpr int PartId(size_t picture, Colour colour) {
  return static_cast<int>(picture) * 10 + static_cast<int>(colour);
}

constexpr engine::Vec2 PictureAt{0.6f, 2.5f};
constexpr float PictureScale = 0.95f;
constexpr float PenY = -6.1f;
constexpr float PenSpacing = 3.2f;
constexpr float TrayY = -6.0f;
constexpr float PickWidth = 2.5f;
constexpr float Z = 1;
/// Kivro watches from beside the tray.
constexpr engine::Vec2 BearAt{10.2f, -6.9f};
constexpr float BearHeight = 4.4f;
constexpr int PictureOrder = kit::Order::Board;
constexpr int PenOrder = kit::Order::Item;

}  // namespace

void BuildColourPens(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ColorsMenu, .backdrop = "classroom", .music = "colors", .words = {}});
  kit::OlderHintHand(stage);

  // The pens say their colour: a part's id is spoken with its colour's recording.
  for (size_t p = 0; p < Pictures.size(); ++p)
    for (const Part& part : Pictures[p].parts)
      SpeakAs(stage, std::to_string(PartId(p, part.colour)), std::to_string(static_cast<int>(part.colour)));

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game10::TableSprite>();
  levels.setSize = 4;
  for (size_t p = 0; p < Pictures.size(); ++p) {
    const Picture& picture = Pictures[p];
    levels.backgrounds.push_back(Stage::Sprite(std::string("pens/") + picture.name));
    for (const Part& part : picture.parts) {
      const std::string colour = ColourNames[static_cast<size_t>(part.colour)];
      levels.sets.push_back({.sprite = Stage::Sprite("pens/pen-" + colour + ".sticker"),
                             .color = PartId(p, part.colour),
                             .colorSprite = Stage::Sprite("pens/mark-" + colour),
                             .drowColored = Stage::Sprite(std::string("pens/") + picture.name + "-" + part.name)});
    }
  }

  engine::Object& easel = stage.Empty("Easel", {.at = PictureAt, .z = Z, .scale = PictureScale});
  stage.Picture("pens/frame", {.z = 0, .order = PictureOrder - 1, .parent = &easel.transform()});
  engine::Object& drawing = stage.Picture(std::string("pens/") + Pictures[0].name,
                                          {.z = 0, .order = PictureOrder, .parent = &easel.transform()});
  stage.Picture("pens/tray", {.at = {0, TrayY}, .z = Z, .order = kit::Order::Scenery});

  kit::Character(stage, {.character = "bear", .at = BearAt, .height = BearHeight});

  engine::Object& pen = stage.Template("Pen", "pens/pen-red.sticker", Pick::Box);
  if (auto* box = pen.Get<engine::BoxCollider2D>()) box->size.x = std::max(box->size.x, PickWidth);
  if (auto* r = pen.Get<engine::SpriteRenderer>()) r->sortingOrder = PenOrder;
  engine::Object& mark = stage.Empty("Mark", {.parent = &pen.transform()});
  mark.Add<engine::SpriteRenderer>().sortingOrder = PenOrder - 1;

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game10::SceneController>();
  for (size_t p = 0; p < Pictures.size(); ++p)
    for (const Part& part : Pictures[p].parts) {
      engine::Object& o = stage.Picture(std::string("pens/") + Pictures[p].name + "-" + part.name,
                                        {.at = part.at,
                                         .z = 0,
                                         .order = PictureOrder + 1 + part.layer,
                                         .parent = &drawing.transform(),
                                         .name = std::string(part.name) + "_" + std::to_string(PartId(p, part.colour)),
                                         .active = false});
      controller.hidenObjects.emplace_back(&o.transform());
    }
  for (size_t i = 0; i < 4; ++i) {
    const float x = (static_cast<float>(i) - 1.5f) * PenSpacing;
    controller.parentPlases.emplace_back(
        &stage.Empty("PenPlace" + std::to_string(i), {.at = {x, PenY}, .z = Z}).transform());
  }
  controller.parentPrefab = pen.transform();
  controller.partyTransfrom = basics.celebration;
  controller.backgroundScale = easel.transform();
  if (engine::Transform* holder = basics.celebration->parent(); holder != nullptr && holder->childCount() > 0)
    controller.partyBackgroundScale = &holder->GetChild(0);
  controller.trueAnswParticle = basics.effect;
  // What the sound service does for a game that offers its end: the small fanfare.
  controller.AddGameEnd([] { kivro::AudioManager::PlayEffect(kivro::Effect::Win); });
  game.SetActive(true);
}

}  // namespace scenes
