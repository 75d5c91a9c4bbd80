#include "scenes/underwater/sea.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/resources.h"
#include "framework/bubbles.h"
#include "shell/audio_spell.h"

namespace scenes::sea {
namespace {

/// The games turn a burst copy -90 degrees about x; its child turns it back.
constexpr float BurstFacing = 90;

constexpr std::array<const char*, 10> Words = {"one", "two",   "three", "four", "five",
                                               "six", "seven", "eight", "nine", "ten"};

/// Creatures above the play turn this far left, where they keep clear of the back button in the
/// top left corner of every screen (at 4:3 it ends 9.5 left of the middle); below the play they
/// swim the whole width.
constexpr float ClearOfBack = -7.6f;
constexpr float SwimEdge = 14;

/// The sea-bed corners stand beyond x = 12, where 4:3 screens end, on the sand at the bottom.
constexpr float SeaBedSideX = 14.6f;
constexpr float SeaBedSideY = -7.7f;

const char* Backdrop(Corner corner) {
  switch (corner) {
    case Corner::Reef:
      return "reef";
    case Corner::Wreck:
      return "wreck";
    case Corner::Cave:
      return "cave";
    case Corner::Shipyard:
      return "shipyard";
    case Corner::Submarine:
      return "submarine";
  }
  return "reef";
}

/// A popped bubble's ring of droplets flies apart and fades out within this many seconds, instead of
/// hanging in the water until it is removed.
constexpr float PopSeconds = 0.35f;

class PopFade : public engine::Behaviour<PopFade> {
 public:
  void Start() override { size_ = transform().localScale; }
  void Update() override {
    age_ += world().time.deltaTime;
    const float t = std::min(age_ / PopSeconds, 1.0f);
    transform().localScale = size_ * (0.7f + 0.6f * t);
    if (auto* r = object().Get<engine::SpriteRenderer>()) r->color.a = 1 - t;
  }

