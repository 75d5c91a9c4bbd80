/*
 * Plays the intros as timed sequences of moves, scalings and sounds. Most are static coroutines
 * that hold a Ref to their component and fetch it again before using it after a wait, since the
 * component may be gone by then; the flash-cards one advances through callbacks guarded the same
 * way. Start usually begins a held load through CommonStart, and the sequence ends in
 * ReleaseAfter, often with the time VoiceRest works out so that the voice is not cut off. The
 * numbers sequence has no held load and changes scene itself.
 */
#include "menus/intros.h"

#include <algorithm>
#include <array>

#include "shell/animation_controller.h"
#include "shell/audio_spell.h"
#include "shell/scene_manager.h"
#include "shell/statistics.h"

namespace kivro {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using Anim = Animation::AnimationController;

// At 0.02 s a frame this covers a tenth of the remaining way, so a fall starts fast and slows
// toward its goal.
constexpr float FallFraction = 5;  // of the remaining way, per second
constexpr float VoiceNear = 5;     // units from home at which a falling title speaks
// Distance that counts as arrived. Moving by a fraction of the rest only creeps closer, so a loop
// waiting for the exact spot could run on long after the motion is invisible.
constexpr float Home = 0.1f;

// The returned handle decides the timing here and in the two helpers below: a caller that awaits
// it goes on when the animation has ended, one that drops it lets the animation run beside the
// next steps.
engine::RoutineHandle Grow(engine::Component& host, const Ref<Transform>& t, float scale, float speed,
                           Animation::Action done = {}) {
  return Anim().ScaleMove(host, t, Vec3(scale), speed, std::move(done));
}

engine::RoutineHandle MoveTo(engine::Component& host, const Ref<Transform>& t, Vec3 at, float speed,
                             Animation::Action done = {}) {
  return Anim().MoveTo(host, t, at, speed, std::move(done));
}

engine::RoutineHandle MoveOnto(engine::Component& host, const Ref<Transform>& t, const Ref<Transform>& onto,
                               float speed, Animation::Action done = {}) {
  return Anim().MoveTo(host, t, onto, speed, std::move(done));
}

void Play(const Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip, float volume = 1) {
  if (auto* s = source.Get(); s != nullptr && clip) s->PlayOneShot(clip, volume);
}

// Null when the index is past the end, so a short or empty list skips a sound. The pointer leads
// into the list itself and holds only while the list is not resized.
template <class T>
const T* At(const std::vector<T>& list, size_t i) {
  return i < list.size() ? &list[i] : nullptr;
}

float Length(const engine::AudioClipPtr& clip) { return clip ? clip->length() : 0; }

/// How long a voice sounds from the moment it is asked for: it waits for the music to come down.
float Heard(const engine::AudioClipPtr& clip) { return clip ? Length(clip) + kSpeechLead : 0; }

/// One frame of a fall toward home by a fixed fraction of the rest; true once home.
bool FallStep(Transform& t, Vec3 home, float dt) {
  // The clamp matters on slow frames: from 0.2 s upward the factor would pass 1 and throw the part
  // beyond its goal, whereas now it lands exactly there.
  t.SetPosition(glm::mix(t.position(), home, std::clamp(FallFraction * dt, 0.0f, 1.0f)));
  return glm::distance(t.position(), home) <= Home;
}

}  // namespace

void IntroBase::CommonStart(int buildIndex) {
  SceneManagerExtra::StartService();
  asyncOperation = SceneManagerExtra::LoadSceneAsync(buildIndex);
  // Activation is held back at once, so that a load which finishes early waits for the release
  // instead of cutting the intro short.
  if (asyncOperation) asyncOperation->allowSceneActivation = false;
}

void IntroBase::Release() {
  if (*released_ || !asyncOperation) return;
  *released_ = true;
  asyncOperation->allowSceneActivation = true;
}

// With a length of 3 s, 2 s elapsed and an extra of 0.5 s the result is 1.5 s. After 3 s or more
// it is 0, and the extra is dropped too.
float IntroBase::VoiceRest(double now, double startedAt, float length, float extra) {
  const auto elapsed = static_cast<float>(now - startedAt);
  return length > elapsed ? length - elapsed + extra : 0;
}

