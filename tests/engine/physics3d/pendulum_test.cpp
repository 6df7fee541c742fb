// A row of five pendulum balls passes momentum along: the first swings in,
// the last swings out, the ones between stay nearly still.
#include "tests/engine/physics3d/world_fixture.h"

namespace engine::test {
namespace {

struct CradleCase {
  float gravity;
  int substeps;
};

class Cradle : public World3DTest, public ::testing::WithParamInterface<CradleCase> {
 protected:
  static constexpr int count = 5;
  static constexpr float radius = 0.5f;
  static constexpr float arm = 3.0f;
  static constexpr float gap = 0.01f;  // a hair apart, so each impact is its own

  Cradle() {
    physics.set_gravity(Vec3(0, -GetParam().gravity, 0));
    physics.set_substeps(GetParam().substeps);
    auto material = std::make_shared<PhysicsMaterial>();
    material->bounciness = 1;
    material->dynamic_friction = material->static_friction = 0;
    for (int i = 0; i < count; ++i) {
      // The pendulum turns about its own origin, the pivot; the ball hangs below on a child.
      Object* p = make(std::to_string(i), Vec3(float(i) * (2 * radius + gap), 5, 0));
      Rigidbody* rb = body(p);
      rb->set_angular_drag(0);
      rb->set_max_angular_velocity(100);
      Object* b = make("ball", Vec3(0.0f), &p->transform());
      b->transform().set_local_position(Vec3(0, -arm, 0));
      sphere(b, radius)->set_shared_material(material);
      p->add_component<HingeJoint>()->set_axis(Vec3(0, 0, 1));
      bodies.push_back(rb);
      balls.push_back(b);
    }
  }
  [[nodiscard]] float speed(int i) const {
    return glm::length(bodies[size_t(i)]->get_point_velocity(balls[size_t(i)]->transform().position()));
  }
  std::vector<Rigidbody*> bodies;
  std::vector<Object*> balls;
};

TEST_P(Cradle, TheLastBallSwingsOutAndTheMiddleOnesStayStill) {
  bodies[0]->set_rotation(angle_axis(-40, Vec3(0, 0, 1)));  // lifted out to the left
  float first = 0, last = 0, middle = 0, back = 0;
  int phase = 0;  // 0: the first swings in; 1: the last swings out; 2: back again; 3: done
  for (int frame = 0; frame < 300 && phase < 3; ++frame) {
    step();
    if (phase == 0) {
      first = std::max(first, speed(0));
      if (speed(count - 1) > 0.5f * first) phase = 1;
    }
    if (phase == 1) {
      last = std::max(last, speed(count - 1));
      for (int i = 1; i < count - 1; ++i) middle = std::max(middle, speed(i));
      if (speed(count - 1) < 0.1f * last) phase = 2;  // at the top of its swing
    }
    if (phase == 2) {
      back = std::max(back, speed(0));
      if (back > 0.5f * first && speed(0) < 0.1f * back) phase = 3;
    }
  }
  ASSERT_EQ(phase, 3) << "the row never swung out and back";
  EXPECT_GT(last, 0.9f * first);
  EXPECT_LT(last, 1.05f * first);  // no energy from nowhere
  EXPECT_LT(middle, 0.1f * first);
  EXPECT_GT(back, 0.85f * first);  // and the impulse comes back through the row
}

INSTANTIATE_TEST_SUITE_P(World3D, Cradle,
                         ::testing::Values(CradleCase{100.0f, 4},  // the toy's strong gravity
                                           CradleCase{9.81f, 1}));

}  // namespace
}  // namespace engine::test
