// One scene played headless, frame by frame, with simulated pointers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "engine/render.h"
#include "engine/resources.h"
#include "playtest/fingers.h"
#include "shell/audio_spell.h"
#include "support/drawn_box.h"
#include "support/runtime_fixture.h"

/// Starts the runtime on a scene (the title when none).
template <class Base = ::testing::Test>
class SceneTestOf : public RuntimeTestOf<Base> {
 protected:
  using RuntimeTestOf<Base>::Frames;
  using RuntimeTestOf<Base>::Screen;
  using RuntimeTestOf<Base>::runtime;
  using RuntimeTestOf<Base>::world;
  void Start(std::optional<int> scene, bool touch = false) {
    app::Options options;
    options.scene = scene;
    options.touch = touch;
    options.drawing = false;
    this->Launch(options);
  }
  /// Presses on `from`, glides to `to` over `steps` frames and lets go.
  void Drag(playtest::Finger& finger, engine::Vec3 from, engine::Vec3 to, int steps = 12) {
    finger.Press(Screen(from));
    Frames(2);
    for (int i = 1; i <= steps; ++i) {
      finger.Move(Screen(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps))));
      Frames(1);
    }
    finger.Release();
    Frames(2);
  }
  /// Two fingers press on `fromA` and `fromB` together, glide to `toA` and `toB` and lift
  /// together: two items dropped in the same frame.
  void DragTogether(engine::Vec3 fromA, engine::Vec3 toA, engine::Vec3 fromB, engine::Vec3 toB) {
    playtest::Finger a(world().input, true, 1), b(world().input, true, 2);
    a.Press(Screen(fromA));
    b.Press(Screen(fromB));
    Frames(2);
    for (int i = 1; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12.0f;
      a.Move(Screen(glm::mix(fromA, toA, t)));
      b.Move(Screen(glm::mix(fromB, toB, t)));
      Frames(1);
    }
    a.Release();
    b.Release();
  }
};
using SceneTest = SceneTestOf<>;

/// The word that a picture shows, named after `prefix` in its file's name up to the first dot:
/// with "thing-", "…/pairs/thing-dog.sticker" shows a dog.
inline std::string WordOfPicture(const std::string& picture, const std::string& prefix) {
  const std::string file = picture.substr(picture.rfind('/') + 1);
  const std::string word = file.starts_with(prefix) ? file.substr(prefix.size()) : file;
  return word.substr(0, word.find('.'));
}

/// Whether an item, which speaks the name of its object, says `word` with it.
inline ::testing::AssertionResult SaysWord(const engine::Object& item, const std::string& word) {
  const auto* player = kivro::AudioSpellController::audioSpell.Get();
  if (player == nullptr) return ::testing::AssertionFailure() << "no pronunciation player";
  const auto clip = engine::Resources::LoadClip("voice/" + word);
  if (clip == nullptr) return ::testing::AssertionFailure() << "no recording of " << word;
  if (player->spellBase.Search(item.name) != clip)
    return ::testing::AssertionFailure() << item.name << " does not say " << word;
  return ::testing::AssertionSuccess();
}