void IntroBase::ReleaseAfter(engine::Component& host, float seconds) {
  // VoiceRest gives 0 for a voice that is already over, and then the release happens right away
  // without a timer.
  if (seconds <= 0) {
    Release();
    return;
  }
  // The callback takes shared copies of the load and the flag rather than this, so it does not
  // depend on the intro's lifetime. The shared flag also keeps a timer and a direct Release from
  // both letting the load in.
  Anim().WaitFor(
      host,
      [load = asyncOperation, released = released_] {
        if (*released || !load) return;
        *released = true;
        load->allowSceneActivation = true;
      },
      seconds);
}

// Shapes.

void ShapesTitleController::Start() {
  CommonStart();
  StartRoutine(allShapes(*this));
}

// Brings one shape out of the hand: it appears there at scale 0.3, grows to 0.8, then pops and
// flies to its point. Ends quietly if the shape or the hand is missing.
engine::Routine ShapesTitleController::shapeDo(Ref<ShapesTitleController> self, Ref<Transform> shape,
                                               Ref<Transform> point) {
  ShapesTitleController* c = self.Get();
  if (c == nullptr || !shape || !c->hand) co_return;
  shape->object().SetActive(true);
  shape->localScale = Vec3(0.3f);
  shape->SetPosition(c->hand->position());
  co_await Grow(*c, shape, 0.8f, 0.5f);
  c = self.Get();
  if (c == nullptr) co_return;
  if (const auto* pop = At(c->sounds, 0)) Play(c->audioSource, *pop, c->world().random.Range(0.7f, 1.0f));
  if (auto* source = c->audioSource.Get()) source->pitch = c->world().random.Range(1.0f, 1.3f);
  // Not awaited, so the last growth to full size happens in flight; the routine's end depends on
  // the move alone.
  Grow(*c, shape, 1, 1);
  co_await MoveOnto(*c, shape, point, 25);
}

engine::Routine ShapesTitleController::allShapes(Ref<ShapesTitleController> self) {
  ShapesTitleController* c = self.Get();
  if (c == nullptr) co_return;
  for (size_t i = 0; i < c->shapes.size() && i < c->shapesPoints.size(); ++i) {
    // Waiting for the whole inner routine makes the shapes come one after another, each starting
    // when the one before has landed.
    co_await c->StartRoutine(shapeDo(self, c->shapes[i], c->shapesPoints[i]));
    c = self.Get();
    if (c == nullptr) co_return;
  }
  if (auto* board = c->spriteRenderer.Get(); board != nullptr && c->clearShapes) board->sprite = c->clearShapes;
  if (Transform* fox = c->fox.Get()) {
    const Ref<Transform> foxRef = c->fox;
    // The fox hops up by 1 and then drops by 30 from where it is, ending 29 below its start. The
    // rest of the routine does not wait for it.
    MoveTo(*c, foxRef, fox->position() + Vec3(0, 1, 0), 10, [self, foxRef] {
      ShapesTitleController* me = self.Get();
      if (me != nullptr && foxRef) MoveTo(*me, foxRef, foxRef->position() - Vec3(0, 30, 0), 15);
    });
  }
  if (const auto* voice = At(c->sounds, 1)) Speak(*voice, c->audioSource);
  // Noted right after the voice is asked for. The mascot's arrival callback subtracts it from the
  // scene time, so the flight counts as part of the voice's time.
  c->ti = c->world().time.time;
  if (!c->kivro || !c->kivroPoint) co_return;
  MoveTo(*c, c->kivro, c->kivroPoint->position(), 20, [self] {
    ShapesTitleController* me = self.Get();
    if (me == nullptr) return;
    const auto* voice = At(me->sounds, 1);
    me->ReleaseAfter(*me, VoiceRest(me->world().time.time, me->ti, voice ? Heard(*voice) : 0, 0));
  });
}

// Animal houses.

void SplashAnimalHome::Start() {
  CommonStart();
  StartRoutine(AnimalsSplash(*this));
}

