// The tag-keyed and template-keyed pools, and the bubble spawner.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "kit/object_pooling.h"
#include "kit/objects_pooling.h"
#include "kit/return_to_pool_after.h"

using namespace engine;
using kit::ObjectPooling;
using kit::ObjectsPooling;

namespace {

// Requests name a tag, not a template, so the tag goes on the template and its copies carry it.
Object* tagged_template(Engine& e, const char* name, const char* tag) {
  Object* t = e.create_template(name);
  t->set_tag(tag);
  return t;
}

// A pool whose entries are in place before it wakes, as a scene build leaves them.
ObjectsPooling* make_tag_pool(Engine& e, std::vector<kit::pool> entries) {
  Object* o = e.create("pool");
  // The object stays inactive while _pool is filled. The set_active(true) below wakes the pool,
  // and the copies exist as soon as it returns: the tests read poolObj without stepping a frame.
  o->set_active(false);
  auto* p = o->add_component<ObjectsPooling>();
  p->_pool = std::move(entries);
  o->set_active(true);
  return p;
}

}  // namespace

TEST(ObjectsPooling, MakesCopiesUpFrontAndHandsThemOutByTag) {
  Engine e;
  Object* shard = tagged_template(e, "shard", "Shard");
  Object* spark = tagged_template(e, "spark", "Spark");
  ObjectsPooling* p = make_tag_pool(e, {{shard, 2}, {spark, 1}});

  EXPECT_EQ(ObjectsPooling::instance.get(), p);
  ASSERT_EQ(p->poolObj.size(), 3u);
  for (auto& h : p->poolObj) EXPECT_FALSE(h->active_in_hierarchy());

  Object* a = ObjectsPooling::instance->getTheObject("Spark");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->active_in_hierarchy());
  // Copies lie in the order of the entries: {shard, 2} takes indices 0 and 1, {spark, 1} takes
  // index 2, so the only spark is at 2.
  EXPECT_EQ(a, p->poolObj[2].get());
  EXPECT_EQ(p->poolObj.size(), 3u);
}

TEST(ObjectsPooling, GrowsByOneWhenEveryCopyIsInUseAndReusesAReturnedOne) {
  Engine e;
  Object* shard = tagged_template(e, "shard", "Shard");
  ObjectsPooling* p = make_tag_pool(e, {{shard, 2}});

  Object* first = p->getTheObject("Shard");
  Object* second = p->getTheObject("Shard");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);

  // Both shards are active, so none is free. The pool makes a third, which comes back already
  // active and tagged like the other two.
  Object* extra = p->getTheObject("Shard");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(p->poolObj.size(), 3u);
  EXPECT_TRUE(extra->active_in_hierarchy());
  EXPECT_TRUE(extra->compare_tag("Shard"));

  second->set_active(false);  // given back by its user
  // Being inactive is all that marks a copy as free. The request finds second again and the list
  // stays at 3 instead of growing to 4.
  EXPECT_EQ(p->getTheObject("Shard"), second);
  EXPECT_EQ(p->poolObj.size(), 3u);
}

TEST(ObjectsPooling, GrowthStopsAtItsBoundSaysSoOnceAndResumesWhenACopyComesBack) {
  LogCapture log;
  Engine e;
  ObjectsPooling* p = make_tag_pool(e, {{tagged_template(e, "shard", "Shard"), 1}});
  // The bound is set after the pool has woken and still holds, so it is read when the pool grows.
  // With one copy made up front, the first request takes it, the second and third each add one,
  // and the fourth and fifth get null.
  p->maxCopiesPerTag = 3;
  std::vector<Object*> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(p->getTheObject("Shard"));
  for (Object* o : taken) ASSERT_NE(o, nullptr);
  EXPECT_EQ(p->getTheObject("Shard"), nullptr);
  EXPECT_EQ(p->getTheObject("Shard"), nullptr);
  EXPECT_EQ(p->poolObj.size(), 3u);
  EXPECT_EQ(log.count("is full at 3"), 1u) << "said once, not at every request";
  taken[1]->set_active(false);
  // A full pool is not closed for good: with taken[1] inactive again, the request needs no growth
  // and succeeds at the bound.
  EXPECT_EQ(p->getTheObject("Shard"), taken[1]);
}

