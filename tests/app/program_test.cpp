// The fidgetbox program as tools use it: its command line, exit status,
// trace file, preference dump and what its options do inside a run.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/prefs/data_dir_lock.h"
#include "engine/prefs/pref_store.h"
#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

class Program : public ::testing::Test {
 protected:
  AppResult run(std::vector<std::string> args, bool test_scenes = true, bool uses_gl = false) {
    return run_app(args, AppEnv{data_dir(), test_scenes, uses_gl});
  }
  [[nodiscard]] std::filesystem::path data_dir() const { return tmp_.path() / "data"; }
  [[nodiscard]] std::string file(const std::string& name) const { return tmp_.file(name); }

  // The JSON lines of a file or of an output.
  static std::vector<json> json_lines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

 private:
  TempDir tmp_;
};

// The colour of the centre pixel of a PNG, 0xRRGGBB; -1 when it cannot be read.
long centre_colour(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  const unsigned char* p = px + (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 3;
  const long rgb = long(p[0]) << 16 | long(p[1]) << 8 | long(p[2]);
  stbi_image_free(px);
  return rgb;
}

TEST_F(Program, ListsTheRegisteredScenesOneALine) {
  AppResult r = run({"--list-scenes"}, false);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string game =
      "Boot\nBubbleWrap\nEngineGallery\nFidgetSpinners\nHydraulicPress\nLightSaber\nMainMenu\nPaperShredder\nPopIt\n"
      "SoapCutting\n"
      "Splash\n";
  EXPECT_EQ(r.out, game);
  // The tests' own scenes appear only when asked for.
  r = run({"--list-scenes"});
  EXPECT_EQ(r.out,
            "Boot\nBubbleWrap\nEngineGallery\nFidgetSpinners\nHop\nHydraulicPress\nLightSaber\nLockedProbe\nMainMenu\n"
            "PaperShredder\nPixelCheck\nPopIt\nProbe\nSoapCutting\nSplash\nSwatch\n");
}

TEST_F(Program, ScreenshotsAreTakenHeadlessAtTheirTimeAndAtTheEnd) {
  // Swatch clears to red before 0.5 s and to green after.
  write_file(file("shots.txt"), "at 0.25 screenshot " + file("early.png") + "\n");
  const AppResult r = run({"--headless", "--scene", "Swatch", "--script", file("shots.txt"), "--seconds", "1",
                           "--screenshot", file("last.png")},
                          true, true);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(centre_colour(file("early.png")), 0xFF0000);
  EXPECT_EQ(centre_colour(file("last.png")), 0x00FF00);

  const AppResult bad = run({"--headless", "--frames", "1", "--screenshot", file("no/such/dir/x.png")}, true, true);
  EXPECT_NE(bad.status, 0);
  ASSERT_FALSE(bad.err_lines().empty());
  EXPECT_NE(bad.err_lines().back().find("no/such/dir/x.png"), std::string::npos) << bad.err;
}

TEST_F(Program, ABadCommandLineExitsNonZeroWithOneLineNamingTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  const Case cases[] = {
      {{"--frames", "x"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "2.5"}, "--frames"},
      {{"--headless", "--frames"}, "needs a value"},
      {{"--scene", "--headless"}, "--scene needs a value"},
      {{"--seconds", "soon"}, "--seconds"},
      {{"--seconds", "-0.5"}, "--seconds"},
      {{"--fps", "0"}, "--fps"},
      {{"--memory-mb", "0"}, "--memory-mb"},
      {{"--seed", "1e3"}, "--seed"},
      {{"--monkey", "-4"}, "--monkey"},
      {{"--screenshot", "out.jpg"}, ".png"},
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"Boot"}, "unexpected argument 'Boot'"},
      {{"--headless", "--scene", "Nowhere"}, "Nowhere"},
      {{"--headless", "--script", "/no/such/script.txt"}, "/no/such/script.txt"},
      {{"--headless", "--script", "/dev/zero"}, "over the size cap"},
      // A trace lost to a full disk is a failed run, not a quiet success.
      {{"--headless", "--frames", "2", "--trace", "/dev/full"}, "cannot write trace file \"/dev/full\""},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    const AppResult r = run(c.args);
    EXPECT_NE(r.status, 0) << joined;
    ASSERT_EQ(r.err_lines().size(), 1u) << joined << "\n" << r.err;
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << joined << "\n" << r.err;
    EXPECT_EQ(r.out, "") << joined;
  }
}