engine::Routine SplashAnimalHome::AnimalsSplash(Ref<SplashAnimalHome> self) {
  SplashAnimalHome* c = self.Get();
  if (c == nullptr) co_return;
  if (c->kivro) c->kivro->localScale = Vec3(0);
  if (c->animal) c->animal->localScale = Vec3(0);
  if (c->logo) c->logo->localScale = Vec3(0.5f);
  for (size_t i = 0; i < c->animals.size() && i < c->animalsPlaces.size(); ++i) {
    // Later animals are sent faster: speeds 10, 12, 14 and so on.
    co_await MoveOnto(*c, c->animals[i], c->animalsPlaces[i], 10 + 2 * static_cast<float>(i));
    c = self.Get();
    if (c == nullptr) co_return;
  }
  if (c->logo && c->logoPoint) {
    Grow(*c, c->logo, 1, 1);
    // The logo first stops 0.2 below its point and then rises onto it at a third of the speed,
    // which gives a small settling bounce.
    co_await MoveTo(*c, c->logo, c->logoPoint->position() - Vec3(0, 0.2f, 0), 15);
    c = self.Get();
    if (c == nullptr) co_return;
    co_await MoveOnto(*c, c->logo, c->logoPoint, 5);
    c = self.Get();
    if (c == nullptr) co_return;
  }
  // The animal grows at half the speed beside the mascot, which swells to 1.1 and then settles at
  // 1.
  Grow(*c, c->animal, 1, 0.5f);
  co_await Grow(*c, c->kivro, 1.1f, 1);
  c = self.Get();
  if (c == nullptr) co_return;
  co_await Grow(*c, c->kivro, 1, 0.5f);
  c = self.Get();
  if (c == nullptr) co_return;
  Speak(c->audioClip, c->audioSource);
  // The animal's step down below uses up part of the voice's time. If Heard gives 3 s and the step
  // takes 0.2 s, the release comes after 3 - 0.2 + 0.2 = 3 s more.
  const double t0 = c->world().time.time;
  if (c->animal) {
    co_await MoveTo(*c, c->animal, c->animal->position() - Vec3(0, 1, 0), 5);
    c = self.Get();
    if (c == nullptr) co_return;
  }
  c->ReleaseAfter(*c, VoiceRest(c->world().time.time, t0, Heard(c->audioClip), 0.2f));
}

// Big and small.

void SplashBigSmall::Start() {
  CommonStart();
  StartRoutine(BigSmall(*this));
}

