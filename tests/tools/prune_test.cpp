/*
 * Checks which baked files Prune deletes, given the output folder and a list file. The list names
 * baked files directly or stamps, and a stamp in turn lists the files that one bake made.
 */
#include "prune.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fixture.h"

namespace bake {
namespace {

using PruneTest = testing::ContentFolder;

TEST_F(PruneTest, RemovesOnlyBakedFilesThatNoSourceMakes) {
  const auto out = context_.out;
  auto touch = [](const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  };
  for (const char* f : {"pictures/a/cat.webp", "pictures/a/cat.json", "pictures/a/gone.webp", "voice/gone.ogg",
                        "pictures/cast/rig.json", "fonts/Nunito-Black.ttf", "pictures/a/notes.txt", "mine.json"}) {
    touch(out / f);
  }
  const auto stamp = root_ / "stamps/cat.svg.stamp";
  // This makes the stamps folder, which the stream below cannot do for itself; the stream then
  // replaces the content.
  touch(stamp);
  std::ofstream(stamp) << (out / "pictures/a/cat.webp").string() << '\n'
                       << (out / "pictures/a/cat.json").string() << '\n';
  const auto list = root_ / "baked-files.txt";
  std::ofstream(list) << stamp.string() << '\n' << (out / "pictures/cast/rig.json").string() << '\n';

  auto removed = Prune(out, list);
  // Prune's order is not part of the test, so the result is sorted to match the expected list.
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::filesystem::path>{out / "pictures/a/gone.webp", out / "voice/gone.ogg"}));
  // The font, the text file and the top-level JSON are in no list, yet they stay.
  for (const char* kept : {"pictures/a/cat.webp", "pictures/cast/rig.json", "fonts/Nunito-Black.ttf",
                           "pictures/a/notes.txt", "mine.json"}) {
    EXPECT_TRUE(std::filesystem::exists(out / kept)) << kept;
  }
}

TEST_F(PruneTest, DoesNothingBeforeEveryBakeHasRun) {
  std::filesystem::create_directories(context_.out / "voice");
  std::ofstream(context_.out / "voice/old.ogg") << "x";
  const auto list = root_ / "baked-files.txt";
  // The listed stamp does not exist, so what its bake would make is unknown. Even a file that
  // nothing claims has to stay.
  std::ofstream(list) << (root_ / "stamps/never-made.stamp").string() << '\n';
  EXPECT_TRUE(Prune(context_.out, list).empty());
  EXPECT_TRUE(std::filesystem::exists(context_.out / "voice/old.ogg"));
}

}  // namespace
}  // namespace bake
