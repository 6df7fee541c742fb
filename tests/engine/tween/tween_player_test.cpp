/*
 * Checks a tween that lives as a component: settings go in when it is added, stepped frames
 * advance it, and the object's pose shows how far it got. The spin setup turns 360 degrees a
 * second, so an angle reads directly as time played. Pausing, restarting, copying and removing are
 * each checked by running on and comparing the pose.
 */
#include "engine/tween/tween_player.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine::test {
namespace {

using TweenPlayers = TweenTest;

TweenSettings spin() {
  TweenSettings s;
  s.kind = TweenSettings::Kind::local_rotate;
  s.end = {0, 0, 360};
  s.rotate_mode = RotateMode::beyond360;
  s.ease = Ease::Linear;
  s.loops = -1;
  s.relative = true;
  return s;
}

TEST_F(TweenPlayers, PlaysOnStartPausesAndResumes) {
  auto* player = o->add_component<TweenPlayer>(spin());
  // Frames of 0.05 make 0.25 s five steps; the default 0.1 would round 2.5 frames up to three and
  // overshoot. A quarter of the turn is 90 degrees.
  run(0.25f, 0.05f);
  expect_rotation(o->transform().local_rotation(), quat_from_euler({0, 0, 90}));
  player->pause();
  run(0.5f);
  expect_rotation(o->transform().local_rotation(), quat_from_euler({0, 0, 90}));
  player->play();
  run(0.25f, 0.05f);
  expect_rotation(o->transform().local_rotation(), quat_from_euler({0, 0, 180}));
  EXPECT_TRUE(player->is_playing());
}

TEST_F(TweenPlayers, RestartMakesTheTweenAfreshFromTheCurrentPose) {
  TweenSettings s;
  s.end = {0, 1, 0};
  s.duration = 0.2f;
  s.relative = true;
  s.autoplay = false;
  auto* player = o->add_component<TweenPlayer>(s);
  run(0.3f);
  expect_vec(pos(), {0, 0, 0});
  player->restart();
  run(0.3f);
  expect_vec(pos(), {0, 1, 0});
  EXPECT_FALSE(player->tween().is_active());
  // The end is relative to the pose at the restart: from y 1 it adds 1 and lands on 2, where a
  // replay from the first pose would stop at 1 again.
  player->restart();
  run(0.3f);
  expect_vec(pos(), {0, 2, 0});
}

TEST_F(TweenPlayers, TemplateCopiesRunTheirOwnTween) {
  Object* tmpl = e.create_template("spinner");
  tmpl->add_component<TweenPlayer>(spin());
  Object* a = e.instantiate(*tmpl);
  Object* b = e.instantiate(*tmpl);
  run(0.25f, 0.05f);
  b->get_component<TweenPlayer>()->pause();
  run(0.25f, 0.05f);
  expect_rotation(a->transform().local_rotation(), quat_from_euler({0, 0, 180}));
  expect_rotation(b->transform().local_rotation(), quat_from_euler({0, 0, 90}));
  // This quaternion is no rotation at all: neither copy's spin reached the template.
  expect_rotation(tmpl->transform().local_rotation(), Quat(1, 0, 0, 0));
  a->remove_component(a->get_component<TweenPlayer>());
  run(0.1f);  // removal happens at the end of this frame
  const Quat left = a->transform().local_rotation();
  run(0.3f);
  expect_rotation(a->transform().local_rotation(), left);  // its tween went with it
}

}  // namespace
}  // namespace engine::test
