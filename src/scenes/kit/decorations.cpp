#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/particles.h"
#include "framework/reactions.h"
#include "scenes/kit/kit.h"

namespace scenes::kit {
namespace {

/// A prop of a place: a picture of content/pictures/props, where its pivot stands on the
/// backdrop (units from the backdrop's middle), its scale and its turn in degrees.
struct Prop {
  const char* picture;
  engine::Vec2 at;
  float scale;
  float rotation = 0;
};

/// The props that stand in each place, drawn apart from the backdrop so that they answer a tap.
const std::map<std::string, std::vector<Prop>>& Props() {
  static const std::map<std::string, std::vector<Prop>> props{
      {"beach",
       {{"sun", {12, 6.2f}, 0.94f}, {"spiral-shell", {-2.55f, -7.8f}, 0.65f}, {"crab", {5.75f, -6.9f}, 0.75f}}},
      {"bedroom", {{"books", {13.55f, 3.4f}, 0.85f}, {"alarm-clock", {14.95f, 3.4f}, 0.55f}}},
      {"cave", {{"oyster", {12, -7.6f}, 0.8f}}},
      {"classroom",
       {{"potted-plant", {-9.9f, 0.3f}, 0.9f},
        {"books", {11.65f, 0.7f}, 0.95f},
        {"globe-showing-americas", {14.05f, 0.8f}, 0.85f},
        {"abacus", {11.9f, -4.9f}, 1.1f},
        {"crayon", {14.1f, -5}, 0.7f},
        {"artist-palette", {-12.3f, -2.5f}, 0.7f},
        {"pencil", {-10.5f, -2.5f}, 0.6f}}},
      {"farm", {{"sun", {11.5f, 6.2f}, 0.94f}, {"sunflower", {-15.2f, -7.2f}, 1.2f}, {"sunflower", {15.2f, -7.4f}, 1}}},
      {"icecream-shop",
       {{"ice-cream", {-14.45f, 2.1f}, 0.95f},
        {"soft-ice-cream", {-12.2f, 2.1f}, 1},
        {"shaved-ice", {11.95f, 2.1f}, 0.95f},
        {"lollipop", {14.3f, 2.1f}, 0.9f}}},
      {"kitchen",
       {{"potted-plant", {-14.1f, -1.6f}, 1.4f},
        {"honey-pot", {-11.65f, -1.5f}, 0.85f},
        {"bread", {10.4f, -1.56f}, 0.8f},
        {"teapot", {13, -1.7f}, 1.2f}}},
      {"meadow", {{"sun", {12, 6}, 1}}},
      {"park", {{"sun", {12.5f, 6.4f}, 0.86f}, {"duck", {11.45f, -4}, 0.85f}, {"butterfly", {-7.45f, -3.1f}, 0.55f}}},
      {"pool", {{"palm-tree", {-5.7f, 3}, 1.3f}, {"palm-tree", {5.2f, 3}, 1.2f}}},
      {"reef",
       {{"coral", {-10.8f, -4.8f}, 1.5f},
        {"coral", {12.3f, -4.5f}, 1.5f},
        {"spiral-shell", {-9.9f, -7.1f}, 0.7f},
        {"crab", {-3.6f, -7.3f}, 1}}},
      {"road", {{"sun", {-4.5f, 6.8f}, 0.86f}}},
      {"shipyard", {{"gear", {14.85f, -7.9f}, 0.65f}, {"anchor", {-12.4f, -7.8f}, 0.8f, 16}}},
      {"sky", {{"sun", {12, 6.4f}, 1.02f}, {"bird", {11.4f, 3.4f}, 0.7f}}},
      {"space",
       {{"planet-ringed", {12, 4.8f}, 1},
        {"moon", {-12.7f, 3.4f}, 1},
        {"planet-green", {-4, 6.7f}, 1},
        {"rocket", {12.4f, -3.4f}, 1.2f}}},
      {"submarine", {{"crab", {10.9f, -8}, 0.9f}, {"spiral-shell", {-1.45f, -7.7f}, 0.55f}}},
      {"toyroom",
       {{"teddy-bear", {-13.85f, 2.6f}, 1.25f},
        {"nesting-dolls", {-11.55f, 2.6f}, 0.95f},
        {"rocket", {-9.45f, 2.7f}, 0.95f},
        {"soccer-ball", {10.2f, -2}, 1},
        {"drum", {12.6f, -2.2f}, 1}}},
      {"winter", {{"snowman", {-12.3f, -7.5f}, 1.3f}}},
      {"wreck", {{"anchor", {8.2f, -7.8f}, 1, -24}, {"spiral-shell", {-4.6f, -7.8f}, 0.6f}}},
  };
  return props;
}

/// The props draw just in front of their backdrop, behind everything else of the scene.
constexpr int PropOrder = Order::Backdrop + 1;
/// A prop lies a little nearer than its backdrop.
constexpr float PropZ = -0.1f;

/// Template of the sparkle that a tapped decoration gives off: the stars of a right answer,
/// fewer and white turning pink, so that they show on the sun as on the grass.
engine::Transform& TapSparkle(Stage& stage) {
  engine::Transform& sparkle = RightAnswerEffect(stage);
  sparkle.object().name = "TapSparkle";
  auto* sparks = sparkle.object().Get<engine::ParticleSystem>();
  sparks->burstCount = 10;
  sparks->startSizeMin = 0.45f;
  sparks->startSizeMax = 0.8f;
  sparks->startColor = engine::Color::Hex(0xffffff);
  sparks->endColor = engine::Color::Hex(0xff8ab8, 0);
  return sparkle;
}

}  // namespace

void Tappable(engine::Object& decoration) {
  decoration.layer = kivro::ReactionLayer;
  if (decoration.Get<engine::Collider2D>() == nullptr) AddPick(decoration, Pick::Box);
}

void BackdropProps(Stage& stage, engine::Object& backdrop, const std::string& name,
                   const std::vector<std::string>& leaveOut) {
  const auto found = Props().find(name);
  if (found == Props().end()) return;
  for (const Prop& prop : found->second) {
    if (std::ranges::find(leaveOut, prop.picture) != leaveOut.end()) continue;
    engine::Object& o = stage.Picture(std::string("props/") + prop.picture, {.at = prop.at,
                                                                             .z = PropZ,
                                                                             .order = PropOrder,
                                                                             .scale = prop.scale,
                                                                             .rotation = prop.rotation,
                                                                             .parent = &backdrop.transform(),
                                                                             .name = prop.picture});
    Tappable(o);
  }
}

namespace {

/// Shows, of the props of several places, those of the place that the backdrop shows now, as
/// faded as the backdrop.
class PropsOfShownPlace : public engine::Behaviour<PropsOfShownPlace> {
 public:
  engine::Ref<engine::SpriteRenderer> backdrop;
  std::vector<std::pair<std::string, engine::Ref<engine::Transform>>> places;  // picture name, props

