// The remote configuration and the analytics log through the real program: a
// document with theme 1, "loadpanel" on and a game order; a scripted press on
// the first tile, home, and the menu again.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "shell/shell_art.h"
#include "tests/app/run_app.h"
#include "toys/catalogue.h"

namespace {

using app::testing::AppEnv;
using app::testing::AppResult;
using app::testing::TempDir;
using nlohmann::json;

// The menu theme whose header colour is nearest the pixel at a reference-space
// spot (origin bottom left) of a screenshot.
int header_theme(const std::string& png, float x, float y) {
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(png.c_str(), &w, &h, &channels, 3), stbi_image_free);
  if (!pixels) return -1;
  const int px = std::clamp(int(x / 1080.0f * float(w)), 0, w - 1);
  const int py = std::clamp(int((1920.0f - y) / 1920.0f * float(h)), 0, h - 1);
  const unsigned char* p = pixels.get() + (size_t(py) * size_t(w) + size_t(px)) * 3;
  int best = -1;
  float best_distance = 1e9f;
  for (int t = 0; t < shell::artwork::theme_count; ++t) {
    const engine::Color c = shell::artwork::theme(t).header.base;
    const float d =
        std::abs(c.r * 255 - float(p[0])) + std::abs(c.g * 255 - float(p[1])) + std::abs(c.b * 255 - float(p[2]));
    if (d < best_distance) {
      best_distance = d;
      best = t;
    }
  }
  return best;
}

std::vector<json> lines_of(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(HeadlessRun, ARemoteDocumentThemesTheMenuAndATilePressIsReported) {
  TempDir tmp;
  // The catalogue backwards, so the first tile is the last toy.
  const size_t toys = toys::game_catalogue().size();
  ASSERT_GT(toys, 0u);
  json order = json::array();
  for (size_t k = 0; k < toys; ++k) order.push_back(toys - 1 - k);
  const std::string doc = tmp.file("doc.json");
  app::testing::write_file(doc, json{{"bgSel", 1},
                                     {"loadpanel", true},
                                     {"jsonValue", json{{"Level", order}}.dump()},
                                     {"timer", "30"},
                                     {"timer2", "90"}}
                                    .dump());
  // The fetch lands 4 s in, with the menu open since 2.5 s: the theme and the
  // order show at the next visit, after the toy. The consent form over the
  // first menu is answered first.
  app::testing::write_file(tmp.file("s.txt"),
                           "at 4.5 tap 540 760\n"  // "Consent"
                           "at 5 screenshot " +
                               tmp.file("before.png") + "\n" +
                               "at 5.5 tap 280 1240\n"  // the first tile
                               "at 7.5 tap 130 1776\n"  // home
                               "at 9.5 screenshot " +
                               tmp.file("after.png") + "\n" + "at 10 tap 280 1240\n");
  const auto data = tmp.path() / "data";
  const AppResult r =
      app::testing::run_app({"--headless", "--data-dir", data.string(), "--remote-config", doc, "--script",
                             tmp.file("s.txt"), "--seconds", "11", "--fps", "30", "--trace", tmp.file("trace.jsonl")},
                            AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;

  const std::string authored_first = toys::game_catalogue().front().scene;
  const std::string sorted_first = toys::game_catalogue().back().scene;
  std::vector<std::string> scenes;
  for (const json& l : lines_of(app::testing::read_file(tmp.file("trace.jsonl")))) scenes.push_back(l["scene"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu", authored_first, "MainMenu", sorted_first}));

  std::vector<json> presses;
  for (const json& l : lines_of(app::testing::read_file((data / "events.jsonl").string())))
    if (l["event"] == "Tovanel Game") presses.push_back(l);
  ASSERT_EQ(presses.size(), 2u) << app::testing::read_file((data / "events.jsonl").string());
  EXPECT_EQ(presses[0]["sdk"], "app-metrics");
  EXPECT_EQ(presses[0]["params"],
            json::parse(R"([{"name":")" + authored_first + R"(","type":"string","value":"MainMenu"}])"));
  EXPECT_NEAR(presses[0]["time"].get<double>(), 5.5, 0.2);
  EXPECT_EQ(presses[1]["params"],
            json::parse(R"([{"name":")" + sorted_first + R"(","type":"string","value":"MainMenu"}])"));

  // The header, right of the title.
  EXPECT_EQ(header_theme(tmp.file("before.png"), 760, 1700), 0);
  EXPECT_EQ(header_theme(tmp.file("after.png"), 760, 1700), 1);
}

}  // namespace