// Effects handed out again and again, never given back by their users: each
// one puts itself away when done, so the pool holds only the copies in flight.
TEST(PooledEffects, GoBackToTheirPoolWhenTheyAreDone) {
  enum class Kind { burst, timed };
  for (Kind kind : {Kind::burst, Kind::timed}) {
    Engine e;
    Object* fx = tagged_template(e, "fx", "Fx");
    if (kind == Kind::burst) {
      auto* ps = fx->add_component<ParticleSystem>();
      ps->looping = false;
      ps->duration = 0.1f;
      // With no steady emission, the burst is the only source of particles, so the effect has a
      // definite end.
      ps->rate_over_time = 0;
      ps->start_lifetime = 0.4f;
      ps->bursts.push_back({0, MinMaxFloat(8), 1, 0.01f, 1});
      // Disabling the object at the end is what gives the copy back, as the pool takes an inactive
      // copy for a free one.
      ps->stop_action = ParticleStopAction::disable;
    } else {
      fx->add_component<kit::ReturnToPoolAfter>()->seconds = 0.4f;
    }
    ObjectsPooling* p = make_tag_pool(e, {{fx, 2}});
    // Fifteen frames are 0.25 s, and both the particles and the timer last 0.4 s. A copy is thus
    // still out at the next shot but back by the one after, at 0.5 s, so two copies serve all 30
    // shots. An effect that failed to put itself away would make the list grow past 2.
    for (int shot = 0; shot < 30; ++shot) {
      ASSERT_NE(p->getTheObject("Fx"), nullptr) << "shot " << shot;
      for (int f = 0; f < 15; ++f) e.step(1 / 60.0f);  // a new effect every quarter second
    }
    EXPECT_EQ(p->poolObj.size(), 2u) << (kind == Kind::burst ? "burst" : "timed");
    // One more second without shots lets the last effects run out before the copies are checked.
    for (int f = 0; f < 60; ++f) e.step(1 / 60.0f);
    for (auto& h : p->poolObj) EXPECT_FALSE(h->active_self()) << "every copy is back";
  }
}

TEST(ObjectsPooling, AnswersNoneForATagNoEntryHolds) {
  Engine e;
  LogCapture log;
  ObjectsPooling* p = make_tag_pool(e, {{tagged_template(e, "shard", "Shard"), 1}});
  // No entry gives a template for this tag, so there is nothing to copy: the answer is null, the
  // list stays at 1 and the log names the tag.
  EXPECT_EQ(p->getTheObject("Firework"), nullptr);
  EXPECT_EQ(p->poolObj.size(), 1u);
  EXPECT_TRUE(log.contains("Firework"));
}

TEST(ObjectsPooling, TheInstanceIsTheFirstLivePoolAndClearsWhenItGoes) {
  Engine e;
  ObjectsPooling* first = make_tag_pool(e, {});
  ObjectsPooling* second = make_tag_pool(e, {});
  // The second pool woke while the first held instance, and it did not displace it.
  EXPECT_EQ(ObjectsPooling::instance.get(), first);
  e.destroy(&first->object());
  e.step(1 / 60.0f);
  // The second pool is still alive but does not inherit the place. Instance is claimed on waking,
  // so it stays empty until the third pool wakes.
  EXPECT_FALSE(ObjectsPooling::instance);
  ObjectsPooling* third = make_tag_pool(e, {});
  EXPECT_EQ(ObjectsPooling::instance.get(), third);
  (void)second;
}

// The pool gets its prefabs but neither spawn points nor an endpoint. It holds no lists until a
// test calls InstantiateObjects.
struct TemplatePoolTest : ::testing::Test {
  Engine e;
  LogCapture log;
  Object* bubble = nullptr;
  Object* drop = nullptr;
  ObjectPooling* pool = nullptr;
  void SetUp() override {
    bubble = e.create_template("bubble");
    drop = e.create_template("drop");
    pool = e.create("pool")->add_component<ObjectPooling>();
    pool->prefabs = {bubble, drop};
  }
  // Zero stands both for a missing list and for an empty one; where the difference matters, the
  // tests ask pool_of for null.
  size_t list_size(const Object* prefab) const {
    auto* list = pool->pool_of(prefab);
    return list ? list->size() : 0;
  }
};

