/*
 * Reports game starts and ends to a primary and a secondary statistics client, and starts both
 * clients and the social client. GameStart and registerAnalyticsEvent record the scene and the
 * time; later flags say how the game ended, and SceneChanged turns them into an event once a
 * non-game scene follows. Events pass through AnalyticsData, which sends to the primary client
 * first and then to the secondary one if that is ready. The persistent object survives its own
 * Start only in the statistics edition, so the reporting components check instant before they use
 * it.
 */
#include "shell/statistics.h"

#include <cfenv>
#include <climits>
#include <cmath>
#include <ctime>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "shell/product_settings.h"

namespace kivro {

namespace {

constexpr const char* kStartCountKey = "Count";

// Gives the third dot-separated part, so "com.studio.edition.beta" yields "edition". With fewer
// than two dots the result is empty and matches no edition.
std::string EditionOf(const std::string& identifier) {
  const size_t first = identifier.find('.');
  if (first == std::string::npos) return {};
  const size_t second = identifier.find('.', first + 1);
  if (second == std::string::npos) return {};
  const size_t third = identifier.find('.', second + 1);
  return identifier.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
}

int ActiveBuildIndex() { return engine::World::Current().activeScene().buildIndex(); }

std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills this function's own tm rather than the buffer that localtime shares between
  // callers.
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%c", &local);
  return text;
}

}  // namespace

void AnalyticsGameEmpty::Ensure() {
  // Start sets instant, not this method. Another call before Start has run therefore adds a second
  // object, which Start then removes.
  if (instant) return;
  engine::Object& o = engine::World::Current().CreateObject(ObjectName);
  o.Add<AnalyticsGameEmpty>();
  if (o.parentObject() == nullptr) engine::World::Current().KeepAcrossLoads(o);
}

float AnalyticsGameEmpty::Now() const { return static_cast<float>(world().time.time); }

void AnalyticsGameEmpty::Start() {
  // The edition is checked before anything is claimed, so in other editions instant stays empty
  // and no listener is registered.
  if (EditionOf(engine::Application::identifier) != StatisticsEdition) {
    world().Destroy(object());
    return;
  }
  startTime = Now();
  if (instant && instant.Get() != this) {
    world().Destroy(object());
    return;
  }
  instant = this;
  if (object().parentObject() == nullptr) world().KeepAcrossLoads(object());
  // The listener captures a handle instead of this, so a scene change after the object's end finds
  // nothing to call.
  engine::Ref<AnalyticsGameEmpty> self(this);
  listener_ = world().OnActiveSceneChanged([self](engine::Scene*, engine::Scene& current) {
    if (auto* s = self.Get()) s->SceneChanged(current.buildIndex());
  });
}

void AnalyticsGameEmpty::OnDestroy() {
  // Zero means no listener, which is the case for an object that Start turned away.
  if (listener_ != 0) world().RemoveSceneChanged(listener_);
  listener_ = 0;
}

void AnalyticsGameEmpty::MenuStart() { startTime = Now(); }

void AnalyticsGameEmpty::GameStart() {
  StartScene = ActiveBuildIndex();
  startTime = Now();
  const std::string game = GameNames::GetGame(StartScene, TrackType::SubGameName);
  // A scene without a catalogue name sends nothing, yet its index and start time have been
  // recorded above.
  if (game == GameNames::NoGameName) return;
  AnalyticsData("game_start", {{"subGameName", game},
                               {"Build index", std::to_string(StartScene)},
                               {"Game group", GameNames::GetGameFull(StartScene, TrackType::SubGameName).folderName}});
}

float AnalyticsGameEmpty::DeltaMinutes(float from, float to) {
  const float thousandths = (to - from) / 60.0f * 1000.0f;
  const int previous = std::fegetround();
  // nearbyint follows the current rounding mode, so the mode is set for this one call and then put
  // back. From 0 to 50 seconds gives 833.33 thousandths, rounded to 833 and returned as 0.833.
  std::fesetround(FE_TONEAREST);
  const float rounded = std::nearbyint(thousandths);
  std::fesetround(previous);
  return rounded / 1000.0f;
}