engine::Routine SplashBigSmall::BigSmall(Ref<SplashBigSmall> self) {
  SplashBigSmall* c = self.Get();
  if (c == nullptr) co_return;
  for (size_t pass = 0; pass < 3; ++pass) {
    // With two spawn places the passes take items 0 and 1, then 2 and 3, then 4 and 5. Both loops
    // below also stop at the end of the lists, so fewer items only shorten the show.
    const size_t base = 2 * pass;
    for (size_t k = 0; k < c->spawnPlaces.size() && base + k < c->iteams.size(); ++k) {
      const Ref<Transform> item = c->iteams[base + k];
      if (!item || !c->spawnPlaces[k]) continue;
      item->SetPosition(c->spawnPlaces[k]->position());
      item->localScale = Vec3(0);
      co_await Grow(*c, item, 1, 1);
      c = self.Get();
      if (c == nullptr) co_return;
      if (const auto* pop = At(c->audioClip, 0)) Play(c->audioSource, *pop);
    }
    // A second loop, so that the items of a pass have all appeared at the spawn places before the
    // first one leaves for its own place.
    for (size_t k = 0; k < c->spawnPlaces.size() && base + k < c->iteams.size() && base + k < c->iteamsPlaces.size();
         ++k) {
      co_await MoveOnto(*c, c->iteams[base + k], c->iteamsPlaces[base + k], 30);
      c = self.Get();
      if (c == nullptr) co_return;
    }
  }
  if (!c->logo) co_return;
  c->logo->object().SetActive(true);
  // The resting place must be read before the logo is lifted to height 15, because the fall below
  // steers back to it.
  const Vec3 home = c->logo->position();
  c->logo->SetPosition({home.x, 15, 0});
  if (c->bigsmall) c->bigsmall->localScale = Vec3(0);
  for (const auto& a : c->animals) Grow(*c, a, 0, 1);
  // Items keep their x while they sink to -15. Neither this nor the shrinking animals are awaited,
  // so the stage clears while the logo falls.
  for (const auto& item : c->iteams)
    if (item) MoveTo(*c, item, {item->position().x, -15, 0}, 15);
  // The logo spends several frames within VoiceNear of home; the flag lets only the first of them
  // start the voice.
  bool spoken = false;
  while ((c = self.Get()) != nullptr && c->logo && glm::distance(c->logo->position(), home) > Home) {
    if (!spoken && glm::distance(c->logo->position(), home) < VoiceNear) {
      spoken = true;
      if (const auto* voice = At(c->audioClip, 1)) Speak(*voice, c->audioSource);
    }
    FallStep(*c->logo, home, c->world().time.deltaTime);
    co_await engine::wait::NextFrame{};
  }
  // The loop also ends when the component or the logo has gone, so both are checked again before
  // the landing is played.
  if (c == nullptr || !c->logo) co_return;
  MoveTo(*c, c->logo, c->logo->position() + Vec3(0, 2, 0), 2);
  co_await Grow(*c, c->bigsmall, 1.2f, 1);
  c = self.Get();
  if (c == nullptr) co_return;
  if (const auto* pop = At(c->audioClip, 0)) Play(c->audioSource, *pop);
  co_await Grow(*c, c->bigsmall, 1, 0.5f);
  c = self.Get();
  if (c == nullptr) co_return;
  c->ReleaseAfter(*c, 1);
}

// Colours.

void SplashColors::Start() {
  CommonStart();
  StartRoutine(IESplashColors(*this));
  TitleStatistics::SecondaryAnalyticsIntegration();
}

engine::Routine SplashColors::IESplashColors(Ref<SplashColors> self) {
  SplashColors* c = self.Get();
  if (c == nullptr) co_return;
  for (size_t i = 0; i < c->fishes.size() && i < c->fishesPoints.size(); ++i) {
    if (!c->fishesPoints[i]) continue;
    co_await MoveTo(*c, c->fishes[i], c->fishesPoints[i]->position(), 25);
    c = self.Get();
    if (c == nullptr) co_return;
    if (const auto* arrival = At(c->audioClips, 0)) Play(c->audioSource, *arrival);
  }
  co_await engine::wait::Seconds{0.5};
  c = self.Get();
  if (c == nullptr) co_return;
  for (const auto& f : c->fishes) Grow(*c, f, 0, 1);
  for (const auto& s : c->ships) Grow(*c, s, 0, 1);
  // Used again after several waits, so audioClips must not be resized while the routine runs. It
  // is read there only once the component is known to be alive.
  const auto* voice = At(c->audioClips, 1);
  if (voice != nullptr) Speak(*voice, c->audioSource);
  co_await Grow(*c, c->logo, 1, 2);
  c = self.Get();
  if (c == nullptr) co_return;
  co_await Grow(*c, c->colors, 1.2f, 1);
  c = self.Get();
  if (c == nullptr) co_return;
  co_await Grow(*c, c->colors, 1, 0.5f);
  c = self.Get();
  if (c == nullptr) co_return;
  // The time counts from here, after the word has settled. If Heard gives 3 s and the callback
  // finds 1 s gone, it asks for 3 - 1 + 0.5 = 2.5 s more; a voice shorter than that 1 s leads to
  // an immediate release.
  const double t0 = c->world().time.time;
  const float length = voice != nullptr ? Heard(*voice) : 0;
  Anim().WaitFor(
      *c,
      [self, t0, length] {
        if (SplashColors* me = self.Get()) me->ReleaseAfter(*me, VoiceRest(me->world().time.time, t0, length, 0.5f));
      },
      1);
}

// Numbers.