  void LateUpdate() override {
    if (!backdrop) return;
    const std::string shown = backdrop->sprite ? backdrop->sprite->name : "";
    for (const auto& [picture, props] : places) {
      if (!props) continue;
      const bool here = picture == shown;
      if (props->object().activeSelf() != here) props->object().SetActive(here);
      if (!here) continue;
      for (auto* r : props->object().GetAllInChildren<engine::SpriteRenderer>(false)) r->color.a = backdrop->color.a;
    }
  }
};

}  // namespace

void PropsOfPlaces(Stage& stage, engine::Object& backdrop, const std::vector<PlaceShown>& places) {
  auto& follower = backdrop.Add<PropsOfShownPlace>();
  follower.backdrop = backdrop.Get<engine::SpriteRenderer>();
  for (const PlaceShown& place : places) {
    const std::string picture = Stage::Sprite("backdrops/" + place.backdrop)->name;
    if (std::ranges::any_of(follower.places, [&](const auto& p) { return p.first == picture; })) continue;
    engine::Object& props = stage.Empty("Props_" + place.backdrop, {.parent = &backdrop.transform()});
    BackdropProps(stage, props, place.backdrop, place.leaveOut);
    follower.places.emplace_back(picture, &props.transform());
  }
}

kivro::ClickReaction& TapReactions(Stage& stage) {
  auto& reaction = stage.Empty("TapReactions").Add<kivro::ClickReaction>();
  reaction.scaling = true;
  reaction.particle = true;
  reaction.particleTransform = TapSparkle(stage);
  return reaction;
}

}  // namespace scenes::kit
