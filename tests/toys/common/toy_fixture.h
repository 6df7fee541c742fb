#pragma once
// What every toy's in-process fixture starts from: a fresh preference folder
// (made before the harness, removed after it), a quiet log, the harness on the
// virtual clock, and the stand-in ad and analytics facades.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/toys/common/toy_facades.h"

namespace toys::test {

class ToyFixture : public ::testing::Test {
 protected:
  explicit ToyFixture(float fps = 60);

  engine::test::TempDir prefs_dir_;
  engine::Harness h;
  ToyFacades facades{h.engine()};  // after the harness: unregisters before it goes
};

}  // namespace toys::test
