// Usage statistics: the persistent statistics object that reports game starts, finished games
// and games left with the back button, with the catalogue's names and the time spent; scene
// components that report a scene's or a button's catalogue entry; the social client's start.
// Statistics run only in the main edition group.
#pragma once

#include <atomic>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "shell/game_names.h"
#include "shell/statistics_clients.h"

namespace kivro {

class AnalyticsGameEmpty : public engine::Behaviour<AnalyticsGameEmpty> {
 public:
  static inline engine::Ref<AnalyticsGameEmpty> instant;
  /// The name of the persistent statistics object.
  static constexpr const char* ObjectName = "AnalyticGame";
  /// The edition group in which statistics run.
  static constexpr const char* StatisticsEdition = "rezirarur";

  float startTime = 0;  // game seconds when the current game or menu started
  float endTime = 0;
  bool backed = false;  // the running game was left with the back button
  bool partys = false;  // the running game was finished
  int StartScene = -1;  // build index recorded as started; -1 for none

  /// Creates the persistent statistics object when there is none (the menus call it).
  static void Ensure();

  void MenuStart();
  void GameStart();
  void GameEnd() { partys = true; }
  void GameBackSend() { backed = true; }
  void GameEnds();
  void GameBackSends();
  void registerAnalyticsEvent(TrackType trackType, int id, const std::string& name);
  void AnalyticsData(const std::string& name, const Properties& data);

  /// Minutes between two game times, to three decimals (ties to even).
  static float DeltaMinutes(float from, float to);

  void Start() override;
  void OnDestroy() override;

 private:
  void LogSecondaryEvent(const std::string& name, const Properties& data);
  void SceneChanged(int next);
  void SendGameLeft(const char* event, int next);
  float Now() const;
  int listener_ = 0;
};

/// Reports its scene's catalogue entry when the scene starts.
class AnalyticsDetection : public engine::Behaviour<AnalyticsDetection> {
 public:
  void SendAnalyticsEvent();
  void Start() override { SendAnalyticsEvent(); }
};

/// Reports a catalogue entry under an event name when pressed (bound to a button).
class AnalyticsItem : public engine::Behaviour<AnalyticsItem> {
 public:
  int id = 0;
  std::string name;
  void sendAnalyticsEvent();
};

/// Starts the social client and pauses the game while the client's screens cover it.
class SocialSdkManager : public engine::Behaviour<SocialSdkManager> {
 public:
  void Awake() override;
  void InitCallback();
  void OnHideGame(bool isGameShown);
  void DeepLinkCallback(const SocialClient::AppLinkResult& result);
};

/// The title's two statistics start-ups, secondary first.
namespace TitleStatistics {
/// The secondary service's app once its dependency check succeeded; secondary events go out
/// only while it is set. Written by the check's worker thread.
inline std::atomic<MobileAnalyticsClient::App*> secondaryAnalyticsApp{nullptr};
/// Asks the secondary client to check its dependencies; on success it starts collecting.
void SecondaryAnalyticsIntegration();
/// Counts the start, sets the user properties and starts the primary client.
void PrimaryAnalyticsBase();
}  // namespace TitleStatistics

}  // namespace kivro
