/*
 * Joins the families' scene lists into one table on first use, which both lookups then scan from
 * the front.
 */
#include "scenes/all_scenes.h"

#include "scenes/families.h"

namespace scenes {

const std::vector<SceneEntry>& AllScenes() {
  // Never changes once built, so entry pointers from the lookups stay valid.
  static const std::vector<SceneEntry> all = [] {
    std::vector<SceneEntry> list;
    // Order matters for duplicates: the entry of the earlier family hides a later one with the
    // same name or number.
    for (auto family : {TitleScenes, ClassicScenes, MenuScenes, IntroScenes, PuzzleAndCardScenes, UnderwaterScenes,
                        ColourScenes, ShapeAndSizeScenes}) {
      auto scenes = family();
      list.insert(list.end(), scenes.begin(), scenes.end());
    }
    return list;
  }();
  return all;
}

const SceneEntry* FindSceneNamed(std::string_view name) {
  for (const SceneEntry& e : AllScenes())
    if (e.name == name) return &e;
  return nullptr;
}

const SceneEntry* FindScene(int number) {
  for (const SceneEntry& e : AllScenes())
    if (Number(e.id) == number) return &e;
  return nullptr;
}

}  // namespace scenes
