/*
 * Lays out rows of two partner tiles, moves the left column about, and joins partners when one is
 * dropped on the other. A joined pair leaves the grid in ConditionThisAction, travels to the stack
 * through PairArrived, and the arrival of the last one calls LevelEnd, which loads the next level
 * or fires gameEnd. The grid parentObjects is the shared truth: a tile found there is still in
 * play, and an emptied cell means it is already joined. Row numbers in the tile names decide what
 * matches, so they must be set before any comparison.
 */
#include "games/classic/pairs/pairs_game.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Game2 {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;
using kivro::Animation::SortingType;
using kivro::Animation::TransformRef;

constexpr int Levels = 5;
constexpr int FinaleLevel = 4;
constexpr float RowSpacing = 3.5f;
constexpr float RowShift = 0.875f;  // times the rows, below the middle
constexpr float ColumnSpacing = 5;
constexpr float DropRadius = 1;
constexpr float DragRadius = 0.1f;
constexpr float JoinSpeed = 5;
constexpr float ShrinkSpeed = 3;
constexpr float BubbleRise = 20;
constexpr float BackgroundFade = 0.3f;
constexpr float HintWait = 5;
constexpr float QuestionShrinkSpeed = 5;
constexpr float PressDistance = 1;  // pixels

/// The number before the first "," of a tile's name: its row.
std::string RowOf(const Transform& t) {
  // Both "3,0" and "3,1" give "3", while "13,0" gives "13". A name without a comma comes back
  // whole.
  const std::string& name = t.object().name;
  return name.substr(0, name.find(','));
}

}  // namespace

std::optional<PairGrid> TableSprites::GetSet(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= set_Sprites.size()) return std::nullopt;
  const auto& sprites = set_Sprites[static_cast<size_t>(index)].sprites;
  // The first half of the list is the left column and the second half holds the partners in the
  // same order: six sprites give the rows 0 and 3, 1 and 4, 2 and 5. With seven, the last is left
  // out.
  const size_t rows = sprites.size() / 2;
  PairGrid grid(rows);
  for (size_t i = 0; i < rows; ++i) grid[i] = {sprites[i], sprites[i + rows]};
  return grid;
}

// An index outside the table throws, a negative one too, as it turns into a huge unsigned number.
// LevelLoad therefore calls this only after GetSet has accepted the index.
const Set_Sprites& TableSprites::BackgroundGet(int index) const { return set_Sprites.at(static_cast<size_t>(index)); }

// The unnamed float argument has no effect: LevelLoad passes 2, yet gridSize becomes DropRadius.
// The assignments in the body run after the base constructor and so override what it set.
ParentObject::ParentObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                           kivro::PlaceList placeObjects, float /*gridSize*/, ConditionAction conditionAction,
                           Ref<engine::Component> controller)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(placeObjects), controller,
                     std::move(conditionAction)) {
  this->transform = transform;
  this->startPosition = startPosition;
  onDrug = true;
  this->gridSize = DropRadius;
  onDrugGridSize = DragRadius;
  maxDistance = -1;
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  LevelLoad();
}

// Returns a copy that shares ownership, so a tile stays alive while Update walks the list even if
// a drop empties its cell meanwhile.
std::vector<std::shared_ptr<ParentObject>> SceneController::Tiles() const {
  std::vector<std::shared_ptr<ParentObject>> tiles;
  for (const auto& row : parentObjects)
    for (const auto& cell : row)
      if (cell) tiles.push_back(cell);
  return tiles;
}

// Finds a tile by the address of its transform. The result points into parentObjects, so writing
// null through it takes the tile out of play; it must not be kept across LevelLoad, which
// reassigns the grid.
std::shared_ptr<ParentObject>* SceneController::CellOf(const Transform& tile) {
  for (auto& row : parentObjects)
    for (auto& cell : row)
      if (cell && cell->transform.Get() == &tile) return &cell;
  return nullptr;
}