TEST_F(Program, ABadScriptLineIsReportedWithItsNumberAndNothingRuns) {
  write_file(file("bad.txt"), "# warm up\nat 0.1 tap 10 10\nat 0.2 poke 5 5\n");
  const AppResult r = run({"--headless", "--scene", "Probe", "--script", file("bad.txt"), "--trace", file("t.jsonl")});
  EXPECT_NE(r.status, 0);
  ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("poke"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << "the probe scene started";
  EXPECT_FALSE(std::filesystem::exists(file("t.jsonl"))) << "a trace was written";
}

TEST_F(Program, ASettingsFileInTheDataFolderThatIsNoFileNeitherStopsNorHangsTheStart) {
  std::filesystem::create_directories(data_dir());
  const auto settings = data_dir() / "ad_settings.json";
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "a folder");
    std::filesystem::remove_all(settings);
    if (pipe)
      ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    else
      std::filesystem::create_directories(settings);
    const AppResult r = run({"--headless", "--scene", "MainMenu", "--frames", "3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("ad_settings.json: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("built-in ad settings kept"), std::string::npos) << r.err;
  }
}

TEST_F(Program, TraceHasALinePerSceneActivationAtItsGameTime) {
  const AppResult r = run({"--headless", "--scene", "Hop", "--seconds", "1", "--trace", file("t.jsonl")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = json_lines(read_file(file("t.jsonl")));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], json({{"t", 0}, {"scene", "Hop"}}));
  EXPECT_EQ(lines[1], json({{"t", 0.5}, {"scene", "Boot"}}));
}

