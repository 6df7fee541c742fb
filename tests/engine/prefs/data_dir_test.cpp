// Where the data folder is when the app names none.
#include "engine/prefs/data_dir.h"

#include <gtest/gtest.h>

#include "tests/engine/prefs/env_var.h"

namespace engine {
namespace {

struct DirCase {
  const char* data_dir;
  const char* xdg;
  const char* home;
  const char* expected;
};

TEST(DefaultDataDir, FollowsTheEnvironmentInOrder) {
  const DirCase cases[] = {
      {"/data/override", "/xdg", "/home/u", "/data/override"},
      {"", "/xdg", "/home/u", "/xdg/fidgetbox"},  // empty counts as unset
      {nullptr, "/xdg", "/home/u", "/xdg/fidgetbox"},
      {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/fidgetbox"},  // XDG ignores relative paths
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/fidgetbox"},
      {nullptr, "", "/home/u", "/home/u/.local/share/fidgetbox"},
  };
  for (const auto& c : cases) {
    test::ScopedEnv data("FIDGETBOX_DATA_DIR", c.data_dir);
    test::ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(default_data_dir(), c.expected);
  }
}

}  // namespace
}  // namespace engine
