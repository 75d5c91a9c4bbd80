/*
 * Runs a game menu that scrolls as a wheel of train cars or as a flat strip of icons, and launches
 * the game whose icon is tapped. Start builds one of the two through GamesSet; from then on
 * scrollBar is the parent that scrolling moves and whose children Click searches. Update feeds
 * input to the wheel or the strip while the static menuActive is up; Click lowers it, and a timer
 * or routine raises it if the menu stays. Prefs carry the position from one menu scene to the
 * next.
 */
#include "menus/screen_scroll.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/animation.h"
#include "engine/app.h"
#include "engine/input.h"
#include "engine/jobs.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "shell/animation_controller.h"
#include "shell/game_names.h"
#include "shell/scene_manager.h"
#include "shell/statistics.h"
#include "shell/statistics_clients.h"
#include "shell/text_sizing.h"

namespace kivro {
namespace {

using engine::Prefs;
using engine::Vec2;
using engine::Vec3;

// Marks a missing Menu_Pos; StartTrain replaces it with rotMin.
constexpr float NothingStored = -1000;
constexpr float TapSeconds = 0.2f;
constexpr float TapPixels = 10;
constexpr float LaunchDelay = 2.5f;
constexpr float UnbuiltPause = 0.5f;
constexpr float EntrySeconds = 2;
constexpr float MaxSpin = 8;  // degrees per frame
// The flat strip.
constexpr float FlatTapSeconds = 0.4f;
constexpr float FlatTapPixels = 20;
constexpr float DragFollow = 0.3f;  // of the way to the finger, each frame
constexpr float CaptionPoints = 9;
constexpr float CaptionFade = 5;  // units from the middle at which a caption is gone
constexpr float NearScale = 4;    // an icon this near the middle, or nearer, is at full size
constexpr float SideScale = 0.8f;
/// The build index of the menu that reports which game was picked.
constexpr int StatisticsMenuIndex = 41;
/// The text sizer's group of the icons' game names.
constexpr const char* GameNameGroup = "gameName";

/// An angle brought into (-180, 180].
float Signed(float degrees) {
  // fmod leaves a value between -360 and 360 with its sign kept, so one correction is enough: 270
  // becomes -90, and -180 becomes 180.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees <= -180) degrees += 360;
  return degrees;
}

float AngleOf(Vec3 v) { return glm::degrees(std::atan2(v.y, v.x)); }

void SetZ(engine::Transform& t, float degrees) { t.SetRotation(glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1))); }

}  // namespace

// Turns an angle of 0 to 360 into a signed one: 350 becomes -10, while 90 and negative angles pass
// unchanged.
float ScreenScroll::angelToFloat(float angel) { return angel > 180 ? (angel / 360 - 1) * 360 : angel; }

bool ScreenScroll::IsTopMenu() const {
  const engine::Object* type = world().FindWithTag("SceneType");
  if (type == nullptr) return false;
  const auto at = type->name.rfind('_');
  // The whole text after the last underscore has to be "0", so a name ending in "_10" is not the
  // top menu.
  return at != std::string::npos && type->name.substr(at + 1) == "0";
}

bool ScreenScroll::InputDown() const {
  const auto& input = world().input;
  if (mouseInput) return input.GetMouseButtonDown(0);
  // A new finger is the newest touch; release and position follow the first one.
  return input.touchCount() > 0 && input.GetTouch(input.touchCount() - 1).phase == engine::TouchPhase::Began;
}

bool ScreenScroll::InputUp() {
  const auto& input = world().input;
  if (mouseInput) return input.GetMouseButtonUp(0);
  if (input.touchCount() == 0) return false;
  const engine::Touch& first = input.GetTouch(0);
  if (first.phase != engine::TouchPhase::Ended && first.phase != engine::TouchPhase::Canceled) return false;
  // Kept because the touch disappears after its last frame, and GetInputPos then falls back on
  // this position.
  lastTouchPosition = first.position;
  return true;
}