TEST_F(Program, FramesAndSecondsEndTheRunOnTime) {
  // Hop switches to Boot in the frame that reaches 0.5 s of game time.
  struct Case {
    std::vector<std::string> limit;
    size_t activations;
  };
  const Case cases[] = {
      {{"--frames", "29"}, 1},
      {{"--frames", "30"}, 2},
      {{"--seconds", "0.48"}, 1},
      {{"--seconds", "0.5"}, 2},
      {{"--fps", "10", "--frames", "4"}, 1},
      {{"--fps", "10", "--frames", "5"}, 2},
      {{"--fps", "10", "--seconds", "0.45"}, 2},  // runs until at least that much time has passed
      {{"--frames", "0"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--scene", "Hop", "--trace", file("t.jsonl")};
    args.insert(args.end(), c.limit.begin(), c.limit.end());
    const AppResult r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json_lines(read_file(file("t.jsonl"))).size(), c.activations) << c.limit[c.limit.size() - 1];
  }
}

TEST_F(Program, DeviceOptionsAndTheSeedReachTheGame) {
  auto start_line = [](const AppResult& r) {
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = json_lines(r.out);
    return lines.empty() ? json() : lines.front();
  };
  const json told = start_line(run({"--headless", "--scene", "Probe", "--frames", "2", "--memory-mb", "512",
                                    "--offline", "--seed", "7", "--assets-dir", file("plans")}));
  EXPECT_EQ(told["memory_mb"], 512);
  EXPECT_EQ(told["assets"], file("plans"));
  EXPECT_EQ(told["reachability"], "not_reachable");

  // No --headless: with no display the program chooses it and says so.
  const AppResult plain = run({"--scene", "Probe", "--frames", "2", "--seed", "7"});
  EXPECT_NE(plain.err.find("no display found: running headless"), std::string::npos) << plain.err;
  const json defaults = start_line(plain);
  EXPECT_EQ(defaults["memory_mb"], 4096);
  EXPECT_EQ(defaults["reachability"], "via_local_area_network");
  EXPECT_EQ(defaults["screen"], json({1080, 1920}));
  EXPECT_EQ(defaults["random"], told["random"]);
  // The build installs the assets beside the program, which finds them there.
  const std::filesystem::path installed = defaults["assets"].get<std::string>();
  EXPECT_EQ(installed.filename(), "assets");
  EXPECT_EQ(installed.parent_path().filename(), "app");
  EXPECT_TRUE(std::filesystem::is_regular_file(installed / "LevelDatas/Level1.json")) << installed;

  const json other_seed = start_line(run({"--headless", "--scene", "Probe", "--frames", "2", "--seed", "8"}));
  EXPECT_NE(other_seed["random"], told["random"]);
}

TEST_F(Program, ScriptTouchesAndTiltReachTheInputAtTheirTimes) {
  write_file(file("s.txt"),
             "at 0.1 tap 100 200\n"
             "at 0.25 down 3 540 960\n"
             "at 0.3 up 3 600 1000\n"
             "at 0.4 tilt 0 -1 0\n");
  // No limit: a headless run with a script ends with the script.
  const AppResult r = run({"--headless", "--scene", "Probe", "--script", file("s.txt")});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = json_lines(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  auto near = [](const json& j, double t) { return std::abs(j["t"].get<double>() - t) < 0.02; };
  EXPECT_EQ(lines[1]["phase"], "began");
  EXPECT_EQ(lines[1]["finger"], 0);
  EXPECT_EQ(lines[1]["x"], 100);
  EXPECT_EQ(lines[1]["y"], 200);
  EXPECT_TRUE(near(lines[1], 0.1)) << lines[1];
  EXPECT_EQ(lines[2]["phase"], "ended");
  EXPECT_EQ(lines[3]["finger"], 3);
  EXPECT_TRUE(near(lines[3], 0.25)) << lines[3];
  EXPECT_EQ(lines[4]["phase"], "ended");
  EXPECT_EQ(lines[4]["x"], 600);
  EXPECT_EQ(lines[5]["tilt"], json({0, -1, 0}));
  EXPECT_TRUE(near(lines[5], 0.4)) << lines[5];
}

TEST_F(Program, MonkeyStormsTheWholeRunOnItsOwnFingers) {
  const AppResult r =
      run({"--headless", "--scene", "Probe", "--monkey", "3", "--seconds", "3", "--trace", file("t.jsonl")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The storm may press the overlay's home or next button and leave the probe:
  // it must have kept going until then, or to the end.
  double left_probe = 3.0;
  for (const json& j : json_lines(read_file(file("t.jsonl"))))
    if (j["scene"] != "Probe" && j["t"].get<double>() > 0) left_probe = std::min(left_probe, j["t"].get<double>());
  int began = 0;
  double last = 0;
  for (const json& j : json_lines(r.out)) {
    if (!j.contains("phase")) continue;
    EXPECT_GE(j["finger"].get<int>(), 10);
    began += j["phase"] == "began";
    last = j["t"].get<double>();
  }
  EXPECT_GT(began, 2);
  EXPECT_GT(last, left_probe - 1.0) << "the storm stopped early";
}

TEST_F(Program, DumpPrefsPrintsTheStoreOfTheDataFolder) {
  // A folder without a store reads empty and stays untouched.
  AppResult r = run({"--dump-prefs", "--data-dir", file("empty")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out), json::object());
  EXPECT_FALSE(std::filesystem::exists(file("empty")));

  {
    engine::PrefStore store;
    store.open(file("filled"));
    store.set_int("PopCount", 12);
    store.set_float("Volume", 0.5f);
    store.set_string("LastToy", "bubble wrap");
    ASSERT_TRUE(store.save());
  }
  r = run({"--dump-prefs", "--data-dir", file("filled")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out), json({{"PopCount", 12}, {"Volume", 0.5}, {"LastToy", "bubble wrap"}}));

  // A damaged store: what reads is printed, the failure said, and the folder left as it was.
  const std::string damaged = "{\n\"PopCount\":{\"t\":\"i\",\"v\":12},\n\"Volume\":{\"t\":\"f\",\"v\":\"lo";
  write_file(file("filled") + "/prefs.json", damaged);
  r = run({"--dump-prefs", "--data-dir", file("filled")});
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(json::parse(r.out), json({{"PopCount", 12}}));
  ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(file("filled") + "/prefs.json"), damaged);
  EXPECT_FALSE(std::filesystem::exists(file("filled") + "/prefs.json.damaged-1"));

  // A run keeps its store in the folder it is given.
  r = run({"--headless", "--frames", "1", "--data-dir", file("played")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(file("played")));
  EXPECT_FALSE(std::filesystem::exists(data_dir())) << "the default folder was used as well";
}


TEST_F(Program, ADamagedPictureCacheIsRepaintedToTheSamePictures) {
  namespace fs = std::filesystem;
  const fs::path cache = file("cache");
  const auto menu = [&] {  // without the art pack: every picture comes from this cache
    AppEnv env{data_dir(), false};
    env.art_pack = false;
    // A few frames: tiles a screen below the view ask for their pictures once the grid is laid out.
    const AppResult r = run_app({"--headless", "--scene", "MainMenu", "--frames", "3", "--cache-dir", cache.string()}, env);
    EXPECT_EQ(r.status, 0) << r.err;
  };
  const auto folder = [&] {
    for (const auto& entry : fs::directory_iterator(cache)) return entry.path();
    return fs::path();
  };
  menu();
  ASSERT_TRUE(fs::exists(folder() / "index.txt"));
  const std::string index = read_file((folder() / "index.txt").string());
  EXPECT_NE(index.find(" thumb/PopIt\n"), std::string::npos) << index;
  EXPECT_NE(index.find(" shell card\n"), std::string::npos) << index;

  // Every picture damaged: half of them truncated, the others garbage.
  std::map<fs::path, uintmax_t> sizes;
  for (const auto& entry : fs::directory_iterator(folder()))
    if (entry.path().extension() == ".cells") {
      sizes[entry.path()] = fs::file_size(entry.path());
      if (sizes.size() % 2)
        fs::resize_file(entry.path(), fs::file_size(entry.path()) / 3);
      else
        write_file(entry.path().string(), "not a picture");
    }
  EXPECT_GT(sizes.size(), 6u);
  menu();
  // The index holds each picture's size and pixel checksum: the same pictures came back.
  EXPECT_EQ(read_file((folder() / "index.txt").string()), index);
  for (const auto& entry : fs::directory_iterator(folder()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "scratch file left: " << entry.path();
  for (const auto& [path, size] : sizes) EXPECT_EQ(fs::file_size(path), size) << path << " was not rewritten";
}

TEST_F(Program, ASecondProcessOnADataFolderRefusesToStartAndTouchesNothing) {
  const std::string folder = file("shared");
  {
    engine::PrefStore store;
    store.open(folder);
    store.set_int("Fidgets4", 1);
    ASSERT_TRUE(store.save());
  }
  const std::string stored = read_file(folder + "/prefs.json");
  {
    engine::DataDirLock first;  // this test process plays the game that runs first
    std::string reason;
    ASSERT_EQ(first.acquire(folder, reason), engine::DataDirLock::Result::held) << reason;
    const AppResult second = run({"--headless", "--frames", "5", "--data-dir", folder, "--scene", "Probe"});
    EXPECT_NE(second.status, 0);
    ASSERT_EQ(second.err_lines().size(), 1u) << second.err;
    EXPECT_NE(second.err.find("in use by another fidgetbox"), std::string::npos) << second.err;
    EXPECT_EQ(read_file(folder + "/prefs.json"), stored);
  }
  // Once the first has gone, the folder is free and what it held is still there.
  const AppResult later = run({"--headless", "--frames", "1", "--data-dir", folder});
  EXPECT_EQ(later.status, 0) << later.err;
  const AppResult dump = run({"--dump-prefs", "--data-dir", folder});
  EXPECT_EQ(json::parse(dump.out).value("Fidgets4", 0), 1);
}

}  // namespace
}  // namespace app::testing
