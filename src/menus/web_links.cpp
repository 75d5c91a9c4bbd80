/*
 * Sends parents to web and store pages once the gate reports a right answer, and keeps a text link
 * underlined. Each click handler passes Lock a callback that ends in OpenConfiguredUrl. WebLink
 * redraws its underline from the current text layout after every update, while WebLink1 also
 * pauses the menu through ScreenScroll::menuActive until the gate answers.
 */
#include "menus/web_links.h"

#include <algorithm>

#include "engine/app.h"
#include "engine/text.h"
#include "menus/parents_gate.h"
#include "menus/screen_scroll.h"
#include "menus/settings_menu.h"
#include "shell/product_settings.h"
#include "shell/statistics_clients.h"

namespace kivro {
namespace {

/// The underline's thickness and its distance below the baseline, in em of the laid-out text.
constexpr float UnderlineThickness = 0.07f;
constexpr float UnderlineDrop = 0.13f;
constexpr float UnderlineMinThickness = 2;  // canvas pixels

}  // namespace

void OpenConfiguredUrl(const std::string& url) {
  if (url.empty() || !engine::Application::openUrl) return;
  engine::Application::openUrl(url);
}

void WebLink::Start() {
  r = object().Get<engine::RectTransform>();
  // Without a text and a rectangle no bar is made, and Follow then returns at once.
  if (object().Get<engine::UiText>() == nullptr || r.Get() == nullptr) return;
  engine::Object& line = world().CreateObject("Underline", &transform());
  line.Add<engine::RectTransform>();
  line.transform().localScale = engine::Vec3(1);
  auto& bar = line.Add<engine::Image>();
  // The bar is decoration and must not catch taps meant for the link.
  bar.raycastTarget = false;
  underline_ = bar;
  Follow();
}

void WebLink::LateUpdate() { Follow(); }

void WebLink::Follow() {
  auto* bar = underline_.Get();
  auto* text = object().Get<engine::UiText>();
  if (bar == nullptr || text == nullptr) return;
  const engine::TextLayout& laid = text->Layout();
  auto* rect = bar->object().Get<engine::RectTransform>();
  // With no glyphs there is no baseline to read, so the bar turns transparent until text returns.
  if (laid.glyphs.empty() || rect == nullptr) {
    bar->color.a = 0;
    return;
  }
  const float baseline = laid.glyphs.front().position.y;
  const float width = laid.max.x - laid.min.x;
  // The bar is centred on the text: an extent from -100 to 60 gives width 160 and x = -20.
  rect->anchoredPosition = {laid.min.x + width / 2, baseline - UnderlineDrop * laid.fontSize};
  // At font size 40 the bar is 2.8 thick; at 20 the product is 1.4, so the minimum of 2 applies.
  rect->sizeDelta = {width, std::max(UnderlineMinThickness, UnderlineThickness * laid.fontSize)};
  bar->color = text->color;
}

void WebLink::Click() {
  ParentControlManager* gate = ParentControlManager::parentControl.Get();
  if (gate == nullptr) return;
  // Copied, so the callback does not depend on this link still existing.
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
    // Restored before the answer is looked at, so a wrong one resumes the menu too.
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