Vec2 ScreenScroll::GetInputPos() const {
  const auto& input = world().input;
  if (mouseInput) return Vec2(input.mousePosition());
  return input.touchCount() > 0 ? input.GetTouch(0).position : lastTouchPosition;
}

void ScreenScroll::Start() {
  transformsData.reset();
  if (auto* statistics = AnalyticsGameEmpty::instant.Get()) statistics->MenuStart();
  const Vec2 screen = world().input.screenSize;
  // This is 1 on a 16:9 landscape screen and about 1.33 on a 4:3 one.
  diractionAspect = screen.y / screen.x * (16.0f / 9.0f);
  if (Prefs::HasKey("Menu")) Prefs::DeleteKey("Menu");
  // The flag is static and a launching tap leaves it down, so each new menu has to raise it again.
  menuActive = true;
  clapsMax = clapsMin = 0;
  GamesSet();
  // The first menu of a run brings up the statistics object, which outlives it.
  AnalyticsGameEmpty::Ensure();
}

void ScreenScroll::GamesSet() {
  if (ExtraScene && !resortinString.empty()) {
    std::vector<std::string> entries;
    std::stringstream in(resortinString);
    for (std::string entry; std::getline(in, entry, ',');) entries.push_back(entry);
    std::vector<SceneSprite> stack;
    if (entries.size() == sprites.size()) {
      size_t at = 0;
      for (size_t step = 0; step < entries.size() && at < entries.size(); ++step) {
        int number = 0;
        std::istringstream(entries[at]) >> number;
        const auto found =
            std::find_if(sprites.begin(), sprites.end(), [&](const SceneSprite& s) { return s.sceneNumber == number; });
        if (found == sprites.end()) continue;  // tried again at the next step
        stack.push_back(*found);
        ++at;
      }
    }
    // The listed order is reversed: "3,1,2" leaves the sprites as 2, 1, 3.
    sprites.assign(stack.rbegin(), stack.rend());
  }
  if (train) {
    BuildTrain();
  } else {
    BuildFlat();
  }
  if (auto* sizer = AutioSizing::autioSizing.Get()) {
    // The cars' captions share one size; the flat strip sets its captions' size every frame.
    std::vector<engine::Ref<engine::Transform>> icons = vagons;
    if (!train && scrollBar)
      for (int i = 0; i < scrollBar->childCount(); ++i) icons.emplace_back(scrollBar->GetChild(i));
    for (const auto& icon : icons)
      if (icon)
        if (auto* caption = dynamic_cast<engine::RichText*>(icon->object().GetInChildren<engine::TextMesh>(true)))
          sizer->Init(*caption, GameNameGroup);
  }
}

void ScreenScroll::BuildFlat() {
  Prefs::DeleteKey("BackButton");
  // One slot per sprite, matched by index with the strip's children; UpdateGameName passes over
  // slots left empty.
  gameNameMashes.assign(sprites.size(), {});
  const int m = static_cast<int>(sprites.size()) / 2 * 2;
  // The middle record lands at x = 0. Five records give h = 2 and stand at 2, 1, 0, -1 and -2
  // times ofsetDir.
  const int h = m / 2;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const SceneSprite& record = sprites[i];
    const engine::Object* original =
        record.objectSprite.Get() != nullptr ? record.objectSprite.Get() : iteamPrefsb.Get();
    if (original == nullptr || !scrollBar) continue;
    const Vec3 at{static_cast<float>(h - static_cast<int>(i)) * ofsetDir, scrollBar->position().y, 0};
    engine::Object& icon = world().Instantiate(*original, at, engine::Quat(1, 0, 0, 0));
    icon.transform().SetParent(scrollBar.Get(), true);
    icon.transform().localScale = Vec3(0.5f);
    // Click reads the scene number back from this name, so it must stay a plain number.
    icon.name = std::to_string(record.sceneNumber);
    if (!record.objectSprite)
      if (auto* look = icon.Get<engine::SpriteRenderer>()) {
        look->sprite = record.sprite;
        look->sortingOrder = 1;
      }
    if (record.partPrefab) {
      engine::Object& part = world().Instantiate(*record.partPrefab, &icon.transform());
      part.transform().localPosition = Vec3(0);
      part.name = "Anim";
      // The part stays hidden until Click looks it up by the name "Anim" and shows it.
      part.SetActive(false);
    }
    if (auto* caption = icon.GetInChildren<engine::TextMesh>(true)) gameNameMashes[i] = *caption;
  }
  clapsMax = 24;
  clapsMin = -24;
  start = true;
  // The top menu has a key of its own, which survives SetGameNumber; a submenu's Menu_Pos is
  // deleted there after one use.
  const char* key = IsTopMenu() ? "MainMenu_Pos" : "Menu_Pos";
  if (Prefs::HasKey(key)) {
    SetGameNumber(Prefs::GetFloat(key), next);
  } else if (scrollBar) {
    // With nothing stored the strip moves startGame - 1 spacings, so a startGame of 1 leaves it
    // where it was built.
    scrollBar->SetPosition(scrollBar->position() - Vec3(ofsetDir * static_cast<float>(startGame - 1), 0, 0));
  }
  if (engine::Application::isMobile()) mouseInput = false;
}

