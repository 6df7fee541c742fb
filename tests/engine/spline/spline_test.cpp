// The spline's points, tangents and lengths, and the walker's steady travel
// and its once-only, re-armable path-completed callbacks, on a virtual clock.
#include "engine/spline/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/engine.h"
#include "engine/spline/spline_walker.h"

namespace engine {
namespace {

void expect_vec(const Vec3& got, const Vec3& want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

class SplineTest : public ::testing::Test {
 protected:
  Engine e;

  Spline* spline(std::vector<Vec3> points, bool closed = false, Vec3 at = Vec3(0.0f)) {
    Object* o = e.create("Curve");
    o->transform().set_position(at);
    auto* s = o->add_component<Spline>();
    s->set_points(std::move(points), closed);
    return s;
  }
  // A closed ring of radius r round the y axis, in the x-z plane.
  Spline* ring(float r, Vec3 at = Vec3(0.0f)) {
    std::vector<Vec3> pts;
    for (int i = 0; i < 32; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * float(i) / 32;
      pts.push_back({r * std::cos(a), 0, r * std::sin(a)});
    }
    return spline(pts, true, at);
  }
  SplineWalker* walker(Spline* s, float speed) {
    auto* w = e.create("Walker")->add_component<SplineWalker>();
    w->set_spline(s);
    w->speed = speed;
    return w;
  }
  void run(float seconds, float dt = 1.0f / 60) {
    for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) e.step(dt);
  }
};

TEST_F(SplineTest, PointsPassThroughTheControlPointsInWorldSpace) {
  Spline* s = spline({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, false, {5, 0, 1});
  expect_vec(s->point(0), {5, 0, 1});
  expect_vec(s->point(0.5f), {6, 0, 1});
  expect_vec(s->point(1), {6, 2, 1});
  expect_vec(s->point(7), {6, 2, 1});  // clamped
  // Turning the object turns the curve with it.
  s->transform().set_euler_angles({0, 0, 90});
  expect_vec(s->point(0.5f), {5, 1, 1});
}

TEST_F(SplineTest, TangentRunsAlongTheCurveWithUnitLength) {
  Spline* line = spline({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  for (float t : {0.0f, 0.3f, 1.0f}) expect_vec(line->tangent(t), {1, 0, 0});

  Spline* r = ring(2, {0, 1, 0});
  for (float t : {0.1f, 0.37f, 0.8f}) {
    const Vec3 radial = r->point(t) - Vec3(0, 1, 0);
    EXPECT_NEAR(glm::length(radial), 2, 0.01f);
    EXPECT_NEAR(glm::dot(r->tangent(t), glm::normalize(radial)), 0, 0.01f) << t;
    EXPECT_NEAR(glm::length(r->tangent(t)), 1, 1e-4f);
  }
  // Forward of the look rotation is the tangent.
  const Vec3 tan = r->tangent(0.2f);
  expect_vec(Spline::look_rotation(tan) * Vec3(0, 0, 1), tan);
}

TEST_F(SplineTest, LengthsAndDistancesMatchTheCurve) {
  Spline* line = spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_NEAR(line->length(), 3, 1e-3f);
  EXPECT_NEAR(line->distance_at(0.5f), 1.5f, 1e-3f);
  // Round a corner, t runs unevenly, but distances and positions agree both ways.
  Spline* corner = spline({{0, 0, 0}, {2, 0, 0}, {2, 0.5f, 0}});
  for (float d : {0.2f, 1.7f, 2.3f}) EXPECT_NEAR(corner->distance_at(corner->t_at_distance(d)), d, 1e-3f);
  EXPECT_GT(std::abs(corner->t_at_distance(1.0f) - 1.0f / corner->length()), 0.05f);
  EXPECT_NEAR(ring(1.5f)->length(), 2 * std::numbers::pi_v<float> * 1.5f, 0.01f);
}

TEST_F(SplineTest, WalkerTravelsAtItsSpeedInWorldUnits) {
  // A corner, where t runs unevenly: each frame still covers speed x dt.
  Spline* corner = spline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  SplineWalker* w = walker(corner, 2);
  e.step(1.0f / 60);  // the walker starts
  Vec3 last = w->transform().position();
  for (int i = 0; i < 60; ++i) {
    e.step(1.0f / 60);
    const Vec3 at = w->transform().position();
    ASSERT_NEAR(glm::length(at - last), 2.0f / 60, 2e-3f) << "frame " << i;
    last = at;
  }
  EXPECT_NEAR(corner->distance_at(w->t()), 2 * 61.0f / 60, 0.01f);

  // Round a ring: a quarter of its length in the time it takes at this speed.
  Spline* r = ring(1);
  w->set_spline(r);
  w->set_t(0);
  w->speed = std::numbers::pi_v<float> / 2;
  run(1);
  EXPECT_NEAR(w->t(), 0.25f, 0.01f);
  expect_vec(w->transform().position(), r->point(w->t()));
}

TEST_F(SplineTest, PathCompletedFiresOnceAndIsArmedAgainBySettingT) {
  SplineWalker* w = walker(spline({{0, 0, 0}, {1, 0, 0}}), 2);
  int fired = 0;
  w->OnPathCompleted.push_back([&] { ++fired; });
  run(0.4f);
  EXPECT_EQ(fired, 0);
  run(0.2f);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(w->t(), 1);
  run(1);
  EXPECT_EQ(fired, 1) << "resting at the end fires nothing more";

  w->set_t(0.5f);
  run(0.2f);
  EXPECT_EQ(fired, 1);
  run(0.2f);
  EXPECT_EQ(fired, 2);

  // Looping never completes.
  w->travel = TravelMode::loop;
  w->set_t(0);
  run(3);
  EXPECT_EQ(fired, 2);
}

TEST_F(SplineTest, ACallbackMayHandTheWalkerItsNextCurve) {
  Spline* first = spline({{0, 0, 0}, {1, 0, 0}});
  Spline* second = spline({{0, 3, 0}, {4, 3, 0}});
  SplineWalker* w = walker(first, 2);
  int fired = 0;
  w->OnPathCompleted.push_back([&] {
    ++fired;
    w->set_spline(second);
    w->set_t(0);
  });
  w->OnPathCompleted.push_back([&] { w->transform().set_position(w->spline()->point(w->t())); });
  run(0.55f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(w->spline(), second);
  expect_vec(w->transform().position(), {0, 3, 0}, 0.2f);
  run(1);
  EXPECT_GT(w->transform().position().x, 1.5f);
  EXPECT_EQ(fired, 1);
  run(1);
  EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace engine
