/*
 * Checks animation curves and clips as plain data, without an engine or an object. A curve is
 * built by chained key() calls and read with evaluate(), and a clip gathers curves and events and
 * works out its length from them.
 */
#include "engine/anim/anim_clip.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimCurve, InterpolatesBetweenKeysAndHoldsOutside) {
  AnimCurve c("", "position.x");
  // The keys are added out of order on purpose. The constant mode applies to the stretch after its
  // key: from 2 the value stays at 10, still 10 at 2.99, and jumps to 40 at 3.
  c.key(1, 10).key(0, 0).key(2, 10, Interpolation::constant).key(3, 40);
  struct Case {
    float t, expected;
  };
  for (const Case k : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 2.5f}, Case{1, 10}, Case{2.5f, 10}, Case{2.99f, 10},
                       Case{3, 40}, Case{9, 40}}) {
    SCOPED_TRACE(k.t);
    EXPECT_FLOAT_EQ(c.evaluate(k.t), k.expected);
  }
}

TEST(AnimCurve, KeyAtTheSameTimeReplacesTheOldOne) {
  AnimCurve c("", "scale.y");
  c.key(0, 1).key(1, 2).key(1, 5);
  ASSERT_EQ(c.keys().size(), 2u);
  EXPECT_FLOAT_EQ(c.evaluate(1), 5);
}

TEST(AnimCurve, SmoothPassesThroughKeysAndFlattensAtAPeak) {
  AnimCurve c("", "position.y");
  c.key(0, 0).key(1, 1).key(2, 0).smooth();
  EXPECT_FLOAT_EQ(c.evaluate(1), 1);
  EXPECT_FLOAT_EQ(c.evaluate(2), 0);
  // Zero slope at the peak: a small step away barely drops, unlike a linear corner.
  EXPECT_GT(c.evaluate(0.95f), 0.99f);
  EXPECT_GT(c.evaluate(1.05f), 0.99f);
  EXPECT_LT(c.evaluate(1.05f), 1.0f);
}

TEST(AnimClip, LengthCoversCurvesAndEventsUnlessSet) {
  AnimClip clip("c");
  clip.position("arm", {{0, Vec3(0)}, {0.5f, Vec3(1)}});
  clip.event(0.8f, "Ping");
  EXPECT_FLOAT_EQ(clip.length(), 0.8f);
  // One position track becomes three curves, one for each axis.
  EXPECT_EQ(clip.curves().size(), 3u);
  // An explicit length takes over from the 0.8 given by the last event.
  clip.set_length(2);
  EXPECT_FLOAT_EQ(clip.length(), 2);
}

TEST(AnimClip, ActiveKeysAreSteps) {
  AnimClip clip("blink");
  clip.active("", {{0, true}, {1, false}});
  const AnimCurve& c = clip.curves().at(0);
  EXPECT_FLOAT_EQ(c.evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(c.evaluate(1), 0);
}

}  // namespace
}  // namespace engine