TEST_F(TemplatePoolTest, ATemplateWithoutAListAnswersNoneAndUseDoesNothing) {
  // The count is compared after the refused calls to show that none of them left a new object in
  // the scene.
  const size_t objects = e.object_count();
  EXPECT_EQ(pool->GetPooledObject(bubble), nullptr);  // lists are made by InstantiateObjects
  EXPECT_EQ(pool->UsePooledObject(bubble), nullptr);
  EXPECT_EQ(pool->GetPooledObject(nullptr), nullptr);
  pool->ReturnToPool(nullptr);
  EXPECT_EQ(e.object_count(), objects);

  pool->InstantiateObjects(2);
  // Lists exist by now, but this template is not among the prefabs. Asking for it must neither
  // make a copy nor open a list for it.
  Object* stranger = e.create_template("stranger");
  EXPECT_EQ(pool->UsePooledObject(stranger), nullptr);
  EXPECT_EQ(pool->pool_of(stranger), nullptr);
  EXPECT_TRUE(log.contains("stranger"));
}

TEST_F(TemplatePoolTest, InstantiateObjectsGivesEveryTemplateAFreshListOfInactiveCopies) {
  pool->InstantiateObjects(3);
  // This copies the list of handles, because the second InstantiateObjects replaces the pool's own
  // list and the old front is still needed for the comparison.
  const auto first_list = *pool->pool_of(bubble);
  ASSERT_EQ(first_list.size(), 3u);
  EXPECT_EQ(list_size(drop), 3u);
  for (auto& h : first_list) EXPECT_FALSE(h->active_in_hierarchy());

  // The default of 10 gives a list of 10, not 3 + 10 = 13: a repeated call starts the list over
  // instead of adding to it.
  pool->InstantiateObjects(pool->numberOfObjectsToInstantiate);
  EXPECT_EQ(list_size(bubble), 10u);
  EXPECT_NE(pool->pool_of(bubble)->front().get(), first_list.front().get());
}

TEST_F(TemplatePoolTest, GrowsPastItsCopiesUpToTwentyThenAnswersNone) {
  pool->InstantiateObjects(pool->numberOfObjectsToInstantiate);
  // A set shows that no copy was handed out twice: the first ten uses take the copies made up
  // front, the next ten make one each, and all 20 stay active.
  std::set<Object*> used;
  for (int i = 0; i < 20; ++i) {
    Object* o = pool->UsePooledObject(bubble);
    ASSERT_NE(o, nullptr) << "use " << i;
    EXPECT_TRUE(o->active_in_hierarchy());
    used.insert(o);
  }
  EXPECT_EQ(used.size(), 20u);
  EXPECT_EQ(list_size(bubble), 20u);

  EXPECT_EQ(pool->GetPooledObject(bubble), nullptr);
  EXPECT_EQ(pool->UsePooledObject(bubble), nullptr);
  EXPECT_EQ(list_size(bubble), 20u);
  EXPECT_EQ(list_size(drop), 10u);  // each template has its own cap
  EXPECT_EQ(log.count("\"bubble\" is full at 20"), 1u) << "said once, not at every request";

  // With all others in use, the copy at index 7 is the only inactive one, so the next use has to
  // answer with exactly this object.
  Object* back = pool->pool_of(bubble)->at(7).get();
  pool->ReturnToPool(back);
  EXPECT_FALSE(back->active_in_hierarchy());
  EXPECT_EQ(pool->UsePooledObject(bubble), back);
}

TEST_F(TemplatePoolTest, CopiesDestroyedByTheirUsersMakeRoomUnderTheCap) {
  pool->InstantiateObjects(20);
  for (int i = 0; i < 20; ++i) ASSERT_NE(pool->UsePooledObject(bubble), nullptr);
  // The copy is destroyed outright, not returned. Its dead entry must not count towards the cap:
  // 19 live copies leave room for one, and the list is back at 20 after the next use.
  e.destroy(pool->pool_of(bubble)->front().get());
  e.step(1 / 60.0f);
  EXPECT_NE(pool->UsePooledObject(bubble), nullptr);
  EXPECT_EQ(list_size(bubble), 20u);
}

