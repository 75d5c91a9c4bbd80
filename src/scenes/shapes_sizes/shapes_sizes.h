// The scene functions of the shape and size games, and the shape kinds that three of them share.
#pragma once

#include <array>
#include <string>

#include "engine/resources.h"
#include "engine/world.h"
#include "scenes/kit/kit.h"
#include "shell/audio_spell.h"

namespace scenes {

void BuildRobots(engine::Scene& scene);
void BuildShapeSorting(engine::Scene& scene);
void BuildShapeVehicles(engine::Scene& scene);
void BuildWoodenForms(engine::Scene& scene);
void BuildVehiclesBySize(engine::Scene& scene);
void BuildPool(engine::Scene& scene);
void BuildSandwich(engine::Scene& scene);
void BuildSchool(engine::Scene& scene);

namespace shapes {

/// The four shape kinds, numbered 1 to 4 in the games' tables, and the words that name them.
inline constexpr std::array<const char*, 4> KindWords{"square", "circle", "triangle", "star"};

/// The scene's voice says kind k's word for an object named k, from 1 to 4.
inline void SpeakKindsByNumber(const kit::Game& basics) {
  if (basics.voice == nullptr) return;
  for (size_t k = 0; k < KindWords.size(); ++k)
    basics.voice->spellData.emplace_back(std::to_string(k + 1),
                                         engine::Resources::LoadClip(std::string("voice/") + KindWords[k]));
}

}  // namespace shapes
}  // namespace scenes
