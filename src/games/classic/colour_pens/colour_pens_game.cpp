/*
 * Builds one picture at a time from the level table, lets the pens paint its parts and moves on
 * when the last pen is done. GetLevelStart makes the pens and their marks and hides the parts;
 * Update steps the pens, which call ConditionThis to test a part and ConditionAction to paint it.
 * ConditionAction counts setNumber down, and the last pen leads through LoadGame to ClearState and
 * the next GetLevelStart. Pens and parts are tied together by the colour id in a part's name, and
 * running out of usable sets raises gameEnd, which OnGameEnd answers.
 */
#include "games/classic/colour_pens/colour_pens_game.h"

#include <algorithm>
#include <string>

#include "engine/world.h"
#include "shell/animation_controller.h"
#include "shell/camera_aspect.h"
#include "shell/effect_player.h"

namespace Game10 {
namespace {

using engine::Ref;
using engine::Transform;

constexpr float MarkStartScale = 0.01f;
constexpr float GrowSpeed = 5;  // 0.625 s
constexpr int DropRadius = 2;
constexpr engine::Vec3 WobbleOffset{0.5f, 0.1f, 0};
constexpr float WobbleSpeed = 25;
constexpr int WobbleTimes = 5;
constexpr float NextPictureDelay = 0.5f;
constexpr float HintWait = 5;
constexpr float GrowInterval = 0.2f;
constexpr float GrowWait = 0.1f;

}  // namespace

// In "a_12_b" the separators stand at 1 and 4, so the result is the 4 - 1 - 1 = 2 characters from
// position 2, "12". A name without "_" gives an empty string, which equals no number's text, so
// such a part matches no pen.
std::string ColourIdOf(const std::string& name) {
  const size_t first = name.find('_');
  if (first == std::string::npos) return {};
  const size_t second = name.find('_', first + 1);
  return name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

engine::SpritePtr TableSprite::GetBackground(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= backgrounds.size()) return nullptr;
  return backgrounds[static_cast<size_t>(index)];
}

// The base class takes the drop radius as a float and knows nothing of scribbling, sorting or
// colour ids, so those are set here for each pen.
ParentObject::ParentObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                           kivro::PlaceList placeObjects, int gridSize, ConditionAction conditionAction,
                           Ref<engine::Component> controller, int color)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(placeObjects),
                     static_cast<float>(gridSize), std::move(conditionAction), std::move(controller)),
      color(color) {
  onDrug = true;
  maxDistance = ScribbleDistance;
  sortPos = RestingOrder;
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprite = table->Get<TableSprite>();
  GetLevelStart();
  Ref<SceneController> self(this);
  gameEnd.Add([self] {
    if (self) self->OnGameEnd();
  });
}

void SceneController::Update() {
  kivro::StepDraggables(parentObjects);
  BaseUpdate();
}

// Compares ids as text and returns the first match, so of two parts with the same id only the
// first is ever prepared or cleared through here.
Transform* SceneController::PartOf(int color) const {
  const std::string id = std::to_string(color);
  for (const auto& part : hidenObjects)
    if (part && ColourIdOf(part->object().name) == id) return part.Get();
  return nullptr;
}

