// Scene 8: two columns of things that belong together, a row a pair, the left column mixed; each
// thing goes onto its partner and the pair flies to the stack. Five levels, each in its own place
// with two friends watching; during the last, balloons wait at the sides, and when it is done
// they rise, the place fades, and a few seconds later the game goes back to its menu.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "games/classic/pairs/pairs_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "scenes/kit/mirrored_edges.h"
#include "shell/scene_loaders.h"

namespace scenes {
namespace {

struct Level {
  const char* backdrop;
  std::array<const char*, 2> friends;
  std::vector<std::array<const char*, 2>> pairs;
};
const std::array<Level, 5> Levels{{
    {"meadow", {"rabbit", "hedgehog"}, {{"dog", "bone"}, {"monkey", "banana"}, {"honeybee", "honey-pot"}}},
    {"farm", {"pig", "horse"}, {{"chicken", "egg"}, {"cow", "glass-of-milk"}, {"bird", "nest-with-eggs"}}},
    {"bedroom", {"teddy-bear", "owl"}, {{"toothbrush", "tooth"}, {"socks", "running-shoe"}}},
    {"beach", {"crab", "turtle"}, {{"sun", "sunglasses"}, {"fish", "fishing-pole"}, {"sailboat", "anchor"}}},
    {"classroom",
     {"penguin", "duck"},
     {{"paintbrush", "artist-palette"}, {"pencil", "notebook"}, {"soccer-ball", "goal-net"}}},
}};
constexpr engine::Vec2 StackAt{7.5f, 0};
constexpr std::array<engine::Vec2, 2> FriendAt{{{-10.6f, -6.4f}, {-7.2f, -6.4f}}};
constexpr float FriendScale = 0.95f;
constexpr engine::Vec2 QuestionAt{0, 6.0f};
/// The final balloons wait at the sides, clear of the grid and the stack.
constexpr std::array<engine::Vec2, 6> BalloonAt{
    {{-13.2f, -1.5f}, {-11.6f, 1.8f}, {-13.8f, 4.6f}, {11.6f, -4.8f}, {13.2f, -1.4f}, {11.4f, 2.4f}}};
constexpr std::array<const char*, 6> BalloonColours{"red", "yellow", "blue", "green", "pink", "orange"};
constexpr int LevelBackdropOrder = kit::Order::Backdrop + 1;
constexpr int FriendOrder = kit::Order::Cast;
constexpr int BalloonOrder = kit::Order::Effect - 5;
/// Seconds from the end of the last level to the return to the menu.
constexpr float LeaveSeconds = 5;

std::string Thing(const char* name) { return std::string("pairs/thing-") + name + ".sticker"; }

engine::ClipPtr EmptyClip(const char* name, float seconds, bool loop) {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = name;
  clip->length = seconds;
  clip->loop = loop;
  return clip;
}

}  // namespace

void BuildPairs(engine::Scene& scene) {
  Stage stage(scene);
  kit::Services(stage.world());
  kit::BackButton(stage.world());
  kit::SceneType(stage, "Game", Number(SceneId::ShapesMenu));
  kit::Camera(stage);
  kit::Backdrop(stage, "sky");
  engine::Object& sounds = kit::Sounds(stage, "shapes");
  auto* voice = kit::Voice(stage, {}).Get<kivro::AudioSpellData>();
  kivro::HowToPlayController& hand = kit::OlderHintHand(stage);
  hand.scenario = "0213";
  engine::Transform& effect = kit::RightAnswerEffect(stage);

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game2::TableSprites>();
  for (const Level& level : Levels) {
    Game2::Set_Sprites record;
    record.backGround = Stage::Sprite(std::string("backdrops/") + level.backdrop);
    record.charecter_1 = Stage::Sprite(std::string("pairs/friend-") + level.friends[0]);
    record.charecter_2 = Stage::Sprite(std::string("pairs/friend-") + level.friends[1]);
    for (const auto& pair : level.pairs) record.sprites.push_back(Stage::Sprite(Thing(pair[0])));
    for (const auto& pair : level.pairs) record.sprites.push_back(Stage::Sprite(Thing(pair[1])));
    levels.set_Sprites.push_back(std::move(record));
  }
  // A tile speaks the name of its place in the grid, "row,column"; the place says what its tile
  // of the level shows.
  std::vector<kit::PictureWord> words;
  size_t rows = 0;
  for (const Level& level : Levels) {
    rows = std::max(rows, level.pairs.size());
    for (const auto& pair : level.pairs)
      for (const char* thing : pair) words.push_back({Thing(thing), thing});
  }
  std::vector<std::string> tiles;
  for (size_t row = 0; row < rows; ++row)
    for (int column = 0; column < 2; ++column) tiles.push_back(std::to_string(row) + "," + std::to_string(column));
  kit::WordsBySlot(stage, voice, tiles, words);

  engine::Object& place = stage.Picture(std::string("backdrops/") + Levels[0].backdrop,
                                        {.z = 4, .order = LevelBackdropOrder, .name = "LevelBackdrop"});
  kit::MirrorEdges(stage, place);
  // No prop looks like a picture of its level: the beach's crab is a friend there, its sun a thing.
  std::vector<kit::PlaceShown> places;
  for (const Level& level : Levels) {
    kit::PlaceShown& shown = places.emplace_back(kit::PlaceShown{.backdrop = level.backdrop});
    shown.leaveOut.assign(level.friends.begin(), level.friends.end());
    for (const auto& pair : level.pairs) shown.leaveOut.insert(shown.leaveOut.end(), pair.begin(), pair.end());
  }
  kit::PropsOfPlaces(stage, place, places);
  std::array<engine::SpriteRenderer*, 2> friends{};
  kit::TapReactions(stage);
  for (size_t i = 0; i < friends.size(); ++i) {
    engine::Object& friendly =
        stage.Picture(std::string("pairs/friend-") + Levels[0].friends[i],
                      {.at = FriendAt[i], .order = FriendOrder, .scale = FriendScale, .flipX = i == 1});
    kit::Tappable(friendly);
    friends[i] = friendly.Get<engine::SpriteRenderer>();
  }
  engine::Object& question = stage.Picture("pairs/question", {.at = QuestionAt, .order = kit::Order::Item});
  engine::Object& stack = stage.Empty("Zone", {.at = StackAt});
  engine::Object& tile = stage.Template("Tile", Thing(Levels[0].pairs[0][0]), Pick::Box);

  auto& controller = sounds.Add<Game2::SceneController>();
  controller.prefab = tile.transform();
  controller.zone = stack.transform();
  controller.harcakan = question.transform();
  controller.backGround = place.Get<engine::SpriteRenderer>();
  controller.charecter1 = friends[0];
  controller.charecter2 = friends[1];
  for (size_t i = 0; i < BalloonAt.size(); ++i)
    controller.bubblesFinal.emplace_back(stage
                                             .Picture(std::string("kit/balloon-") + BalloonColours[i],
                                                      {.at = BalloonAt[i], .order = BalloonOrder, .active = false})
                                             .transform());
  controller.howToPlayController = hand;
  controller.trueAnswParticle = effect;

  // A few seconds after the finale the scene hands over to its menu.
  engine::Object& leave = stage.Empty("Finale");
  auto& animator = leave.Add<engine::Animator>();
  animator.states = {{.name = "play", .clip = EmptyClip("play", 1, true)},
                     {.name = "leave",
                      .clip = EmptyClip("leave", LeaveSeconds, false),
                      .transitions = {{.to = "gone", .atEnd = true}},
                      .behaviours = {std::make_shared<kivro::LoadMenu>()}},
                     {.name = "gone", .clip = EmptyClip("gone", 1, true)}};
  animator.anyState = {{.to = "leave", .trigger = "finale"}};
  controller.AddGameEnd([finale = engine::Ref<engine::Animator>(&animator)] {
    if (finale) finale->SetTrigger("finale");
  });
}

}  // namespace scenes