void SceneController::Update() {
  // A right drop empties cells, so each tile is stepped only while it is still in the grid.
  for (const auto& tile : Tiles()) {
    const auto* cell = tile->transform ? CellOf(*tile->transform) : nullptr;
    if (cell != nullptr && *cell == tile) tile->Update();
  }
  const engine::Input& in = world().input;
  if (!swipeFirst && in.GetMouseButton(0)) {
    const float moved = glm::distance(in.mousePosition(), firstPosition);
    if (moved > PressDistance) {
      engine::log::Debug("{}", moved);
      // Set at the first movement beyond one pixel, so the mark is shrunk only once.
      swipeFirst = true;
      if (harcakan) {
        const Ref<Transform> mark = harcakan;
        AnimationController().ScaleMove(*this, mark, engine::Vec3(0.0f), QuestionShrinkSpeed, [mark] {
          if (mark) mark->object().SetActive(false);
        });
      }
    }
  }
  BaseUpdate();
}

void SceneController::LevelLoad() {
  const int l = level;
  // The handler is added while the last level loads, well before LevelEnd can fire gameEnd.
  if (l == FinaleLevel) {
    for (const auto& bubble : bubblesFinal)
      if (bubble) bubble->object().SetActive(true);
    Ref<SceneController> self(this);
    gameEnd.Add([self] {
      if (self) self->BoobleUp();
    });
  }
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprites>();
  const auto grid = tableSprites ? tableSprites->GetSet(l) : std::nullopt;
  if (!grid || !prefab) return;
  const Set_Sprites& record = tableSprites->BackgroundGet(l);
  if (backGround) backGround->sprite = record.backGround;
  if (charecter1) charecter1->sprite = record.charecter_1;
  if (charecter2) charecter2->sprite = record.charecter_2;

  const int rows = static_cast<int>(grid->size());
  sizeLanght = rows;
  parentTransfroms.assign(grid->size(), {});
  for (int i = 0; i < rows; ++i) {
    // With three rows the heights are -3.625, -0.125 and 3.375, so the last row is the topmost.
    // The two columns stand at -2.5 and 2.5.
    const float y = RowSpacing * static_cast<float>(i) - RowShift * static_cast<float>(rows) - 1;
    validPositions.push_back(y);
    for (int j = 0; j < 2; ++j) {
      const engine::Vec3 at{ColumnSpacing * static_cast<float>(j) - ColumnSpacing / 2, y, 0};
      engine::Object& tile = world().Instantiate(prefab->object(), at, engine::Quat(1, 0, 0, 0), nullptr);
      const engine::SpritePtr& sprite = (*grid)[static_cast<size_t>(i)][static_cast<size_t>(j)];
      if (!sprite) continue;
      if (auto* r = tile.Get<engine::SpriteRenderer>()) {
        r->sprite = sprite;
        r->sortingOrder = j;
      }
      tile.name = std::to_string(i) + "," + std::to_string(j);
      parentTransfroms[static_cast<size_t>(i)][static_cast<size_t>(j)] = Ref<Transform>(&tile.transform());
    }
  }

  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return ConditionThis(target, dragged); };
  const auto rightDrop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionThisAction(target, dragged);
  };
  parentObjects.assign(grid->size(), {});
  std::vector<Ref<Transform>> answers, places;
  for (size_t i = 0; i < parentTransfroms.size(); ++i) {
    // Both tiles of a row share this list, so a tile is only ever offered the places of its own
    // row.
    auto row = std::make_shared<std::vector<kivro::PlacePtr>>();
    for (const auto& t : parentTransfroms[i]) row->push_back(std::make_shared<kivro::PlaceObject>(t));
    for (size_t j = 0; j < 2; ++j) {
      const Ref<Transform> t = parentTransfroms[i][j];
      if (!t) continue;
      parentObjects[i][j] =
          std::make_shared<ParentObject>(t, t->position(), test, row, 2.0f, rightDrop, Ref<engine::Component>(this));
    }
    answers.push_back(parentTransfroms[i][0]);
    places.push_back(parentTransfroms[i][1]);
  }
  // Works on the draggables, so it has to follow the loop that creates them.
  RundomSort();
  HowToPlayInit(answers, places, test, HintWait);
  level += 1;
}

// Only left tiles are paired up for moving, and j may equal i. The grid cells keep their entries,
// so a tile's row no longer tells its height on screen.
void SceneController::RundomSort() {
  auto& random = world().random;
  const AnimationController toolbox;
  for (int i = 0; i < sizeLanght; ++i) {
    const int j = random.Range(0, sizeLanght);
    auto& a = parentObjects[static_cast<size_t>(i)][0];
    auto& b = parentObjects[static_cast<size_t>(j)][0];
    if (a && b) toolbox.MoveTransfromInsted(*a, *b);
  }
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) { return RowOf(target) == RowOf(dragged); }

