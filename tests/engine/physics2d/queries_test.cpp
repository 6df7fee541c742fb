// Ray casts, camera rays and overlap tests.
#include "engine/render/camera.h"
#include "tests/engine/physics2d/world_fixture.h"

namespace engine::test {
namespace {

// Lays out three unit boxes on the x axis, covering 1.5 to 2.5, 3.5 to 4.5 and 5.5 to 6.5, with
// gaps one unit wide. The distances and counts in the tests are worked out from these edges, so
// moving a box means redoing them. The near box has no body and the far one has a kinematic body,
// which lets tests check both kinds of hit.
class QueriesTest : public World2DTest {
 protected:
  QueriesTest() {
    // Three boxes along +x; the middle one is a trigger on layer 5.
    near_ = make("Near", {2, 0});
    box(near_, {1, 1});
    mid_ = make("Mid", {4, 0});
    box(mid_, {1, 1})->set_is_trigger(true);
    // Layer 5 is matched by mask bit 1u << 5 in the tests below.
    mid_->set_layer(5);
    far_ = make("Far", {6, 0});
    body(far_, BodyType2D::kinematic);
    box(far_, {1, 1});
  }
  Object* near_;
  Object* mid_;
  Object* far_;
};

TEST_F(QueriesTest, RaycastFindsTheFirstHitWithItsGeometry) {
  // Without a length the ray is unbounded. It meets the left face of the near box at 2 - 0.5 =
  // 1.5, with the normal pointing back at the origin.
  auto hit = physics.raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object(), near_);
  EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(hit->rigidbody, nullptr);
  // A short ray falls short.
  EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 1.4f));
  auto limited = physics.raycast({0, 0}, {2, 0}, 3.0f);  // the direction's length does not matter
  ASSERT_TRUE(limited);
  // The fraction is taken of the length asked for: 1.5 / 3 = 0.5. Had the direction's length of 2
  // scaled the ray, it would be 0.25.
  EXPECT_NEAR(limited->fraction, 0.5f, 1e-4f);
}

TEST_F(QueriesTest, RaycastAllIsNearestFirstAndHonoursMaskAndTriggers) {
  auto all = physics.raycast_all({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].object(), near_);
  EXPECT_EQ(all[1].object(), mid_);
  EXPECT_EQ(all[2].object(), far_);
  EXPECT_EQ(all[2].rigidbody, far_->get_component<Rigidbody2D>());

  struct Case {
    uint32_t mask;
    bool triggers;
    size_t hits;
    Object* first;
  };
  // In order: leaving out layer 5 drops the middle box, layer 5 alone keeps just it, switching
  // triggers off drops it again, and both together leave nothing.
  for (const Case& c : {Case{~(1u << 5), true, 2, near_}, Case{1u << 5, true, 1, mid_}, Case{all_layers, false, 2, near_},
                        Case{1u << 5, false, 0, nullptr}}) {
    // The setting stays on the world between casts, so each case has to set it anew.
    physics.set_queries_hit_triggers(c.triggers);
    auto hits = physics.raycast_all({0, 0}, {1, 0}, infinite_distance, c.mask);
    ASSERT_EQ(hits.size(), c.hits) << c.mask << " " << c.triggers;
    // A null first goes with zero hits, where hits[0] would read past the end.
    if (c.first) {
      EXPECT_EQ(hits[0].object(), c.first);
    }
    auto first = physics.raycast({0, 0}, {1, 0}, infinite_distance, c.mask);
    EXPECT_EQ(first ? first->object() : nullptr, c.first);
  }
}

