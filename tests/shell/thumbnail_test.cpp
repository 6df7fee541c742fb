// Thumbnails painted only when they come near the view: the tiles in view get
// their pictures in the menu's first frame, the others once scrolled to; the
// next-toy ring shares the tiles' sprites; and when thumbnails do not wait, a
// late picture fades in over the card rather than popping, and pictures that
// arrive together get their textures over several frames, one a frame.
#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "art/paint_workers.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class Thumbnails : public ShellRun {
 protected:
  ~Thumbnails() override {
    art::set_paint_workers(0);
    shell::set_thumbnails_wait(true);
  }

  // A catalogue whose painters count their calls per toy.
  void use_counted_catalogue(int count) {
    shell::CatalogueList list = stand_in_toys(count);
    for (size_t i = 0; i < list.size(); ++i)
      list[i].paint_thumbnail = [this, i, paint = list[i].paint_thumbnail](engine::Image& img) {
        ++painted_[i];
        paint(img);
      };
    use_catalogue(std::move(list));
  }

  static engine::UiImage& thumb(const EachScene* tile) {
    engine::Object& card = tile->transform().child(0)->object();
    return *card.transform().child(0)->object().get_component<engine::UiImage>();
  }
  static bool has_picture(const EachScene* tile) { return thumb(tile).sprite && thumb(tile).sprite->texture; }

  std::map<size_t, std::atomic<int>> painted_;
};

using shell::EachScene;

TEST_F(Thumbnails, OnlyTilesNearTheViewArePaintedAndScrollingBringsTheRest) {
  constexpr int count = 30;  // fifteen rows: several screens
  use_counted_catalogue(count);
  open_menu();
  const auto tiles = this->tiles();
  ASSERT_EQ(tiles.size(), size_t(count));
  EXPECT_TRUE(has_picture(tiles[0]) && has_picture(tiles[1]));  // in view from the first frame
  EXPECT_EQ(thumb(tiles[0]).color.a, 1.0f);
  EXPECT_FALSE(has_picture(tiles[count - 1]));
  EXPECT_EQ(thumb(tiles[count - 1]).color.a, 0.0f);  // clear: the card shows
  const size_t started = painted_.size();
  EXPECT_GT(started, 2u);
  EXPECT_LT(started, size_t(count) / 2);  // the first screen and the one below, no more

  shell::MainMenuController::instance->s_bar->set_vertical_normalized_position(0);  // the bottom
  h.run_frames(2);
  EXPECT_TRUE(has_picture(tiles[count - 1]) && has_picture(tiles[count - 2]));
  EXPECT_EQ(thumb(tiles[count - 1]).color.a, 1.0f);
  for (const auto& [toy, calls] : painted_) EXPECT_EQ(calls, 1) << "toy " << toy << " painted again";
  EXPECT_LT(painted_.size(), size_t(count));  // the middle screens, scrolled past at once, never painted
}

TEST_F(Thumbnails, TheNextToyRingSharesTheTilesSpritesAndPaintsWhatItShows) {
  constexpr size_t count = 30;
  use_counted_catalogue(int(count));
  open_menu();
  ASSERT_EQ(gm().lvlsp.size(), count);
  EXPECT_EQ(gm().lvlsp[1], thumb(tiles()[1]).sprite);  // one sprite: a picture painted once serves both
  tap(tiles()[0]->transform().child(0)->object());
  ASSERT_TRUE(run_until_scene("Toy0"));
  ASSERT_TRUE(h.run_until([&] { return gm().nextlvl_btn->active_self(); }, 6.0));
  h.run_frames(1);
  engine::UiImage& ring = *gm().nextlvl_img;
  EXPECT_EQ(ring.sprite, gm().lvlsp[1]);
  EXPECT_TRUE(ring.sprite->texture);
  EXPECT_EQ(ring.color.a, 1.0f);
  EXPECT_FALSE(gm().lvlsp[count - 1]->texture);
  // A toy whose tile was never in view: the ring, sized to its sprite as a
  // toy's start does, is laid out before the picture comes and paints it when shown.
  ring.sprite = gm().lvlsp[count - 1];
  ring.set_native_size();
  EXPECT_EQ(ring.rect_transform().rect().width, float(shell::thumbnail_size));
  h.run_frames(1);
  EXPECT_TRUE(gm().lvlsp[count - 1]->texture);
  EXPECT_EQ(painted_[count - 1], 1);
  EXPECT_EQ(ring.rect_transform().rect().width, float(shell::thumbnail_size));
}

TEST_F(Thumbnails, APictureLateForTheViewFadesInOverTheCard) {
  shell::CatalogueList list = stand_in_toys(2);
  std::atomic<bool> go{false};
  list[0].paint_thumbnail = [&go](engine::Image& img) {
    while (!go) std::this_thread::yield();  // held until the test lets it finish
    img.clear(engine::Color(1, 0, 0, 1));
  };
  use_catalogue(std::move(list));
  art::set_paint_workers(1);
  shell::set_thumbnails_wait(false);
  open_menu();
  const EachScene* tile = tiles()[0];
  EXPECT_FALSE(has_picture(tile));
  EXPECT_EQ(thumb(tile).color.a, 0.0f);  // the frame went on without it
  go = true;
  art::paint_later([] { return engine::Image(); }).wait();  // one worker: the thumbnail is done
  h.run_frames(1);
  ASSERT_TRUE(has_picture(tile));
  EXPECT_GT(thumb(tile).color.a, 0.0f);
  EXPECT_LT(thumb(tile).color.a, 1.0f);  // on its way in, not popped
  h.run_frames(30);
  EXPECT_EQ(thumb(tile).color.a, 1.0f);
}

TEST_F(Thumbnails, PicturesArrivingTogetherGetTheirTexturesOneAFrame) {
  constexpr int count = 8;
  shell::CatalogueList list = stand_in_toys(count);
  std::atomic<bool> go{false};
  for (auto& toy : list)
    toy.paint_thumbnail = [&go, paint = toy.paint_thumbnail](engine::Image& img) {
      while (!go) std::this_thread::yield();  // held until the test lets them all finish at once
      paint(img);
    };
  use_catalogue(std::move(list));
  art::set_paint_workers(1);
  shell::set_thumbnails_wait(false);
  open_menu();
  const auto tiles = this->tiles();
  const auto textured = [&] {
    return size_t(std::count_if(tiles.begin(), tiles.end(), [](const EachScene* t) { return has_picture(t); }));
  };
  EXPECT_EQ(textured(), 0u);
  go = true;
  art::paint_later([] { return engine::Image(); }).wait();  // one worker: every picture asked for is done
  size_t before = 0;
  for (int f = 0; f < 2 * count; ++f) {
    h.run_frames(1);
    EXPECT_LE(textured(), before + 1) << "frame " << f;
    before = textured();
  }
  EXPECT_GT(before, 2u);  // the tiles in view, and those ready below it before they are scrolled to
  for (const EachScene* t : tiles) {
    if (has_picture(t)) {
      EXPECT_GT(thumb(t).color.a, 0.0f);
    }
  }
}

}  // namespace
}  // namespace shell_test
