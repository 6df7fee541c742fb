// The protector peeling on the virtual clock.
#include <gtest/gtest.h>

#include "peel_fixture.h"
#include "engine/ui/ui.h"
#include <cstdio>

namespace toys::test {
namespace {

TEST_F(PeelFixture, PullingTheCornerAcrossPeelsTheFilm) {
  ASSERT_NO_FATAL_FAILURE(load_open());
  pull_to(far_side());
  EXPECT_TRUE(film()->pageDragging);
  lift(far_side());
  h.run_seconds(0.6);
  EXPECT_EQ(film()->currentPage, 2);
}

}  // namespace
}  // namespace toys::test
