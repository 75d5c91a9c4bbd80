// The category intros, one scene each, and the plain splash of the classic edition: each opens
// its edition, names its category and lets in the edition's main menu.
#include "menus/intros.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/resources.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "framework/bubbles.h"
#include "menus/ambient_movers.h"
#include "menus/caption_fit.h"
#include "menus/older_menus.h"
#include "scenes/families.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/mirrored_edges.h"
#include "scenes/menus/menus.h"
#include "scenes/underwater/sea.h"
#include "shell/animation_controller.h"
#include "shell/localization.h"
#include "shell/scene_loaders.h"
#include "shell/text_sizing.h"

namespace scenes {
namespace {

using engine::Transform;
using engine::Vec2;

const engine::Color Cream = engine::Color::Hex(0xfff8e7);
const engine::Color Ink = engine::Color::Hex(0x3b2f5c);

engine::AudioClipPtr Clip(const std::string& path) { return engine::Resources::LoadClip(path); }

/// The first scene's common parts: services, camera, place, music and the scene's own sound.
engine::AudioSource& Basics(Stage& stage, const std::string& backdrop, const std::string& music) {
  kit::Services(stage.world());
  kit::SceneType(stage, "Title", Number(SceneId::MainMenu));
  kit::Camera(stage);
  kit::Backdrop(stage, backdrop);
  kit::IntroSounds(stage, music);
  return stage.Empty("Voice").Add<engine::AudioSource>();
}

/// Half the width and height that every screen shape shows around the middle.
constexpr Vec2 SafeHalf{12, 7.2f};

/// The category's word, in the current language, large and with a soft ink shadow. The routine
/// moves and grows the returned object; the text under it shrinks when a translation is too long
/// for the screen at the word's place (`at`, or `home` where the word comes to rest).
Transform& Word(Stage& stage, const std::string& key, engine::Color colour, Vec2 at, float size = 2.2f,
                std::optional<Vec2> home = std::nullopt) {
  engine::Object& word = stage.Empty("Word", {.at = at});
  engine::Object& o = stage.Empty("Text", {.parent = &word.transform()});
  auto& fit = o.Add<kivro::CaptionFit>();
  fit.maxWidth = 2 * (SafeHalf.x - std::abs(home.value_or(at).x)) - 1.5f;
  auto& text = o.Add<engine::TextMesh>();
  text.text = key;
  text.color = colour;
  text.layout.fontSize = size;
  text.layout.bold = true;
  text.shadow.color = {Ink.r, Ink.g, Ink.b, 0.35f};
  text.outline.color = Cream;
  text.sortingOrder = kit::Order::Effect;
  o.Add<kivro::Text3dSort>().sort = kit::Order::Effect;  // in front of the cast that it passes
  o.Add<kivro::LocalizationElement>();
  return word.transform();
}

/// A jigsaw piece's centre relative to its whole picture's, in units, from its baked sidecar.
Vec2 PieceHome(const std::string& path) {
  const auto text = engine::Resources::LoadText("pictures/" + path + ".json");
  if (!text) return {0, 0};
  const auto sidecar = nlohmann::json::parse(*text, nullptr, false);
  if (!sidecar.is_object()) return {0, 0};
  const auto home = sidecar.value("home", std::vector<float>{});
  return home.size() == 2 ? Vec2{home[0], home[1]} : Vec2{0, 0};
}

Transform& Point(Stage& stage, Vec2 at, const std::string& name = "Point") {
  return stage.Empty(name, {.at = at}).transform();
}

/// Grows its object in once the watched figure, active, has risen above `above` (world y), so that the
/// word takes the place of a figure that flies away and the place is never left empty between them.
class ComeAsItGoes : public engine::Behaviour<ComeAsItGoes> {
 public:
  engine::Ref<Transform> figure;
  float above = 0;
  float speed = 1;  // of the toolbox's growth: lasts speed / 8 s

