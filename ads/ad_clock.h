#pragma once
// The wall clock the ad code reads (app-open freshness, the local date of the
// day check). Tests move it; it never waits.
#include <chrono>
#include <string>

namespace engine {
class Engine;
}

namespace ads {

class AdClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  explicit AdClock(engine::Engine&) {}

  [[nodiscard]] TimePoint now() const { return std::chrono::system_clock::now() + offset_; }
  // The local date of now(), "yyyy-MM-dd".
  [[nodiscard]] std::string local_date() const;
  void advance(std::chrono::system_clock::duration d) { offset_ += d; }

 private:
  std::chrono::system_clock::duration offset_{0};
};

}  // namespace ads
