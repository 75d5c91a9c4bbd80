/*
 * The functions here forward to shell classes and engine hooks; those that go through an instance
 * or a hook test it first and quietly do nothing when it is missing.
 */
#include "framework/services.h"

#include "engine/app.h"
#include "engine/log.h"
#include "shell/audio_spell.h"
#include "shell/scene_manager.h"
#include "shell/statistics.h"

namespace kivro {

void PlayEffect(int index) { EffectPlayer::Play(index, false); }

void SpeakName(const std::string& name) {
  if (auto* player = AudioSpellController::audioSpell.Get()) player->PlayByName(name);
}

void ReportGameStart() {
  if (auto* statistics = AnalyticsGameEmpty::instant.Get()) statistics->GameStart();
}

void ReportGameEnd() {
  if (auto* statistics = AnalyticsGameEmpty::instant.Get()) statistics->GameEnd();
}

void Vibrate(int milliseconds) {
  if (engine::Application::vibrate) engine::Application::vibrate(milliseconds);
}

void LoadMappedScene(int sceneNumber) { SceneManagerExtra::LoadScene(sceneNumber); }

std::shared_ptr<engine::AsyncLoad> PreloadScene(int sceneNumber) {
  auto load = SceneManagerExtra::LoadSceneAsync(SceneManagerExtra::MapScene(sceneNumber));
  // The load is handed back with activation held, so the caller has to set allowSceneActivation
  // before the scene can take over; a null load is passed on as null.
  if (load) load->allowSceneActivation = false;
  return load;
}

int SceneNumber() {
  if (auto n = SceneTypeNumber()) return *n;
  engine::log::Debug("no scene number: no SceneType object named with a number");
  return 0;
}

}  // namespace kivro