  void Update() override {
    if (shown_ || !figure || !figure->object().activeInHierarchy() || figure->position().y <= above) return;
    shown_ = true;
    kivro::Animation::AnimationController().ScaleMove(*this, transform(), engine::Vec3(1), speed);
  }

 private:
  bool shown_ = false;
};

Transform& Cast(Stage& stage, const std::string& who, Vec2 at, float height = 3.6f, bool flip = false) {
  return kit::Character(stage, {.character = who, .at = at, .height = height, .flipX = flip}).object().transform();
}

void BuildShapesIntro(engine::Scene& scene) {
  Stage stage(scene);
  engine::AudioSource& voice = Basics(stage, "meadow", "shapes");
  engine::Object& board = stage.Picture("shapes/board", {.at = {0, 1.2f}, .order = kit::Order::Board, .scale = 0.8f});
  Word(stage, "Shapes", engine::Color::Hex(0xff9430), {0, 5.5f});
  engine::Object& o = stage.Empty("ShapesTitleController");
  auto& c = o.Add<kivro::ShapesTitleController>();
  const char* const shapes[] = {"shapes/square.1.sticker", "shapes/circle.2.sticker", "shapes/triangle.3.sticker"};
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1) * 4;
    c.shapes.emplace_back(
        stage.Picture(shapes[i], {.at = {-13, -5}, .order = kit::Order::Item, .active = false}).transform());
    c.shapesPoints.emplace_back(Point(stage, {x, 1.6f}));
  }
  c.hand = Point(stage, {-10, -4.5f}, "Hand");
  c.spriteRenderer = *board.Get<engine::SpriteRenderer>();
  c.clearShapes = Stage::Sprite("shapes/board");
  c.kivro = Cast(stage, "bear", {-17, -7});
  c.kivroPoint = Point(stage, {-9, -7});
  c.fox = Cast(stage, "fox", {9, -7}, 3.4f, true);
  c.sounds = {Clip("effects/pop"), Clip("voice/category-shapes")};
  c.audioSource = voice;
}

void BuildColorsIntro(engine::Scene& scene) {
  Stage stage(scene);
  engine::AudioSource& voice = Basics(stage, "reef", "colors");
  engine::Object& o = stage.Empty("SplashColors");
  auto& c = o.Add<kivro::SplashColors>();
  const char* const colours[] = {"red", "yellow", "blue", "green", "purple"};
  for (int i = 0; i < 5; ++i) {
    const float x = (static_cast<float>(i) - 2) * 4.4f;
    const float y = i % 2 == 0 ? 0.5f : -1.5f;
    // Each fish is drawn in its own colour: a tint over a yellow fish would turn blue to green.
    engine::Object& fish =
        stage.Picture("sea/fish-" + std::string(colours[i]),
                      {.at = {-20 - 4 * static_cast<float>(i), y}, .order = kit::Order::Item, .scale = 1.3f});
    c.fishes.emplace_back(fish.transform());
    c.fishesPoints.emplace_back(Point(stage, {x, y}));
    c.ships.emplace_back(
        stage.Picture("colours/paint-" + std::string(colours[i]), {.at = {x, -5.2f}, .order = kit::Order::Item})
            .transform());
  }
  engine::Object& logo = stage.Picture("title/logo", {.at = {0, 3}, .order = kit::Order::Effect - 1, .scale = 0});
  c.logo = logo.transform();
  Transform& word = Word(stage, "Colors", engine::Color::Hex(0xff8ab8), {0, -2.5f}, 3.2f);
  word.localScale = engine::Vec3(0);
  c.colors = word;
  c.audioClips = {Clip("effects/appear"), Clip("voice/category-colors")};
  c.audioSource = voice;
}