namespace {
// Records the endpoint it is sent to and does not move, so a test can still find each copy exactly
// at its spawn point.
struct Traveller : Cloneable<Traveller>, kit::SpawnedMover {
  Handle<Transform> target;
  void MoveToEndpoint(Transform& endpoint) override { target = &endpoint; }
};
}  // namespace

TEST(ObjectPoolingSpawner, SpawnsFreshCopiesAtSpawnPointsEveryThreeToFiveTenths) {
  Random::seed(7);
  Engine e;
  Object* tmpl = e.create_template("bubble");
  tmpl->set_tag("Bubble");
  tmpl->add_component<Traveller>();
  Object* left = e.create("left");
  left->transform().set_position(Vec3(-2, -5, 0));
  Object* right = e.create("right");
  right->transform().set_position(Vec3(2, -5, 0));
  Object* end = e.create("end");

  Object* host = e.create("spawner");
  // Prefabs, spawn points and endpoint must be in place before the host wakes, since the first
  // copy is sent out at once.
  host->set_active(false);
  auto* p = host->add_component<ObjectPooling>();
  p->prefabs = {tmpl};
  p->spawner = {left, right};
  p->endpoint = end;
  host->set_active(true);

  for (int i = 0; i < 120; ++i) e.step(1 / 60.0f);  // two seconds

  const auto bubbles = e.find_all_with_tag("Bubble");
  // The slowest pace gives copies at 0, 0.5, 1.0 and 1.5 s, with the one at 2.0 s on the edge,
  // hence at least 4. The fastest gives one at once and six more by 1.8 s, hence at most 7.
  EXPECT_GE(bubbles.size(), 4u);  // one at once, then every 0.3 to 0.5 s
  EXPECT_LE(bubbles.size(), 7u);
  for (Object* b : bubbles) {
    const Vec3 at = b->transform().position();
    EXPECT_TRUE(at == left->transform().position() || at == right->transform().position());
    EXPECT_EQ(b->get_component<Traveller>()->target.get(), &end->transform());
  }
  EXPECT_EQ(p->pool_of(tmpl), nullptr);  // not taken from the pool
}

TEST(ObjectPoolingSpawner, SendsItsOwnCopiesOutAgainOnceTheyComeBackAndNeverMakesMore) {
  Random::seed(3);
  Engine e;
  Object* tmpl = e.create_template("bubble");
  tmpl->set_tag("Bubble");
  tmpl->add_component<Traveller>();
  Object* point = e.create("point");
  point->transform().set_position(Vec3(1, -5, 0));
  Object* end = e.create("end");
  Object* host = e.create("spawner");
  host->set_active(false);
  auto* p = host->add_component<ObjectPooling>();
  p->prefabs = {tmpl};
  p->spawner = {point};
  p->endpoint = end;
  // For the spawner this number is the limit on its own copies: with 1, it makes a single bubble
  // and then waits for it to come back.
  p->numberOfObjectsToInstantiate = 1;
  host->set_active(true);
  e.step(1 / 60.0f);
  const auto first = e.find_all_with_tag("Bubble");
  ASSERT_EQ(first.size(), 1u);
  Object* only = first.front();
  const size_t objects = e.object_count();
  // Still out: the next turns make nothing.
  for (int i = 0; i < 60; ++i) e.step(1 / 60.0f);
  EXPECT_EQ(e.object_count(), objects);
  EXPECT_EQ(e.find_all_with_tag("Bubble").size(), 1u);
  // Back (its user deactivated it): the next turn sends it out from a spawn point.
  only->transform().set_position(Vec3(0, 9, 0));
  only->set_active(false);
  // The target is cleared so that finding it set again proves MoveToEndpoint was called on the
  // second sending too.
  only->get_component<Traveller>()->target = {};
  // 31 frames are about 0.517 s, just over the longest wait of 0.5 s, so at least one turn falls
  // within them.
  for (int i = 0; i < 31; ++i) e.step(1 / 60.0f);
  EXPECT_TRUE(only->active_self());
  EXPECT_EQ(only->transform().position(), point->transform().position());
  EXPECT_EQ(only->get_component<Traveller>()->target.get(), &end->transform());
  EXPECT_EQ(e.object_count(), objects);
}
