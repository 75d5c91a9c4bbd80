// Scene 1: the older tap menu of the classic edition, six games in two rows on a meadow; a tap on
// one opens it three seconds later.
#include <string>
#include <vector>

#include "menus/older_menus.h"
#include "scenes/kit/kit.h"
#include "scenes/menus/menus.h"
#include "shell/scene_manager.h"

namespace scenes {
namespace {

struct Entry {
  SceneId game;
  std::string picture;
  std::string colour;
};

const std::vector<Entry> Games = {{SceneId::Silhouettes, "menu/icon-shapes", "orange"},
                                  {SceneId::Aeroplane, "aeroplane/plane", "blue"},
                                  {SceneId::GoodNight, "goodnight/teddy", "purple"},
                                  {SceneId::Pizza, "pizza/base", "yellow"},
                                  {SceneId::FruitBasket, "basket/basket-with-red-apple", "green"},
                                  {SceneId::FoodMenu, "foodmenu/dish-pizza", "pink"}};

/// Two rows of rings (5.2 units tall as drawn) under the logo, whole on the lowest screen (14.4 units).
constexpr float RingScale = 1.05f;
constexpr float TopRow = 1.95f;
constexpr float BottomRow = -3.75f;
constexpr float LogoAt = 5.8f;
constexpr float LogoScale = 0.5f;
constexpr float WindowSide = 3.2f;  // the ring's window, in the ring's units

}  // namespace

void BuildOlderTapMenu(engine::Scene& scene) {
  Stage stage(scene);
  kit::Services(stage.world());
  kit::BackButton(stage.world());
  kit::SceneType(stage, "Menu", 0);
  kit::Camera(stage);
  kit::Backdrop(stage, "meadow");
  kit::MenuSounds(stage, "main-menu");
  stage.Picture("title/logo", {.at = {0, LogoAt}, .order = kit::Order::Board, .scale = LogoScale});
  engine::Object& menu = stage.Empty("MenuController");
  auto& controller = menu.Add<kivro::MenuController>();
  for (size_t i = 0; i < Games.size(); ++i) {
    const Entry& entry = Games[i];
    const float x = (static_cast<float>(i % 3) - 1) * 7.5f;
    const float y = i < 3 ? TopRow : BottomRow;
    // The icon is named so that its number + 3 is the game's build index in the running edition.
    const int index = kivro::SceneManagerExtra::MapScene(Number(entry.game));
    engine::Object& ring = stage.Picture("menu/category-" + entry.colour,
                                         {.at = {x, y},
                                          .order = kit::Order::Item,
                                          .scale = RingScale,
                                          .name = std::to_string(index - kivro::MenuController::IndexOffset),
                                          .pick = Pick::Circle});
    engine::Object& picture =
        stage.Picture(entry.picture, {.at = {0, 0.26f}, .order = kit::Order::Item + 1, .parent = &ring.transform()});
    if (const auto* r = picture.Get<engine::SpriteRenderer>(); r != nullptr && r->sprite) {
      const engine::Vec2 size = r->sprite->size;
      const float scale = WindowSide / std::max(size.x, size.y);
      picture.transform().localScale = engine::Vec3(scale);
      // Centred in the window also where the pivot is not the middle (a basket stands on its foot).
      picture.transform().localPosition += engine::Vec3((r->sprite->pivot - engine::Vec2(0.5f)) * size * scale, 0);
    }
    controller.gameTransform.emplace_back(ring.transform());
  }
  ParentsArea(stage);
}

}  // namespace scenes