void SplashNumbers::Start() {
  // Scaled to nothing before the routine starts, so that neither the numbers nor the mascot show
  // ahead of their entrance.
  for (const auto& n : numbers)
    if (n) n->localScale = Vec3(0);
  if (kivro) kivro->localScale = Vec3(0);
  StartRoutine(NumSplash(*this));
  SceneManagerExtra::StartService();
}

engine::Routine SplashNumbers::NumSplash(Ref<SplashNumbers> self) {
  SplashNumbers* c = self.Get();
  if (c == nullptr || !c->submarin) co_return;
  co_await MoveTo(*c, c->submarin, Vec3(0), 15);
  c = self.Get();
  if (c == nullptr) co_return;
  for (const auto& n : c->numbers) {
    co_await Grow(*c, n, 1, 1);
    c = self.Get();
    if (c == nullptr) co_return;
  }
  c->seated_ = 0;
  // The smaller of the two counts keeps both the numbers index and GetChild in range.
  const size_t seats = std::min<size_t>(c->numbers.size(), static_cast<size_t>(c->submarin->childCount()));
  for (size_t i = 0; i < seats; ++i) {
    const Ref<Transform> number = c->numbers[i];
    const Ref<Transform> seat(&c->submarin->GetChild(static_cast<int>(i)));
    if (!number) continue;
    Grow(*c, number, seat->localScale.x, 1);
    // All numbers fly at once, and each callback counts one arrival. A number becomes a child of
    // its seat, not of the submarine directly, so the seats keep their indices and the number
    // travels along when the submarine leaves.
    MoveOnto(*c, number, seat, 10, [self, number, seat] {
      SplashNumbers* me = self.Get();
      if (me == nullptr || !number || !seat) return;
      number->SetParent(seat.Get(), true);
      ++me->seated_;
    });
  }
  constexpr int Seated = 3;
  while ((c = self.Get()) != nullptr && c->seated_ < Seated) co_await engine::wait::NextFrame{};
  if (c == nullptr) co_return;
  // Must follow the wait above: a number not yet attached to its seat would be left behind.
  co_await MoveTo(*c, c->submarin, Vec3(-25, 0, 0), 15);
  c = self.Get();
  if (c == nullptr) co_return;
  if (c->kivro) {
    // The place set in the scene serves as the goal; it is read before the mascot is put above the
    // stage at height 10.
    const Vec3 home = c->kivro->position();
    c->kivro->SetPosition({0, 10, 0});
    c->kivro->localScale = Vec3(1);
    co_await MoveTo(*c, c->kivro, home, 15);
    c = self.Get();
    if (c == nullptr) co_return;
    if (c->kivro->childCount() > 0) {
      const Ref<Transform> part(&c->kivro->GetChild(0));
      Speak(c->voice, c->audioSource);
      const double spokenAt = c->world().time.time;
      co_await Grow(*c, part, 1.1f, 1);
      c = self.Get();
      if (c == nullptr) co_return;
      co_await Grow(*c, part, 1, 0.5f);
      c = self.Get();
      if (c == nullptr) co_return;
      // The main menu comes once the category has been named.
      const float rest = IntroBase::VoiceRest(c->world().time.time, spokenAt, Heard(c->voice), 0);
      // The two scalings have already used part of the voice's time. If Heard gives 3 s and they
      // took 1 s, 2 s remain; with nothing left the menu is loaded at once.
      if (rest > 0) co_await engine::wait::Seconds{rest};
      if (self.Get() == nullptr) co_return;
    }
  }
  SceneManagerExtra::LoadScene(kMainMenuScene);
}

// Puzzles.

void SplashPuzzleController::Start() {
  CommonStart();
  StartRoutine(PuzzleSplash(*this));
}