void ScreenScroll::SetGameNumber(float gamePos, bool advance) {
  float offset = advance ? ofsetDir : 0;
  // Menu_next cancels the step to the next game once and is then forgotten.
  if (Prefs::HasKey("Menu_next")) {
    Prefs::DeleteKey("Menu_next");
    offset = 0;
  }
  // With clapsMin at -24 and a spacing of 6, a target below -27 takes a submenu to scene 31; the
  // top menu only clamps.
  if (gamePos - offset < clapsMin - ofsetDir / 2 && !IsTopMenu()) SceneManagerExtra::LoadScene(31);
  if (scrollBar) {
    Vec3 p = scrollBar->position();
    p.x = std::clamp(gamePos - offset, clapsMin, clapsMax);
    scrollBar->SetPosition(p);
  }
  Prefs::DeleteKey("Menu_Pos");
}

float ScreenScroll::GetGameNumber() const {
  if (!scrollBar) return 0;
  if (train) return scrollBar->eulerAngles().z;
  return scrollBar->position().x;
}

float ScreenScroll::WheelAngle() const {
  if (!par) return 0;
  const engine::Quat q = par->rotation();
  // The wheel turns about z alone, so z and w hold its whole rotation. Doubling atan2 can give up
  // to 360 degrees either way, which Signed folds back.
  return Signed(glm::degrees(2 * std::atan2(q.z, q.w)));
}