void BuildBigSmallIntro(engine::Scene& scene) {
  Stage stage(scene);
  engine::AudioSource& voice = Basics(stage, "toyroom", "bigsmall");
  engine::Object& o = stage.Empty("SplashBigSmall");
  auto& c = o.Add<kivro::SplashBigSmall>();
  c.spawnPlaces = {Point(stage, {-2.5f, 1}), Point(stage, {2.5f, 1})};
  const char* const things[] = {"goodnight/teddy", "vehicles/car-red", "foodmenu/dish-pizza"};
  for (int pair = 0; pair < 3; ++pair) {
    for (int k = 0; k < 2; ++k) {
      // The big one of a pair is twice as large as the small one.
      engine::Object& item = stage.Empty("Item", {.at = {0, 1}, .scale = 0});
      stage.Picture(things[pair],
                    {.order = kit::Order::Item, .scale = k == 0 ? 0.9f : 0.45f, .parent = &item.transform()});
      c.iteams.emplace_back(item.transform());
      const float x = (static_cast<float>(pair) - 1) * 7.5f + (k == 0 ? -1.6f : 1.8f);
      c.iteamsPlaces.emplace_back(Point(stage, {x, k == 0 ? -3.2f : -3.9f}));
    }
  }
  engine::Object& logo = stage.Picture("title/logo", {.at = {0, 3}, .order = kit::Order::Effect - 1, .active = false});
  c.logo = logo.transform();
  c.bigsmall = Word(stage, "Big-Small", engine::Color::Hex(0xffd23c), {0, -1.5f});
  c.animals = {Cast(stage, "bear", {-10, -7}, 4.2f), Cast(stage, "fox", {10, -7}, 2.4f, true)};
  c.audioClip = {Clip("effects/pop"), Clip("voice/category-bigsmall")};
  c.audioSource = voice;
}

/// The reef's bubbles: bubbles rise soon after the intro begins and in bursts afterwards, and a
/// bubble holding a starfish drifts at the side; a tap bursts it and the starfish sinks away.
void ReefBubbles(Stage& stage) {
  engine::Object& bubble = stage.Template("AmbientBubble", "kit/bubble");
  bubble.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Scenery;
  auto& ambient = bubble.Add<kivro::Bubble>();
  engine::Object& pop = stage.Template("BubblePop", "kit/bubble-pop");
  pop.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Scenery;
  sea::FadingPop(pop);
  auto& spawner = stage.Empty("Bubbles").Add<kivro::BubbleAnim>();
  spawner.bubblePrefab = &ambient;
  spawner.particlePrefab = pop.transform();

  engine::Object& starfish =
      stage.Picture("underwater/starfish", {.at = {-9, 3.6f}, .order = kit::Order::Item, .rotation = 12});
  engine::Object& held = stage.Picture(
      "kit/bubble",
      {.order = kit::Order::Item + 1, .scale = 1.8f, .parent = &starfish.transform(), .pick = Pick::Circle});
  engine::Object& burst =
      stage.Picture("kit/bubble-pop", {.order = kit::Order::Item + 2, .parent = &held.transform(), .active = false});
  sea::FadingPop(burst);
  burst.Add<engine::AudioSource>();
  held.Add<kivro::BubbleBoom>().audio = Clip("effects/pop");
}

