/*
 * Runs the real binary as a child process and returns its exit status and captured output. run_app
 * builds the environment and arguments, spawns the child with its output going to two files, waits
 * for it to end and then reads the files back. Those files have fixed names beside the data
 * folder, so runs that share a parent folder must follow one another.
 */
#include "tests/app/run_app.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace app::testing {
namespace {

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The "=" in each name makes the match exact: "DISPLAY=" leaves WAYLAND_DISPLAY alone, which is
// why that has its own entry. Without the two display variables the child sees no display even on
// a desktop.
bool drops(std::string_view entry) {
  for (std::string_view name : {"DISPLAY=", "WAYLAND_DISPLAY=", "FIDGETBOX_DATA_DIR=", "FIDGETBOX_TEST_SCENES=",
                                "FIDGETBOX_CACHE_DIR=", "FIDGETBOX_ART_PACK=", "ASAN_OPTIONS="})
    if (entry.starts_with(name)) return true;
  return false;
}

}  // namespace

std::vector<std::string> AppResult::out_lines() const {
  return split_lines(out);
}
std::vector<std::string> AppResult::err_lines() const {
  return split_lines(err);
}

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "fidgetbox-app-XXXXXX").string();
  if (::mkdtemp(pattern.data()))
    path_ = pattern;
  else
    std::fprintf(stderr, "cannot make a temporary directory: %s\n", std::strerror(errno));
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

AppResult run_app(const std::vector<std::string>& args, const AppEnv& env) {
  // The child writes into files next to its data folder; pipes would need a reader thread.
  const std::filesystem::path dir = env.data_dir.parent_path();
  const std::string out_path = (dir / "child.out").string(), err_path = (dir / "child.err").string();

  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e)
    if (!drops(*e)) envs.emplace_back(*e);
  envs.push_back("FIDGETBOX_DATA_DIR=" + env.data_dir.string());
  envs.emplace_back("FIDGETBOX_CACHE_DIR=" FB_TEST_ART_CACHE);
  if (env.test_scenes) envs.emplace_back("FIDGETBOX_TEST_SCENES=1");
  if (!env.art_pack) envs.emplace_back("FIDGETBOX_ART_PACK=");
  envs.emplace_back("SDL_AUDIODRIVER=dummy");
  // The inherited value was dropped above, so it is put back here, extended for GL runs: "a=1"
  // becomes "a=1:detect_leaks=0".
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  if (env.uses_gl) asan += std::string(asan.empty() ? "" : ":") + "detect_leaks=0";
  if (!asan.empty()) envs.push_back("ASAN_OPTIONS=" + asan);
  // These pointers reach into envs, which must not grow from here until the spawn.
  std::vector<char*> envp;
  for (auto& s : envs) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv_store{FIDGETBOX_BINARY};
  argv_store.insert(argv_store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argv_store) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // posix_spawn returns the error number itself, so the message below uses that and not errno.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  AppResult result;
  if (spawned != 0) {
    result.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
    return result;
  }
  int status = 0;
  // A signal can interrupt the wait before the child has ended, so it is tried again.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal has no exit code; -1 cannot be mistaken for one, as those run from
  // 0 to 255.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

}  // namespace app::testing
