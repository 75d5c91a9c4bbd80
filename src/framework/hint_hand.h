// The hint hand: after a few idle seconds a hand shows up on an item, glides to its place,
// presses and releases, and repeats until the child touches the screen. It demonstrates a list
// of steps, each an (item, place) pair with a test that says whether the step is still open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/draggable.h"

namespace kivro {

/// How a step is demonstrated.
enum class ShowType : int { Moving = 0, Click = 1 };

/// Which finished steps are dropped at the start of a showing.
enum class RemoveType : int { ComparePosition = 0, CompareCondition = 1, CompareConditionAll = 2, None = 3 };

/// One hint step. Two steps are equal when all five fields are; a copied step keeps its test's identity.
struct ShowingItem {
  engine::Ref<engine::Transform> start;
  engine::Ref<engine::Transform> end;
  float timeInterval = 3;
  ShowType showType = ShowType::Moving;
  /// True while the step is still open.
  std::function<bool()> action;

  ShowingItem() = default;
  ShowingItem(engine::Ref<engine::Transform> s, engine::Ref<engine::Transform> e, float interval, ShowType type,
              std::function<bool()> test);
  bool operator==(const ShowingItem& other) const;

 private:
  uint64_t actionId_ = 0;
};

/// Touches for the hint hand: the first touch of each frame, mapped into the world.
class InputManager {
 public:
  using PointerEvent = std::function<void(engine::Vec3)>;
  std::vector<PointerEvent> onPointerDown;
  std::vector<PointerEvent> onPointerPressed;
  std::vector<PointerEvent> onPointerUp;
  std::shared_ptr<CameraPointer> cameraPointer;
  engine::Touch touch;
  engine::Vec3 touchPos{0.0f};

  /// Binds the three handlers (replacing earlier ones) and the mapping.
  void init(PointerEvent onPointerDownAction, PointerEvent onPointerPressedAction, PointerEvent onPointerUpAction,
            std::shared_ptr<CameraPointer> pointer);
  /// Reads the first touch of the frame: began raises down, moved raises pressed, ended or
  /// cancelled raises up (with the screen position).
  void Update();
};

class HowToPlayControl : public engine::Behaviour<HowToPlayControl> {
 public:
  /// Picture of the hand made when the scene gives none.
  static inline std::string pointerResource = "pictures/kit/pointer";

  std::vector<ShowingItem> showingItems;
  engine::Ref<engine::Transform> pointer;
  engine::Ref<engine::Transform> clickPrefab;
  int pointerSortingOrder = 20;
  engine::Ref<engine::SpriteRenderer> pointerSR;
  std::vector<engine::Ref<engine::Transform>> clickCircles;
  InputManager inputManager;
  int currentIndex = 0;
  bool canShow = true;
  /// Game time from which idle time is counted.
  float time = 0;
  bool showing = false;
  bool canControl = true;
  bool loop = true;
  bool DontRemove = true;
  engine::Vec3 startScale{1.5f};
  RemoveType removeType = RemoveType::None;
  bool forBubbles = false;

  /// Builds one step for every (start, end) pair that `condition` accepts, in start-then-end
  /// order; `removeCondition` is the step's test. Starts and ends are draggables, targets or
  /// other places, asked for their transforms anew at every test.
  template <class S, class E>
  void Setup(const std::vector<std::shared_ptr<S>>& starts, const std::vector<std::shared_ptr<E>>& ends,
             const std::function<bool(S&, E&)>& condition, const std::function<bool(S&, E&)>& removeCondition,
             RemoveType remove, float timeInterval, ShowType showType, bool place);
  /// The same over components, each paired by its own transform.
  template <class S, class E>
  void Setup(const std::vector<S*>& starts, const std::vector<E*>& ends, const std::function<bool(S&, E&)>& condition,
             const std::function<bool(S&, E&)>& removeCondition, RemoveType remove, float timeInterval,
             ShowType showType);
  /// Installs a ready step list.
  void Setup(std::vector<ShowingItem> items, bool setTime);

  void Remove(const engine::Ref<engine::Transform>& point);
  void Remove(int index);
  void Remove(const ShowingItem& showingItem);
  void Activate(bool state) { canControl = state; }
  /// Stops the demonstration and fades the hand out over a second.
  void Hide();

  void Awake() override;
  void Update() override;

 private:
  void FindTrueAnswer();
  void Show();
  void ApplyRemoveRule();
  void InstallTouchHandlers();
  float Now() const;
  void SetHandAlpha(float alpha);
  bool Gone(const engine::Ref<engine::Transform>& t) const { return !t; }

  engine::Routine ShowStep(ShowingItem step, float speed);
  engine::Routine Loop(ShowingItem step);
  engine::Routine Reader(ShowingItem step, int count);
  engine::Routine MoveTo(engine::Ref<engine::Transform> target);
  engine::Routine Down(float speed);
  engine::Routine Up(float speed);
  engine::Routine Click();
  engine::Routine IEBubbleMoveToAndCLick(engine::Ref<engine::Transform> target, float speed);
  engine::Routine FadeOut();
};

template <class S, class E>
void HowToPlayControl::Setup(const std::vector<std::shared_ptr<S>>& starts, const std::vector<std::shared_ptr<E>>& ends,
                             const std::function<bool(S&, E&)>& condition,
                             const std::function<bool(S&, E&)>& removeCondition, RemoveType remove, float timeInterval,
                             ShowType showType, bool place) {
  std::vector<ShowingItem> steps;
  for (const auto& s : starts) {
    for (const auto& e : ends) {
      if (!s || !e || !s->Transform() || !e->Transform()) continue;
      if (!condition || !condition(*s, *e)) continue;
      // The step holds its items, as the caller may not: a place made for the hint alone lives here.
      steps.emplace_back(s->Transform(), e->Transform(), timeInterval, showType, [s, e, removeCondition] {
        if (!s->Transform() || !e->Transform()) return false;
        return removeCondition ? removeCondition(*s, *e) : true;
      });
    }
  }
  removeType = remove;
  if (forBubbles && place) {
    showingItems = std::move(steps);
    return;
  }
  Setup(std::move(steps), true);
  time = Now();
}

template <class S, class E>
void HowToPlayControl::Setup(const std::vector<S*>& starts, const std::vector<E*>& ends,
                             const std::function<bool(S&, E&)>& condition,
                             const std::function<bool(S&, E&)>& removeCondition, RemoveType remove, float timeInterval,
                             ShowType showType) {
  std::vector<ShowingItem> steps;
  for (S* s : starts) {
    for (E* e : ends) {
      if (s == nullptr || e == nullptr || !condition || !condition(*s, *e)) continue;
      engine::Ref<S> rs(s);
      engine::Ref<E> re(e);
      steps.emplace_back(engine::Ref<engine::Transform>(s->transform()), engine::Ref<engine::Transform>(e->transform()),
                         timeInterval, showType, [rs, re, removeCondition] {
                           if (!rs || !re) return false;
                           return removeCondition ? removeCondition(*rs, *re) : true;
                         });
    }
  }
  removeType = remove;
  Setup(std::move(steps), true);
  time = Now();
}

}  // namespace kivro
