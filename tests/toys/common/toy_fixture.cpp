/*
 * Mutes the log and opens the preferences in the fixture's own folder before a test loads its
 * scene.
 */
#include "tests/toys/common/toy_fixture.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace toys::test {

ToyFixture::ToyFixture(float fps) : h(fps) {
  engine::Log::set_echo(false);
  h.engine().service<engine::Prefs>().open(prefs_dir_.path());
}

}  // namespace toys::test
