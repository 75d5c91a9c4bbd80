#include "framework/services.h"

#include <charconv>

#include "engine/app.h"
#include "engine/log.h"
#include "shell/audio_spell.h"

namespace kivro {

void PlayEffect(int index) { EffectPlayer::Play(index, false); }

void SpeakName(const std::string& name) {
  if (auto* player = AudioSpellController::audioSpell.Get()) player->PlayByName(name);
}

void ReportGameStart() {
  // PENDING: the statistics service of the shell.
}

void ReportGameEnd() {
  // PENDING: the statistics service of the shell.
}

void Vibrate(int milliseconds) {
  if (engine::Application::vibrate) engine::Application::vibrate(milliseconds);
}

void LoadMappedScene(int sceneNumber) {
  // PENDING: the scene service of the shell maps the number.
  engine::World::Current().LoadScene(sceneNumber);
}

std::shared_ptr<engine::AsyncLoad> PreloadScene(int buildIndex) {
  auto load = engine::World::Current().LoadSceneAsync(buildIndex);
  if (load) load->allowSceneActivation = false;
  return load;
}

int SceneTypeNumber(bool last) {
  const auto all = engine::World::Current().FindAllWithTag("SceneType");
  if (all.empty()) {
    engine::log::Debug("no SceneType object in this scene");
    return 0;
  }
  const std::string& name = (last ? all.back() : all.front())->name;
  const size_t cut = name.find('_');
  if (cut == std::string::npos) {
    engine::log::Debug("SceneType name without a number: {}", name);
    return 0;
  }
  const size_t end = name.find('_', cut + 1);
  const std::string_view piece(name.data() + cut + 1, (end == std::string::npos ? name.size() : end) - cut - 1);
  int number = 0;
  const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
  if (ec != std::errc() || ptr != piece.data() + piece.size()) {
    engine::log::Debug("SceneType name without a number: {}", name);
    return 0;
  }
  return number;
}

}  // namespace kivro
