// The game-selection menu: builds its icons from a catalogue, moves under the finger, puts the
// menu back where the child left it and launches the tapped game. Two modes: the flat strip of
// the main menu and the train of the category menus, a ring of cars on a turning wheel.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/text.h"
#include "engine/world.h"

namespace kivro {

/// One catalogue record.
struct SceneSprite {
  engine::SpritePtr sprite;                  // shown when the record has no template of its own
  engine::Ref<engine::Object> objectSprite;  // optional template used instead of the common one
  int sceneNumber = 0;                       // the scene the icon launches; also the icon's name
  engine::Ref<engine::Object> partPrefab;    // optional decoration, the inactive child "Anim"
};

class ScreenScroll : public engine::Behaviour<ScreenScroll> {
 public:
  /// The menus' input switch: cleared by a launching tap and while a parents' panel is up.
  static inline bool menuActive = true;
  /// Raised by a launching tap in a train menu; the white overlay reads and clears it.
  static inline bool isDown = false;

  engine::Ref<engine::Transform> scrollBar;
  engine::Ref<engine::Object> iteamPrefsb;
  std::vector<SceneSprite> sprites;
  bool ExtraScene = false;
  std::string resortinString;
  bool train = false;
  float ofsetDir = 8;  // units between neighbouring flat icons
  int startGame = 0;
  bool next = true;
  float sensit = 100;
  float clapsMin = 0, clapsMax = 0;
  float multiplay = 1, multiplayUp = 0;
  std::shared_ptr<engine::AsyncLoad> asyncOperation;

  // The train.
  engine::Ref<engine::Object> locomotive;
  float minus = 10;  // the wheel's radius in units; read as degrees, the advance after a game
  int num = 20;      // slots on the wheel
  float startXRotation = 0;
  engine::Ref<engine::Transform> worldTurn;  // the backdrop that turns with the wheel
  engine::Ref<engine::Object> wheelPrefab;
  bool carWheels = false;

  void Start() override;
  void Update() override;

  void GamesSet();
  void SetGameNumber(float gamePos, bool next);
  /// The strip's world x (flat) or the wheel's z angle in degrees, 0 to 360 (train).
  float GetGameNumber() const;
  void Click();
  /// An angle above 360 brought back by one turn: (a / 360 - 1) * 360.
  static float angelToFloat(float angel);

  /// The cars in slot order, the locomotive last.
  const std::vector<engine::Ref<engine::Transform>>& Cars() const { return vagons; }
  bool started() const { return start; }
  /// The flat strip's icon nearest the middle of the screen, or nullptr.
  engine::Transform* MiddleIcon() const;
  float WheelAngle() const;  // in (-180, 180]

 private:
  /// One frame's parallel rescaling of the icon nearest the middle and its two neighbours.
  struct UpdateScroll {
    float _delatTime = 0;
    int start = 0;  // the icon nearest the middle
    int end = 0;
    int lenght = 0;
    void Execute(int index, engine::Transform& icon) const;
  };

  bool InputDown() const;
  bool InputUp();
  engine::Vec2 GetInputPos() const;
  bool IsTopMenu() const;
  void BuildFlat();
  void BuildTrain();
  void FlatFrame();
  void ScaleUpdate();
  void UpdateGameName();
  int MiddleIndex() const;
  /// The one-icon step toward a tapped side icon.
  static engine::Routine ScrollClickMove(engine::Ref<ScreenScroll> self, engine::Vec3 position);
  void DragTrain();
  void RotateIng();
  void TurnCars(float childDegrees);
  float PointerAngle(engine::Vec2 screen) const;
  static engine::Routine StartTrain(engine::Ref<ScreenScroll> self, float pos, bool next);

  bool mouseInput = true;
  float diractionAspect = 1;
  bool isDrag = false;
  bool acselrate = false;
  engine::Vec2 old{0, 0}, touchPos{0, 0}, lastTouchPosition{0, 0};
  engine::Vec3 coast{0};  // after a release, where the strip coasts to
  float diraction = 0;    // x of the last drag frame's direction
  double time = 0;
  float speed = 0;

  engine::Ref<engine::Transform> par;
  std::vector<engine::Ref<engine::Transform>> vagons;
  float speedRot = 0;
  float oldX = 0;
  bool start = false;
  float rotOfset = 0;
  float deltaAng = 0;
  bool held = false;
  std::vector<engine::Ref<engine::TextMesh>> gameNameMashes;
  std::optional<std::vector<engine::Ref<engine::Transform>>> transformsData;
  static constexpr float rotMin = -25, rotMax = 75;
};

/// Bobs a car up and down along the line to the wheel centre, a quarter period after the car before.
class aminTrainAnimation : public engine::Behaviour<aminTrainAnimation> {
 public:
  static inline float offset = 0;
  void Start() override;
  void Update() override;

 private:
  engine::Vec3 startPosition{0};
  float _offset = 0;
};

}  // namespace kivro