engine::Routine SplashPuzzleController::PuzzleSplash(Ref<SplashPuzzleController> self) {
  SplashPuzzleController* c = self.Get();
  if (c == nullptr) co_return;
  // An empty Ref stands for a missing silhouette, and the later steps test it and carry on without
  // one.
  const Ref<Transform> silhouette = c->hidenFigure ? Ref<Transform>(&c->hidenFigure->transform()) : Ref<Transform>();
  if (silhouette) {
    silhouette->localScale = Vec3(0.5f);
    Grow(*c, silhouette, 1, 1.5f);
  }
  for (const auto& piece : c->figurePuzzle) {
    if (!piece) continue;
    piece->localScale = Vec3(0);
    co_await Grow(*c, piece, 1, 1);
    c = self.Get();
    if (c == nullptr) co_return;
    if (const auto* pop = At(c->audioClips, 0)) Play(c->audioSource, *pop);
  }
  if (c->figurePuzzle.size() > 1) {
    // The second piece swells to 1.2 and shrinks back before any piece moves to its place.
    co_await Grow(*c, c->figurePuzzle[1], 1.2f, 0.5f);
    c = self.Get();
    if (c == nullptr) co_return;
    co_await Grow(*c, c->figurePuzzle[1], 1, 1);
    c = self.Get();
    if (c == nullptr) co_return;
  }
  for (size_t j = 0; j < c->figurePuzzle.size() && j < c->puzzlePlaces.size(); ++j) {
    co_await MoveOnto(*c, c->figurePuzzle[j], c->puzzlePlaces[j], 30);
    c = self.Get();
    if (c == nullptr) co_return;
  }
  // The single pieces give way to the whole figure at the moment they are all in place, and the
  // silhouette goes with them.
  for (const auto& piece : c->figurePuzzle)
    if (piece) piece->object().SetActive(false);
  if (!c->fullFigure || !c->kivro) co_return;
  c->fullFigure->object().SetActive(true);
  if (silhouette) silhouette->object().SetActive(false);
  Grow(*c, c->fullFigure, 0.8f, 1);
  const Vec3 figure = c->fullFigure->position();
  // FallStep works in any direction: here it carries the figure to height 15 with x and z
  // unchanged, quickly at first and slower near the top. The loop condition does the step, so no
  // frame is waited for after arrival.
  while ((c = self.Get()) != nullptr && c->fullFigure &&
         !FallStep(*c->fullFigure, {figure.x, 15, figure.z}, c->world().time.deltaTime))
    co_await engine::wait::NextFrame{};
  if (c == nullptr || !c->kivro) co_return;
  // Read before the mascot is raised to 15, as the fall below needs the original place as its
  // goal.
  const Vec3 home = c->kivro->position();
  c->kivro->object().SetActive(true);
  c->kivro->SetPosition({home.x, 15, home.z});
  for (const auto& loose : c->puzzles) {
    if (!loose) continue;
    const Vec3 p = loose->position();
    Grow(*c, loose, 1, 1);
    // A piece at (4, 2, 0) drifts to (2, 1, 0): x is halved and y drops by 1. The random slow
    // speeds keep the pieces from moving in step, and the mascot falls meanwhile.
    MoveTo(*c, loose, {0.5f * p.x, p.y - 1, p.z}, c->world().random.Range(0.1f, 0.5f));
  }
  bool spoken = false;
  while ((c = self.Get()) != nullptr && c->kivro && glm::distance(c->kivro->position(), home) > Home) {
    // The distance is tested before the step, and the flag keeps the voice to a single start.
    if (!spoken && glm::distance(c->kivro->position(), home) < VoiceNear) {
      spoken = true;
      if (const auto* voice = At(c->audioClips, 1)) Speak(*voice, c->audioSource);
    }
    FallStep(*c->kivro, home, c->world().time.deltaTime);
    co_await engine::wait::NextFrame{};
  }
  if (c == nullptr) co_return;
  if (const auto* pop = At(c->audioClips, 0)) Play(c->audioSource, *pop);
  co_await Grow(*c, c->puzzle, 1.2f, 1);
  c = self.Get();
  if (c == nullptr) co_return;
  // A fixed second rather than a rest worked out from the voice; the word settles back to its
  // normal size during it.
  c->ReleaseAfter(*c, 1);
  Grow(*c, c->puzzle, 1, 0.5f);
}

// Flash cards.

