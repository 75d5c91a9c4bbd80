// A parallel job over transforms on the engine's worker threads. Each call writes only its own
// element; the frame waits for the job before drawing.
#pragma once

#include <functional>
#include <vector>

#include "engine/object.h"

namespace engine::jobs {

/// Runs `work(i, transform)` for every transform, spread over the worker threads and the caller,
/// and waits. Null entries are skipped. The first exception thrown by `work` is rethrown here.
/// Main thread only, and not from inside `work`.
void ForEachTransform(const std::vector<Transform*>& transforms, const std::function<void(size_t, Transform&)>& work);
/// Worker threads in use (at least one).
int WorkerCount();

}  // namespace engine::jobs
