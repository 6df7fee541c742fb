#pragma once
// The ad and analytics facades a toy's in-process tests stand in for: fakes on
// one object kept across loads, each made the facade when installed and
// unregistered again when the fixture goes.
#include "engine/core/handle.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine
namespace ads {
class AdCaller;
}  // namespace ads
namespace shell_test {
class FakeAds;
class FakeAnalytics;
}  // namespace shell_test

namespace toys::test {

class ToyFacades {
 public:
  explicit ToyFacades(engine::Engine& e) : e_(e) {}
  ToyFacades(const ToyFacades&) = delete;
  ToyFacades& operator=(const ToyFacades&) = delete;
  ~ToyFacades();

  shell_test::FakeAds& install_ads();
  shell_test::FakeAnalytics& install_analytics();
  ads::AdCaller& install_ad_caller();

 private:
  engine::Object* holder();

  engine::Engine& e_;
  engine::Handle<engine::Object> holder_;
  shell_test::FakeAds* ads_ = nullptr;
  shell_test::FakeAnalytics* analytics_ = nullptr;
};

}  // namespace toys::test