// The name, group and elapsed time belong to the game in StartScene, while the build index sent is
// that of `next`. It must therefore run before SceneChanged resets StartScene.
void AnalyticsGameEmpty::SendGameLeft(const char* event, int next) {
  const auto entry = GameNames::GetGameFull(StartScene, TrackType::SubGameName);
  const std::string game = GameNames::GetGame(StartScene, TrackType::SubGameName);
  if (game == GameNames::NoGameName) return;
  AnalyticsData(event, {{"Game name", game},
                        {"Build index", std::to_string(next)},
                        {"Delta Time", DeltaMinutes(startTime, Now())},
                        {"Game group", entry.folderName}});
}

void AnalyticsGameEmpty::GameEnds() { SendGameLeft("game_done", ActiveBuildIndex()); }

void AnalyticsGameEmpty::GameBackSends() {
  endTime = Now();
  SendGameLeft("back_to_menu", ActiveBuildIndex());
  engine::log::Debug("back_to_menu{}", GameNames::GetGame(StartScene, TrackType::SubGameName));
}

void AnalyticsGameEmpty::SceneChanged(int next) {
  engine::log::Debug("StartScene:{},NextScene:{}", StartScene, next);
  const bool fromGame = GameNames::GetGame(StartScene, TrackType::SubGameName) != GameNames::NoGameName;
  const bool toGame = GameNames::GetGame(next, TrackType::SubGameName) != GameNames::NoGameName;
  if (fromGame && !toGame && instant) {
    // A finished game takes precedence: with both flags set only "game_done" goes out, and with
    // neither set nothing does.
    if (partys) {
      GameEnds();
    } else if (backed) {
      GameBackSends();
    }
    partys = false;
    backed = false;
  }
  // Cleared on every scene change, after the sends above have read it. Until a new start is
  // recorded, the next change has no game to report.
  StartScene = -1;
}

void AnalyticsGameEmpty::registerAnalyticsEvent(TrackType trackType, int id, const std::string& name) {
  StartScene = ActiveBuildIndex();
  startTime = Now();
  // Only a negative id other than INT_MIN is looked up as given, such as -3. In scene 12 both
  // INT_MIN and 7 become 12.
  if (id == INT_MIN || id >= 0) id = StartScene;
  const std::string entry = GameNames::GetGame(id, trackType);
  if (entry == GameNames::NoGameName) return;
  AnalyticsData(name, {{TrackTypeName(trackType), entry},
                       {"Build index", std::to_string(id)},
                       {"Game group", GameNames::GetGameFull(id, trackType).folderName}});
}

void AnalyticsGameEmpty::AnalyticsData(const std::string& name, const Properties& data) {
  for (const auto& [key, value] : data) engine::log::Debug("{} : {}", key, value.dump());
  EventAnalyticsClient::Instance().LogEvent(name, data);
  LogSecondaryEvent(name, data);
}

void AnalyticsGameEmpty::LogSecondaryEvent(const std::string& name, const Properties& data) {
  if (TitleStatistics::secondaryAnalyticsApp.load() == nullptr) return;
  std::vector<MobileAnalyticsClient::Parameter> parameters;
  for (const auto& [key, value] : data) {
    // dump would put quotes around a string, and the number test below would then fail for text
    // such as "12".
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "12" is sent as 12, while "12 apples" stays text. An empty
    // text needs its own test, because strtod consumes nothing and end would equal the end of the
    // text.
    if (!text.empty() && end == text.c_str() + text.size()) {
      parameters.push_back({key, number});
    } else {
      parameters.push_back({key, text});
    }
  }
  std::string event = name;
  // "Game Done" becomes "game_done"; parameter keys keep their spelling. The cast to unsigned char
  // is needed because tolower is undefined for negative values other than EOF.
  for (char& c : event) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  try {
    MobileAnalyticsClient::Instance().LogEvent(event, parameters);
  } catch (const std::exception& e) {
    // A failure of the secondary client ends here, so it never reaches the code that reported the
    // event.
    engine::log::Debug("secondary statistics: {}", e.what());
  }
}

