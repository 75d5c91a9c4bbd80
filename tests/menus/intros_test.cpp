// The puzzle intro, played to its end: its pieces come together on the figure's own shadow, which
// has the figure's outline, not the box around it, and its word takes the place of the figure. The
// animal-houses intro's houses land with their animals. Every intro names its category over
// ducked music.
#include "menus/intros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "framework/bubbles.h"
#include "menu_fixture.h"
#include "shell/audio_manager.h"
#include "support/drawn_box.h"

namespace {

using scenes::Number;
using scenes::SceneId;
using IntroTest = menutest::MenuTest;

/// Which pixels of a sprite are drawn (not nearly clear), row by row within its rectangle.
std::vector<bool> Drawn(const engine::Sprite& sprite, int& width, int& height) {
  std::vector<bool> out;
  if (!sprite.texture) return out;
  // A run that draws nothing sizes its pictures without decoding them.
  engine::Resources::SetDecodePictures(true);
  engine::Resources::Reload(*sprite.texture);
  engine::Resources::FinishNow(*sprite.texture);
  engine::Resources::SetDecodePictures(false);
  const engine::Texture& texture = *sprite.texture;
  const std::vector<uint8_t>& rgba =
      texture.pixels().empty() && !texture.levels().empty() ? texture.levels().front() : texture.pixels();
  if (rgba.size() < static_cast<size_t>(texture.width()) * texture.height() * 4) return out;
  const int x0 = static_cast<int>(sprite.uv.x * static_cast<float>(texture.width()));
  const int y0 = static_cast<int>(sprite.uv.y * static_cast<float>(texture.height()));
  width = static_cast<int>(sprite.uv.z * static_cast<float>(texture.width())) - x0;
  height = static_cast<int>(sprite.uv.w * static_cast<float>(texture.height())) - y0;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x)
      out.push_back(rgba[(static_cast<size_t>(y) * texture.width() + x) * 4 + 3] > 16);
  return out;
}

TEST_F(IntroTest, ThePuzzlePiecesComeTogetherOnTheShadowOfTheirFigure) {
  Start(Number(SceneId::PuzzleIntro));
  auto* intro = world().FindObjectOfType<kivro::SplashPuzzleController>();
  ASSERT_NE(intro, nullptr);
  engine::SpriteRenderer& shadow = *intro->hidenFigure;
  const auto* figure = intro->fullFigure->object().Get<engine::SpriteRenderer>();
  ASSERT_NE(figure, nullptr);
  ASSERT_TRUE(shadow.sprite && figure->sprite);

  // The shadow is the figure's shape: drawn where the figure is drawn, clear around it.
  int w = 0, h = 0, fw = 0, fh = 0;
  const std::vector<bool> dark = Drawn(*shadow.sprite, w, h);
  const std::vector<bool> full = Drawn(*figure->sprite, fw, fh);
  ASSERT_FALSE(dark.empty());
  ASSERT_EQ(w, fw);
  ASSERT_EQ(h, fh);
  size_t drawn = 0, same = 0;
  for (size_t i = 0; i < dark.size(); ++i) {
    drawn += dark[i] ? 1 : 0;
    same += dark[i] == full[i] ? 1 : 0;
  }
  EXPECT_GT(static_cast<double>(same) / static_cast<double>(dark.size()), 0.98) << "the outline of the figure";
  EXPECT_LT(static_cast<double>(drawn) / static_cast<double>(dark.size()), 0.8) << "not the box around it";
  EXPECT_GT(static_cast<double>(drawn) / static_cast<double>(dark.size()), 0.2);

  // Played on, the pieces land on the shadow, each at its own place in the figure, just before the
  // whole figure takes their place.
  const engine::Vec3 middle = shadow.transform().position();
  std::vector<engine::Vec3> landed;
  ASSERT_TRUE(FramesUntil(
      [&] {
        if (!intro->fullFigure->object().activeSelf()) {
          landed.clear();
          for (const auto& piece : intro->figurePuzzle) landed.push_back(piece->position());
        }
        return intro->fullFigure->object().activeSelf();
      },
      12));
  ASSERT_EQ(landed.size(), intro->puzzlePlaces.size());
  for (size_t i = 0; i < landed.size(); ++i) {
    EXPECT_NEAR(landed[i].x, intro->puzzlePlaces[i]->position().x, 0.05f) << "piece " << i;
    EXPECT_NEAR(landed[i].y, intro->puzzlePlaces[i]->position().y, 0.05f) << "piece " << i;
    EXPECT_GT(glm::distance(landed[i], middle), 0.5f) << "piece " << i << " has its own place in the figure";
  }
  EXPECT_NEAR(intro->fullFigure->position().x, middle.x, 1e-3f) << "the whole figure over its shadow, flying up";

  // The word comes as the figure flies out of sight, well before the mascot lands: the place is never
  // empty between them. It is still shown whole when the mascot is home, and pulses once more then.
  const engine::Transform& word = *intro->puzzle;
  const engine::Transform& figureAt = *intro->fullFigure;
  float lowestOutOfSight = 100;
  ASSERT_TRUE(FramesUntil(
      [&] {
        if (figureAt.position().y > 9 + 3) lowestOutOfSight = std::min(lowestOutOfSight, word.localScale.x);
        return intro->kivro->object().activeSelf();
      },
      4));
  EXPECT_GT(lowestOutOfSight, 0.9f) << "the word is all but whole once the figure is above every screen";
  float largest = 0;
  ASSERT_TRUE(FramesUntil(
      [&] {
        largest = std::max(largest, word.localScale.x);
        return largest > 1.15f;
      },
      4))
      << "the word's pulse after the mascot lands";
}

