#pragma once
// Routines: C++20 coroutines that wait for time, frames, fixed steps or conditions.
//
//   Routine Blink() {
//     co_await WaitSeconds{0.5f};
//     co_await NextFrame{};
//     co_await WaitUntil{[this] { return ready; }};
//     co_await WaitForEndOfFrame{};  // after this frame is drawn
//   }
//   start_routine(Blink());
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

enum class WaitKind { none, scaled_seconds, real_seconds, next_frame, fixed_step, until, child, end_of_frame };

struct WaitState {
  WaitKind kind = WaitKind::none;
  double until_time = 0;          // for the two kinds of seconds
  long long after_frame = 0;      // for next_frame
  std::function<bool()> predicate;
  std::shared_ptr<bool> child_done;
};

namespace detail {
// Routine frames come from free lists by size class, so the routines a toy
// starts every frame reuse the memory of those that ended.
void* routine_frame_alloc(std::size_t size);
void routine_frame_free(void* p, std::size_t size) noexcept;
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::shared_ptr<bool> done;  // made when a parent waits on this routine
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      if (done) *done = true;
      return {};
    }
    static void* operator new(std::size_t size) { return detail::routine_frame_alloc(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::routine_frame_free(p, size); }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(handle_type h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  [[nodiscard]] handle_type release() { return std::exchange(h_, {}); }
  [[nodiscard]] bool valid() const { return bool(h_); }

 private:
  handle_type h_{};
};

namespace detail {
// Filled by the engine so awaitables can read the clocks without a global include cycle.
double scaled_time_now();
double real_time_now();
long long frame_now();
// Starts a child routine on the routine that is running now; returns its done flag.
std::shared_ptr<bool> start_child(Routine r);

}  // namespace detail

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const {
    h.promise().wait = {WaitKind::scaled_seconds, detail::scaled_time_now() + seconds, 0, {}, {}};
  }
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const {
    h.promise().wait = {WaitKind::real_seconds, detail::real_time_now() + seconds, 0, {}, {}};
  }
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const {
    h.promise().wait = {WaitKind::next_frame, 0, detail::frame_now(), {}, {}};
  }
  void await_resume() const noexcept {}
};
// Resumes in the same frame once it has been rendered (before deferred
// destruction and scene switches): the moment to read back what was drawn.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const { h.promise().wait = {WaitKind::end_of_frame, 0, 0, {}, {}}; }
  void await_resume() const noexcept {}
};
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const { h.promise().wait = {WaitKind::fixed_step, 0, 0, {}, {}}; }
  void await_resume() const noexcept {}
};
// GCC 12 destroys a WaitUntil or WaitWhile written as a temporary in the
// co_await twice when the predicate already holds (a double free of its
// function): name it first (`WaitUntil idle{...}; co_await idle;`), or loop
// over NextFrame.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::handle_type h) { h.promise().wait = {WaitKind::until, 0, 0, std::move(predicate), {}}; }
  void await_resume() const noexcept {}
};
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate(); }
  void await_suspend(Routine::handle_type h) {
    auto p = std::move(predicate);
    h.promise().wait = {WaitKind::until, 0, 0, [p = std::move(p)] { return !p(); }, {}};
  }
  void await_resume() const noexcept {}
};

// co_await on a Routine runs it as a child and resumes when it has finished.
struct AwaitRoutine {
  Routine child;
  std::shared_ptr<bool> done;
  bool await_ready() {
    done = detail::start_child(std::move(child));
    return *done;
  }
  void await_suspend(Routine::handle_type h) { h.promise().wait = {WaitKind::child, 0, 0, {}, done}; }
  void await_resume() const noexcept {}
};
inline AwaitRoutine operator co_await(Routine&& r) { return AwaitRoutine{std::move(r), {}}; }

}  // namespace engine
