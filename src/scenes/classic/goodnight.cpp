// Scene 4: bedtime for a big bear and a little bear; two clouds bring a big and a small thing at
// each level (a pillow, a teddy, a nightcap, a blanket, milk and the moon), and the bears fall
// asleep. The big bear is Kivro, purple; the little one is a yellow cub with a bow, so that the two
// differ in more than size.
#include <array>

#include "games/classic/goodnight/goodnight_game.h"
#include "scenes/classic/classic.h"
#include "scenes/kit/kit.h"

namespace scenes {
namespace {

/// One level: the thing both clouds bring, where it rests on an animal (in the animal's own
/// units), and, for a level that changes the animals, the ending of their new pictures' names
/// and whether the thing stays (going to the head) or vanishes.
struct Bedtime {
  const char* thing;
  engine::Vec2 rest;
  const char* picture;  // nullptr: the animals keep their picture
  bool vanishes;
};
constexpr std::array<Bedtime, 6> Levels{{{"pillow", {-1.55f, -0.9f}, nullptr, false},
                                         {"teddy", {1.55f, -0.9f}, nullptr, false},
                                         {"nightcap", {0.2f, 1.3f}, "-cap", false},
                                         {"blanket", {0, -1.55f}, nullptr, false},
                                         {"milk", {-1.6f, 0.7f}, nullptr, false},
                                         {"moon", {1.6f, 1.5f}, "-asleep", true}}};
/// The animals' pictures: `goodnight/<name>` and its level endings.
constexpr const char* BigAnimal = "bear";
constexpr const char* SmallAnimal = "cub";
constexpr engine::Vec2 BigAnimalAt{-6, -3.3f};
constexpr engine::Vec2 SmallAnimalAt{6, -4.1f};
constexpr float BigAnimalScale = 1.55f;
constexpr float SmallAnimalScale = 0.9f;
constexpr int AnimalOrder = -5;
constexpr int CloudOrder = 1;
constexpr int ThingOrder = kit::Order::Item + 2;
/// Where a nightcap goes on a head, in the animal's units; it is the animal's child 1. The
/// nightcap's target is there too, so that the hand stops showing a cap that is on.
constexpr engine::Vec2 HeadAt{0.2f, 1.3f};
constexpr int HeadChild = 1;
constexpr std::array<engine::Vec2, 2> CloudPoints{{{-5.6f, 3.7f}, {5.6f, 3.7f}}};
constexpr float ThingZ = 1;
/// The things' sizes on a big and on a small cloud.
constexpr float BigThing = 1.05f;
constexpr float SmallThing = 0.62f;
/// Drop radii about the targets, which sit beside and on each animal: they reach over the whole
/// animal, where a child lets go of a thing for it, and stop short of the clouds.
constexpr float BigDropRadius = 4.5f;
constexpr float SmallDropRadius = 3;

/// Sizes a cloud's thing by its cloud: a thing on the big cloud is big.
class SizeByCloud : public engine::Behaviour<SizeByCloud> {
 public:
  void Awake() override { Fit(); }
  void Start() override { Fit(); }

 private:
  void Fit() {
    const engine::Transform* cloud = transform().parent();
    if (cloud == nullptr || fitted_) return;
    fitted_ = true;
    const bool big = cloud->object().name.rfind("Big", 0) == 0;
    transform().localScale = engine::Vec3(big ? BigThing : SmallThing);
  }
  bool fitted_ = false;
};

/// An animal with a holder of one target per level (child 0) and a head point (child 1).
std::vector<engine::Ref<engine::Transform>> Animal(Stage& stage, const char* name, const char* picture, engine::Vec2 at,
                                                   float scale) {
  engine::Object& animal = stage.Picture(std::string("goodnight/") + picture,
                                         {.at = at, .z = ThingZ, .order = AnimalOrder, .scale = scale, .name = name});
  engine::Object& holder = stage.Empty("Places", {.z = ThingZ, .parent = &animal.transform()});
  holder.transform().localPosition = engine::Vec3(0.0f);
  engine::Object& head = stage.Empty("Head", {.parent = &animal.transform()});
  head.transform().localPosition = engine::Vec3(HeadAt, 0);
  std::vector<engine::Ref<engine::Transform>> targets;
  for (const auto& level : Levels) {
    engine::Object& target = stage.Empty(name, {.parent = &holder.transform()});
    target.transform().localPosition = engine::Vec3(level.rest, 0);
    targets.emplace_back(target.transform());
  }
  return targets;
}

}  // namespace

void BuildGoodNight(engine::Scene& scene) {
  Stage stage(scene);
  const kit::Game basics = kit::GameBasics(
      stage,
      {.menu = SceneId::BigSmallMenu, .backdrop = "bedroom", .music = "bigsmall", .words = {"Cloud_0", "Cloud_1"}});

  engine::Object& table = stage.Empty("Table");
  table.tag = "Table";
  auto& levels = table.Add<Game5::TableSprite>();
  for (const auto& level : Levels) {
    Game5::SetCloud set;
    const engine::SpritePtr thing = Stage::Sprite(std::string("goodnight/") + level.thing + ".sticker");
    set.sprites = {thing, thing};
    if (level.picture != nullptr) {
      for (const char* animal : {BigAnimal, SmallAnimal})
        set.sprites.push_back(Stage::Sprite(std::string("goodnight/") + animal + level.picture));
      set.number = HeadChild;
      set.chage = level.vanishes;
    }
    levels.setClouds.push_back(std::move(set));
  }

  engine::Object& big = stage.Template("Big_Cloud", "goodnight/cloud-big");
  engine::Object& small = stage.Template("Small_Cloud", "goodnight/cloud");
  for (engine::Object* cloud : {&big, &small}) cloud->Get<engine::SpriteRenderer>()->sortingOrder = CloudOrder;
  engine::Object& thing = stage.Template("Thing", "goodnight/pillow.sticker", Pick::Box);
  thing.Get<engine::SpriteRenderer>()->sortingOrder = ThingOrder;
  thing.Add<SizeByCloud>();

  engine::Object& game = stage.Empty("Game", {.active = false});
  auto& controller = game.Add<Game5::SceneController>();
  controller.bigPlasesTransform = Animal(stage, "Big", BigAnimal, BigAnimalAt, BigAnimalScale);
  controller.smallPlasesTransform = Animal(stage, "Small", SmallAnimal, SmallAnimalAt, SmallAnimalScale);
  for (size_t k = 0; k < CloudPoints.size(); ++k)
    controller.cloudPoints.emplace_back(
        stage.Empty("CloudPoint_" + std::to_string(k), {.at = CloudPoints[k], .z = ThingZ}).transform());
  controller.bigCloudPrefab = big;
  controller.smallCloudPrefab = small;
  controller.cloudCildPrefab = thing;
  controller.bigDropRadius = BigDropRadius;
  controller.smallDropRadius = SmallDropRadius;
  controller.HowToPlay = basics.hand;
  controller.partyTransfrom = basics.celebration;
  controller.trueAnswParticle = basics.effect;
  game.SetActive(true);
}

}  // namespace scenes
