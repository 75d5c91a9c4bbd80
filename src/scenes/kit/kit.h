// The common parts of every scene, each in a line: the camera, the backdrop, the sounds, the
// voice, both hint hands, the right-answer effect, the celebration, the scene's identification,
// the persistent services and the animated cast. A game scene starts with GameBasics.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/render.h"
#include "framework/hint_hand.h"
#include "framework/older_hint_hand.h"
#include "framework/reactions.h"
#include "scenes/kit/stage.h"
#include "scenes/scene_ids.h"
#include "shell/audio_spell.h"

namespace scenes::kit {

/// Half-height of the usual camera: 4.8 + 5.6 / aspect keeps 24 x 14.4 units of play in view.
inline constexpr float CameraBaseHalfHeight = 4.8f;
inline constexpr float CameraAspectTerm = 5.6f;
/// Backdrops cover this many units, so that no screen shape shows an edge.
inline constexpr engine::Vec2 BackdropSize{34, 18};
/// Sorting orders that every scene shares.
namespace Order {
inline constexpr int Backdrop = -100;
inline constexpr int Scenery = -50;
inline constexpr int Board = -20;
inline constexpr int Hollow = -10;
inline constexpr int Cast = 0;
inline constexpr int Item = 2;
inline constexpr int Effect = 30;
inline constexpr int Celebration = 50;
}  // namespace Order

/// The persistent services (sound, praise voice, scene service, words), made once per run, and the
/// scene's own pronunciation player.
void Services(engine::World& world);
/// The persistent back button service, which puts the button into every scene that follows. Every
/// menu and game brings it up, so that the first scene a child reaches past the main menu offers Back;
/// the title and intros, which go on to the main menu by themselves, do not.
void BackButton(engine::World& world);

/// The tagged "SceneType" object: `word`_`number`, where the number is the game's menu (in a
/// game), the parent menu (in a menu) or the scene to preload (in the first scenes).
engine::Object& SceneType(Stage& stage, const std::string& word, int number);
/// The main camera, fitted ByBoth to the screen's aspect.
engine::Camera& Camera(Stage& stage);
/// A backdrop of the group "backdrops", behind everything, at its own size, with its props.
engine::Object& Backdrop(Stage& stage, const std::string& name, const Place& place = {});
/// The props of the place `name` (the sun, animals, toys at the edges), drawn apart from its
/// backdrop picture as children of `backdrop`, each answering a tap; none of the props named in
/// `leaveOut`, which a game shows as its items.
void BackdropProps(Stage& stage, engine::Object& backdrop, const std::string& name,
                   const std::vector<std::string>& leaveOut = {});
/// A place that a backdrop shows, and the props that it leaves out there.
struct PlaceShown {
  std::string backdrop;
  std::vector<std::string> leaveOut{};
};
/// For a backdrop that a game changes from place to place: the props of each of the places, of
/// which only those of the place shown stand, as faded as the backdrop.
void PropsOfPlaces(Stage& stage, engine::Object& backdrop, const std::vector<PlaceShown>& places);
/// Puts a decoration onto the layer "Reaction", with a collider the size of its picture unless
/// it has one, so that the scene's tap reactions answer a tap on it. Never give it to anything
/// that can be picked up or that a game taps.
void Tappable(engine::Object& decoration);
/// The scene's tap reactions: a tapped decoration bounces and gives off a few sparkles.
kivro::ClickReaction& TapReactions(Stage& stage);
/// The scene's effects (wrong, appear, right, win, pop) and its music for the sound service.
engine::Object& Sounds(Stage& stage, const std::string& music);
/// A menu's sounds: as `Sounds`, and the whole output raised while the menu is up, since its music
/// plays with no voice or effects over it and would sound quieter than the games.
engine::Object& MenuSounds(Stage& stage, const std::string& music);
/// A category intro's sounds: raised as a menu's, a little less, since one phrase is spoken over its music.
engine::Object& IntroSounds(Stage& stage, const std::string& music);
/// The recordings of the names that the scene speaks, read from voice/<name>.
engine::Object& Voice(Stage& stage, const std::vector<std::string>& names);
/// The hint hand with the pointer picture.
kivro::HowToPlayControl& HintHand(Stage& stage);
/// The older hint hand, on the object named "Howtoplay".
kivro::HowToPlayController& OlderHintHand(Stage& stage);
/// Template of the right-answer effect: a burst of stars.
engine::Transform& RightAnswerEffect(Stage& stage);
/// The celebration: the shade, balloons to pop and the return to the menu. Switched off; the
/// game switches the returned object on when it is won.
engine::Transform& Celebration(Stage& stage, bool loadMenu = true);

/// A character of content/pictures/cast: the cut-out pieces of its rig on one root.
struct CastOptions {
  std::string character = "bear";
  std::string colour{};  // empty: the rig's own colour
  engine::Vec2 at{0, 0};
  float height = 0;  // in units; 0: the rig's own
  bool flipX = false;
  int order = Order::Cast;
  /// Answers a tap with a bounce; off for a character that is picked up or carried by one.
  bool tappable = true;
};
/// Seconds that a slow breath holds each of its sizes. A breath lifts the top of the tallest
/// character by some fifteen pixels in 1.6 s, a third of a pixel a frame: changed at every frame,
/// it had the whole character drawn again 30 times a second. In steps of two frames it still moves
/// by less than a pixel at a time, as smoothly to the eye, and is drawn half as often.
inline constexpr float BreathStepSeconds = 1.0f / 15;
/// The keys of a slow breath's scale, from 1 up to `most` and back again over `seconds`, a loop
/// held for about BreathStepSeconds at a time: each step holds the size at its middle, so that the
/// steps lie evenly round the straight rise and fall, the last meeting the first across the loop.
std::vector<engine::Keyframe> BreathKeys(float seconds, float most);
/// The character's animator: it breathes and blinks, waves at the start and answers the
/// triggers "heppy" (cheer), "sad" and "wave".
engine::Animator& Character(Stage& stage, const CastOptions& options);

struct GameOptions {
  SceneId menu = SceneId::MainMenu;  // where the back button and the celebration lead
  std::string backdrop = "meadow";
  std::string music = "game-calm";
  std::vector<std::string> words;  // the names the game speaks
  /// The backdrop's props; off where the scene draws another place over part of the backdrop.
  bool props = true;
  /// Props that the game shows as its items, and which the place therefore leaves out.
  std::vector<std::string> leaveOut{};
};
/// What a game scene gets from GameBasics.
struct Game {
  engine::Camera* camera = nullptr;
  kivro::HowToPlayControl* hand = nullptr;
  engine::Transform* effect = nullptr;       // the right-answer template
  engine::Transform* celebration = nullptr;  // switched off
  /// The recordings that the scene speaks, to add to while the scene is built: a scene being
  /// built is not the active one yet, so a search of the world does not find them.
  kivro::AudioSpellData* voice = nullptr;
  /// Answers taps on the scene's decorations.
  kivro::ClickReaction* reaction = nullptr;
};
/// Camera, backdrop, sounds, voice, the hint hand, the right-answer effect, the celebration and
/// the scene's identification, with the services up.
Game GameBasics(Stage& stage, const GameOptions& options);

/// A picture (as `Stage::Sprite` takes it) and the recording of the word it shows.
struct PictureWord {
  std::string picture;
  std::string word;
};
/// The name of the picture that an item shows.
using PictureOf = std::function<std::string(engine::Object&)>;
/// For a game whose items speak the name of their slot ("0", "Sprite_1", "meel_2"), whatever
/// they show: each slot's name says the word of the picture that the slot's latest item shows,
/// its sprite's unless `pictureOf` tells otherwise.
void WordsBySlot(Stage& stage, kivro::AudioSpellData* voice, std::vector<std::string> slots,
                 const std::vector<PictureWord>& words, PictureOf pictureOf = {});

}  // namespace scenes::kit