void BuildNumbersIntro(engine::Scene& scene) {
  Stage stage(scene);
  engine::AudioSource& voice = Basics(stage, "reef", "numbers");
  ReefBubbles(stage);
  engine::Object& o = stage.Empty("SplashNumbers");
  auto& c = o.Add<kivro::SplashNumbers>();
  c.voice = Clip("voice/category-numbers");
  c.audioSource = voice;
  engine::Object& submarine = stage.Picture("menu/submarine", {.at = {25, 0}, .order = kit::Order::Item});
  const engine::Color inks[] = {engine::Color::Hex(0xf0483e), engine::Color::Hex(0x4cc15a),
                                engine::Color::Hex(0x9560e0)};
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1) * 2.5f;
    stage.Empty("Seat", {.at = {x, 0.2f}, .scale = 0.8f, .parent = &submarine.transform()});
    engine::Object& n = stage.Empty("Number", {.at = {(static_cast<float>(i) - 1) * 5, 5}});
    auto& text = n.Add<engine::TextMesh>();
    text.text = std::to_string(i + 1);
    text.color = inks[i];
    text.layout.fontSize = 2.2f;
    text.layout.bold = true;
    text.sortingOrder = kit::Order::Item + 2;
    c.numbers.emplace_back(n.transform());
  }
  c.submarin = submarine.transform();
  c.kivro = Cast(stage, "bear", {0, -7}, 4);
  Word(stage, "Numbers", engine::Color::Hex(0x2f8fef), {0, 5.5f});
  // The reef lives while the numbers board: a jellyfish hovers and a starfish crawls the sand.
  auto& jelly = stage.Picture("underwater/jelly", {.at = {10, 3}, .order = kit::Order::Scenery, .scale = 0.9f})
                    .Add<kivro::JellyFish>();
  jelly.timeInterval = 2.2f;
  jelly.offsetX = 0.8f;
  jelly.offsetY = 0.6f;
  auto& crawl = stage.Picture("underwater/starfish", {.at = {-11, -6.4f}, .order = kit::Order::Scenery, .scale = 0.7f})
                    .Add<kivro::Crab>();
  crawl.time = 2.5f;
  for (const Vec2 at : {Vec2{-8, -6.8f}, Vec2{-9.5f, -6.1f}, Vec2{-11, -6.4f}})
    crawl.points.emplace_back(Point(stage, at));
}

/// The loose pieces of the next jigsaw lie at the sides, above the mascot's landing place, drawn at
/// `LooseScale` so that the widest (8.6 units as drawn) stays inside a 4:3 screen's edges.
constexpr float LooseX = 9.5f;
constexpr float LooseScale = 0.48f;
/// Where the figure's pieces wait to be put together: inside a 4:3 screen at their size.
constexpr float FigureX = 8.6f;
/// World y of the flying figure's centre at which the puzzle word comes in.
constexpr float FigureGoneAt = 7;

void BuildPuzzleIntro(engine::Scene& scene) {
  Stage stage(scene);
  engine::AudioSource& voice = Basics(stage, "meadow", "puzzle");
  constexpr float Scale = 0.9f;
  const Vec2 middle{0, 1};
  engine::Object& o = stage.Empty("SplashPuzzleController");
  auto& c = o.Add<kivro::SplashPuzzleController>();
  // The figure's shadow waits for its pieces.
  engine::Object& hidden =
      stage.Picture("puzzle/elephant.silhouette", {.at = middle, .order = kit::Order::Board, .scale = Scale});
  c.hidenFigure = *hidden.Get<engine::SpriteRenderer>();
  const Vec2 starts[] = {{-FigureX, 3}, {FigureX, 3}, {-FigureX, -4}, {FigureX, -4}};
  for (int i = 0; i < 4; ++i) {
    const std::string path = "jigsaw/elephant/" + std::to_string(i);
    // The routine grows each piece to its full scale: a holder gives the size, so that the pieces
    // meet at the places worked out for it.
    engine::Object& holder = stage.Empty("Piece", {.at = starts[i], .scale = Scale});
    engine::Object& piece = stage.Picture(path, {.order = kit::Order::Item, .parent = &holder.transform()});
    c.figurePuzzle.emplace_back(piece.transform());
    c.puzzlePlaces.emplace_back(Point(stage, middle + PieceHome(path) * Scale));
    engine::Object& loose = stage.Empty(
        "Loose", {.at = {static_cast<float>(i % 2 == 0 ? -LooseX : LooseX), static_cast<float>(i) * 1.5f - 0.5f},
                  .scale = LooseScale});
    c.puzzles.emplace_back(stage
                               .Picture("jigsaw/animals/" + std::to_string(i),
                                        {.order = kit::Order::Scenery, .scale = 0, .parent = &loose.transform()})
                               .transform());
  }
  c.fullFigure =
      stage.Picture("puzzle/elephant", {.at = middle, .order = kit::Order::Item, .scale = Scale, .active = false})
          .transform();
  Transform& bear = Cast(stage, "bear", {-8, -7}, 4);
  bear.object().SetActive(false);
  c.kivro = bear;
  // The word comes as the figure flies up: its centre past the point where most of it is gone.
  Transform& word = Word(stage, "Puzzle", engine::Color::Hex(0x9560e0), {1.5f, -1.5f}, 2.8f);
  word.localScale = engine::Vec3(0);
  auto& comes = word.object().Add<ComeAsItGoes>();
  comes.figure = c.fullFigure;
  comes.above = FigureGoneAt;
  c.puzzle = word;
  c.audioClips = {Clip("effects/pop"), Clip("voice/category-puzzles")};
  c.audioSource = voice;
}

