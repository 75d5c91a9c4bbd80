// Scene 3: an aeroplane in the sky with three windows; a passenger of each window's colour goes
// into it, four sets of three, and then the aeroplane flies off to the party. The passengers wait
// below the aeroplane as whole cubs; a window shows only the face it waits for.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/resources.h"
#include "games/classic/aeroplane/aeroplane_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"
#include "shell/animation_controller.h"

namespace scenes {
namespace {

/// The level table, a set a line, each ordered by the windows' kinds 1, 2, 3.
const char* const Passengers[] = {"red.1",  "yellow.2", "blue.3", "green.1",  "orange.2", "purple.3",
                                  "pink.1", "blue.2",   "red.3",  "yellow.1", "green.2",  "orange.3"};
constexpr engine::Vec2 PlaneAt{-0.6f, 1.6f};
constexpr float PlaneScale = 1.4f;
/// The windows' centres on the picture, in its own units.
constexpr float WindowSpacing = 3;
constexpr float WindowDrop = 0.3f;
/// A window shows the colour it waits for as a faint passenger's face.
constexpr float GhostAlpha = 0.6f;
/// Where the waiting passengers stand: their heads' middles (the pictures' pivots) this far below
/// the middle, so that ears and feet stay between the wing and a 21:9 screen's bottom edge.
constexpr float WaitingHeadY = -4.5f;
constexpr float PieceZ = 1;

/// Clouds that drift past behind the aeroplane, so that it seems to fly: where each starts, its
/// size and its speed in units a second (the nearer, the bigger and faster).
struct DriftingCloud {
  engine::Vec2 at;
  float scale;
  float speed;
};
constexpr std::array<DriftingCloud, 5> Clouds{{{{-9, 5.8f}, 2.2f, 0.5f},
                                               {{4, 6.6f}, 1.6f, 0.4f},
                                               {{13, 4.6f}, 2.6f, 0.7f},
                                               {{-15, 1.2f}, 1.2f, 0.3f},
                                               {{8, -3.4f}, 1.6f, 0.9f}}};
/// A cloud that leaves on the left comes back on the right, beyond every screen's edge.
constexpr float CloudWrap = 19;

/// Moves its object slowly to the left and brings it round again.
class Drift : public engine::Behaviour<Drift> {
 public:
  float speed = 1;  // units a second
  void Update() override {
    engine::Vec3 p = transform().localPosition;
    p.x -= speed * world().time.deltaTime;
    if (p.x < -CloudWrap) p.x += 2 * CloudWrap;
    transform().localPosition = p;
  }
};

/// Shows a window's colour: faintly, the face of the passenger whose picture its mask was given;
/// once that passenger has arrived in the window, the same face in full colour, so that a filled
/// window never looks like an empty one.
class WindowLook : public engine::Behaviour<WindowLook> {
 public:
  /// Each waiting passenger's picture and its face alone.
  std::vector<std::pair<engine::SpritePtr, engine::SpritePtr>> faces;
  void Start() override {
    const auto* mask = object().Get<engine::SpriteMask>();
    auto* look = object().Get<engine::SpriteRenderer>();
    if (mask == nullptr || look == nullptr || !mask->sprite) return;
    look->sprite = mask->sprite;
    for (const auto& [whole, face] : faces)
      if (whole == mask->sprite) look->sprite = face;
    look->color.a = GhostAlpha;
  }
  void Update() override {
    if (filled_ || !Arrived()) return;
    filled_ = true;
    if (auto* look = object().Get<engine::SpriteRenderer>()) look->color.a = 1;
  }

 private:
  /// Whether a placed passenger of this window's picture sits in it.
  bool Arrived() const {
    const auto* mask = object().Get<engine::SpriteMask>();
    const Game1::SceneController* game = Game1::SceneController::instance.Get();
    if (mask == nullptr || !mask->sprite || game == nullptr) return false;
    for (const auto& piece : game->parentObjects) {
      if (piece->active || !piece->transform) continue;
      const auto* r = piece->transform->object().Get<engine::SpriteRenderer>();
      if (r != nullptr && r->sprite == mask->sprite &&
          glm::distance(piece->transform->position(), transform().position()) < ArrivedDistance)
        return true;
    }
    return false;
  }
  static constexpr float ArrivedDistance = 0.1f;
  bool filled_ = false;
};

/// Pops its object in from nothing each time it comes on, with a little bounce.
class PopIn : public engine::Behaviour<PopIn> {
 public:
  float delay = 0;  // seconds after coming on
  void OnEnable() override {
    transform().localScale = engine::Vec3(0);
    kivro::Animation::AnimationController().ScaleMove(*this, transform(), engine::Vec3(full_), PopSpeed, {}, delay);
  }
  void Awake() override { full_ = transform().localScale.x; }