void SceneController::ConditionThisAction(Transform& target, Transform& dragged) {
  // Two partners dragged onto each other at once both land: the first landing joins them, and
  // the second finds them joined already.
  auto* targetCell = CellOf(target);
  auto* draggedCell = CellOf(dragged);
  if (targetCell == nullptr || draggedCell == nullptr) return;
  showAnsw->showAnsw = false;
  engine::log::Debug("{}|{}", target.object().name, dragged.object().name);

  engine::Object& pair = world().CreateObject("ds");
  // The parent is put on the target before the tiles are attached, so moving it later carries both
  // along.
  pair.transform().SetPosition(target.position());
  target.SetParent(&pair.transform(), true);
  dragged.SetParent(&pair.transform(), true);
  auto* targetRenderer = target.object().Get<engine::SpriteRenderer>();
  if (auto* r = dragged.object().Get<engine::SpriteRenderer>(); r != nullptr && targetRenderer != nullptr)
    r->sortingOrder = targetRenderer->sortingOrder;
  const Ref<Transform> pairRef(&pair.transform());
  bunchedTiles.push_back(pairRef);

  // The partner may be held by another finger or on its own way: it is joined now.
  if (const auto partner = *targetCell) {
    if (partner->mono)
      for (const auto& h : partner->moveCoroutines) partner->mono->StopRoutine(h);
    partner->moveCoroutines.clear();
    static_cast<kivro::DragebleObject&>(*partner).active = false;
    // The flag is shared by all draggables. Once its cell is empty the partner is no longer
    // stepped and could not release it, which would leave the flag set.
    if (partner->isDraging) kivro::DragebleObject::hasDrugingObject = false;
    partner->isDraging = false;
  }
  *targetCell = nullptr;
  *draggedCell = nullptr;

  // Counted before the move, which may end at once: the k-th pair of a level goes to the k-th
  // place of the stack from the top.
  number += 1;
  Ref<SceneController> self(this);
  AnimationController().MoveTo(*this, Ref<Transform>(&dragged), Ref<Transform>(&target), JoinSpeed, [self, pairRef] {
    if (self) self->PairArrived(pairRef, self->number);
  });
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

void SceneController::PairArrived(Ref<Transform> pair, int joined) {
  const int n = static_cast<int>(validPositions.size());
  if (!pair || !zone || joined < 1 || joined > n) return;
  // Counts back from the end because LevelLoad appends each level's heights: after two levels of
  // three rows, n is 6 and joined values 1 to 3 pick entries 5, 4 and 3, the running level's rows
  // from the top down.
  const engine::Vec3 stack{zone->position().x, validPositions[static_cast<size_t>(n - joined)], 0};
  kivro::Animation::Action then;
  if (joined == sizeLanght) {
    Ref<SceneController> self(this);
    then = [self] {
      if (self) self->LevelEnd();
    };
  }
  AnimationController().MoveTo(*this, pair, stack, JoinSpeed, then);
}

void SceneController::LevelEnd() {
  // A second call for the same level finds the count already reset to 0 and does nothing.
  if (number != sizeLanght) return;
  number = 0;
  // LevelLoad has raised level already, so it equals 5 once the level with index 4 is finished.
  if (level == Levels)
    gameEnd();
  else
    LevelLoad();
  AnimationController().ArrayScaleAnimation(bunchedTiles, SortingType::none, *this, engine::Vec3(0.0f), ShrinkSpeed,
                                            true, 0, 0, -1);
  bunchedTiles.clear();
}

void SceneController::BoobleUp() {
  const AnimationController toolbox;
  bool first = true;
  for (const auto& bubble : bubblesFinal) {
    if (!bubble) continue;
    kivro::Animation::Action done;
    // Only the first bubble that exists gets a callback, and that one does nothing; empty entries
    // are passed over without using it up.
    if (first) done = [] {};
    first = false;
    toolbox.MoveTo(*this, bubble, bubble->position() + engine::Vec3(0, BubbleRise, 0), JoinSpeed, done);
  }
  // Lowers the alpha by 0.3, so an opaque background ends at 0.7.
  if (backGround) backGround->color.a -= BackgroundFade;
  engine::log::Debug("Final");
}

}  // namespace Game2