void ScreenScroll::BuildTrain() {
  engine::Object& centre = world().CreateObject("Obj");
  // The centre lies one radius below the origin, so the top of the wheel, a quarter turn round, is
  // exactly at the origin.
  centre.transform().SetPosition({0, -minus, 0});
  par = centre.transform();
  scrollBar = par;
  vagons.clear();
  const size_t n = sprites.size();
  // The extra pass at k == n places the locomotive after the last car. Its name "00" makes Click
  // ignore it.
  for (size_t k = 0; k <= n; ++k) {
    const bool isLocomotive = k == n;
    const engine::Object* original = nullptr;
    if (isLocomotive) {
      original = locomotive.Get();
      if (original == nullptr) continue;
    } else {
      original = sprites[k].objectSprite.Get() != nullptr ? sprites[k].objectSprite.Get() : iteamPrefsb.Get();
      if (original == nullptr) continue;
    }
    // `num` is the number of places on the full circle, so n cars and the locomotive need num to
    // be at least n + 1 or they overlap.
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(num);
    const Vec3 at{minus * std::cos(a), minus * std::sin(a) - minus, 0};
    engine::Object& car = world().Instantiate(*original, at, engine::Quat(1, 0, 0, 0));
    car.name = isLocomotive ? "00" : std::to_string(sprites[k].sceneNumber);
    auto* look = car.Get<engine::SpriteRenderer>();
    if (!isLocomotive && !sprites[k].objectSprite && look != nullptr) look->sprite = sprites[k].sprite;
    if (look != nullptr) look->sortingOrder = 3;
    vagons.emplace_back(car.transform());
    SetZ(car.transform(), startXRotation + AngleOf(at - par->position()));
    car.Add<aminTrainAnimation>();
    if (!isLocomotive && sprites[k].partPrefab) {
      engine::Object& part = world().Instantiate(*sprites[k].partPrefab, &car.transform());
      part.transform().localPosition = Vec3(0);
      part.transform().localRotation = engine::Quat(1, 0, 0, 0);
      part.name = "Anim";
      part.SetActive(false);
    }
    if (!isLocomotive && !sprites[k].objectSprite && wheelPrefab) {
      const Vec3 places[2] = {carWheels ? Vec3(1.81f, 0, 0) : Vec3(-0.67f, 0, 0),
                              carWheels ? Vec3(-1.87f, 0, 0) : Vec3(1.3f, 0, 0)};
      for (const Vec3 place : places) {
        engine::Object& wheel = world().Instantiate(*wheelPrefab, &car.transform());
        wheel.transform().localPosition = place;
        // A random start angle keeps the wheels from turning in visible step.
        wheel.transform().SetLocalEulerAngles({0, 0, static_cast<float>(world().random.Range(0, 180))});
        if (carWheels) wheel.transform().localScale = Vec3(0.8f, 0.8f, 0);
        if (auto* r = wheel.Get<engine::SpriteRenderer>()) r->sortingOrder = 4;
      }
    }
    car.transform().SetParent(par.Get(), true);
  }
  if (engine::Application::isMobile()) mouseInput = false;
  const bool stored = Prefs::HasKey("Menu_Pos");
  StartRoutine(StartTrain(*this, stored ? Prefs::GetFloat("Menu_Pos") : NothingStored, stored && next));
}

engine::Routine ScreenScroll::StartTrain(engine::Ref<ScreenScroll> self, float pos, bool advance) {
  if (pos == NothingStored) pos = rotMin;
  if (Prefs::HasKey("Menu_next")) {
    advance = false;
    Prefs::DeleteKey("Menu_next");
  }
  float t = 0;
  if (Prefs::HasKey("BackButton")) {
    // Starting at exactly EntrySeconds skips the ride in but still allows one pass, which the
    // wheel needs to be set to its target before the loop ends.
    t = EntrySeconds;
    Prefs::DeleteKey("BackButton");
  }
  while (ScreenScroll* menu = self.Get()) {
    if (t / EntrySeconds > 1) {
      menu->start = true;
      Prefs::DeleteKey("Menu_Pos");
      co_return;
    }
    const float target = angelToFloat(pos) + (advance ? menu->minus : 0);
    // The wheel rides in from -180 degrees: for a target of 30 it stands at -75 halfway.
    SetZ(*menu->par, (target + 180) * std::clamp(t / EntrySeconds, 0.0f, 1.0f) - 180);
    // The clock runs at 1.5 times real time, so the two units of EntrySeconds last about 1.3
    // seconds.
    t += 1.5f * menu->world().time.deltaTime;
    menu->RotateIng();
    co_await engine::wait::NextFrame{};
  }
}

void ScreenScroll::Update() {
  if (!train) {
    FlatFrame();
    return;
  }
  if (!start || !menuActive) return;
  const double now = world().time.time;
  if (InputDown()) {
    time = now;
    old = touchPos = GetInputPos();
    isDrag = true;
  } else if (InputUp()) {
    if (now - time < TapSeconds && glm::distance(touchPos, GetInputPos()) < TapPixels) Click();
    isDrag = false;
    acselrate = true;
  }
  // Asked again because Click may just have lowered it; the wheel then stays still under the
  // tapped car.
  if (!menuActive) return;
  DragTrain();
  if (!world().input.GetMouseButton(0)) RotateIng();
}

float ScreenScroll::PointerAngle(Vec2 screen) const {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return 0;
  const Vec3 w = camera->ScreenToWorldPoint(Vec3(screen, 0));
  return AngleOf(w - par->position());
}

