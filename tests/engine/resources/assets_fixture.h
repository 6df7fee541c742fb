#pragma once
// A throw-away assets folder, made the resources root for the length of a test:
//   <tmp>/assets/...   the files a test asks for
//   <tmp>/outside.txt  a file next to the root that no resource path may reach
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/resources/resources.h"

namespace engine::test {

class AssetsFolder : public testing::Test {
 protected:
  AssetsFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fb-assets-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    root_ = base_ / "assets";
    std::filesystem::create_directories(root_);
    write(base_ / "outside.txt", "secret");
    Resources::set_root(root_);
  }
  ~AssetsFolder() override {
    Resources::set_root({});
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  // Writes an asset at a path relative to the root.
  void add(std::string_view rel, std::string_view contents) {
    auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    write(p, contents);
  }
  static void write(const std::filesystem::path& p, std::string_view contents) {
    std::ofstream(p, std::ios::binary) << contents;
  }

  std::filesystem::path base_;
  std::filesystem::path root_;
};

}  // namespace engine::test