 private:
  static constexpr float PopSpeed = 2;  // of the toolbox: a quarter of a second
  float full_ = 1;
};

/// The last set's passengers, who look out of the windows as the aeroplane flies off.
const char* const Seated[] = {"yellow.1", "green.2", "orange.3"};
/// A seated passenger's size on the picture: its head fills the window's glass, ears and all.
constexpr float SeatedScale = 0.66f;
constexpr float SeatedDrop = 0.04f;
constexpr float SeatedStagger = 0.15f;

}  // namespace

void BuildAeroplane(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics =
      kit::GameBasics(stage, {.menu = SceneId::ColorsMenu, .backdrop = "sky", .music = "colors", .words = {}});

  for (size_t k = 0; k < Clouds.size(); ++k) {
    const DriftingCloud& c = Clouds[k];
    engine::Object& cloud = stage.Picture(
        "title/cloud",
        {.at = c.at, .z = 2, .order = kit::Order::Scenery + static_cast<int>(k), .scale = c.scale, .name = "Cloud"});
    cloud.Add<Drift>().speed = c.speed;
  }

  engine::Object& plane = stage.Picture(
      "aeroplane/plane", {.at = PlaneAt, .z = 2, .order = kit::Order::Board, .scale = PlaneScale, .name = "Plane"});
  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game1::TableSprites>();
  engine::Object& window = stage.Template("Window");
  window.Add<engine::SpriteMask>();
  window.Add<engine::SpriteRenderer>().sortingOrder = kit::Order::Hollow + 15;
  auto& look = window.Add<WindowLook>();
  for (const char* name : Passengers) {
    levels.sprites.push_back(Stage::Sprite(std::string("aeroplane/traveller-") + name + ".sticker"));
    look.faces.emplace_back(levels.sprites.back(), Stage::Sprite(std::string("aeroplane/passenger-") + name));
  }
  levels.SetSprites();
  // A passenger speaks the name of its window's kind; the kind says the colour that its passenger
  // of the set wears.
  std::vector<kit::PictureWord> colours;
  for (const std::string name : Passengers)
    colours.push_back({"aeroplane/traveller-" + name + ".sticker", name.substr(0, name.find('.'))});
  kit::WordsBySlot(stage, basics.voice, {"Sprite_0", "Sprite_1", "Sprite_2"}, colours);

  engine::Object& piece = stage.Template("Passenger", "aeroplane/traveller-red.1.sticker", Pick::Box);

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game3::SceneController>();
  controller.objectPrefab = piece;
  controller.hideObjectPrefab = window;
  for (int k = 0; k < 3; ++k) {
    const engine::Vec2 at{PlaneAt.x + static_cast<float>(k - 1) * WindowSpacing * PlaneScale,
                          PlaneAt.y - WindowDrop * PlaneScale};
    controller.hidenObjectsTransforms.emplace_back(
        stage.Empty("Point_" + std::to_string(k), {.at = at, .z = PieceZ}).transform());
  }
  controller.ParentsHight = -2 * WaitingHeadY;
  controller.offset = 4.4f;
  controller.ofsetMultiplay = -controller.offset;
  controller.parentSize = PlaneScale;
  controller.howToPlay = basics.hand;
  controller.trueAnswParticle = basics.effect;
  // At the end the passengers sit in their windows, so that the aeroplane leaves full.
  engine::Object& seated = stage.Empty("Passengers", {.parent = &plane.transform(), .active = false});
  for (int k = 0; k < 3; ++k) {
    engine::Object& passenger =
        stage.Picture(std::string("aeroplane/passenger-") + Seated[k],
                      {.at = {static_cast<float>(k - 1) * WindowSpacing, -WindowDrop - SeatedDrop},
                       .order = kit::Order::Board + 1,
                       .scale = SeatedScale,
                       .parent = &seated.transform()});
    passenger.Add<PopIn>().delay = SeatedStagger * static_cast<float>(k);
  }
  controller.PartyTransforms = {engine::Ref<engine::Object>(&seated),
                                engine::Ref<engine::Object>(&basics.celebration->object())};
  controller.Playn = plane.transform();
  game.SetActive(true);
}

}  // namespace scenes
