// What clips drive: transforms, the active flag, registered properties and behaviour fields.
#include "engine/anim/anim_bindings.h"
#include "tests/engine/anim/anim_fixture.h"

namespace engine {
namespace {

// Stand-ins for components of other modules.
class Tint : public Component {
 public:
  Color color{1, 1, 1, 1};
  float glow = 0;
};

// A behaviour exposes its own fields to clips by name, with no entry in the global bindings.
class Fan : public Behaviour, public AnimFloatTarget {
 public:
  float blade_speed = 0;
  // The animator writes through the returned pointer, so it has to point at storage that lives as
  // long as the component. Returning nullptr marks a name as unknown.
  float* anim_float(std::string_view name) override { return name == "blade_speed" ? &blade_speed : nullptr; }
};

class AnimPoseTest : public AnimTest {
 protected:
  // The bindings are global, so they are registered once for the suite and before any clip that
  // names them is bound. The colour goes through a getter and a setter, which lets a single
  // channel be changed while the others are read back and kept.
  static void SetUpTestSuite() {
    AnimBindings::global().add_color<Tint>(
        "Tint", "color", [](const Tint& t) { return t.color; }, [](Tint& t, const Color& c) { t.color = c; });
    AnimBindings::global().add_float<Tint>("Tint", "glow", &Tint::glow);
  }
  // Wraps a clip in a controller with one state, which starts playing without a call to play().
  Animator* play_clip(std::shared_ptr<AnimClip> clip) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->add_state("S", std::move(clip));
    return animate(ctl);
  }
};

TEST_F(AnimPoseTest, TransformChannelsMoveOnlyWhatTheyName) {
  Object* child = e.create("lid", &obj->transform());
  child->transform().set_local_position({5, 6, 7});
  child->transform().set_local_scale({2, 2, 2});
  auto clip = std::make_shared<AnimClip>("open");
  // The path "lid" is looked up from the object that carries the Animator.
  clip->curve("lid", "position.y").key(0, 0).key(1, 1);
  clip->curve("lid", "scale.x").key(0, 1).key(1, 3);
  clip->curve("lid", "rotation.z").key(0, 0).key(1, 90);
  clip->curve("lid", "rotation.x").key(0, 0).key(1, 0, Interpolation::constant);
  play_clip(clip);
  // Five frames of 0.1 s reach 0.5 s. Halfway, y is 0.5, scale x is 1 + 0.5 * 2 = 2 and the z
  // angle is 45, while the x and z position keep the 5 and 7 set above.
  frames(5);
  const Transform& t = child->transform();
  EXPECT_EQ(t.local_position(), Vec3(5, 0.5f, 7));
  EXPECT_NEAR(t.local_scale().x, 2.0f, 1e-5f);
  EXPECT_EQ(t.local_scale().y, 2);
  EXPECT_NEAR(t.local_euler_angles().z, 45.0f, 1e-3f);
}

TEST_F(AnimPoseTest, RotationKeepsAnglesPastAFullTurn) {
  auto clip = std::make_shared<AnimClip>("spin");
  clip->curve("", "rotation.y").key(0, 0).key(1, 720);
  play_clip(clip);
  frames(3);  // 216 degrees: more than half a turn, written as given
  // The direction is compared instead of the angles, because one rotation can be read back as
  // different Euler angles. The expected angle is 0.3 s * 720 = 216 degrees, so both components
  // are negative.
  const Vec3 fwd = obj->transform().forward();
  EXPECT_NEAR(fwd.x, std::sin(glm::radians(216.0f)), 1e-4f);
  EXPECT_NEAR(fwd.z, std::cos(glm::radians(216.0f)), 1e-4f);
}

TEST_F(AnimPoseTest, ActiveStepsAChildOnAndOff) {
  Object* spark = e.create("spark", &obj->transform());
  // The child starts inactive, so its path has to be found even while it is switched off.
  spark->set_active(false);
  auto clip = std::make_shared<AnimClip>("flash");
  clip->active("spark", {{0, false}, {0.2f, true}, {0.4f, false}});
  play_clip(clip);
  std::vector<bool> seen;
  for (int i = 0; i < 5; ++i) {
    frames(1);
    seen.push_back(spark->active_self());
  }
  // The frames fall at 0.1 to 0.5 s. The key at 0.2 already counts on the second frame and the one
  // at 0.4 on the fourth.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false}));
}

TEST_F(AnimPoseTest, RegisteredColourChannelsAndFloatsAreDriven) {
  auto* tint = obj->add_component<Tint>();
  // The colour differs from the default white, so a channel reset by the alpha curve would show.
  tint->color = {0.2f, 0.4f, 0.6f, 1};
  auto clip = std::make_shared<AnimClip>("fade");
  clip->curve("", "Tint.color.a").key(0, 1).key(1, 0);
  clip->curve("", "Tint.glow").key(0, 0).key(1, 10);
  play_clip(clip);
  frames(5);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(tint->color.r, 0.2f);  // untouched channels stay
  EXPECT_NEAR(tint->glow, 5.0f, 1e-4f);
}

TEST_F(AnimPoseTest, WholeColoursBlendPerChannel) {
  auto* tint = obj->add_component<Tint>();
  auto clip = std::make_shared<AnimClip>("blush");
  clip->color("", "Tint.color", {{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 0)}});
  play_clip(clip);
  frames(5);
  // The distance covers all four channels at once: at 0.5 s red has fallen to 0.5, blue has risen
  // to 0.5 and alpha is halfway.
  EXPECT_NEAR(glm::distance(tint->color, Color(0.5f, 0, 0.5f, 0.5f)), 0.0f, 1e-5f);
}

TEST_F(AnimPoseTest, BehaviourFieldsThroughAnimFloatTarget) {
  auto* fan = obj->add_component<Fan>();
  auto clip = std::make_shared<AnimClip>("spin_up");
  // The "float." prefix sends the rest of the name to anim_float() instead of the registered
  // bindings.
  clip->curve("", "float.blade_speed").key(0, 0).key(1, 100);
  play_clip(clip);
  frames(5);
  EXPECT_NEAR(fan->blade_speed, 50.0f, 1e-3f);
}

TEST_F(AnimPoseTest, UnknownPropertiesAndMissingComponentsLogAndAreSkipped) {
  auto clip = std::make_shared<AnimClip>("bad");
  // Three ways for a curve to fail: a property nobody registered, a registered one whose component
  // is absent, and a field that no behaviour on the object supplies. Each has its own message, and
  // none may stop the good curve after them.
  clip->curve("", "Nope.value").key(0, 1);
  clip->curve("", "Tint.glow").key(0, 1);  // registered, but the object has no Tint
  clip->curve("", "float.none").key(0, 1);
  clip->curve("", "position.x").key(0, 0).key(1, 1);
  play_clip(clip);
  frames(5);
  EXPECT_TRUE(log.contains("unknown animated property 'Nope.value'"));
  EXPECT_TRUE(log.contains("has no Tint"));
  EXPECT_TRUE(log.contains("no animated field none"));
  EXPECT_NEAR(x(), 0.5f, 1e-5f);  // the good curve still plays
}

}  // namespace
}  // namespace engine