void AnalyticsDetection::SendAnalyticsEvent() {
  if (GameNames::GamesName.empty()) GameNames::GenerateNames();
  const TrackType kind = GameNames::getTrackType(ActiveBuildIndex());
  // INT_MIN asks registerAnalyticsEvent to use the active scene.
  if (auto* stats = AnalyticsGameEmpty::instant.Get()) stats->registerAnalyticsEvent(kind, INT_MIN, "game_start");
}

void AnalyticsItem::sendAnalyticsEvent() {
  if (GameNames::GamesName.empty()) GameNames::GenerateNames();
  const TrackType kind = GameNames::getTrackType(id);
  // Here `name` is the event's name; the catalogue supplies the entry's name.
  if (auto* stats = AnalyticsGameEmpty::instant.Get()) stats->registerAnalyticsEvent(kind, id, name);
}

void SocialSdkManager::Awake() {
  auto& client = SocialClient::Instance();
  // The client outlives a single manager, so a later one only activates the app and does not
  // initialise it again.
  if (client.IsInitialized()) {
    client.ActivateApp();
    return;
  }
  engine::Ref<SocialSdkManager> self(this);
  client.Init(
      [self] {
        if (auto* s = self.Get()) s->InitCallback();
      },
      [self](bool shown) {
        if (auto* s = self.Get()) s->OnHideGame(shown);
      });
}

void SocialSdkManager::InitCallback() {
  auto& client = SocialClient::Instance();
  if (!client.IsInitialized()) {
    engine::log::Debug("Failed to Initialize the social client");
    return;
  }
  client.ActivateApp();
  engine::Ref<SocialSdkManager> self(this);
  auto answer = [self](const SocialClient::AppLinkResult& r) {
    if (auto* s = self.Get()) s->DeepLinkCallback(r);
  };
  client.GetAppLink(answer);
  // Both requests share one handler, so DeepLinkCallback has to cope with being called more than
  // once.
  client.FetchDeferredAppLinkData(answer);
  client.SetAutoLogAppEventsEnabled(true);
}

// Returning to the game sets the scale to 1, whatever it was before the pause.
void SocialSdkManager::OnHideGame(bool isGameShown) { world().time.timeScale = isGameShown ? 1.0f : 0.0f; }

void SocialSdkManager::DeepLinkCallback(const SocialClient::AppLinkResult& result) {
  if (result.url.empty()) return;
  const size_t query = result.url.find('?');
  // The search begins at the question mark, so "request_ids" in the path does not count.
  if (query != std::string::npos && result.url.find("request_ids", query) != std::string::npos) {
    engine::log::Debug("app link with requests");
  }
}

namespace TitleStatistics {

void SecondaryAnalyticsIntegration() {
  auto& client = MobileAnalyticsClient::Instance();
  client.CheckAndFixDependenciesAsync([&client](MobileAnalyticsClient::DependencyStatus status) {
    if (status == MobileAnalyticsClient::DependencyStatus::Available) {
      // Set only when the check succeeds; events logged before that go to the primary client
      // alone.
      secondaryAnalyticsApp = client.DefaultInstance().get();
      client.SetAnalyticsCollectionEnabled(true);
    } else {
      engine::log::Debug("Could not resolve all dependencies of the secondary statistics service: {}",
                         static_cast<int>(status));
    }
  });
}

void PrimaryAnalyticsBase() {
  const int count = engine::Prefs::CountUp(kStartCountKey);
  auto& client = EventAnalyticsClient::Instance();
  client.SetUserProperty("app_opened_count", count);
  client.SetOnceUserProperty("first_app_opened", LocalDateTime());
  // In the editor the start is still counted and the user properties are set, but the client is
  // not initialised.
  if (engine::Application::isEditor()) return;
  client.EnableLogging(true);
  client.TrackSessionEvents(true);
  const auto& settings = ProductSettings::Current();
  client.Init(settings.HasAnalyticsKey() ? settings.AnalyticsApiKey : std::string());
}

}  // namespace TitleStatistics

}  // namespace kivro
