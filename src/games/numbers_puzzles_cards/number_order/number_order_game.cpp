/*
 * Adapts the shared flow to cards that appear at full size, and on request takes each level's
 * start slots from the level object and lays them out in a random one of three orders before the
 * cards are made.
 */
#include "games/numbers_puzzles_cards/number_order/number_order_game.h"

#include <array>

#include "engine/log.h"
#include "engine/world.h"
#include "shell/animation_controller.h"

namespace Underwater::Game7 {
namespace {

/// The x of start slots 0 to 3 in each of the three orders.
constexpr std::array<std::array<float, 4>, 3> Orders = {{{-9, -3, 3, 9}, {3, -9, -3, 9}, {-3, 9, -9, 3}}};

}  // namespace

SceneController::SceneController() {
  // No grow-in goes with startSmall off: a card made small would have nothing to bring it to full
  // size.
  flow.grow = DragFlowSettings::Grow::None;
  flow.startSmall = false;
  flow.levelPause = LevelPause;
}

std::optional<std::vector<NumberCard>> SceneController::GetSet(int index) {
  return NumberCards<Game5::TableSprites>(index);
}

kivro::DraggablePtr SceneController::MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) {
  return Wrap<DragObject>(std::move(card), start);
}

void SceneController::OnLevelOpened(engine::Transform* levelObject) {
  if (!innerPlases || levelObject == nullptr || levelObject->childCount() < 2) return;
  const int r = world().random.Range(0, 3);
  engine::Transform& slots = levelObject->GetChild(1);
  for (int i = 0; i < slots.childCount() && static_cast<size_t>(i) < plasesTransforms.size(); ++i) {
    engine::Transform& slot = slots.GetChild(i);
    // The scene's slot is replaced in the list, so card i appears at this level's own slot.
    // Children beyond the length of the list are ignored.
    plasesTransforms[static_cast<size_t>(i)] = &slot;
    const engine::Vec3 at = slot.position();
    engine::log::Debug("({}, {}, {}) {}", at.x, at.y, at.z, r);
    // With r = 1, slots 0 to 3 go to x 3, -9, -3 and 9, all at y -3.
    for (size_t k = 0; k < Orders[0].size() && k < plasesTransforms.size(); ++k)
      if (plasesTransforms[k]) plasesTransforms[k]->SetPosition({Orders[static_cast<size_t>(r)][k], SlotY, 0});
  }
}

}  // namespace Underwater::Game7