 private:
  float age_ = 0;
  engine::Vec3 size_{1};
};

}  // namespace

void FadingPop(engine::Object& pop) { pop.Add<PopFade>(); }

namespace {

void AmbientBubbles(Stage& stage) {
  engine::Object& bubble = stage.Template("AmbientBubble", "kit/bubble");
  bubble.Get<engine::SpriteRenderer>()->sortingOrder = kit::Order::Scenery;
  auto& ambient = bubble.Add<kivro::UnderwaterBubble>();
  engine::Object& pop = stage.Template("BubblePop", "kit/bubble-pop");
  FadingPop(pop);
  engine::Object& spawner = stage.Empty("Bubbles");
  auto& manager = spawner.Add<kivro::UnderWaterBubbleManager>();
  manager.bubblePrefab = &ambient;
  manager.particlePrefab = pop.transform();
}

struct Creature {
  const char* picture;
  engine::Vec2 at;
  float scale;
  float speed;
  bool facesRight;
};

void Creatures(Stage& stage, Corner corner) {
  // Creatures keep to the edges of the scene, above and below the calm middle where the game is.
  std::vector<Creature> cast;
  switch (corner) {
    case Corner::Reef:
      cast = {{"underwater/fish", {-6, 6.3f}, 0.7f, 0.8f, true}, {"underwater/fish", {10, -6.4f}, 0.55f, 0.6f, true}};
      break;
    case Corner::Wreck:
      cast = {{"underwater/fish", {6, 6.4f}, 0.6f, 0.7f, true}, {"underwater/turtle", {-5, 5.8f}, 1, 0.4f, false}};
      break;
    case Corner::Cave:
      cast = {{"underwater/jelly", {-6, 5.6f}, 0.9f, 0.3f, true}, {"underwater/fish", {9, -6.5f}, 0.5f, 0.7f, true}};
      break;
    case Corner::Shipyard:
      cast = {{"underwater/fish", {-5, 6.5f}, 0.6f, 0.9f, true}, {"underwater/whale", {10, 6}, 1, 0.35f, false}};
      break;
    case Corner::Submarine:
      cast = {{"underwater/fish", {8, 6.4f}, 0.6f, 0.8f, true}, {"underwater/octopus", {-11, -6.3f}, 0.9f, 0.3f, true}};
      break;
  }
  float phase = 0;
  for (const Creature& c : cast) {
    engine::Object& o =
        stage.Picture(c.picture, {.at = c.at, .z = 3, .order = kit::Order::Scenery + 5, .scale = c.scale});
    auto& swim = o.Add<Swimmer>();
    swim.left = c.at.y > 0 ? ClearOfBack : -SwimEdge;
    swim.right = SwimEdge;
    swim.speed = c.speed;
    swim.phase = phase;
    swim.facesRight = c.facesRight;
    phase += 2.1f;
  }
}

}  // namespace

void SeaBedSides(Stage& stage) {
  for (const float side : {-1.0f, 1.0f})
    stage.Picture(
        "underwater/seabed-side",
        {.at = {side * SeaBedSideX, SeaBedSideY}, .z = 3, .order = kit::Order::Scenery + 4, .flipX = side > 0});
}

engine::Transform& BubbleBurst(Stage& stage) {
  engine::Object& root = stage.Template("Burst");
  engine::Object& face = stage.Empty("Bubbles", {.parent = &root.transform()});
  face.transform().localRotation = engine::EulerToQuat({BurstFacing, 0, 0});
  auto& bubbles = face.Add<engine::ParticleSystem>();
  bubbles.sprite = Stage::Sprite("kit/bubble");
  bubbles.burstCount = 16;
  bubbles.rateOverTime = 0;
  bubbles.duration = 0.5f;
  bubbles.startLifetime = 1.2f;
  bubbles.startSpeedMin = 1.5f;
  bubbles.startSpeedMax = 4;
  bubbles.startSizeMin = 0.3f;
  bubbles.startSizeMax = 0.8f;
  bubbles.endSizeFactor = 1.3f;
  bubbles.startColor = {1, 1, 1, 0.95f};
  bubbles.endColor = {1, 1, 1, 0};
  bubbles.gravity = 3;  // bubbles rise
  bubbles.sortingOrder = kit::Order::Effect;
  return root.transform();
}

std::string Word(int n) { return n >= 1 && n <= 10 ? Words[static_cast<size_t>(n - 1)] : std::to_string(n); }
std::string Numeral(int n) { return "underwater/numeral-" + std::to_string(n); }
std::string Card(int n) { return "underwater/card-" + std::to_string(n); }
std::string Count(const std::string& thing, int n) { return "underwater/count-" + thing + "-" + std::to_string(n); }
std::string Group(const std::string& thing, int n) { return "underwater/group-" + thing + "-" + std::to_string(n); }
std::string Porthole(int n) { return "underwater/porthole-" + std::to_string(n); }

kit::Game Basics(Stage& stage, Corner corner, const std::vector<Spoken>& extra) {
  std::vector<std::string> words(Words.begin(), Words.end());
  const kit::Game game =
      kit::GameBasics(stage, {.menu = SceneId::NumbersMenu, .backdrop = Backdrop(corner), .words = words});
  // The games speak a number by its digits or by a picture's name; each says the number's word.
  if (auto* data = game.voice) {
    for (int n = 1; n <= 10; ++n)
      data->spellData.emplace_back(std::to_string(n), engine::Resources::LoadClip("voice/" + Word(n)));
    for (const Spoken& s : extra) data->spellData.emplace_back(s.name, engine::Resources::LoadClip("voice/" + s.word));
  }
  AmbientBubbles(stage);
  Creatures(stage, corner);
  return game;
}

void Swimmer::Start() {
  baseY_ = transform().localPosition.y;
  dir_ = facesRight ? 1.0f : -1.0f;
}

void Swimmer::Update() {
  engine::Transform& t = transform();
  const float dt = world().time.deltaTime;
  phase += dt;
  engine::Vec3 p = t.localPosition;
  p.x += dir_ * speed * dt;
  if (p.x > right) dir_ = -1;
  if (p.x < left) dir_ = 1;
  p.y = baseY_ + bob * std::sin(phase * 1.3f);
  t.localPosition = p;
  // The picture faces its way of swimming.
  if (auto* r = object().Get<engine::SpriteRenderer>()) r->flipX = (dir_ > 0) != facesRight;
}

void HookDragGame(Underwater::NumberDragFlow& game, const kit::Game& basics, engine::Transform& levels,
                  std::vector<engine::Ref<engine::Transform>> slots, engine::Transform& card) {
  game.levelTransfrom = &levels;
  game.plasesTransforms = std::move(slots);
  game.drugObjPrefab = &card;
  game.HowToPlay = basics.hand;
  game.partyScreenTransform = basics.celebration;
  game.trueAnswParticle = basics.effect;
}

}  // namespace scenes::sea
