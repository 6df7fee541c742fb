// Colours read from "#RRGGBB[AA]" text and written back.
#include "engine/core/html_color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Each text must be a hash and then exactly six or eight hex digits. The last two digits are
// alpha, so 80 reads as 128 / 255, about 0.502.
TEST(HtmlColor, ReadsBothFormsAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    bool ok;
    Color want;
  };
  const Case cases[] = {
      {"#FF000080", true, Color(1, 0, 0, 128 / 255.0f)},
      {"#0fa083ff", true, Color(15 / 255.0f, 160 / 255.0f, 131 / 255.0f, 1)},
      {"#FFFFFF00", true, Color(1, 1, 1, 0)},
      {"#102030", true, Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1)},  // no alpha: opaque
      {"", false, {}},
      {"#", false, {}},
      {"FF000080", false, {}},    // no hash
      {"#FF00008", false, {}},    // seven digits
      {"#FF0000800", false, {}},  // nine
      {"#GG000080", false, {}},
      {"#FF 00080", false, {}},
      {"#-F000080", false, {}},
  };
  for (const Case& c : cases) {
    const std::optional<Color> got = parse_html_color(c.text);
    // Stops here when a valid text is refused, because the loop below dereferences the optional.
    ASSERT_EQ(got.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((*got)[i], c.want[i], 1e-6f) << c.text << " channel " << i;
  }
}

TEST(HtmlColor, WritesWhatItReadsAndClampsWhatNoTextCanHold) {
  // The writer gives upper-case digits and always the alpha pair, so these texts are already in
  // that form.
  for (const char* text : {"#0FA083FF", "#ED2993FF", "#FFFFFF00", "#1E92E55A"})
    EXPECT_EQ(html_color(*parse_html_color(text)), text);
  // 2 clamps to FF, -1 to 00, 0.5 rounds up from 127.5 to 128, which is 80, and a NaN alpha
  // becomes 00.
  EXPECT_EQ(html_color(Color(2, -1, 0.5f, std::nanf(""))), "#FF008000");
}

}  // namespace
}  // namespace engine