void ScreenScroll::DragTrain() {
  const auto& input = world().input;
  const Vec2 pointer = Vec2(input.mousePosition());
  const float before = WheelAngle();
  if (input.GetMouseButtonDown(0)) {
    oldX = pointer.x;
    // The gap between wheel and finger is fixed at the press, so the wheel doesn't jump: at 10
    // degrees with the finger at 80 the gap is -70, and a finger at 85 puts the wheel at 15.
    deltaAng = before - PointerAngle(pointer);
    if (worldTurn) rotOfset = worldTurn->eulerAngles().z - before;
    held = true;
  }
  // Only a press seen by this method starts a drag; a button already down when the menu became
  // active does nothing.
  const bool holding = held && input.GetMouseButton(0);
  if (!input.GetMouseButton(0)) held = false;
  const float z = before;
  if (holding) {
    // While held, this speed only spins the cars' wheels and is saved for the coast after release.
    // A move right by a tenth of the screen gives -5.
    speedRot = (pointer.x - oldX) / input.screenSize.x * -50;
    oldX = pointer.x;
    if ((z > rotMax || z < rotMin) && z * speedRot > 0) {
      const float e = z > rotMax ? std::abs(z) - rotMax : std::abs(z) + rotMin;
      speedRot *= (1 - (e - 30) / 10) * 0.99f;
    }
    SetZ(*par, deltaAng + PointerAngle(pointer));
  } else {
    // After release the speed loses a tenth each frame and the wheel is drawn 6% of the way back
    // into its range. Both go by frames, not seconds. Inside the range the pull does nothing.
    speedRot *= 0.9f;
    const engine::Quat toward = engine::EulerToQuat({0, 0, std::clamp(z, rotMin, rotMax)});
    par->SetRotation(glm::slerp(par->rotation(), toward, 0.06f));
    speedRot = std::clamp(speedRot, -MaxSpin, MaxSpin);
    // The angle is read again after the pull, so pull and coast add up.
    SetZ(*par, WheelAngle() + speedRot);
  }
  // Signed makes a step from 179 to -179 count as 2 degrees. The background keeps the offset taken
  // at the press and ignores turns of 0.1 degrees or less.
  if (std::abs(Signed(WheelAngle() - before)) > 0.1f && worldTurn) SetZ(*worldTurn, WheelAngle() + rotOfset);
  TurnCars(speedRot * 5);
}

void ScreenScroll::TurnCars(float childDegrees) {
  for (const auto& ref : vagons) {
    engine::Transform* car = ref.Get();
    if (car == nullptr) continue;
    // Each car's angle is worked out afresh from its place on the wheel, so no error builds up;
    // the children's spin below is added to what they had.
    SetZ(*car, startXRotation + AngleOf(car->position() - par->position()));
    for (int i = 0; i < car->childCount(); ++i) {
      engine::Transform& child = car->GetChild(i);
      if (child.name() == "Anim" || child.name() == "Ignore") continue;
      child.localRotation = child.localRotation * engine::EulerToQuat({0, 0, childDegrees});
    }
  }
}

void ScreenScroll::RotateIng() {
  // Idle motion for a wheel that is nearly still. During the ride in `start` is down, so the cars'
  // wheels turn but the background does not.
  if (std::abs(speedRot) >= 0.1f) return;
  TurnCars(world().time.deltaTime * 140);
  if (start && worldTurn) SetZ(*worldTurn, worldTurn->eulerAngles().z - 6 * world().time.deltaTime);
}

