// The picture cache: pictures read back whole, kept per painters' version,
// damaged files repainted and rewritten, writes that leave no scratch files,
// and many painters storing at once without losing each other's pictures.
#include "art/art_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "art/paint_workers.h"

namespace {

namespace fs = std::filesystem;

engine::Image pattern(int w, int h, int seed) {
  engine::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.set(x, y,
              engine::Color(float((x * 7 + seed) % 256) / 255, float((y * 3) % 256) / 255, float(seed % 256) / 255,
                            float((x + y) % 256) / 255));
  return img;
}

class ArtCache : public ::testing::Test {
 protected:
  ArtCache() {
    std::string name = (fs::temp_directory_path() / "fidgetbox-artcache-XXXXXX").string();
    if (::mkdtemp(name.data())) root_ = name;
    art::use_art_cache(root_);
  }
  ~ArtCache() override {
    art::write_art_in_background(false);
    art::use_art_cache({});
    art::set_paint_workers(0);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // As the next run of the program finds the folder: nothing known but what is on disk.
  static void next_run() { art::use_art_cache(art::art_cache_folder().parent_path()); }

  // cached_art under key, counting the paints.
  art::Painted get(const std::string& key, const engine::Image& img, glm::vec4 border = glm::vec4(0)) {
    return art::cached_art(key, [&] {
      ++paints_;
      return art::Painted{img, border};
    });
  }
  fs::path file_of(const std::string& key) {
    std::ifstream index(art::art_cache_folder() / "index.txt");
    for (std::string line; std::getline(index, line);)
      if (line.ends_with(" " + key)) return art::art_cache_folder() / line.substr(0, line.find(' '));
    return {};
  }

  fs::path root_;
  int paints_ = 0;
};

TEST_F(ArtCache, APictureIsPaintedOnceAndReadBackWholeInLaterRuns) {
  const engine::Image img = pattern(37, 21, 5);  // odd sizes: rows are flipped and copied exactly
  const glm::vec4 border(3, 4, 5, 6);
  EXPECT_EQ(art::art_cache_folder(), root_ / ("art-" + std::string(art::art_version())));
  EXPECT_EQ(get("card 37x21", img, border).image.rgba, img.rgba);
  next_run();
  const art::Painted back = get("card 37x21", img);
  EXPECT_EQ(paints_, 1);
  EXPECT_EQ(back.image.width, 37);
  EXPECT_EQ(back.image.height, 21);
  EXPECT_EQ(back.image.rgba, img.rgba);
  EXPECT_EQ(back.border, border);
  // Keys with spaces and slashes stay apart.
  EXPECT_EQ(get("thumb/Pop It", pattern(8, 8, 1)).image.rgba, pattern(8, 8, 1).rgba);
  next_run();
  EXPECT_EQ(get("thumb/Pop It", pattern(8, 8, 1)).image.rgba, pattern(8, 8, 1).rgba);
  EXPECT_EQ(get("card 37x21", img).image.rgba, img.rgba);
  EXPECT_EQ(paints_, 2);
  for (const auto& entry : fs::directory_iterator(art::art_cache_folder()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "scratch file left: " << entry.path();
}

TEST_F(ArtCache, ADamagedCacheIsRepaintedAndRewrittenNeverTrusted) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& png, const fs::path& index)> damage;
  };
  const auto write = [](const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  };
  const Case cases[] = {
      {"png missing", [](const fs::path& png, const fs::path&) { fs::remove(png); }},
      {"png truncated", [](const fs::path& png, const fs::path&) { fs::resize_file(png, fs::file_size(png) / 2); }},
      {"png garbage", [&](const fs::path& png, const fs::path&) { write(png, std::string(300, '\x5a')); }},
      {"png empty", [&](const fs::path& png, const fs::path&) { write(png, ""); }},
      {"png of another picture",
       [&](const fs::path& png, const fs::path&) {
         art::store_cached_art("other", art::Painted{pattern(16, 16, 9)});  // the same size, other pixels
         fs::copy_file(file_of("other"), png, fs::copy_options::overwrite_existing);
       }},
      {"png of another size",
       [&](const fs::path& png, const fs::path&) {
         art::store_cached_art("small", art::Painted{pattern(4, 4, 9)});
         fs::copy_file(file_of("small"), png, fs::copy_options::overwrite_existing);
       }},
      {"index garbage", [&](const fs::path&, const fs::path& index) { write(index, "\x01\x02 junk\n7 x y z\n\n"); }},
      {"index truncated", [&](const fs::path&, const fs::path& index) { fs::resize_file(index, 20); }},
      {"folder gone", [](const fs::path& png, const fs::path&) { fs::remove_all(png.parent_path()); }},
  };
  const engine::Image img = pattern(16, 16, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    paints_ = 0;
    (void)get(c.what, img);
    c.damage(file_of(c.what), art::art_cache_folder() / "index.txt");
    next_run();
    EXPECT_EQ(get(c.what, img).image.rgba, img.rgba);
    EXPECT_EQ(paints_, 2);  // repainted, not read
    next_run();
    EXPECT_EQ(get(c.what, img).image.rgba, img.rgba);
    EXPECT_EQ(paints_, 2);  // and rewritten: read back this time
  }
}

TEST_F(ArtCache, OtherBuildsPicturesGoOnceUnusedForAWeek) {
  const auto version_folder = [&](const std::string& name, std::chrono::hours age) {
    fs::create_directories(root_ / name);
    std::ofstream(root_ / name / "index.txt") << "\n";
    fs::last_write_time(root_ / name / "index.txt", fs::file_time_type::clock::now() - age);
  };
  version_folder("art-old", std::chrono::hours(24 * 8));
  version_folder("art-recent", std::chrono::hours(24 * 2));
  version_folder("other", std::chrono::hours(24 * 30));  // not the cache's
  (void)get("x", pattern(4, 4, 0));
  next_run();
  EXPECT_FALSE(fs::exists(root_ / "art-old"));
  EXPECT_TRUE(fs::exists(root_ / "art-recent"));
  EXPECT_TRUE(fs::exists(root_ / "other"));
  EXPECT_TRUE(art::load_cached_art("x"));  // ours stays
}

TEST_F(ArtCache, OffItPaintsEveryTimeAndWritesNothing) {
  art::use_art_cache({});
  EXPECT_TRUE(art::art_cache_folder().empty());
  (void)get("x", pattern(4, 4, 0));
  (void)get("x", pattern(4, 4, 0));
  EXPECT_EQ(paints_, 2);
  EXPECT_FALSE(art::load_cached_art("x"));
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(ArtCache, PaintersOnWorkersStoringAtOnceKeepEveryPicture) {
  art::set_paint_workers(4);
  art::write_art_in_background(true);
  constexpr int count = 24;
  std::vector<std::shared_future<engine::Image>> jobs;
  for (int i = 0; i < count; ++i)
    jobs.push_back(art::paint_later([i] {
      return art::cached_art("p" + std::to_string(i), [i] { return art::Painted{pattern(24, 24, i)}; }).image;
    }));
  for (int i = 0; i < count; ++i) EXPECT_EQ(jobs[size_t(i)].get().rgba, pattern(24, 24, i).rgba);
  art::write_art_in_background(false);  // waits for the writes
  next_run();
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    auto back = art::load_cached_art("p" + std::to_string(i));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->image.rgba, pattern(24, 24, i).rgba);
  }
}

TEST(ArtCacheFolder, TheVariableThenXdgThenHome) {
  struct Case {
    const char *variable, *xdg, *home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/tmp/c", "/x", "/h", "/tmp/c"},
      {nullptr, "/x", "/h", "/x/fidgetbox"},
      {nullptr, "relative", "/h", "/h/.cache/fidgetbox"},  // a relative XDG folder is ignored
      {nullptr, nullptr, "/h", "/h/.cache/fidgetbox"},
  };
  const auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto put = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
  const auto saved_var = keep(art::cache_dir_variable), saved_xdg = keep("XDG_CACHE_HOME"), saved_home = keep("HOME");
  for (const Case& c : cases) {
    put(art::cache_dir_variable, c.variable);
    put("XDG_CACHE_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(art::default_art_cache_dir(), c.expected);
  }
  put(art::cache_dir_variable, saved_var ? saved_var->c_str() : nullptr);
  put("XDG_CACHE_HOME", saved_xdg ? saved_xdg->c_str() : nullptr);
  put("HOME", saved_home ? saved_home->c_str() : nullptr);
}

}  // namespace
