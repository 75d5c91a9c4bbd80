/*
 * Runs the parents' settings panel and the check box on it. Start ties the box to the stored
 * preference and hides both panels. Opening goes through AskGate, whose callback sets shown on a
 * right answer; closing needs no gate. The shared ScreenScroll::menuActive goes false before the
 * gate is asked, and the callback then sets it to the opposite of shown. While languageMenuShow is
 * set, the toggle, close, mail and store actions return without doing their work.
 */
#include "menus/settings_menu.h"

#include "engine/app.h"
#include "engine/storage.h"
#include "menus/older_menus.h"
#include "menus/parents_gate.h"
#include "menus/screen_scroll.h"
#include "shell/animation_controller.h"
#include "shell/product_settings.h"
#include "shell/scene_manager.h"

namespace kivro {
namespace {

constexpr float OpenFrom = 0.5f;
constexpr float OpenSpeed = 1.3f;

void OpenAddress(const std::string& url) {
  if (url.empty() || !engine::Application::openUrl) return;  // nothing configured: nothing opens
  engine::Application::openUrl(url);
}

}  // namespace

std::string AndroidStorePage() {
  const std::string& store = ProductSettings::Current().androidStoreUrl;
  // An empty result makes OpenAddress do nothing, where the bare path alone would have been passed
  // on as an address.
  if (store.empty()) return {};
  return store + "/store/apps/details?id=" + engine::Application::identifier;
}

void UICheckBoc::Awake() {
  button = object().Get<engine::Button>();
  image = object().Get<engine::Image>();
  engine::Ref<UICheckBoc> self(this);
  if (auto* b = button.Get())
    b->AddListener([self] {
      if (UICheckBoc* box = self.Get()) box->Set(!box->checed);
    });
}

void UICheckBoc::StartSet(bool startSet) { Set(startSet); }

// Handlers run on every call, even when the state stays the same: StartSet(false) on an unchecked
// box still notifies them. The picture changes only after they return.
void UICheckBoc::Set(bool on) {
  checed = on;
  // The loop walks a copy, so a handler may add or remove subscriptions without invalidating it.
  const auto handlers = onCheck_;
  for (const auto& [token, handler] : handlers)
    if (handler) handler(on);
  if (auto* i = image.Get()) i->sprite = on ? ckeced : unckeced;
}

int UICheckBoc::AddOnCheck(Handler handler) {
  // Tokens count up from 1 and are not reused after a removal, so an old token cannot remove a
  // newer handler.
  onCheck_.emplace_back(++lastToken_, std::move(handler));
  return lastToken_;
}

void UICheckBoc::RemoveOnCheck(int token) {
  std::erase_if(onCheck_, [token](const auto& entry) { return entry.first == token; });
}

void SettingsMenuController::Start() {
  engine::Ref<SettingsMenuController> self(this);
  UICheckBoc* box = pronounseCheckBox.Get();
  // Subscribed before StartSet below, so the starting state also passes through pronounseSet and
  // is written back unchanged.
  if (box != nullptr)
    box->AddOnCheck([self](bool on) {
      if (SettingsMenuController* settings = self.Get()) settings->pronounseSet(on);
    });
  // With nothing stored yet, 0 is written, and the box starts unchecked.
  if (!engine::Prefs::HasKey(PronounceKey)) pronounseSet(false);
  if (box != nullptr) box->StartSet(engine::Prefs::GetInt(PronounceKey) != 0);
  SetPanel(false);
  // With shown false this ends in HideMenu, which leaves menuActive true: the menu starts
  // unpaused.
  HideLanguage();
}

void SettingsMenuController::SetPanel(bool visible) {
  if (auto* panel = menu.Get()) panel->object().SetActive(visible);
}

void SettingsMenuController::pronounseSet(bool correntState) {
  if (languageMenuShow) return;
  engine::Prefs::SetInt(PronounceKey, correntState ? 1 : 0);
}

void SettingsMenuController::AskGate(bool animate) {
  ParentControlManager* gate = ParentControlManager::parentControl.Get();
  if (gate == nullptr || gate->busy()) {
    // No form can be shown: the request is dropped and the menu goes on.
    ScreenScroll::menuActive = !shown;
    return;
  }
  engine::Ref<SettingsMenuController> self(this);
  gate->Lock([self, animate](bool right) {
    // The answer may come after this controller is gone, so the reference is resolved again here.
    SettingsMenuController* settings = self.Get();
    if (settings == nullptr) return;
    if (right) {
      settings->shown = true;
      settings->SetPanel(true);
      // Animated, the panel jumps to half size and grows to full size; otherwise its scale is left
      // alone.
      if (engine::Transform* panel = settings->menu.Get(); animate && panel != nullptr) {
        panel->localScale = engine::Vec3(OpenFrom);
        Animation::AnimationController().ScaleMove(*settings, settings->menu, engine::Vec3(1), OpenSpeed);
      }
    }
    // A wrong answer leaves shown false, so the menu resumes; after a right one it stays paused.
    ScreenScroll::menuActive = !settings->shown;
  });
}

void SettingsMenuController::MenuTuggle() {
  if (!ScreenScroll::menuActive || languageMenuShow) return;
  // With the panel closed, shown is false, so this pauses the menu before the gate appears.
  ScreenScroll::menuActive = shown;
  if (shown) {
    StopAllRoutines();
    shown = false;
    ScreenScroll::menuActive = true;
    SetPanel(false);
    return;
  }
  AskGate(true);
}

// Has no menuActive check, unlike MenuTuggle, so it works in the paused state an open panel
// leaves. With the panel closed it asks the gate instead, and a right answer opens the panel
// without the growing animation.
void SettingsMenuController::Close() {
  ScalMoveMax::s = false;
  if (languageMenuShow) return;
  ScreenScroll::menuActive = shown;
  if (shown) {
    StopAllRoutines();
    shown = false;
    ScreenScroll::menuActive = true;
    SetPanel(false);
    return;
  }
  AskGate(false);
}

void SettingsMenuController::ShowLanguage() {
  languageMenuShow = true;
  if (auto* languages = languageMenu.Get()) languages->object().SetActive(true);
}

void SettingsMenuController::HideLanguage() {
  // Cleared first, because ShowMenu and HideMenu return early while it is set and would leave the
  // panel and menuActive as they were.
  languageMenuShow = false;
  if (auto* languages = languageMenu.Get()) languages->object().SetActive(false);
  // The languages panel opens from the settings panel, and closing it goes back there.
  if (shown) {
    ShowMenu();
  } else {
    HideMenu();
  }
}

void SettingsMenuController::ShowMenu() {
  if (languageMenuShow) return;
  ScreenScroll::menuActive = false;
  SetPanel(true);
}

void SettingsMenuController::HideMenu() {
  if (languageMenuShow) return;
  ScreenScroll::menuActive = true;
  SetPanel(false);
}

void SettingsMenuController::ContactUs() {
  if (languageMenuShow) return;
  const std::string& address = ProductSettings::Current().supportMail;
  if (address.empty()) return;
  OpenAddress("mailto:" + address + "?subject:" + "Subject" + "&body:" + ":Body:");
}

void SettingsMenuController::Open() {
  if (languageMenuShow) return;
  OpenAddress(engine::Application::platform == engine::Platform::Android ? AndroidStorePage()
                                                                         : SceneManagerExtra::GetRateUrl());
}

void SettingsMenuController::LoadScene(int i) { SceneManagerExtra::LoadScene(i); }

}  // namespace kivro