void ScreenScroll::FlatFrame() {
  if (!scrollBar) return;
  for (int i = 0; i < scrollBar->childCount(); ++i)
    if (auto* caption = scrollBar->GetChild(i).object().GetInChildren<engine::TextMesh>(true)) {
      caption->layout.autoSize = false;
      caption->layout.fontSize = CaptionPoints * engine::kUnitsPerPoint;
    }
  if (!menuActive) return;
  ScaleUpdate();
  const double now = world().time.time;
  const float dt = world().time.deltaTime;
  if (InputDown()) {
    time = now;
    old = touchPos = GetInputPos();
    isDrag = true;
  } else {
    if (InputUp()) {
      if (now - time < FlatTapSeconds && glm::distance(touchPos, GetInputPos()) < FlatTapPixels) Click();
      isDrag = false;
      acselrate = true;
      const Vec3 strip = scrollBar->position();
      // `diraction` points against the finger, so subtracting it carries the strip on: a level
      // swipe right at 1500 pixels a second coasts 1.5 units right.
      coast = Vec3(strip.x - diraction * speed, strip.y, strip.z);
    }
    if (!isDrag) {
      const Vec3 strip = scrollBar->position();
      // The strip first coasts to within 0.1 of its target and only then settles on a slot; doing
      // both at once would make the two pulls compete.
      if (acselrate) {
        const Vec3 target(std::clamp(coast.x, clapsMin, clapsMax), coast.y, coast.z);
        scrollBar->SetPosition(glm::mix(strip, target, std::clamp(10 * dt, 0.0f, 1.0f)));
        if (glm::distance(scrollBar->position(), target) < 0.1f) {
          acselrate = false;
          coast = Vec3(0);
        }
      } else if (ofsetDir != 0) {
        // With a spacing of 5, a strip at 7 settles at 5.
        const float slot = std::nearbyint(strip.x / ofsetDir) * ofsetDir;  // halves go to the even slot
        scrollBar->SetPosition({strip.x + (slot - strip.x) * std::clamp(2 * dt, 0.0f, 1.0f), strip.y, strip.z});
      }
      UpdateGameName();
      return;
    }
  }
  const Vec2 p = GetInputPos();
  const Vec2 moved = (p - old) * diractionAspect;
  // On the frame of the press p equals old; the length test avoids normalising a zero vector,
  // which has no direction.
  diraction = glm::length(moved) > 0 ? -glm::normalize(moved).x : 0;
  speed = dt > 0 ? glm::distance(p, old) / dt / 1000 : 0;
  Vec3 strip = scrollBar->position();
  // `sensit` is in pixels per unit. At 100, a finger that moved 50 pixels sets a target half a
  // unit away, and the strip goes 0.15 of it this frame.
  const float target = std::clamp(strip.x + (p.x - old.x) / sensit, clapsMin, clapsMax);
  strip.x += (target - strip.x) * DragFollow;
  scrollBar->SetPosition(strip);
  old = p;
  UpdateGameName();
}

// The icon nearest to x = 0, the earlier child on a tie; null for the train or an empty strip.
engine::Transform* ScreenScroll::MiddleIcon() const {
  if (train || !scrollBar) return nullptr;
  engine::Transform* best = nullptr;
  for (int i = 0; i < scrollBar->childCount(); ++i) {
    engine::Transform& icon = scrollBar->GetChild(i);
    if (best == nullptr || std::abs(icon.position().x) < std::abs(best->position().x)) best = &icon;
  }
  return best;
}

int ScreenScroll::MiddleIndex() const {
  if (!scrollBar || scrollBar->childCount() == 0 || ofsetDir == 0) return 0;
  // Counts the spacings between the first icon and the middle: at x = 10 with a spacing of 5 the
  // middle child is 2. This holds only while the icons stand evenly in child order.
  return static_cast<int>(std::nearbyint(std::abs(scrollBar->GetChild(0).position().x) / ofsetDir));
}

void ScreenScroll::UpdateGameName() {
  if (!scrollBar) return;
  const int c = MiddleIndex();
  // Covers the middle icon and one neighbour on each side; for c = 2 these are children 1 to 3.
  const int last = std::min({c + 2, scrollBar->childCount(), static_cast<int>(gameNameMashes.size())});
  for (int i = std::max(c - 1, 0); i < last; ++i) {
    engine::TextMesh* caption = gameNameMashes[static_cast<size_t>(i)].Get();
    if (caption == nullptr) continue;
    caption->color.a = 1 - std::abs(scrollBar->GetChild(i).position().x / CaptionFade);
  }
}

