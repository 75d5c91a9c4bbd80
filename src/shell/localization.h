// Localisation: the English text is the key of its translation. One table per language maps
// normalised keys to translations; each text component shows the current language's words and
// font when its scene starts and again whenever the language changes. The language is one
// stored setting, changed by the picker of the parents' area.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/widgets.h"
#include "shell/game_events.h"
#include "shell/game_names.h"

namespace kivro {

inline constexpr const char* kLanguageKey = "KivroLanguage";
inline constexpr const char* kEnglish = "eng";

class LocalizationLoader : public engine::Behaviour<LocalizationLoader> {
 public:
  /// Normalised key to translation, for the stored language; empty for English.
  static inline std::map<std::string, std::string> values;
  /// Raised after the language changed and its table was loaded.
  static inline Event localizationUpdate;

  /// The text to show for `key` in the current language; a missing translation shows the key.
  static std::string GetAmp(const std::string& key);
  /// The lookup key: lower case, " ", "|", "-" and "+" as "_", the first 10 characters.
  static std::string ValueKey(const std::string& value);
  /// Reloads the table for the stored language and raises localizationUpdate.
  static void UpdateLocalization();
  /// The language codes of the resource "names", in the picker's order.
  static std::vector<std::string> LocalizationNameSave();
  /// Parses a language table into `into` (emptied first); logs "Braked" for a field left over.
  static void ParseTable(const std::string& text, std::map<std::string, std::string>& into);

  void Awake() override { GetLocalization(); }

 private:
  /// Loads the table of the stored language; false when it has none (the table stays).
  static bool GetLocalization();
};

/// The fonts of one language.
struct LangFont {
  std::string langName;
  std::shared_ptr<engine::Font> font;       // plain and widget texts
  std::shared_ptr<engine::Font> fontAsset;  // rich texts
  bool bold = false;
};

/// The persistent font and language service.
class LocalizationManager : public engine::Behaviour<LocalizationManager> {
 public:
  static inline engine::Ref<LocalizationManager> localizationManager;
  Leng leng = Leng::EN;
  std::vector<LangFont> langFonts;
  LangFont defoultLangFont;

  /// The stored language code; stores English first when none is stored. A stored code that
  /// the language list does not hold counts as English.
  static std::string GetLeng();
  /// The fonts of the current language, else the default ones.
  LangFont GetFont() const;

  void Awake() override;
};

/// An arc for a world text: lays its glyphs along a circle of `arcDegrees`. Set `forceUpdate`
/// to lay them out again.
class CircleText : public engine::Behaviour<CircleText> {
 public:
  float arcDegrees = 90;
  float radius = 5;  // units, from the text's origin to the baseline
  bool forceUpdate = true;
  void LateUpdate() override;
};

/// Shows its object's text in the current language.
class LocalizationElement : public engine::Behaviour<LocalizationElement> {
 public:
  /// Degrees of arc a character takes on a circle text outside English.
  static constexpr float ArcPerCharacter = 9.3f;
  /// Seconds of real time between a language change and the resize of every text group.
  static constexpr float ResizeDelay = 0.1f;

  std::string placeHolder;  // a key given by the scene; when set it is used instead of the text
  bool wrapping = true;
  float t = 0;
  bool otline = true;
  bool firstUpper = false;

  const std::string& key() const { return text_; }

  void Start() override;
  void LateUpdate() override;
  void Update() override;
  void OnDestroy() override;
  /// Applies the current language to the first text component present.
  void SetLocalization();

 private:
  void Resize();
  std::string text_;
  std::string sceneText_;  // what the rich widget text showed when the scene started
  engine::Ref<engine::TextMesh> plain_;
  engine::Ref<engine::UiText> uiText_;
  engine::Ref<engine::RichText> rich_;
  engine::Ref<engine::UiRichText> uiRich_;
  bool updated_ = false;
  Event::Token applyToken_ = 0, sizeToken_ = 0;
};

/// A picker button: `active` while its language can be chosen, `deactive` while it is current.
class LanguagesButton : public engine::Behaviour<LanguagesButton> {
 public:
  engine::SpritePtr active;
  engine::SpritePtr deactive;
  engine::Ref<engine::Image> image;
  void SetActive();
  void SetDeactive();
  void Awake() override;
};

/// The language picker of the settings panel: one button per code of "names".
class LanguageMenu : public engine::Behaviour<LanguageMenu> {
 public:
  std::vector<engine::Ref<engine::Button>> buttons;
  engine::Ref<engine::Button> oldButton;
  /// Stores a code of the language list and reloads; any other code is ignored.
  void SetLanguage(const std::string& langName);
  void Start() override;

 private:
  std::vector<std::string> langArray_;
};

/// Preparing language tables from spreadsheet exports, outside the game. Each writes into the
/// folder it is given.
namespace LocalizationAuthoring {
/// Drops double quotes; a line break becomes "," except at the very start and end; a ",",
/// carriage return or line feed right after an emitted "," is dropped.
std::string ClearCVS(const std::string& text);
/// Cleans `fileName` twice and writes the table `<outputFolder>/Lang/<outputName>.txt`.
void ClaerAndSave(const std::filesystem::path& fileName, const std::string& outputName,
                  const std::filesystem::path& outputFolder);
/// Cleans the French export `frenchExport` and writes the table `<outputFolder>/Lang/fre.txt`.
void ClaerAndSave(const std::filesystem::path& frenchExport, const std::filesystem::path& outputFolder);
/// Appends the code to the language list `<outputFolder>/names.txt`, after a "," unless the list is empty.
void AddLengName(const std::string& leng, const std::filesystem::path& outputFolder);
/// The cleaner as a routine that pauses a frame every 10 000 characters, then appends the
/// result to the table `<outputFolder>/Lang/rus.txt` and logs "Done".
engine::Routine IeCVSClenaer(std::string text, std::filesystem::path outputFolder);
}  // namespace LocalizationAuthoring

}  // namespace kivro