void splashFalshcardsController::Start() {
  SceneManagerExtra::StartService();
  audioSource = object().Get<engine::AudioSource>();
  CommonStart();
  // Burst reads cardsInvisible[1] without checking the size; this test, ahead of the only call to
  // it, makes that valid.
  if (cardsVidible.size() < 2 || cardsInvisible.size() < 2) return;
  const Ref<splashFalshcardsController> self(this);
  MoveOnto(*this, cardsVidible[1], cardsInvisible[1], 15, [self] {
    if (auto* me = self.Get()) me->Burst();
  });
}

// Runs when the moved card arrives. It starts the sound, the vanishing of the cards, the delayed
// voice and the two movement chains side by side.
void splashFalshcardsController::Burst() {
  if (const engine::Object* burst = particle.Get(); burst != nullptr && cardsInvisible[1]) {
    engine::Object& copy = world().Instantiate(*burst, cardsInvisible[1]->position(), burst->transform().rotation());
    copy.SetActive(true);
    world().Destroy(copy, 3);
  }
  if (const auto* sound = At(audioClips, 1)) Play(audioSource, *sound);
  // Taken at the burst, 0.5 s before the voice is asked for. The 0.5 s extra in WordStep makes up
  // for that: if Heard gives 3 s, the voice ends at 3.5 s, and a check at 2 s asks for 3 - 2 + 0.5
  // = 1.5 s.
  timeClip = world().time.time;
  for (size_t i = 0; i < cardsVidible.size(); ++i) {
    Anim().ScaleMove(*this, cardsVidible[i], Vec3(0), 1, {}, 0.2f);
    if (i < cardsInvisible.size()) Anim().ScaleMove(*this, cardsInvisible[i], Vec3(0), 1, {}, 0.2f);
  }
  const Ref<splashFalshcardsController> self(this);
  Anim().WaitFor(
      *this,
      [self] {
        splashFalshcardsController* me = self.Get();
        if (me == nullptr) return;
        if (const auto* voice = At(me->audioClips, 0)) Speak(*voice, me->audioSource);
      },
      0.5f);
  MascotStep(0);
  WordStep(0);
}

// Each arrival calls the next step, so the mascot goes to 2, dips to 1.9, rises to 2.1 and rests
// at 2. Step 4 is past the table and ends the chain, which has no part in the release.
void splashFalshcardsController::MascotStep(int step) {
  static constexpr std::array<std::pair<float, float>, 4> Chain{{{2, 25}, {1.9f, 5}, {2.1f, 5}, {2, 15}}};
  if (step >= static_cast<int>(Chain.size()) || !kivru) return;
  const auto [y, speed] = Chain[static_cast<size_t>(step)];
  const Ref<splashFalshcardsController> self(this);
  MoveTo(*this, kivru, {0, y, 0}, speed, [self, step] {
    if (auto* me = self.Get()) me->MascotStep(step + 1);
  });
}

// Mirrors the mascot's chain below the middle, and its end also leads to the release of the main
// menu.
void splashFalshcardsController::WordStep(int step) {
  static constexpr std::array<std::pair<float, float>, 4> Chain{{{-2, 25}, {-1.9f, 5}, {-2.1f, 5}, {-2, 15}}};
  const Ref<splashFalshcardsController> self(this);
  // A missing word takes the same way out as a finished chain, so the menu is still let in.
  if (step >= static_cast<int>(Chain.size()) || !flashcards) {
    Anim().WaitFor(
        *this,
        [self] {
          splashFalshcardsController* me = self.Get();
          if (me == nullptr) return;
          const auto* voice = At(me->audioClips, 0);
          me->ReleaseAfter(*me, VoiceRest(me->world().time.time, me->timeClip, voice ? Heard(*voice) : 0, 0.5f));
        },
        0.5f);
    return;
  }
  const auto [y, speed] = Chain[static_cast<size_t>(step)];
  MoveTo(*this, flashcards, {0, y, 0}, speed, [self, step] {
    if (auto* me = self.Get()) me->WordStep(step + 1);
  });
}

// The plain splash.

}  // namespace kivro