void ScreenScroll::ScaleUpdate() {
  // The first call only remembers the icons, and scaling starts with the next frame. Icons added
  // to the strip later are not picked up until Start clears the list.
  if (!transformsData) {
    engine::log::Debug("Crateing");
    transformsData.emplace();
    for (int i = 0; i < scrollBar->childCount(); ++i) transformsData->emplace_back(scrollBar->GetChild(i));
    return;
  }
  const UpdateScroll job{world().time.deltaTime, MiddleIndex(), 0, scrollBar->childCount()};
  std::vector<engine::Transform*> icons;
  icons.reserve(transformsData->size());
  for (const auto& icon : *transformsData) icons.push_back(icon.Get());
  // The job is copied into the callback and each call changes its own icon alone, so the order of
  // the calls doesn't matter.
  engine::jobs::ForEachTransform(
      icons, [job](size_t index, engine::Transform& icon) { job.Execute(static_cast<int>(index), icon); });
}

void ScreenScroll::UpdateScroll::Execute(int index, engine::Transform& icon) const {
  if (index < std::max(start - 1, 0) || index >= std::min(start + 2, lenght)) return;
  const float d = glm::length(icon.position());
  // An icon 5 units from the world origin tends to 0.8 and one at 8 or beyond to 0.5. Past 5 units
  // it therefore settles below SideScale, and Click treats it as a side icon.
  const float target = d > 0 ? std::clamp(NearScale / d, 0.5f, 1.0f) : 1.0f;
  icon.localScale += (Vec3(target) - icon.localScale) * std::clamp(5 * _delatTime, 0.0f, 1.0f);
}

engine::Routine ScreenScroll::ScrollClickMove(engine::Ref<ScreenScroll> self, Vec3 position) {
  // Click lowered the flag before starting this routine; raising it here gives the menu back its
  // input.
  menuActive = true;
  float a = 0;
  co_await engine::wait::NextFrame{};
  while (ScreenScroll* menu = self.Get()) {
    a += 1.5f * menu->world().time.deltaTime;
    menu->UpdateGameName();
    if (a >= 1 || !menu->scrollBar) co_return;
    // Mixes from the strip's present place with a growing share, so the move eases instead of
    // running at an even speed.
    menu->scrollBar->SetPosition(glm::mix(menu->scrollBar->position(), position, std::clamp(a, 0.0f, 1.0f)));
    co_await engine::wait::NextFrame{};
  }
}

