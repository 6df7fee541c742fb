/*
 * Steps an engine harness frame by frame to pin down when, where and in what order queued
 * callbacks run. Callbacks enter through post, post_after or a separate poster, and wait until
 * run_frames drains them on the thread that drives the harness. Each test therefore posts first,
 * then checks the effects around single frames.
 */
#include "sdk/dispatch.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/testing/harness.h"

namespace {

TEST(MainThreadQueue, AWorkerThreadsResultRunsOnTheMainThreadAtTheNextFrame) {
  engine::Harness h;
  auto& q = h.engine().service<sdk::MainThreadQueue>();
  std::thread::id ran_on;
  int runs = 0;
  std::thread worker([post = q.poster(), &ran_on, &runs] {
    post([&] {
      ran_on = std::this_thread::get_id();
      ++runs;
    });
  });
  // Once the worker is joined its post has certainly happened, so a zero count shows the queue
  // holding the callback, not a late worker.
  worker.join();
  EXPECT_EQ(runs, 0);  // nothing runs outside a frame
  h.run_frames(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_EQ(ran_on, q.main_thread());
  h.run_frames(1);
  EXPECT_EQ(runs, 1);
}

TEST(MainThreadQueue, CallbacksRunInOrderAndOnesPostedWhileDrainingWaitForTheNextFrame) {
  engine::Harness h;
  auto& q = h.engine().service<sdk::MainThreadQueue>();
  std::vector<int> order;
  q.post([&] {
    order.push_back(1);
    q.post([&] { order.push_back(3); });
  });
  q.post([&] { order.push_back(2); });
  h.run_frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  h.run_frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, DelayedCallbacksWaitForUnscaledTime) {
  engine::Harness h(10);  // 0.1 s frames
  auto& q = h.engine().service<sdk::MainThreadQueue>();
  h.engine().time().set_time_scale(0);  // a paused game still hears from its SDKs
  std::vector<int> order;
  // Posted in reverse to show that the due time decides: with 0.1 s frames, 0.15 falls due on the
  // second frame (0.2) and 0.25 on the third (0.3).
  q.post_after(0.25, [&] { order.push_back(2); });
  q.post_after(0.15, [&] { order.push_back(1); });
  h.run_frames(1);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(q.pending(), 2u);
  h.run_frames(1);
  EXPECT_EQ(order, (std::vector<int>{1}));
  h.run_frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainThreadQueue, APosterOutlivingItsQueueDropsWhatItIsGiven) {
  std::optional<sdk::MainThreadQueue::Poster> post;
  bool ran = false;
  {
    engine::Harness h;
    post = h.engine().service<sdk::MainThreadQueue>().poster();
  }
  (*post)([&] { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
