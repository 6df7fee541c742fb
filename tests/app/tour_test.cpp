// The tour through the real program: a headless run given nothing to play
// opens every toy of the catalogue from its tile, says a line per scene and
// leaves one contact sheet with a frame of each; a run told what to play
// keeps to it.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/contact_sheet.h"
#include "tests/app/run_app.h"
#include "toys/catalogue.h"

namespace app::testing {
namespace {

using nlohmann::json;

std::vector<std::string> toured_scenes(const std::string& trace) {
  std::vector<std::string> scenes;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) scenes.push_back(json::parse(line)["scene"]);
  return scenes;
}

// The frame of cell i of a contact sheet (RGB, rows top down), by the sheet's layout.
std::vector<int> cell_pixels(const unsigned char* px, int width, int i) {
  using L = SheetLayout;
  const int x0 = L::gap + (i % L::columns) * (L::frame_width + L::gap);
  const int y0 = L::gap + (i / L::columns) * (L::frame_height + L::label_height + L::gap);
  std::vector<int> out;
  for (int y = y0; y < y0 + L::frame_height; ++y)
    for (int x = x0; x < x0 + L::frame_width; ++x)
      for (int k = 0; k < 3; ++k) out.push_back(px[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(k)]);
  return out;
}

// The share of pixels that differ clearly between two cells.
double differing(const std::vector<int>& a, const std::vector<int>& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size(); i += 3)
    n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30;
  return double(n) / double(a.size() / 3);
}

TEST(Tour, AHeadlessRunGivenNothingToPlayToursEveryToyIntoOneContactSheet) {
  TempDir tmp;
  const std::filesystem::path data = tmp.path() / "data";
  // No --headless either: without a display the program chooses it.
  const AppResult r = run_app({"--data-dir", data.string(), "--trace", tmp.file("t.jsonl")}, AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;

  std::vector<std::string> want = {"Splash", "MainMenu"};
  for (const shell::CatalogueEntry& toy : toys::game_catalogue()) want.push_back(toy.scene);
  // A line per scene in the order first visited: name, frames, median frame time; then the sheet.
  std::vector<std::string> lines = r.out_lines();
  ASSERT_EQ(lines.size(), want.size() + 1) << r.out;
  EXPECT_EQ(lines.back(), "contact sheet: " + (data / "fidgetbox-tour.png").string());
  for (size_t i = 0; i < want.size(); ++i) {
    std::istringstream line(lines[i]);
    std::string scene, frames_word, median_word, ms_word;
    long long frames = 0;
    double ms = -1;
    line >> scene >> frames >> frames_word >> median_word >> ms >> ms_word;
    EXPECT_EQ(scene, want[i]) << lines[i];
    EXPECT_GT(frames, 10) << lines[i];
    EXPECT_GT(ms, 0) << lines[i];
    EXPECT_EQ(ms_word, "ms") << lines[i];
  }

  // Every toy opened from the menu and left for it again.
  std::vector<std::string> visits = {"Splash", "MainMenu"};
  for (const shell::CatalogueEntry& toy : toys::game_catalogue()) visits.insert(visits.end(), {toy.scene, "MainMenu"});
  EXPECT_EQ(toured_scenes(read_file(tmp.file("t.jsonl"))), visits);

  // The sheet: a cell per scene, each a picture of its own.
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load((data / "fidgetbox-tour.png").c_str(), &w, &h, &n, 3),
                                                     stbi_image_free);
  ASSERT_TRUE(px) << "no contact sheet";
  const int cells = int(want.size());
  EXPECT_EQ(w, SheetLayout::width(cells));
  EXPECT_EQ(h, SheetLayout::height(cells));
  if (w != SheetLayout::width(cells) || h != SheetLayout::height(cells)) return;
  std::vector<std::vector<int>> frames;
  for (int i = 0; i < cells; ++i) frames.push_back(cell_pixels(px.get(), w, i));
  for (int i = 0; i < cells; ++i)
    for (int j = i + 1; j < cells; ++j)
      EXPECT_GT(differing(frames[size_t(i)], frames[size_t(j)]), 0.1) << want[size_t(i)] << " and " << want[size_t(j)];
}

TEST(Tour, ARunToldWhatToPlayKeepsToIt) {
  TempDir tmp;
  const std::filesystem::path data = tmp.path() / "data";
  const std::vector<std::string> told[] = {{"--headless", "--frames", "3"}, {"--scene", "Boot", "--seconds", "0.1"}};
  for (const auto& args : told) {
    std::vector<std::string> with_data = args;
    with_data.insert(with_data.end(), {"--data-dir", data.string()});
    const AppResult r = run_app(with_data, AppEnv{data, false, false});
    EXPECT_EQ(r.status, 0) << args[1] << "\n" << r.err;
    EXPECT_EQ(r.out, "") << args[1];
    EXPECT_FALSE(std::filesystem::exists(data / "fidgetbox-tour.png")) << args[1];
  }
}

}  // namespace
}  // namespace app::testing