void ScreenScroll::Click() {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr || !scrollBar) return;
  const Vec2 screen = Vec2(world().input.mousePosition());
  Vec3 point = camera->ScreenToWorldPoint(Vec3(screen, 0));
  point.z = 0;
  engine::Transform* icon = nullptr;
  for (int i = 0; i < scrollBar->childCount(); ++i) {
    engine::Transform& child = scrollBar->GetChild(i);
    Vec3 centre = child.position() + child.up() * multiplayUp;
    centre.z = 0;
    // The radius follows the icon's scale: a flat icon at half size is hit within 3 times
    // `multiplay`. Where circles overlap, the first child wins.
    const float radius = multiplay * (train ? 3.0f : 6.0f) * child.localScale.x;
    if (glm::distance(centre, point) < radius) {
      icon = &child;
      break;
    }
  }
  if (icon == nullptr) return;
  // A tap on a small side icon only scrolls: one on the right half of the screen moves the strip
  // by -ofsetDir.
  if (!train && icon->localScale.x < SideScale) {
    menuActive = false;
    const float step = screen.x > world().input.screenSize.x / 2 ? -ofsetDir : ofsetDir;
    StartRoutine(ScrollClickMove(*this, scrollBar->position() + Vec3(step, 0, 0)));
    return;
  }
  if (icon->name() == "00") return;
  if (IsTopMenu()) {
    Prefs::SetFloat("MainMenu_Pos", GetGameNumber());
  } else {
    const Vec3 direction = icon->position() - scrollBar->position();
    // On the wheel this is the turn that brings the tapped car to the top: a car at 60 degrees
    // needs 30 more, so the next menu opens with it there.
    const float a = Signed(90 - AngleOf(direction));
    Prefs::SetFloat("Menu_Pos", scrollBar->eulerAngles().z + a);
  }
  const int scene = std::stoi(icon->name());
  for (int i = 0; i < icon->childCount(); ++i) {
    if (icon->GetChild(i).name() != "Ignore") continue;
    engine::Transform& ignore = icon->GetChild(i);
    for (int k = 0; k < ignore.childCount(); ++k) {
      auto* skeleton = ignore.GetChild(k).object().Get<engine::ClipPlayer>();
      if (skeleton == nullptr) continue;
      const std::string playing = skeleton->clip ? skeleton->clip->name : std::string();
      for (const engine::ClipPtr& clip : skeleton->clips)
        if (clip && clip->name != playing) {
          // A clip may be shared, so the looping flag is set on a copy. The first clip with
          // another name than the one playing is taken.
          auto looping = std::make_shared<engine::Clip>(*clip);
          looping->loop = true;
          skeleton->clip = looping;
          skeleton->time = 0;
          break;
        }
    }
  }
  if (!train) {
    if (auto* own = icon->object().Get<engine::Animator>()) own->SetTrigger("Clicked");
    // This runs before the "Anim" parts are shown below, so a part still hidden gets no trigger.
    for (engine::Animator* part : icon->object().GetAllInChildren<engine::Animator>())
      if (part->object().activeInHierarchy()) part->SetTrigger("Clicked");
  }
  if (world().activeScene().buildIndex() == StatisticsMenuIndex) {
    LocalEventLog::Current().Append({{"service", "engine"},
                                     {"event", "Min_Menu"},
                                     {"GameName", GameNames::GetGame(scene, TrackType::SubGameName)}});
  }
  for (int i = 0; i < icon->childCount(); ++i)
    if (icon->GetChild(i).name() == "Anim") icon->GetChild(i).object().SetActive(true);
  if (icon->childCount() > 0) icon->GetChild(0).object().SetActive(true);
  // Keeps a second tap from launching another game while this one loads.
  menuActive = false;
  const Animation::AnimationController animation;
  const engine::Ref<engine::Transform> target(icon);
  const engine::Ref<ScreenScroll> self(this);
  animation.ScaleMove(*this, target, Vec3(1.02f), 1, [self, target] {
    if (ScreenScroll* menu = self.Get()) Animation::AnimationController().ScaleMove(*menu, target, Vec3(1), 1);
  });
  if (!world().HasScene(scene)) {
    // A game not built yet: the car answers the tap and the menu stays.
    animation.WaitFor(*this, [] { menuActive = true; }, UnbuiltPause);
    return;
  }
  // Signals the white veil, which starts its fade and lowers the flag again.
  if (train) isDown = true;
  asyncOperation = SceneManagerExtra::LoadSceneAsync(scene);
  // Holds the loaded scene back so that the tap's animation can play for LaunchDelay seconds.
  if (asyncOperation) asyncOperation->allowSceneActivation = false;
  const std::shared_ptr<engine::AsyncLoad> load = asyncOperation;
  animation.WaitFor(*this, [load] { load->allowSceneActivation = true; }, LaunchDelay);
}

void aminTrainAnimation::Start() {
  startPosition = transform().localPosition;
  offset += std::numbers::pi_v<float> / 2;
  _offset = offset;
}

void aminTrainAnimation::Update() {
  const engine::Transform* parent = transform().parent();
  if (parent == nullptr) return;
  // One bob takes about 1.6 seconds. Unscaled time keeps the cars moving even when game time is
  // slowed or stopped.
  const float b = std::sin(_offset + 4 * static_cast<float>(world().time.unscaledTime));
  Vec3 v = parent->rotation() * (parent->position() - transform().position());
  if (glm::length(v) > 0) v = glm::normalize(v);
  // Set from the resting place each frame, so the swing stays within 0.1 units and never drifts.
  transform().localPosition = startPosition + v * b * 0.1f;
}

}  // namespace kivro
