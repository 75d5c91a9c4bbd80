// The ways out of the app for parents: a text link to a web address, a button for another
// product of the makers and the store page for rating. Each asks the parents' gate first, and an
// address that is not configured opens nothing.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/widgets.h"

namespace kivro {

/// An underlined text link: one line in the text's colour, from its first character to its last,
/// just below the baseline, that follows the text when a new language changes it.
class WebLink : public engine::Behaviour<WebLink> {
 public:
  std::string url;
  engine::Ref<engine::RectTransform> r;
  void Start() override;
  void LateUpdate() override;
  void Click();

 private:
  void Follow();
  engine::Ref<engine::Image> underline_;
};

/// The promotion button, with an address per platform; the menu pauses while its gate is up.
class WebLink1 : public engine::Behaviour<WebLink1> {
 public:
  std::string androidURl;
  std::string iosUrl;
  engine::Ref<engine::RectTransform> r;
  void Start() override;
  void Click();
};

/// The store page of the app, for rating, and the panel that asks to update the app.
class RateUsAnaliser : public engine::Behaviour<RateUsAnaliser> {
 public:
  engine::Ref<engine::Object> updateApp;
  void Open();
  void Close();
};

/// Opens a configured address with the platform's opener; an empty one opens nothing.
void OpenConfiguredUrl(const std::string& url);

}  // namespace kivro
