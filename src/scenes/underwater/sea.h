// What the underwater number scenes share: their corner of the sea (backdrop, ambient bubbles and
// creatures that swim about), the voice of the numbers and the number pictures.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "games/numbers_puzzles_cards/number_drag/number_drag.h"
#include "scenes/kit/kit.h"

namespace scenes::sea {

/// The corners of the sea, each a backdrop of its own with its own creatures.
enum class Corner : uint8_t { Reef, Wreck, Cave, Shipyard, Submarine };

/// A name the game speaks and the word that is said for it.
struct Spoken {
  std::string name;
  std::string word;
};

/// The word of a number from one to ten ("three").
std::string Word(int n);
/// The picture paths of the number pictures: a numeral alone, a numeral card, a counted group of
/// sea creatures on a card to pick up and on a place, a porthole with dots.
std::string Numeral(int n);
std::string Card(int n);
std::string Count(const std::string& thing, int n);
std::string Group(const std::string& thing, int n);
std::string Porthole(int n);

/// kit::GameBasics in the corner's backdrop, with the numbers menu, then ambient bubbles and the
/// corner's creatures. The voice speaks "1" to "10" (and every name of `extra`) as number words.
kit::Game Basics(Stage& stage, Corner corner, const std::vector<Spoken>& extra = {});

/// Corners of the sea bed (seaweed, coral, a shell) at both sides beyond the play, which wide
/// screens show and 4:3 screens leave out.
void SeaBedSides(Stage& stage);

/// Template of the burst of a popped bubble: small bubbles that fly out and rise. The games copy
/// it turned -90 degrees about x, so the burst sits on a child that turns it back to face the camera.
engine::Transform& BubbleBurst(Stage& stage);

/// Makes `pop`, a picture of a popped bubble, fly apart and fade out once it is shown.
void FadingPop(engine::Object& pop);

/// Hooks a number drag game up to its scene: the holder of its levels (or of its places), its
/// start slots, its card template, and the hint hand, celebration and right-answer effect of `basics`.
void HookDragGame(Underwater::NumberDragFlow& game, const kit::Game& basics, engine::Transform& levels,
                  std::vector<engine::Ref<engine::Transform>> slots, engine::Transform& card);

/// A creature that swims slowly to and fro between two x values, bobbing, and turns at the ends.
class Swimmer : public engine::Behaviour<Swimmer> {
 public:
  float left = -14, right = 14;
  float speed = 1;         // units a second
  float bob = 0.3f;        // units up and down
  float phase = 0;         // radians
  bool facesRight = true;  // the picture's own direction
  void Start() override;
  void Update() override;

 private:
  float baseY_ = 0;
  float dir_ = 1;
};

}  // namespace scenes::sea
