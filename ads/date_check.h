#pragma once
// Tells first-day players from returning ones: the local date of the first
// launch is stored once under "LastActiveDate"; any later date is a return.
#include "engine/core/component.h"

namespace ads {

class DateCheck : public engine::Behaviour {
 public:
  static inline engine::Handle<DateCheck> instance;
  bool isRetainedUser = false;

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;
};

}  // namespace ads
