// The picture cache: pictures and sounds read back whole, kept per painters' version,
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
#include "art/sounds.h"

namespace {

namespace fs = std::filesystem;

// Makes a picture whose pixels depend on position and seed, so flipped rows, shifted columns or a
// mix-up of two pictures show in a comparison. With seed 5, pixel (2, 3) has red 19/255, green
// 9/255, blue 5/255 and alpha 5/255.
engine::Image pattern(int w, int h, int seed) {
  engine::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.set(x, y,
              engine::Color(float((x * 7 + seed) % 256) / 255, float((y * 3) % 256) / 255, float(seed % 256) / 255,
                            float((x + y) % 256) / 255));
  return img;
}

// Gives each test an empty cache root of its own. The cache, the background writing and the worker
// count are settings of the whole process, so the destructor puts them back for the next test.
class ArtCache : public ::testing::Test {
 protected:
  ArtCache() {
    std::string name = (fs::temp_directory_path() / "fidgetbox-artcache-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable data(). If it fails, root_ stays
    // empty, and an empty path switches the cache off.
    if (::mkdtemp(name.data())) root_ = name;
    art::use_art_cache(root_);
  }
  ~ArtCache() override {
    // Comes first because turning background writing off waits for pending writes; otherwise one
    // could still land in the folder while it is being removed.
    art::write_art_in_background(false);
    art::use_art_cache({});
    art::set_paint_workers(0);
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // As the next run of the program finds the folder: nothing known but what is on disk.
  static void next_run() { art::use_art_cache(art::art_cache_folder().parent_path()); }

  // cached_art under key, counting the paints.
  art::Painted get(const std::string& key, const engine::Image& img, glm::vec4 border = glm::vec4(0)) {
    // The painter runs only when neither the cache nor a pack supplies the picture, so paints_
    // counts the misses.
    return art::cached_art(key, [&] {
      ++paints_;
      return art::Painted{img, border};
    });
  }
  // Finds a picture's file through the index, where a line starts with the file name and ends with
  // the key. Matching the end of the line lets keys contain spaces, but a key that is the tail of
  // another, after a space, would be ambiguous. Returns an empty path when the key is not listed.
  fs::path file_of(const std::string& key) {
    std::ifstream index(art::art_cache_folder() / "index.txt");
    for (std::string line; std::getline(index, line);)
      if (line.ends_with(" " + key)) return art::art_cache_folder() / line.substr(0, line.find(' '));
    return {};
  }

  // The folder handed to use_art_cache; the pictures go into a folder below it named after the
  // painters' version.
  fs::path root_;
  // Grows over the whole test unless the test sets it back to 0.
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
  // The second get passed the default zero border, so these values can only have come from disk.
  EXPECT_EQ(back.border, border);
  // Keys with spaces and slashes stay apart.
  EXPECT_EQ(get("thumb/Pop It", pattern(8, 8, 1)).image.rgba, pattern(8, 8, 1).rgba);
  next_run();
  EXPECT_EQ(get("thumb/Pop It", pattern(8, 8, 1)).image.rgba, pattern(8, 8, 1).rgba);
  EXPECT_EQ(get("card 37x21", img).image.rgba, img.rgba);
  // Five gets of two keys, with one paint for each key.
  EXPECT_EQ(paints_, 2);
  for (const auto& entry : fs::directory_iterator(art::art_cache_folder()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "scratch file left: " << entry.path();
}

TEST_F(ArtCache, ADamagedCacheIsRepaintedAndRewrittenNeverTrusted) {
  struct Case {
    const char* what;
    // Gets the picture's own file and the index, and spoils one of them, or removes the folder
    // that holds both.
    std::function<void(const fs::path& file, const fs::path& index)> damage;
  };
  const auto write = [](const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  };
  const Case cases[] = {
      {"file missing", [](const fs::path& file, const fs::path&) { fs::remove(file); }},
      {"file truncated", [](const fs::path& file, const fs::path&) { fs::resize_file(file, fs::file_size(file) / 2); }},
      {"file longer", [](const fs::path& file, const fs::path&) { fs::resize_file(file, fs::file_size(file) + 4); }},
      {"file garbage", [&](const fs::path& file, const fs::path&) { write(file, std::string(300, '\x5a')); }},
      {"file empty", [&](const fs::path& file, const fs::path&) { write(file, ""); }},
      {"file of another picture",
       [&](const fs::path& file, const fs::path&) {
         // Equal dimensions mean that the size of the file cannot give the swap away. Storing
         // directly bypasses get and leaves paints_ alone.
         art::store_cached_art("other", art::Painted{pattern(16, 16, 9)});  // the same size, other pixels
         fs::copy_file(file_of("other"), file, fs::copy_options::overwrite_existing);
       }},
      {"file of another size",
       [&](const fs::path& file, const fs::path&) {
         art::store_cached_art("small", art::Painted{pattern(4, 4, 9)});
         fs::copy_file(file_of("small"), file, fs::copy_options::overwrite_existing);
       }},
      {"index garbage", [&](const fs::path&, const fs::path& index) { write(index, "\x01\x02 junk\n7 x y z\n\n"); }},
      {"index truncated", [&](const fs::path&, const fs::path& index) { fs::resize_file(index, 20); }},
      {"index claims a huge picture",  // never allocated: the file's own size is checked first
       [&](const fs::path& file, const fs::path& index) {
         // The line keeps the real file name and the right key, so the lookup succeeds and only
         // the claimed dimensions are false.
         write(index, file.filename().string() + " 2000000000 2000000000 0 0 0 0 0 index claims a huge picture\n");
       }},
      {"folder gone", [](const fs::path& file, const fs::path&) { fs::remove_all(file.parent_path()); }},
  };
  const engine::Image img = pattern(16, 16, 2);
  // Each case uses its description as its key, so it starts with a picture of its own although all
  // cases share one folder.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    paints_ = 0;
    (void)get(c.what, img);
    // The file is looked up before the damage is done, while the index can still be read.
    c.damage(file_of(c.what), art::art_cache_folder() / "index.txt");
    // Without this the picture could be served from what the process remembers, and the damage
    // would go unnoticed.
    next_run();
    EXPECT_EQ(get(c.what, img).image.rgba, img.rgba);
    // One paint by the first get and one after the damage.
    EXPECT_EQ(paints_, 2);  // repainted, not read
    next_run();
    EXPECT_EQ(get(c.what, img).image.rgba, img.rgba);
    EXPECT_EQ(paints_, 2);  // and rewritten: read back this time
  }
}

// The pack a build made is read where the user's cache lacks a picture; it is
// never written, a damaged file in it is repainted into the user's cache, and
// another build's pack is not read.
TEST_F(ArtCache, TheArtPackFillsWhatTheCacheLacksAndADamagedPackFileIsRepainted) {
  const engine::Image a = pattern(16, 8, 1), b = pattern(9, 9, 2);
  const fs::path pack = root_ / "pack";
  art::use_art_cache(pack);  // the build's tour fills the pack as its cache
  (void)get("a", a);
  (void)get("b", b);
  // Has to be looked up while the pack is still the current cache, since file_of reads the index
  // of the current folder.
  const fs::path b_file = file_of("b");
  ASSERT_FALSE(b_file.empty());
  art::use_art_cache(root_ / "user");
  art::use_art_pack(pack);
  // Forgets the two paints that filled the pack.
  paints_ = 0;
  // The painter offered here uses seed 7, so a repaint would give different pixels.
  EXPECT_EQ(get("a", pattern(16, 8, 7)).image.rgba, a.rgba);  // the pack's, not this painter's
  EXPECT_EQ(paints_, 0);
  EXPECT_FALSE(fs::exists(art::art_cache_folder() / "index.txt"));  // nothing copied

  std::ofstream(b_file, std::ios::binary | std::ios::trunc) << "garbage";
  EXPECT_EQ(get("b", b).image.rgba, b.rgba);
  EXPECT_EQ(paints_, 1);
  EXPECT_FALSE(file_of("b").empty());  // now in the user's cache

  // Another build's pack: its folder is named by another version.
  fs::rename(pack / ("art-" + std::string(art::art_version())), pack / "art-0000000000000000");
  // With the cache off, only the pack could supply the picture without painting.
  art::use_art_cache({});
  art::use_art_pack(pack);
  (void)get("a", a);
  // The repaint of b above, and now a.
  EXPECT_EQ(paints_, 2);
  // The fixture's destructor does not reset the pack, so it is done here to keep it from later
  // tests.
  art::use_art_pack({});
}

// The age of a version folder is set through the modification time of its index.txt: at 8 days it
// goes, at 2 days it stays. A folder without the art- prefix stays however old it is.
TEST_F(ArtCache, OtherBuildsPicturesGoOnceUnusedForAWeek) {
  const auto version_folder = [&](const std::string& name, std::chrono::hours age) {
    fs::create_directories(root_ / name);
    std::ofstream(root_ / name / "index.txt") << "\n";
    // Set after the temporary stream above has closed, since writing would make the file new
    // again.
    fs::last_write_time(root_ / name / "index.txt", fs::file_time_type::clock::now() - age);
  };
  version_folder("art-old", std::chrono::hours(24 * 8));
  version_folder("art-recent", std::chrono::hours(24 * 2));
  version_folder("other", std::chrono::hours(24 * 30));  // not the cache's
  (void)get("x", pattern(4, 4, 0));
  // The constructor chose the cache before these folders existed, so it is chosen again for the
  // old ones to be noticed.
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
  // The constructor had already pointed the cache at root_, so this also shows that choosing a
  // folder writes nothing by itself.
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(ArtCache, PaintersOnWorkersStoringAtOnceKeepEveryPicture) {
  art::set_paint_workers(4);
  art::write_art_in_background(true);
  constexpr int count = 24;
  std::vector<std::shared_future<engine::Image>> jobs;
  for (int i = 0; i < count; ++i)
    jobs.push_back(art::paint_later([i] {
      // The index i is captured by value in both lambdas, because the job may run after the loop
      // has moved on.
      return art::cached_art("p" + std::to_string(i), [i] { return art::Painted{pattern(24, 24, i)}; }).image;
    }));
  // get() waits for its job, so every picture has been painted before background writing is turned
  // off.
  for (int i = 0; i < count; ++i) EXPECT_EQ(jobs[size_t(i)].get().rgba, pattern(24, 24, i).rgba);
  art::write_art_in_background(false);  // waits for the writes
  next_run();
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    // Loads without a painter to fall back on, so a picture lost among the simultaneous writes
    // comes back empty instead of being quietly repainted.
    auto back = art::load_cached_art("p" + std::to_string(i));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->image.rgba, pattern(24, 24, i).rgba);
  }
}

TEST_F(ArtCache, SoundsAreKeptByEveryOptionThatShapesThemAndRemadeWhenDamaged) {
  const auto options = [](uint32_t seed, float pitch = 1, float volume = 0.8f, std::string name = {}) {
    art::SoundOptions o;
    o.seed = seed;
    o.pitch = pitch;
    o.volume = volume;
    o.name = std::move(name);
    return o;
  };
  const art::SoundOptions tap = options(3, 1.2f, 0.8f, "tap");
  // Makes a sound with the cache off, as the reference for what the cache returns, then turns the
  // cache on again.
  const auto made_without_cache = [](const auto& make) {
    // Read before the cache goes off, when art_cache_folder() becomes empty. The parent is taken
    // because use_art_cache adds the version folder itself.
    const fs::path folder = art::art_cache_folder().parent_path();
    art::use_art_cache({});
    const std::vector<float> s = make()->samples();
    art::use_art_cache(folder);
    return s;
  };
  const std::vector<float> pop = made_without_cache([&] { return art::pop_sound(tap); });
  const std::vector<float> hum = made_without_cache([&] { return art::hum_loop(92, 0.5f, options(5)); });
  EXPECT_EQ(art::pop_sound(tap)->samples(), pop);
  EXPECT_EQ(art::hum_loop(92, 0.5f, options(5))->samples(), hum);
  // What was kept is what a later run plays: a stand-in put under the pop's key is heard.
  std::string pop_key;
  std::ifstream index(art::art_cache_folder() / "index.txt");
  for (std::string line; std::getline(index, line);)
    if (line.find(" sound/pop/") != std::string::npos) pop_key = line.substr(line.find("sound/pop/"));
  ASSERT_FALSE(pop_key.empty());
  // As long as the real pop but constant, so hearing it proves that the samples were read and not
  // made.
  const std::vector<float> stand_in(pop.size(), 0.25f);
  art::store_cached_samples(pop_key, stand_in);
  next_run();
  const engine::ClipPtr back = art::pop_sound(tap);
  EXPECT_EQ(back->samples(), stand_in);
  EXPECT_EQ(back->name(), "tap");
  EXPECT_EQ(back->sample_rate(), art::sound_rate);
  EXPECT_EQ(art::hum_loop(92, 0.5f, options(5))->samples(), hum);
  // Any option that changes the samples is another clip, never the kept one.
  for (const art::SoundOptions& other : {options(4, 1.2f), options(3), options(3, 1.2f, 0.5f)})
    EXPECT_EQ(art::pop_sound(other)->samples(), made_without_cache([&] { return art::pop_sound(other); }));
  // Differs from the kept hum only in its second argument, 0.25 instead of 0.5.
  EXPECT_EQ(art::hum_loop(92, 0.25f, options(5))->samples(),
            made_without_cache([&] { return art::hum_loop(92, 0.25f, options(5)); }));
  // A damaged file is made again.
  std::fstream flip(file_of(pop_key), std::ios::in | std::ios::out | std::ios::binary);
  // Opening for both reading and writing keeps the old contents, so one byte changes and the
  // length stays the same. The damage has to be noticed from the contents.
  flip.seekp(5);
  flip.put('\x7f');
  // Flushes the byte to disk before the file is read again.
  flip.close();
  next_run();
  EXPECT_EQ(art::pop_sound(tap)->samples(), pop);
}

TEST(ArtCacheFolder, TheVariableThenXdgThenHome) {
  struct Case {
    // A null pointer means that the variable is unset for the case.
    const char *variable, *xdg, *home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/tmp/c", "/x", "/h", "/tmp/c"},
      {nullptr, "/x", "/h", "/x/fidgetbox"},
      {nullptr, "relative", "/h", "/h/.cache/fidgetbox"},  // a relative XDG folder is ignored
      {nullptr, nullptr, "/h", "/h/.cache/fidgetbox"},
  };
  // Copies the value into a string, because the pointer from getenv may not survive a later
  // setenv. No value means the variable was not set.
  const auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  // Null removes the variable, which is not the same as setting it to an empty string.
  const auto put = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
  const auto saved_var = keep(art::cache_dir_variable), saved_xdg = keep("XDG_CACHE_HOME"), saved_home = keep("HOME");
  for (const Case& c : cases) {
    put(art::cache_dir_variable, c.variable);
    put("XDG_CACHE_HOME", c.xdg);
    put("HOME", c.home);
    // A non-fatal check, so that after a failure the loop still reaches the lines that restore the
    // environment.
    EXPECT_EQ(art::default_art_cache_dir(), c.expected);
  }
  put(art::cache_dir_variable, saved_var ? saved_var->c_str() : nullptr);
  put("XDG_CACHE_HOME", saved_xdg ? saved_xdg->c_str() : nullptr);
  put("HOME", saved_home ? saved_home->c_str() : nullptr);
}

}  // namespace
