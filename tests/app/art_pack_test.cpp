// The art pack the release tree's build made beside the program holds what the
// painters paint now: every toy's thumbnail read from it is the picture its
// painter makes in this process.
#include <gtest/gtest.h>

#include "art/art_cache.h"
#include "shell/catalogue_entry.h"
#include "toys/catalogue.h"

namespace {

TEST(ArtPack, HoldsWhatThePaintersPaintNow) {
#ifndef FB_ART_PACK_DIR
  GTEST_SKIP() << "this tree makes no art pack";
#else
  art::use_art_cache({});
  art::use_art_pack(FB_ART_PACK_DIR);
  for (const shell::CatalogueEntry& toy : toys::game_catalogue()) {
    const std::optional<art::Painted> packed = art::load_cached_art(shell::thumbnail_art_key(toy));
    ASSERT_TRUE(packed) << toy.scene << " is not in the pack";
    EXPECT_EQ(packed->image.rgba, shell::paint_thumbnail_picture(toy).rgba) << toy.scene;
  }
  art::use_art_pack({});
#endif
}

}  // namespace
