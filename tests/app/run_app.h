#pragma once
// Runs the built fidgetbox program as a child process, headless, with its
// data folder in a temporary directory, and collects its output.
#include <filesystem>
#include <string>
#include <vector>

namespace app::testing {

struct AppResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out, err;
  [[nodiscard]] std::vector<std::string> out_lines() const;
  [[nodiscard]] std::vector<std::string> err_lines() const;
};

// A temporary directory that goes away with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct AppEnv {
  std::filesystem::path data_dir;  // FIDGETBOX_DATA_DIR of the child
  bool test_scenes = true;         // FIDGETBOX_TEST_SCENES=1
  // The run draws through the system's OpenGL. Its driver is unloaded before
  // the leak checker of a sanitizer build looks, so what it keeps for the
  // process reads as leaks of unknown origin; the checker is off for such runs.
  bool uses_gl = false;
  // The art pack beside the program, as a built game has it; off, the run is
  // a program whose build made none (FIDGETBOX_ART_PACK empty).
  bool art_pack = true;
};

// No DISPLAY or WAYLAND_DISPLAY reaches the child, so it never opens a window.
// Its picture cache (FIDGETBOX_CACHE_DIR) is one in the build tree that every
// program test shares, never the user's own; --cache-dir gives another.
AppResult run_app(const std::vector<std::string>& args, const AppEnv& env);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);

}  // namespace app::testing