TEST_F(IntroTest, EachAnimalHouseLandsWithItsAnimalInTheDoorway) {
  Start(Number(SceneId::AnimalHousesIntro));
  auto* intro = world().FindObjectOfType<kivro::SplashAnimalHome>();
  ASSERT_NE(intro, nullptr);
  ASSERT_EQ(intro->animals.size(), 3u);
  ASSERT_TRUE(FramesUntil(
      [&] {
        for (size_t i = 0; i < intro->animals.size(); ++i)
          if (glm::distance(intro->animals[i]->position(), intro->animalsPlaces[i]->position()) > 0.05f) return false;
        return true;
      },
      10));
  for (const auto& house : intro->animals) {
    ASSERT_EQ(house->childCount(), 1) << house->name() << ": a house does not stand empty";
    const DrawnBox animal = DrawnBox::Of(house->GetChild(0).object());
    const auto* look = house->object().Get<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    engine::Vec2 low, high;
    ASSERT_TRUE(look->Bounds(low, high));
    EXPECT_TRUE(animal.min.x >= low.x && animal.max.x <= high.x && animal.min.y >= low.y && animal.max.y <= high.y)
        << house->name() << ": its animal " << animal << " stands within it";
  }
}

TEST_F(IntroTest, OnTheReefBubblesRiseAndATappedBubbleLetsItsStarfishSinkAway) {
  Start(Number(SceneId::NumbersIntro));
  auto* boom = world().FindObjectOfType<kivro::BubbleBoom>();
  ASSERT_NE(boom, nullptr);
  engine::Transform& starfish = *boom->transform().parent();
  const engine::Vec3 at = boom->transform().position();
  Frames(static_cast<int>(4 / kFrame));
  int rising = 0;
  for (const kivro::Bubble* b : world().FindObjectsOfType<kivro::Bubble>()) rising += b->object().activeInHierarchy();
  EXPECT_GT(rising, 0) << "bubbles have risen within the first seconds";
  Tap(at, true);
  Frames(static_cast<int>(1 / kFrame));
  EXPECT_LT(starfish.position().y, at.y - 2) << "the starfish sinks once its bubble bursts";
  EXPECT_EQ(boom->transform().childCount(), 0) << "the pop has been set free";
  EXPECT_EQ(engine::log::ErrorCount(), 0u);
}

class IntroVoiceTest : public menutest::MenuTest, public ::testing::WithParamInterface<SceneId> {};

TEST_P(IntroVoiceTest, TheCategoryIsNamedWhileTheMusicIsDown) {
  Start(Number(GetParam()));
  const int intro = Active();
  auto music = [] {
    auto* service = kivro::AudioManager::instance.Get();
    auto* source = service != nullptr ? service->audioSource.Get() : nullptr;
    return source != nullptr ? source->volume : 1.0f;
  };
  // A music switch passes the ducked volume in a frame or two; a ducking holds it while the voice speaks.
  constexpr int HeldFrames = 6;
  int held = 0;
  EXPECT_TRUE(FramesUntil(
      [&] {
        held = std::abs(music() - 0.3f) < 0.02f ? held + 1 : 0;
        return held >= HeldFrames || Active() != intro;
      },
      20));
  EXPECT_GE(held, HeldFrames) << "the music ducks for the voice";
  EXPECT_EQ(Active(), intro) << "before the main menu comes";
}

INSTANTIATE_TEST_SUITE_P(EveryIntro, IntroVoiceTest,
                         ::testing::Values(SceneId::ShapesIntro, SceneId::ColorsIntro, SceneId::BigSmallIntro,
                                           SceneId::NumbersIntro, SceneId::PuzzleIntro, SceneId::FlashCardsIntro,
                                           SceneId::AnimalHousesIntro),
                         [](const auto& info) { return "Scene" + std::to_string(Number(info.param)); });

TEST_F(IntroTest, TheNumbersIntroNamesItsCategoryBeforeTheMenuComes) {
  Start(Number(SceneId::NumbersIntro));
  auto* intro = world().FindObjectOfType<kivro::SplashNumbers>();
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(intro->voice);
  EXPECT_EQ(intro->voice->name, "category-numbers");
}

}  // namespace
