#pragma once
// The one way SDK results reach the game: any thread posts a callback, and the
// engine's main thread runs it at the start of the next frame (in the input
// stage, as a platform delivers its events). Callbacks posted while the queue
// is being drained run on the next frame, so a result that triggers another
// request never runs inside the same drain.
//
//   auto& q = e.service<sdk::MainThreadQueue>();
//   std::thread([post = q.poster()] { ...; post([] { /* on the main thread */ }); }).detach();
#include <functional>
#include <memory>
#include <thread>

namespace engine {
class Engine;
}

namespace sdk {

class MainThreadQueue {
 public:
  using Callback = std::function<void()>;

  explicit MainThreadQueue(engine::Engine& e);
  ~MainThreadQueue();
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // From any thread. Runs fn on the main thread at the next drain.
  void post(Callback fn);
  // From the main thread: fn runs at the first drain at least `seconds` of
  // unscaled game time from now (a scripted SDK latency).
  void post_after(double seconds, Callback fn);

  // A copyable, thread-safe handle for worker threads. It stays safe to call
  // after the queue is gone: the callback is then dropped.
  class Poster {
   public:
    void operator()(Callback fn) const;

   private:
    friend class MainThreadQueue;
    struct Inbox;
    explicit Poster(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}
    std::shared_ptr<Inbox> inbox_;
  };
  [[nodiscard]] Poster poster() const { return Poster(inbox_); }

  // Runs what is due; called by the engine once a frame. Tests may call it too.
  void drain();
  // Callbacks waiting (posted and delayed).
  [[nodiscard]] size_t pending() const;

  [[nodiscard]] std::thread::id main_thread() const { return main_thread_; }
  [[nodiscard]] bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

 private:
  engine::Engine& engine_;
  std::shared_ptr<Poster::Inbox> inbox_;
  std::thread::id main_thread_;
  int stage_token_ = 0;
};

}  // namespace sdk