TEST_F(QueriesTest, ARayStartingInsideAColliderHitsItAtOnce) {
  // The ray starts at the centre of the near box. There is no surface to meet, so the hit reports
  // distance 0 and a normal opposite to the ray's direction.
  auto hit = physics.raycast({2, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object(), near_);
  EXPECT_EQ(hit->distance, 0.0f);
  EXPECT_EQ(hit->normal, Vec2(-1, 0));
  // With this off, the collider around the start is passed over and the ray goes on to the next
  // one, the middle trigger.
  physics.set_queries_start_in_colliders(false);
  hit = physics.raycast({2, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object(), mid_);
}

TEST_F(QueriesTest, AZeroDirectionRayIsAPointQuery) {
  struct Case {
    Vec2 at;
    Object* expected;
  };
  // The first and last points lie just inside a box: (2.3, 0.4) against edges at 2.5 and 0.5, and
  // -0.45 against a lower edge at -0.5. The point (3, 0) is in the first gap.
  for (const Case& c : {Case{{2.3f, 0.4f}, near_}, Case{{4, 0}, mid_}, Case{{3, 0}, nullptr}, Case{{6, -0.45f}, far_}}) {
    auto hit = physics.raycast(c.at, {0, 0});
    EXPECT_EQ(hit ? hit->object() : nullptr, c.expected) << c.at.x << "," << c.at.y;
    if (hit) {
      EXPECT_EQ(hit->point, c.at);
      EXPECT_EQ(hit->distance, 0.0f);
    }
    EXPECT_EQ(physics.raycast_all(c.at, {0, 0}).size(), c.expected ? 1u : 0u);
  }
}

TEST_F(QueriesTest, OrthographicCameraRaysPickWhatIsUnderThePointerNearestFirst) {
  Object* cam_obj = e.create("Camera");
  cam_obj->set_tag("MainCamera");
  cam_obj->transform().set_position({4, 0, -10});
  Camera* cam = cam_obj->add_component<Camera>();
  cam->set_target_size(1000, 1000);
  // A size of 5 is half the view's height, so 1000 pixels show 10 units, and the centre pixel
  // looks at x = 4, the middle box.
  cam->orthographic_size = 5;
  // A second collider over the middle box, nearer the camera.
  Object* front = make("Front", {4, 0});
  // The camera sits at z = -10 looking along +z, so z = -1 puts this box in front of the others,
  // which are at 0. Order along the ray comes from the objects' z, which the 2D shapes themselves
  // lack.
  front->transform().set_position({4, 0, -1});
  box(front, {0.5f, 0.5f});

  const Ray centre = cam->screen_point_to_ray({500, 500});
  EXPECT_EQ(Vec2(centre.direction), Vec2(0.0f));  // straight along z
  auto all = physics.ray_intersection_all(centre);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].object(), front);
  EXPECT_EQ(all[1].object(), mid_);
  // The ray starts on the near plane and not at the camera: from -10 to -1 is 9, less the near
  // clip distance.
  EXPECT_NEAR(all[0].distance, 10.0f - 1.0f - cam->near_clip, 1e-3f);
  // 100 pixels are one world unit: 200 to the left is the near box, 100 the gap.
  auto left = physics.ray_intersection(cam->screen_point_to_ray({300, 500}));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->object(), near_);
  EXPECT_FALSE(physics.ray_intersection(cam->screen_point_to_ray({400, 500})));
}

TEST_F(QueriesTest, OverlapTestsFindWhatTheShapeTouches) {
  struct Case {
    const char* name;
    std::vector<Collider2D*> found;
    size_t expected;
  };
  // The queries run while the array is being built. The circles at x = 3 sit in a gap from 2.5 to
  // 3.5: radius 0.6 reaches both neighbours, 0.4 neither. The box 5 long spans 1.5 to 6.5 and
  // touches the three; turned by 90 degrees it is 0.2 wide at x = 4 and meets the middle one
  // alone.
  const Case cases[] = {
      {"point_inside", physics.overlap_point_all({2, 0}), 1},
      {"point_between", physics.overlap_point_all({3, 0}), 0},
      {"circle_spanning_two", physics.overlap_circle_all({3, 0}, 0.6f), 2},
      {"circle_in_gap", physics.overlap_circle_all({3, 0}, 0.4f), 0},
      {"box_spanning_all", physics.overlap_box_all({4, 0}, {5, 0.2f}), 3},
      {"box_turned_across", physics.overlap_box_all({4, 0}, {5, 0.2f}, 90), 1},
      {"box_masked", physics.overlap_box_all({4, 0}, {5, 0.2f}, 0, 1u << 5), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found.size(), c.expected) << c.name;
  // The centre is outside the far box, but the circle reaches back to 6.3, past the edge at 6.5.
  EXPECT_EQ(physics.overlap_circle({6.8f, 0}, 0.5f), far_->get_component<Collider2D>());
  EXPECT_EQ(physics.overlap_box({10, 0}, {1, 1}), nullptr);
}

TEST_F(QueriesTest, DisabledCollidersAreNotFound) {
  near_->get_component<Collider2D>()->set_enabled(false);
  auto hit = physics.raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object(), mid_);
  // Enabling the collider on an inactive object must not bring it back; it is found again once
  // both the component and the object are on.
  near_->set_active(false);
  near_->get_component<Collider2D>()->set_enabled(true);
  EXPECT_EQ(physics.overlap_point({2, 0}), nullptr);
  near_->set_active(true);
  EXPECT_EQ(physics.overlap_point({2, 0}), near_->get_component<Collider2D>());
}

}  // namespace
}  // namespace engine::test
