/*
 * Runs coroutines one wake-up at a time: a suspending routine records in its promise what it waits
 * for, and Step compares that record with the world's time, in a normal or an end-of-frame pass,
 * and resumes those that are due. Start files the frame under an id and runs its first step
 * through Resume, which also notices ends, failures and deferred stops. Finish removes the entry,
 * destroys the frame and resumes whoever waited for it. Since a resumed body may start or stop
 * other routines, ids are kept across a resume and looked up again.
 */
#include "engine/routine.h"

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

// The child runs its first step inside this call, before the parent's wait is recorded. Returning
// false resumes the parent without suspending, which covers an empty routine, a lost host and a
// child that ended or failed in that first step.
bool Routine::Awaiter::await_suspend(Routine::Handle h) {
  auto& scheduler = World::Current().routines();
  child = scheduler.StartChild(h.promise().id, std::move(routine));
  if (child == 0 || !scheduler.Running(child)) return false;  // already finished: go on
  h.promise().wait = {RoutineWait::Kind::Routine, 0, World::Current().time.frameCount, child, {}};
  return true;
}

bool RoutineHandle::Running() const { return id_ != 0 && World::Exists() && World::Current().routines().Running(id_); }

bool RoutineHandle::Awaiter::await_ready() const noexcept { return !RoutineHandle(id).Running(); }

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {RoutineWait::Kind::Routine, 0, World::Current().time.frameCount, id, {}};
}

namespace wait {

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {RoutineWait::Kind::NextFrame, 0, World::Current().time.frameCount, 0, {}};
}
void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0, World::Current().time.frameCount, 0, {}};
}
void Seconds::await_suspend(Routine::Handle h) const noexcept {
  const auto& t = World::Current().time;
  // With time at 2.0 in frame 10, Seconds{0.5} stores until 2.5 and frame 10. Ready also wants a
  // later frame, so even zero seconds waits until frame 11.
  h.promise().wait = {RoutineWait::Kind::GameTime, t.time + seconds, t.frameCount, 0, {}};
}
void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
  const auto& t = World::Current().time;
  h.promise().wait = {RoutineWait::Kind::RealTime, t.unscaledTime + seconds, t.frameCount, 0, {}};
}
void Until::await_suspend(Routine::Handle h) noexcept {
  h.promise().wait = {RoutineWait::Kind::Condition, 0, World::Current().time.frameCount, 0, std::move(condition)};
}

}  // namespace wait

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() {
  for (auto& [id, e] : routines_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!routine.valid()) return {};
  const uint64_t id = nextId_++;
  Entry entry{routine.Release(), Ref<Component>(&host), false};
  // Set before the first step, because a co_await in that step uses this id to find the parent's
  // host.
  entry.handle.promise().id = id;
  routines_.emplace(id, entry);
  Resume(id);
  return RoutineHandle(id);
}

uint64_t RoutineScheduler::StartChild(uint64_t parent, Routine routine) {
  auto it = routines_.find(parent);
  if (it == routines_.end() || !it->second.host) return 0;
  return Start(*it->second.host, std::move(routine)).id();
}

Component* RoutineScheduler::Host(uint64_t id) const {
  auto it = routines_.find(id);
  return it == routines_.end() ? nullptr : it->second.host.Get();
}

void RoutineScheduler::Stop(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  if (id == current_) {
    it->second.stopped = true;  // freed when it next suspends
    return;
  }
  Finish(id);
}

void RoutineScheduler::StopAll(const Component& host) {
  // Ids are gathered first because Stop can erase entries and resume waiters, which changes the
  // map.
  std::vector<uint64_t> ids;
  for (auto& [id, e] : routines_)
    if (e.host.RawTracked() == &host) ids.push_back(id);
  for (uint64_t id : ids) Stop(id);
}

void RoutineScheduler::Finish(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  Routine::Handle h = it->second.handle;
  // Erased before anything is resumed, so the id already counts as ended when the waiters run.
  routines_.erase(it);
  h.destroy();
  // Whoever waited for this routine goes on at once, as a direct continuation would.
  std::vector<uint64_t> waiters;
  for (auto& [other, e] : routines_) {
    const auto& w = e.handle.promise().wait;
    if (w.kind == RoutineWait::Kind::Routine && w.routine == id && other != current_) waiters.push_back(other);
  }
  for (uint64_t w : waiters) Resume(w);
}

bool RoutineScheduler::Ready(const Routine::promise_type& p, bool endOfFrame) const {
  const Time& t = world_.time;
  using K = RoutineWait::Kind;
  switch (p.wait.kind) {
    case K::None:
      // A routine that suspended without recording a wait is not woken by Step, which only ends it
      // once its host is gone.
      return false;
    case K::NextFrame:
      return !endOfFrame && t.frameCount > p.wait.frame;
    case K::EndOfFrame:
      return endOfFrame;
    case K::GameTime:
      return !endOfFrame && t.frameCount > p.wait.frame && t.time >= p.wait.until - 1e-9;
    case K::RealTime:
      return !endOfFrame && t.frameCount > p.wait.frame && t.unscaledTime >= p.wait.until - 1e-9;
    case K::Condition:
      return !endOfFrame && t.frameCount > p.wait.frame && p.wait.condition && p.wait.condition();
    case K::Routine:
      return !routines_.contains(p.wait.routine);
  }
  return false;
}

void RoutineScheduler::Resume(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  Entry& e = it->second;
  if (!e.host) {
    Finish(id);
    return;
  }
  // Resumes nest when a routine starts another one, so the outer id is put back afterwards.
  const uint64_t outer = current_;
  current_ = id;
  Routine::Handle h = e.handle;
  // Cleared so that a wait already served cannot match again; the body records a new one if it
  // suspends.
  h.promise().wait = {};
  try {
    h.resume();
  } catch (...) {
    h.promise().error = std::current_exception();
  }
  current_ = outer;
  // The body may have changed the map, so the entry is looked up again before the frame is
  // touched.
  it = routines_.find(id);
  if (it == routines_.end()) return;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      log::Error("{}: routine failed: {}", it->second.host ? it->second.host->DebugPath() : "?", ex.what());
    }
    Finish(id);
    return;
  }
  // A finished body stays suspended at its end, so its frame still has to be destroyed here.
  if (h.done() || it->second.stopped) Finish(id);
}

void RoutineScheduler::Step(bool endOfFrame) {
  std::vector<uint64_t> ready;
  for (auto& [id, e] : routines_)
    if (!e.host || Ready(e.handle.promise(), endOfFrame)) ready.push_back(id);
  for (uint64_t id : ready) {
    auto it = routines_.find(id);
    if (it == routines_.end()) continue;
    if (!it->second.host) {
      Finish(id);
      continue;
    }
    // An earlier resume in this pass may have moved it on to a new wait.
    if (Ready(it->second.handle.promise(), endOfFrame)) Resume(id);
  }
}

}  // namespace engine