/// Where the flash-card intro's holder of the mascot starts and comes to rest (world y), and where
/// the bear then stands: on the toy room's floor, left of the word.
constexpr float MascotStart = 20;
constexpr float MascotRest = 2;
constexpr Vec2 MascotAt{-9, -5.6f};

/// The pictures on the flash-card intro's red, green and blue faces, with their drawn sizes in
/// units, and where and how large a face shows its picture.
struct CardFace {
  const char* picture;
  float size;
};
constexpr std::array<CardFace, 3> CardFaces{
    {{"feeding/food-red-apple", 1.8f}, {"feeding/food-pear", 1.8f}, {"pairs/thing-fish", 3}}};
constexpr float CardPictureAt = 1.0f;
constexpr float CardPictureSize = 2.6f;

void BuildFlashCardsIntro(engine::Scene& scene) {
  Stage stage(scene);
  Basics(stage, "toyroom", "flashcards");
  engine::Object& o = stage.Empty("splashFalshcardsController");
  o.Add<engine::AudioSource>();
  auto& c = o.Add<kivro::splashFalshcardsController>();
  const char* const colours[] = {"red", "green", "blue"};
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1) * 6;
    c.cardsVidible.emplace_back(
        stage
            .Picture("cards/back",
                     {.at = {x, -1}, .order = kit::Order::Item + 1, .rotation = (static_cast<float>(i) - 1) * -8})
            .transform());
    engine::Object& front =
        stage.Picture("cards/front-" + std::string(colours[i]), {.at = {x, 1.5f}, .order = kit::Order::Item});
    // Each face shows its picture above the backs, so that the cards read as cards of things.
    const CardFace& face = CardFaces[static_cast<size_t>(i)];
    stage.Picture(face.picture, {.at = {0, CardPictureAt},
                                 .order = kit::Order::Item,
                                 .scale = CardPictureSize / face.size,
                                 .parent = &front.transform()});
    c.cardsInvisible.emplace_back(front.transform());
  }
  c.particle = kit::RightAnswerEffect(stage).object();
  // The routine drops the mascot's holder from above to y = 2; the bear hangs from it so that it
  // lands on the floor beside the word instead of in the air over the wall.
  engine::Object& mascot = stage.Empty("Mascot", {.at = {0, MascotStart}});
  Transform& bear = Cast(stage, "bear", MascotAt + Vec2{0, MascotStart - MascotRest}, 4);
  bear.SetParent(&mascot.transform(), true);
  c.kivru = mascot.transform();
  c.flashcards = Word(stage, "FlashCards", engine::Color::Hex(0x4cc15a), {0, -12});
  c.audioClips = {Clip("voice/category-flashcards"), Clip("effects/whoosh")};
}

/// The animal-houses intro's houses and the animal in each doorway: where its feet stand on the
/// house's picture (the foot of the doorway, in the house's units), the animal's drawn size and
/// how tall it shows there.
struct Home {
  const char* house;
  const char* animal;
  Vec2 door;
  float size;
  float height;
};
constexpr std::array<Home, 3> Homes{{{"houses/kennel", "houses/animal-dog", {0, 0.1f}, 2.6f, 1.55f},
                                     {"houses/hutch", "pairs/friend-rabbit", {1.07f, 1.17f}, 3, 1.35f},
                                     {"houses/coop", "houses/animal-chicken", {0, 1.02f}, 2.6f, 1.2f}}};

