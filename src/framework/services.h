// The app services as the framework and the games use them: each call does nothing when its
// service is absent, so a game reads only what is its own.
#pragma once

#include <memory>
#include <string>

#include "engine/world.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace kivro {

/// Sound effect `index` (one of `Effect`) of the scene's list, not forced.
void PlayEffect(int index);
/// Speaks a name through the scene's pronunciation player, which is silent while pronunciation is off.
void SpeakName(const std::string& name);
/// Usage statistics: a game started; a game was won.
void ReportGameStart();
void ReportGameEnd();
/// A short buzz where the device has it.
void Vibrate(int milliseconds = 20);
/// Loads a scene by its main-edition number, mapped to the running edition.
void LoadMappedScene(int sceneNumber);
/// Preloads a scene by its main-edition number, mapped to the running edition, activation held.
std::shared_ptr<engine::AsyncLoad> PreloadScene(int sceneNumber);

/// The number in the name of the scene's object tagged "SceneType" (a word, "_", a number): the
/// scene to preload, the game's menu or 0. Without one, 0 and a debug line.
int SceneNumber();

}  // namespace kivro
