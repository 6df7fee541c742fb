// Every toy's menu picture, painted as the menu paints its tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"
#include "shell/catalogue_entry.h"
#include "toys/catalogue.h"

namespace toys {
namespace {

// Feeds both the parameterised suite and the check on the table's names, so each follows the
// catalogue without a second list to keep.
std::vector<std::string> catalogue_scenes() {
  std::vector<std::string> scenes;
  for (const shell::CatalogueEntry& entry : game_catalogue()) scenes.push_back(entry.scene);
  return scenes;
}

// The scene must be in the catalogue, since the search result is dereferenced at once. The suite
// meets this by drawing its parameters from the same catalogue.
const shell::CatalogueEntry& entry_of(const std::string& scene) {
  const shell::CatalogueList& list = game_catalogue();
  return *std::find_if(list.begin(), list.end(), [&](const shell::CatalogueEntry& e) { return e.scene == scene; });
}

// The predicate's true or false is added as 1 or 0 for each pixel.
int count_pixels(const engine::Image& img, const std::function<bool(engine::Color)>& pred) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) n += pred(img.get(x, y));
  return n;
}

// What one toy's picture shows, probed where its painter puts it (on the
// menu's thumbnail_size square).
struct PictureCheck {
  std::string_view scene;
  std::string_view shows;
  // A plain function pointer, so a row's lambda can't capture anything; it has only the picture to
  // go by.
  bool (*holds)(const engine::Image&);
};

// A toy without a row here still gets the general checks on cover and contrast.
const PictureCheck picture_checks[] = {
    {"HydraulicPress", "the flattened ball's pink under the head",
     [](const engine::Image& img) {
       const engine::Color c = img.get(img.width / 2 - 60, img.height * 112 / 320);
       return c.r > c.b;
     }},
    {"PopIt", "the rainbow's pink row at the top and its blue row at the bottom",
     [](const engine::Image& img) {
       // Rows count upwards from the bottom edge, so 80 hundredths of the height is near the top
       // and 20 near the bottom.
       const engine::Color top = img.get(img.width / 2, img.height * 80 / 100);
       const engine::Color bottom = img.get(img.width / 2, img.height * 20 / 100);
       return top.r > top.b && bottom.b > bottom.r;
     }},
    {"BubbleWrap", "the bubbles' white highlights",
     [](const engine::Image& img) {
       // The smallest channel must pass, so a bright tint such as (1, 0.8, 1) doesn't count as
       // white.
       return count_pixels(img, [](engine::Color c) { return std::min({c.r, c.g, c.b}) > 0.95f; }) > 200;
     }},
    {"SoapCutting", "the pink bar in the middle",
     [](const engine::Image& img) {
       const engine::Color c = img.get(img.width / 2, img.height / 2);
       return c.r > c.g + 0.1f;
     }},
    {"LightSaber", "a glowing blue blade over a hundredth of the tile",
     [](const engine::Image& img) {
       const int glowing = count_pixels(img, [](engine::Color c) { return c.b > 0.9f && c.g > 0.6f && c.r < 0.8f; });
       return glowing > img.width * img.height / 100;
     }},
    {"SlimeToy", "a pink ball of goo over a fifth of the tile",
     [](const engine::Image& img) {
       // Green well below red marks a strong colour, and blue above green turns it to pink: (0.9,
       // 0.4, 0.6) counts, while an orange (0.9, 0.5, 0.1) fails on blue.
       const int goo = count_pixels(img, [](engine::Color c) { return c.r > 0.7f && c.g < c.r - 0.25f && c.b > c.g; });
       return goo > img.width * img.height / 5;
     }},
    {"PowerWash", "a clean swathe of pale stone through dark grime",
     [](const engine::Image& img) {
       // Clean and grimy pixels must each fill over an eighth of the tile, so a picture wholly
       // washed or wholly dirty fails.
       const int clean = count_pixels(img, [](engine::Color c) { return c.r > 0.85f && c.g > 0.78f && c.b > 0.65f; });
       const int grime = count_pixels(img, [](engine::Color c) { return c.r + c.g + c.b < 1.2f; });
       return clean > img.width * img.height / 8 && grime > img.width * img.height / 8;
     }},
    {"GrassCutting", "long grass and mown stripes",
     [](const engine::Image& img) {
       const int green = count_pixels(img, [](engine::Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; });
       return green > img.width * img.height / 2;
     }},
    {"FencePainting", "pickets in candy pink paint",
     [](const engine::Image& img) {
       const int pink = count_pixels(img, [](engine::Color c) { return c.r > 0.85f && c.g < 0.55f && c.b > 0.3f; });
       return pink > img.width * img.height / 20;
     }},
};

class Thumbnail : public ::testing::TestWithParam<std::string> {};

TEST_P(Thumbnail, CoversTheTileWithAPictureOfTheToy) {
  const shell::CatalogueEntry& entry = entry_of(GetParam());
  ASSERT_TRUE(entry.paint_thumbnail);
  engine::Image img(shell::thumbnail_size, shell::thumbnail_size);
  entry.paint_thumbnail(img);
  const int area = img.width * img.height;

  // Equality with the area means a single see-through pixel fails the test.
  EXPECT_EQ(count_pixels(img, [](engine::Color c) { return c.a > 0.99f; }), area)
      << "the picture covers the whole tile";
  EXPECT_EQ(count_pixels(img, [](engine::Color c) { return c.r + c.g + c.b <= 0.05f; }), 0) << "no pure black";
  // The corner stands for the backdrop. A pixel counts as drawn when its three channel differences
  // add up to more than 0.1: differences of 0.05, 0.05 and 0.02 make 0.12 and count. A backdrop
  // with a strong gradient would therefore count in part too.
  const engine::Color corner = img.get(0, 0);
  const int drawn = count_pixels(img, [&](engine::Color c) {
    return std::abs(c.r - corner.r) + std::abs(c.g - corner.g) + std::abs(c.b - corner.b) > 0.1f;
  });
  EXPECT_GT(drawn, area / 10) << "the toy stands out from the backdrop";

  for (const PictureCheck& check : picture_checks) {
    if (check.scene != entry.scene) continue;
    EXPECT_TRUE(check.holds(img)) << "shows " << check.shows;
  }
}

// Test names in gtest may hold only letters, digits and underscores, and must be unique within the
// suite. "Pop It-2" would become "Pop_It_2". The cast matters because isalnum is undefined for a
// negative char.
std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The scene list is read while gtest registers its tests, before any of them runs, so the
// catalogue must be available without a test setting it up.
INSTANTIATE_TEST_SUITE_P(Catalogue, Thumbnail, ::testing::ValuesIn(catalogue_scenes()), test_name);

// A renamed scene would quietly drop its row above.
TEST(ThumbnailChecks, NameScenesOfTheCatalogue) {
  const std::vector<std::string> scenes = catalogue_scenes();
  for (const PictureCheck& check : picture_checks)
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), check.scene), scenes.end()) << check.scene;
}

}  // namespace
}  // namespace toys
