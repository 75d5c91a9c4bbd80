#include "menus/web_links.h"

#include "engine/app.h"
#include "menus/parents_gate.h"
#include "menus/screen_scroll.h"
#include "menus/settings_menu.h"
#include "shell/product_settings.h"
#include "shell/statistics_clients.h"

namespace kivro {
namespace {

constexpr engine::Vec2 UnderlineOffset{10, -5};
constexpr float UnderlineExtra = 10;

}  // namespace

void OpenConfiguredUrl(const std::string& url) {
  if (url.empty() || !engine::Application::openUrl) return;
  engine::Application::openUrl(url);
}

void WebLink::Start() {
  r = object().Get<engine::RectTransform>();
  const auto* own = object().Get<engine::UiText>();
  if (own == nullptr || r.Get() == nullptr) return;
  engine::Object& line = world().CreateObject("Underline", &transform());
  auto& rect = line.Add<engine::RectTransform>();
  rect.anchoredPosition = UnderlineOffset;
  rect.sizeDelta = r->sizeDelta + engine::Vec2(UnderlineExtra, 0);
  line.transform().localScale = engine::Vec3(1);
  auto& text = line.Add<engine::UiText>();
  text.font = own->font;
  // One "_" per character of the link, at the link's own size so that the line is as long as it.
  text.layout = own->layout;
  text.layout.verticalAlign = engine::TextVerticalAlign::Middle;  // aligned as the link, so that it runs under it
  text.color = {0, 0, 0, 1};
  text.raycastTarget = false;
  size_t characters = 0;
  for (const unsigned char c : own->text)
    if ((c & 0xC0) != 0x80) ++characters;
  text.text = std::string(characters, '_');
}

void WebLink::Click() {
  ParentControlManager* gate = ParentControlManager::parentControl.Get();
  if (gate == nullptr) return;
  const std::string address = url;
  gate->Lock([address](bool right) {
    if (right) OpenConfiguredUrl(address);
  });
}

void WebLink1::Start() { r = object().Get<engine::RectTransform>(); }

void WebLink1::Click() {
  ParentControlManager* gate = ParentControlManager::parentControl.Get();
  if (gate == nullptr || gate->busy()) return;  // the request would be dropped: the menu goes on
  ScreenScroll::menuActive = false;
  const std::string address = engine::Application::platform == engine::Platform::IPhone ? iosUrl : androidURl;
  gate->Lock([address](bool right) {
    ScreenScroll::menuActive = true;
    if (!right) return;
    MobileAnalyticsClient::Instance().LogEvent("BriskoLink", {});
    OpenConfiguredUrl(address);
  });
}

void RateUsAnaliser::Open() {
  ParentControlManager* gate = ParentControlManager::parentControl.Get();
  if (gate == nullptr) return;
  gate->Lock([](bool right) {
    if (!right) return;
    OpenConfiguredUrl(engine::Application::platform == engine::Platform::Android
                          ? AndroidStorePage()
                          : ProductSettings::Current().iosStoreUrl);
  });
}

void RateUsAnaliser::Close() {
  if (auto* panel = updateApp.Get()) panel->SetActive(false);
  ScreenScroll::menuActive = true;
}

}  // namespace kivro
