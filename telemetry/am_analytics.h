#pragma once
// The analytics event facade as the rest of the game sees it: the live
// instance and its two report forms. Until the facade is created the instance
// stays null and every caller skips its reports.
#include <string_view>

#include "engine/core/component.h"

namespace telemetry {

class AMAnalytics : public engine::Behaviour {
 public:
  // The live facade, or null.
  static inline AMAnalytics* inst = nullptr;

  // An event named `message`, without parameters.
  virtual void ReportEvent(std::string_view message) { (void)message; }
  // An event named `eventName` with one parameter whose key is `message`.
  virtual void ReportEvent(std::string_view eventName, std::string_view message) {
    (void)eventName;
    (void)message;
  }

 protected:
  void on_destroy() override {
    if (inst == this) inst = nullptr;
  }
};

}  // namespace telemetry
