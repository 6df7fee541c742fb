#pragma once
// Worker threads that paint (or load) pictures off the frame's path. Painters
// are pure functions of their picture, so they run anywhere; what becomes a
// texture is handed back to the main thread, which makes the texture.
//
// With no workers (the default, and what tests use) a job runs at once on the
// caller's thread, so results never depend on timing.
#include <functional>
#include <future>

#include "engine/render/image.h"

namespace art {

// How many workers run jobs from now on; 0 runs each job on the caller's thread.
void set_paint_workers(int count);
[[nodiscard]] int paint_workers();
// Drops the jobs not started and waits for the running ones; the workers are
// gone after it (a program calls it before it ends: a painter running while
// the process tears down would read pictures' tables already destroyed).
void stop_paint_workers();
// A worker count that leaves the main thread a core of its own.
[[nodiscard]] int suggested_paint_workers();

// Lowers the calling thread below the main thread, as every paint worker is:
// on a busy machine a frame goes before a picture that is not yet needed.
void run_below_the_frame();

// Runs job on a worker; the future holds its picture.
[[nodiscard]] std::shared_future<engine::Image> paint_later(std::function<engine::Image()> job);

}  // namespace art
