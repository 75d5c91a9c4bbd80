// A throwaway content folder for baking tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "picture.h"

namespace bake::testing {

// Each test gets its own root_, with content and out beneath it. Tests also put caches and stamps
// under root_, so one removal clears up everything.
class ContentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("kivro-bake-test-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
    context_.content = root_ / "content";
    context_.out = root_ / "out";
    context_.noto = KIVRO_NOTO_ICONS;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // `rel` is relative to the content folder. The stream is a temporary, so the text is flushed and
  // closed before a baker reads it.
  void Write(const std::string& rel, const std::string& text) {
    const auto path = context_.content / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // A sidecar that was not baked makes the parse throw, which fails the test.
  nlohmann::json Sidecar(const std::string& baked) {
    std::ifstream in(context_.out / (baked + ".json"));
    return nlohmann::json::parse(in);
  }
  Image Baked(const std::string& baked) { return ReadWebp(context_.out / (baked + ".webp")); }

  std::filesystem::path root_;
  Context context_;
};

}  // namespace bake::testing
