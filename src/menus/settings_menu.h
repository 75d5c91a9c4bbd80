// The parents' settings panel of the menus, opened behind the parents' gate: spoken names on or
// off, the languages panel, mail to the makers, the store page and the contact form. While the
// panel or its gate is up the menu beneath is paused.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "shell/localization.h"

namespace kivro {

/// A two-picture check box on a button.
class UICheckBoc : public engine::Behaviour<UICheckBoc> {
 public:
  using Handler = std::function<void(bool)>;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
  engine::SpritePtr unckeced, ckeced;
  bool checed = false;

  void Awake() override;
  /// Sets the state from outside, as a click would.
  void StartSet(bool startSet);
  /// Raised with the new state on every change.
  int AddOnCheck(Handler handler);
  void RemoveOnCheck(int token);

 private:
  void Set(bool on);
  std::vector<std::pair<int, Handler>> onCheck_;
  int lastToken_ = 0;
};

class SettingsMenuController : public engine::Behaviour<SettingsMenuController> {
 public:
  static constexpr const char* PronounceKey = "KivroPronounse";
  engine::Ref<engine::Transform> menu;  // the panel
  bool shown = false;
  engine::Ref<UICheckBoc> pronounseCheckBox;
  engine::Ref<LanguageMenu> languageMenu;
  bool languageMenuShow = false;

  void Start() override;
  void MenuTuggle();
  void Close();
  void ShowLanguage();
  /// Closes the languages panel and returns to the settings panel when it is open.
  void HideLanguage();
  void ShowMenu();
  void HideMenu();
  void pronounseSet(bool correntState);
  void ContactUs();
  void Open();
  void LoadScene(int i);

 private:
  void AskGate(bool animate);
  void SetPanel(bool visible);
};

/// The address of the app's page in the Android store, or empty when no store address is set.
std::string AndroidStorePage();

}  // namespace kivro
