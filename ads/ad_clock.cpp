/*
 * Turns the clock's current time, including any offset set by advance, into a date in the device's
 * time zone.
 */
#include "ads/ad_clock.h"

#include <ctime>

namespace ads {

std::string AdClock::local_date() const {
  const std::time_t t = std::chrono::system_clock::to_time_t(now());
  std::tm local{};
  localtime_r(&t, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

}  // namespace ads