void SceneController::GetLevelStart() {
  engine::SpriteRenderer* picture = nullptr;
  if (!hidenObjects.empty() && hidenObjects[0] && hidenObjects[0]->parent())
    picture = hidenObjects[0]->parent()->object().Get<engine::SpriteRenderer>();
  const auto set = tableSprite ? tableSprite->GetSet(level) : std::nullopt;
  if (!set || set->empty() || !parentPrefab) {
    gameEnd();
    return;
  }
  // A level needs a starting point for each pen; a table longer than the scene's points ends the game.
  if (set->size() > parentPlases.size()) {
    gameEnd();
    return;
  }
  // Counts the pens still to be placed; ConditionAction takes one off for each, and the picture is
  // finished at zero.
  setNumber = static_cast<int>(set->size());
  // The background and the pens must come from the same index, so level is raised only after both
  // have been read.
  if (picture != nullptr) picture->sprite = tableSprite->GetBackground(level);

  Ref<SceneController> self(this);
  const auto test = [self](Transform& target, Transform& dragged) {
    return self && self->ConditionThis(target, dragged);
  };
  const auto action = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionAction(target, dragged);
  };
  auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& part : hidenObjects) places->push_back(std::make_shared<kivro::PlaceObject>(part));

  const kivro::Animation::AnimationController toolbox;
  for (size_t i = 0; i < set->size(); ++i) {
    const ColorIteam& record = (*set)[i];
    engine::Object& pen =
        world().Instantiate(parentPrefab->object(), parentPlases[i]->position(), engine::Quat(1, 0, 0, 0), nullptr);
    pen.transform().localScale = engine::Vec3(MarkStartScale);
    // The name is what a right drop speaks: the scene gives each part id its colour's word.
    pen.name = std::to_string(record.color);
    if (auto* r = pen.Get<engine::SpriteRenderer>()) r->sprite = record.sprite;
    Transform* mark = pen.transform().childCount() > 0 ? &pen.transform().GetChild(0) : nullptr;
    if (mark != nullptr) {
      if (auto* r = mark->object().Get<engine::SpriteRenderer>()) r->sprite = record.colorSprite;
      toolbox.ScaleMove(*this, Ref<Transform>(mark), engine::Vec3(1), GrowSpeed);
      colorTransform.emplace_back(mark);
    }
    if (Transform* part = PartOf(record.color)) {
      if (auto* r = part->object().Get<engine::SpriteRenderer>()) {
        // The coloured picture is put in place fully transparent; ConditionAction fades it in when
        // the right pen arrives.
        r->sprite = record.drowColored;
        r->color.a = 0;
      }
    }
    parentObjects.push_back(std::make_shared<ParentObject>(Ref<Transform>(&pen.transform()), pen.transform().position(),
                                                           test, places, DropRadius, action,
                                                           Ref<engine::Component>(this), record.color));
    // Every part of every picture is a target: a pen let go where its own part overlaps another
    // picture's part is still taken onto its own.
    parentObjects.back()->multiSelect = true;
    // Detached, the mark stays at the starting point while the pen is dragged off or hidden. It is
    // then no longer destroyed along with the pen, which is why colorTransform keeps it for
    // ClearState.
    if (mark != nullptr) mark->SetParent(nullptr, true);
  }

  std::vector<Ref<Transform>> pens;
  for (const auto& p : parentObjects) pens.push_back(p->transform);
  HowToPlayInit(pens, hidenObjects, test, HintWait);
  level += 1;
  toolbox.ArrayScaleAnimation(pens, kivro::Animation::SortingType::byX, *this, engine::Vec3(1), GrowSpeed, false,
                              GrowInterval, GrowWait, kivro::Effect::Appear);
}

// Finds the pen by the address of its transform and compares its own colour id with the one in the
// part's name. A transform that belongs to no pen of this level is refused.
bool SceneController::ConditionThis(Transform& target, Transform& dragged) const {
  const auto pen = std::ranges::find_if(parentObjects, [&](const auto& p) { return p->transform.Get() == &dragged; });
  if (pen == parentObjects.end()) return false;
  return ColourIdOf(target.object().name) == std::to_string((*pen)->color);
}

void SceneController::ConditionAction(Transform& target, Transform& dragged) {
  const kivro::Animation::AnimationController toolbox;
  target.object().SetActive(true);
  toolbox.SpriteAlpha(*this, Ref<engine::SpriteRenderer>(target.object().Get<engine::SpriteRenderer>()));
  setNumber -= 1;
  // The callback gets the count as it stood at this drop. With three pens the copies are 2, 1 and
  // 0, so only the last one loads the next picture. If it read setNumber when the wobble ends, two
  // pens placed in quick succession could both see 0 and load twice.
  const int left = setNumber;
  Ref<SceneController> self(this);
  const Ref<Transform> pen(&dragged);
  toolbox.ShakePosition(pen, WobbleOffset, *this, WobbleSpeed, WobbleTimes, [self, pen, left] {
    // The pen is only switched off here; its object and its entry in parentObjects remain until
    // ClearState.
    if (pen) pen->object().SetActive(false);
    if (left <= 0 && self)
      kivro::Animation::AnimationController().WaitFor(
          *self,
          [self] {
            if (self) self->LoadGame();
          },
          NextPictureDelay);
  });
  showAnsw->showAnsw = false;
}

// Clearing comes first because GetLevelStart appends to parentObjects and colorTransform, and
// ClearState would otherwise remove the new pens as well.
void SceneController::LoadGame() {
  ClearState();
  GetLevelStart();
}

void SceneController::ClearState() {
  for (size_t i = 0; i < parentObjects.size(); ++i) {
    const auto& pen = parentObjects[i];
    if (pen->transform) world().Destroy(pen->transform->object());
    if (i < hidenObjects.size() && hidenObjects[i]) hidenObjects[i]->object().SetActive(false);
    // The part this pen coloured goes too, wherever it stands in the list: a picture's colours
    // must not stay over the next picture.
    if (Transform* part = PartOf(pen->color)) part->object().SetActive(false);
    if (i < colorTransform.size() && colorTransform[i]) world().Destroy(colorTransform[i]->object());
  }
  colorTransform.clear();
  parentObjects.clear();
}

// Runs as a handler of gameEnd. It gives the camera's aspect component the celebration's
// background before the game's own is switched off, and skips whatever the scene has not set.
void SceneController::OnGameEnd() {
  if (auto* camera = engine::Camera::main())
    if (auto* aspect = camera->object().Get<kivro::CameraAspect>()) aspect->background = partyBackgroundScale;
  if (backgroundScale) backgroundScale->object().SetActive(false);
  if (partyTransfrom) partyTransfrom->object().SetActive(true);
}

}  // namespace Game10