void BuildAnimalHousesIntro(engine::Scene& scene) {
  Stage stage(scene);
  engine::AudioSource& voice = Basics(stage, "farm", "animalhouses");
  engine::Object& o = stage.Empty("SplashAnimalHome");
  auto& c = o.Add<kivro::SplashAnimalHome>();
  // The houses and, beside them, the bear and the fox stand whole inside a 4:3 screen. Each house
  // comes with its animal in the doorway, so that no house stands empty.
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1) * 6;
    const Home& home = Homes[static_cast<size_t>(i)];
    engine::Object& house = stage.Picture(home.house, {.at = {x, 14}, .order = kit::Order::Item, .scale = 1.1f});
    stage.Picture(home.animal, {.at = home.door,
                                .order = kit::Order::Item + 1,
                                .scale = home.height / home.size,
                                .parent = &house.transform()});
    c.animals.emplace_back(house.transform());
    c.animalsPlaces.emplace_back(Point(stage, {x, -5.5f}));
  }
  Transform& logo = Word(stage, "Animal Houses", engine::Color::Hex(0xf0483e), {0, 12});
  c.logo = logo;
  c.logoPoint = Point(stage, {0, 4});
  c.kivro = Cast(stage, "bear", {-9.6f, -7}, 3.8f);
  c.animal = Cast(stage, "fox", {9.6f, -6}, 3.4f, true);
  c.audioClip = Clip("voice/category-animalhouses");
  c.audioSource = voice;
}

/// The splash's play button: its canvas's reference pixels, and the button's size and place in them.
constexpr Vec2 SplashCanvas{560, 315};
constexpr float PlaySide = 86;
constexpr float PlayAbove = 62;  // from the bottom edge to the button's middle

void BuildSplash(engine::Scene& scene) {
  Stage stage(scene);
  kit::Services(stage.world());
  kit::SceneType(stage, "Title", Number(SceneId::MainMenu));
  kit::Camera(stage);
  kit::MirrorEdges(stage, stage.Picture("title/sky", {.z = 5, .order = kit::Order::Backdrop, .scale = 1.2f}));
  stage.Picture("title/logo", {.at = {0, 1.4f}, .order = kit::Order::Effect});
  auto& splash = stage.Empty("Splash").Add<kivro::SplashScreenController>();
  // The menu comes in when the child presses play.
  engine::World& world = stage.world();
  engine::Object& canvasObject = stage.Empty("SplashCanvas");
  auto& canvas = canvasObject.Add<engine::Canvas>();
  canvas.referenceResolution = SplashCanvas;
  canvas.sortingOrder = kit::Order::Celebration;
  engine::Object& play = world.CreateObject("Play", &canvasObject.transform());
  auto& rect = play.Add<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.anchoredPosition = {0, PlayAbove};
  rect.sizeDelta = {PlaySide, PlaySide};
  auto& face = play.Add<engine::Image>();
  face.sprite = Stage::Sprite("kit/play");
  face.preserveAspect = true;
  play.Add<engine::Button>().AddListener([owner = engine::Ref<kivro::SplashScreenController>(&splash)] {
    if (auto* s = owner.Get()) s->OpenMenu();
  });
}

}  // namespace

std::vector<SceneEntry> IntroScenes() {
  return {{SceneId::ShapesIntro, "ShapesIntro", BuildShapesIntro},
          {SceneId::ColorsIntro, "ColorsIntro", BuildColorsIntro},
          {SceneId::BigSmallIntro, "BigSmallIntro", BuildBigSmallIntro},
          {SceneId::NumbersIntro, "NumbersIntro", BuildNumbersIntro},
          {SceneId::PuzzleIntro, "PuzzleIntro", BuildPuzzleIntro},
          {SceneId::FlashCardsIntro, "FlashCardsIntro", BuildFlashCardsIntro},
          {SceneId::AnimalHousesIntro, "AnimalHousesIntro", BuildAnimalHousesIntro},
          {SceneId::Splash, "Splash", BuildSplash}};
}

}  // namespace scenes
