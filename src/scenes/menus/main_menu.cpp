// Scene 31: the main menu, a strip of the seven categories on a meadow. Each category shows its
// own picture in a ring of its colour, so that a child who cannot read knows it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/text.h"
#include "menus/ambient_movers.h"
#include "menus/animators.h"
#include "menus/bone_swings.h"
#include "menus/caption_fit.h"
#include "menus/screen_scroll.h"
#include "scenes/kit/kit.h"
#include "scenes/menus/menus.h"
#include "scenes/menus/reactions.h"
#include "shell/localization.h"
#include "shell/scene_manager.h"

namespace scenes {
namespace {

struct Category {
  SceneId menu;
  MenuCategory kind;
  std::string name;  // the caption, also its translation key
  engine::Color colour;
  std::string picture;
  float rockSeconds;  // each category's picture rocks at its own pace
};

/// From right to left: the first record is the rightmost icon, and the fourth stands in the
/// middle when no position is stored.
const std::vector<Category> Categories = {
    {SceneId::FlashCardsMenu, MenuCategory::FlashCards, "FlashCards", engine::Color::Hex(0x4cc15a),
     "menu/icon-flashcards", 1.4f},
    {SceneId::PuzzleMenu, MenuCategory::Puzzle, "Puzzle", engine::Color::Hex(0x9560e0), "menu/icon-puzzle", 1.5f},
    {SceneId::NumbersMenu, MenuCategory::Numbers, "Numbers", engine::Color::Hex(0x2f8fef), "menu/icon-numbers", 1.3f},
    {SceneId::ShapesMenu, MenuCategory::Shapes, "Shapes", engine::Color::Hex(0xff9430), "menu/icon-shapes", 1.5f},
    {SceneId::ColorsMenu, MenuCategory::Colors, "Colors", engine::Color::Hex(0xff8ab8), "menu/icon-colors", 1.3f},
    {SceneId::BigSmallMenu, MenuCategory::BigSmall, "Big-Small", engine::Color::Hex(0xffd23c), "menu/icon-bigsmall",
     1.5f},
    {SceneId::AnimalHousesMenu, MenuCategory::AnimalHouses, "Animal Houses", engine::Color::Hex(0xf0483e),
     "menu/icon-animalhouses", 1.2f},
};

/// The strip's icons run from half to full size; their drawing is this much larger, so that the
/// middle one fills a third of the screen.
constexpr float ArtScale = 2.2f;
/// Places on the ring, in its own units: the window's middle and the ribbon's.
constexpr float WindowAt = 0.26f;
constexpr float RibbonAt = -1.63f;
constexpr float RibbonWidth = 3.3f;
constexpr float StripY = 0.6f;
/// A tap reaction's size over a car's, and how far above the window its things settle.
constexpr float ReactionSize = 2.2f;
constexpr float ReactionLift = 0.35f;
constexpr float Spacing = 8;
/// Kivro stands at the bottom left, his feet clear of the bottom edge of the widest screen
/// (2560 x 1080 shows 7.16 units below the middle).
constexpr engine::Vec2 HostAt{-9.6f, -6.5f};
constexpr float DragFollow = 0.3f;
constexpr float RockDegrees = 4;
/// The trees that stand in front of the strip at the screen's sides, over the meadow's own: on a
/// screen wider than 16:9 the rings two places from the middle (at twice `Spacing`) pass behind
/// them, so that every ring that shows is whole. Their feet, and their sway in degrees and seconds.
constexpr engine::Vec2 EdgeTreeAt{15.8f, -4.6f};  // over the meadow's own trees
constexpr int EdgeTreeOrder = 7;                  // over the rings and their captions, under a tap's reaction
constexpr float EdgeTreeSway = 1.2f;
constexpr float EdgeTreeSeconds = 3.4f;
const engine::Color Cream{1.0f, 0.973f, 0.906f, 1};
const engine::Color Ink{0.231f, 0.184f, 0.361f, 1};

engine::Object& Icon(Stage& stage, const Category& category) {
  engine::Object& icon = stage.Template("Icon");
  // The caption comes first: the strip sizes and fades the first text under each icon.
  engine::Object& caption = stage.Empty("Caption", {.at = {0, RibbonAt * ArtScale}, .parent = &icon.transform()});
  auto& text = caption.Add<engine::TextMesh>();
  text.text = category.name;
  text.color = {Cream.r, Cream.g, Cream.b, 0};  // the strip fades in the middle one
  text.layout.bold = true;
  text.shadow.color = {Ink.r, Ink.g, Ink.b, 0.35f};
  text.sortingOrder = 6;
  caption.Add<kivro::LocalizationElement>();
  auto& fit = caption.Add<kivro::CaptionFit>();
  fit.baseScale = ArtScale;
  fit.maxWidth = RibbonWidth * ArtScale;
  // The ring is painted in the category's colour and shaded over: all seven share two pictures.
  // All rings' paint goes below all rings' shade, so that each kind of picture is drawn at once.
  stage.Picture("menu/category-paint",
                {.order = 2, .scale = ArtScale, .parent = &icon.transform(), .name = "Ring", .color = category.colour});
  stage.Picture("menu/category-shade", {.order = 3, .scale = ArtScale, .parent = &icon.transform(), .name = "Shade"});
  engine::Object& picture = stage.Picture(category.picture, {.at = {0, WindowAt * ArtScale},
                                                             .order = 4,
                                                             .scale = ArtScale * 0.92f,
                                                             .parent = &icon.transform(),
                                                             .name = "Picture"});
  // The picture rocks gently in its window, each category at its own pace.
  auto& rock = icon.Add<kivro::ColorsMenuItemAnim>();
  rock.animParams.push_back({.type = kivro::MenuItemAnimType::RotZ,
                             .item = picture.transform(),
                             .minAngle = -RockDegrees,
                             .maxAngle = RockDegrees,
                             .time = category.rockSeconds});
  if (category.menu == SceneId::NumbersMenu) {
    engine::Object& numerals =
        stage.Empty("Numerals", {.at = {0, (WindowAt + 0.45f) * ArtScale}, .parent = &icon.transform()});
    auto& digits = numerals.Add<engine::RichText>();
    digits.text = "<color=#f0483e>1</color><color=#4cc15a>2</color><color=#9560e0>3</color>";
    digits.layout.fontSize = 1.3f * ArtScale;
    digits.layout.bold = true;
    digits.shadow.color = {Ink.r, Ink.g, Ink.b, 0.25f};
    digits.sortingOrder = 5;
  }
  return icon;
}

}  // namespace

void BuildMainMenu(engine::Scene& scene) {
  Stage stage(scene);
  kit::Services(stage.world());
  kit::BackButton(stage.world());
  kit::SceneType(stage, "Menu", 0);
  kit::Camera(stage);
  kit::Backdrop(stage, "meadow");
  kit::MenuSounds(stage, "main-menu");
  // The bear and the sun answer a tap, as in the games.
  kit::TapReactions(stage);
  engine::Animator& bear = kit::Character(stage, {.character = "bear", .at = HostAt, .height = 4.2f});
  // The bear wags its tail while the child chooses.
  if (engine::Transform* tail = bear.transform().Find("body/tail")) {
    auto& wag = bear.object().Add<kivro::ShapsFoxAnim>();
    wag.animParameters.push_back({.bone = *tail, .minAngle = -14, .maxAngle = 10, .time = 0.45f});
  }
  // Two clouds drift slowly over the meadow's sky, behind the strip.
  auto& sky = stage.Empty("Sky").Add<kivro::CloudManager>();
  sky.maxSpeed = 0.35f;
  for (const engine::Vec2 at : {engine::Vec2{4, 6.4f}, engine::Vec2{-7, 5.6f}}) {
    kivro::CloudItem cloud;
    cloud.cloud = stage.Picture("title/cloud", {.at = at, .order = kit::Order::Scenery, .scale = 0.8f}).transform();
    sky.clouds.push_back(cloud);
  }

  SkyTwinkles(stage, 5.4f, 7.4f, 1);
  for (const float side : {-1.0f, 1.0f}) {
    engine::Object& tree = stage.Picture(
        "menu/edge-tree", {.at = {side * EdgeTreeAt.x, EdgeTreeAt.y}, .order = EdgeTreeOrder, .name = "EdgeTree"});
    auto& sway = tree.Add<kivro::ColorsMenuItemAnim>();
    sway.animParams.push_back({.type = kivro::MenuItemAnimType::RotZ,
                               .item = tree.transform(),
                               .minAngle = -EdgeTreeSway,
                               .maxAngle = EdgeTreeSway,
                               .time = EdgeTreeSeconds + side * 0.3f});
  }

  engine::Object& strip = stage.Empty("Strip", {.at = {0, StripY}});
  engine::Transform& level = ReactionLevel(stage);
  // A tapped icon's things settle over its window, below the top of the screen.
  const ReactionFrame frame{
      .windowHeight = WindowAt * ArtScale, .size = ReactionSize, .burst = 15, .lift = ReactionLift, .order = 8};
  engine::Object& menu = stage.Empty("Menu");
  auto& scroll = menu.Add<kivro::ScreenScroll>();
  scroll.scrollBar = strip.transform();
  scroll.ofsetDir = Spacing;
  scroll.startGame = 1;
  // The strip follows a third of the finger's travel in pixels over `sensit`: this makes a swipe
  // across the screen move it by about two icons, whatever the screen's pixel size.
  const float width = stage.world().input.screenSize.x;
  scroll.sensit = std::max(1.0f, width * DragFollow / (2 * Spacing));
  for (const Category& category : Categories) {
    kivro::SceneSprite record;
    record.objectSprite = Icon(stage, category);
    record.partPrefab = TapReaction(stage, category.kind, level, frame);
    record.sceneNumber = kivro::SceneManagerExtra::MapScene(Number(category.menu));  // a build index
    scroll.sprites.push_back(record);
  }
  scroll.iteamPrefsb = scroll.sprites.front().objectSprite;
  ParentsArea(stage);
}

}  // namespace scenes
