/*
 * Translates the texts of a scene, fits fonts and sizes to the language, and prepares the language
 * tables from exported spreadsheets. A language choice runs from LanguageMenu::SetLanguage, which
 * stores the code, to UpdateLocalization, which loads the table into the shared values map and
 * raises localizationUpdate; each started LocalizationElement then looks up its text again through
 * GetAmp. The stored code is the common state, and GetLeng reads it anew for each step, so it has
 * to be written before the update is raised. The authoring functions at the end write files in the
 * layout that ParseTable and LocalizationNameSave read.
 */
#include "shell/localization.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "engine/world.h"
#include "shell/animation_controller.h"
#include "shell/text_sizing.h"

namespace kivro {

namespace {

constexpr size_t kKeyLength = 10;
constexpr float kMinPoints = 2;
constexpr float kMaxPoints = 11;  // automatic sizing when the scene has no text sizer
constexpr size_t kCleanerPause = 10000;
/// The language list and tables are text resources; the authoring tools write them as such.
constexpr const char* kTableExtension = ".txt";

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would never end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// Empty pieces are kept, so "a,,b" gives three pieces and an empty text gives one empty piece.
// Nothing is trimmed, so blanks around a separator stay part of the piece.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

/// Whether `code` is one of the language list's: only those name a table, so that a stored code
/// never becomes some other file's path.
bool Listed(const std::string& code) {
  const auto codes = LocalizationLoader::LocalizationNameSave();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Compares the component's actual type, so an object of a class derived from T is not taken for a
// T. Equal types are also what makes the static_cast valid.
template <class T>
T* ExactlyOn(const engine::Object& o) {
  for (const auto& c : o.components()) {
    const engine::Component& component = *c;
    if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
  }
  return nullptr;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text, bool append = false) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

// Tables and lookups both pass through here, so a change to the rule affects the two alike.
// "Musical Instruments" becomes "musical_in": captions that agree in their first ten characters
// share one key. The replacement may work on single bytes because these ASCII characters never
// occur inside a multi-byte UTF-8 character, but the cut has to count characters.
std::string LocalizationLoader::ValueKey(const std::string& value) {
  std::string key = engine::Utf8Lower(value);
  for (char& c : key)
    if (c == ' ' || c == '|' || c == '-' || c == '+') c = '_';
  return engine::Utf8Substr(key, 0, kKeyLength);
}

// Fields alternate between caption and translation, and the two typed characters "/n" count as a
// separator: "Toys,A/nFood,B" gives toys with A and food with B. A single missing or extra field
// shifts every later pair.
void LocalizationLoader::ParseTable(const std::string& text, std::map<std::string, std::string>& into) {
  std::string flat = text;
  ReplaceAll(flat, "/n", ",");
  const auto fields = Split(flat, ',');
  into.clear();
  for (size_t i = 0; i < fields.size(); i += 2) {
    // A last caption without a translation is dropped; the pairs read before it stay.
    if (i + 1 >= fields.size()) {
      engine::log::Debug("Braked");
      return;
    }
    const std::string key = ValueKey(fields[i]);
    // The first of several equal keys wins, and a caption that gives an empty key is skipped.
    if (key.empty() || into.contains(key)) continue;
    into.emplace(key, fields[i + 1]);
    engine::log::Debug("{}:{}", key, fields[i + 1]);
  }
}

// English needs no table, because GetAmp returns the key itself, so the old values may stay in
// place. When a table cannot be loaded, false keeps UpdateLocalization from notifying anyone, and
// the values stay as they were.
bool LocalizationLoader::GetLocalization() {
  const std::string code = LocalizationManager::GetLeng();
  engine::log::Debug("{}?????", code);
  if (code == kEnglish) return true;
  const auto text = engine::Resources::LoadText("Lang/" + code + ".txt");
  if (!text) return false;
  ParseTable(*text, values);
  return true;
}

std::string LocalizationLoader::GetAmp(const std::string& key) {
  if (LocalizationManager::GetLeng() == kEnglish) return key;
  auto it = values.find(ValueKey(key));
  std::string shown = it == values.end() ? key : it->second;
  // A comma would end the field in the table, so a translation carries "|" wherever a comma is to
  // be shown.
  ReplaceAll(shown, "|", ",");
  return shown;
}

void LocalizationLoader::UpdateLocalization() {
  if (GetLocalization()) localizationUpdate();
}

std::vector<std::string> LocalizationLoader::LocalizationNameSave() {
  const auto text = engine::Resources::LoadText("names.txt");
  if (!text) return {};
  return Split(*text, ',');
}

// The first read stores English, so the key exists from then on. A stored code that is not listed
// is answered with English but left in the settings, and it takes effect again once the list
// contains it.
std::string LocalizationManager::GetLeng() {
  if (!engine::Prefs::HasKey(kLanguageKey)) engine::Prefs::SetString(kLanguageKey, kEnglish);
  std::string code = engine::Prefs::GetString(kLanguageKey, kEnglish);
  if (code != kEnglish && !Listed(code)) {
    engine::log::Debug("stored language '{}' is not in the language list: English", code);
    return kEnglish;
  }
  return code;
}

LangFont LocalizationManager::GetFont() const {
  const std::string code = GetLeng();
  for (const auto& f : langFonts)
    if (f.langName == code) return f;
  return defoultLangFont;
}

void LocalizationManager::Awake() {
  // The first manager stays, and a later one removes its whole object, not just this component.
  if (localizationManager && localizationManager.Get() != this) {
    world().Destroy(object());
    return;
  }
  localizationManager = this;
  if (object().parentObject() == nullptr) world().KeepAcrossLoads(object());
}

void CircleText::LateUpdate() {
  if (!forceUpdate) return;
  auto* text = object().Get<engine::TextMesh>();
  if (text == nullptr) return;
  forceUpdate = false;
  // The bend has to start from freshly laid out positions, since bending glyphs that are already
  // bent would add up.
  text->ForceUpdate();
  auto& glyphs = text->glyphs();
  const auto& layout = text->Layout();
  // The lower bound keeps a text without width from causing a division by zero below.
  const float width = std::max(layout.max.x - layout.min.x, 1e-4f);
  const float arc = glm::radians(arcDegrees);
  for (auto& g : glyphs) {
    // Across the text's width from the left end of the arc to its right end, about the top of the circle.
    const float along = (g.position.x + g.advance / 2 - layout.min.x) / width - 0.5f;
    const float angle = -along * arc;
    const float lift = g.position.y;
    // The glyph's centre is turned about the circle, then half its advance is taken back to reach
    // its left edge. Subtracting the radius keeps the middle of the text at its own height: at
    // angle 0 the new y equals lift. With an arc of 90 degrees the left end is at 45 degrees and
    // the right end at -45.
    g.position = {-std::sin(angle) * (radius + lift) - g.advance / 2 * std::cos(angle),
                  std::cos(angle) * (radius + lift) - radius};
    g.angle = glm::degrees(angle);
  }
}

void LocalizationElement::Start() {
  const engine::Object& o = object();
  plain_ = ExactlyOn<engine::TextMesh>(o);
  uiText_ = ExactlyOn<engine::UiText>(o);
  rich_ = ExactlyOn<engine::RichText>(o);
  uiRich_ = ExactlyOn<engine::UiRichText>(o);
  if (auto* r = uiRich_.Get()) sceneText_ = r->text;
  if (placeHolder.empty()) {
    if (auto* p = plain_.Get()) {
      text_ = p->text;
    } else if (auto* u = uiText_.Get()) {
      text_ = u->text;
    } else if (auto* r = rich_.Get()) {
      text_ = r->text;
    } else if (auto* ur = uiRich_.Get()) {
      text_ = ur->text;
    }
    if (!text_.empty()) {
      // The pair has to go before the single line feed, or its carriage return would be left
      // behind. The last call removes the two typed characters "/r".
      ReplaceAll(text_, "\r\n", "");
      ReplaceAll(text_, "\n", "");
      ReplaceAll(text_, "/r", "");
    }
  } else {
    text_ = placeHolder;
  }
  // The current language is applied at once; the subscription covers later changes.
  SetLocalization();
  engine::Ref<LocalizationElement> self(this);
  applyToken_ = LocalizationLoader::localizationUpdate.Add([self] {
    if (auto* s = self.Get()) s->SetLocalization();
  });
}

// Works once, after the first frame's updates. Its handler is added after the one from Start, and
// handlers run in the order they were added, so this element's text has changed before its resize
// is requested.
void LocalizationElement::LateUpdate() {
  if (updated_) return;
  updated_ = true;
  if (auto* sizer = AutioSizing::autioSizing.Get()) sizer->UpdateSize(AutioSizing::All);
  engine::Ref<LocalizationElement> self(this);
  sizeToken_ = LocalizationLoader::localizationUpdate.Add([self] {
    if (auto* s = self.Get()) s->Resize();
  });
}

void LocalizationElement::Update() {
  if (auto* circle = object().Get<CircleText>()) circle->forceUpdate = true;
}

// The event is static and outlives the scene's elements, so without this their handlers would pile
// up with every scene.
void LocalizationElement::OnDestroy() {
  LocalizationLoader::localizationUpdate.Remove(applyToken_);
  LocalizationLoader::localizationUpdate.Remove(sizeToken_);
}

void LocalizationElement::Resize() {
  if (!AutioSizing::autioSizing) return;
  engine::log::Debug("UpdateLang>>>");
  Animation::AnimationController().WaitFor(
      *this,
      [] {
        // The sizer is looked up again because it may have disappeared during the delay.
        if (auto* sizer = AutioSizing::autioSizing.Get()) sizer->UpdateSize(AutioSizing::All);
      },
      ResizeDelay);
}

void LocalizationElement::SetLocalization() {
  std::string shown = LocalizationLoader::GetAmp(text_);
  if (firstUpper) shown = engine::Utf8UpperFirst(shown);
  const auto* manager = LocalizationManager::localizationManager.Get();
  const LangFont fonts = manager != nullptr ? manager->GetFont() : LangFont{};
  // With a sizer in the scene the automatic range is not applied here, as sizes then come from
  // UpdateSize.
  const bool sizer = static_cast<bool>(AutioSizing::autioSizing);
  if (auto* p = plain_.Get()) {
    p->text = shown;
    if (fonts.font) p->font = fonts.font;
  } else if (auto* u = uiText_.Get()) {
    u->text = shown;
    if (fonts.font) u->font = fonts.font;
    if (fonts.bold) u->layout.bold = true;
  } else if (auto* r = rich_.Get()) {
    SizedText sized(*r);
    sized.SetText(shown);
    sized.SetFont(fonts.fontAsset);
    if (!sizer) sized.AutoSize(kMinPoints, kMaxPoints);
    sized.SetWrap(wrapping);
    if (fonts.bold) sized.SetBold(true);
    sized.Rebuild();
    if (auto* circle = object().Get<CircleText>(); circle != nullptr && LocalizationManager::GetLeng() != kEnglish) {
      circle->forceUpdate = true;
      // The arc grows with the number of characters rather than bytes, so a Cyrillic word bends
      // like a Latin one of equal length.
      circle->arcDegrees = static_cast<float>(engine::Utf8Length(shown)) * ArcPerCharacter;
    }
  } else if (auto* ur = uiRich_.Get()) {
    const std::string lowerShown = engine::Utf8Lower(shown);
    const std::string lowerHolder = engine::Utf8Lower(placeHolder);
    engine::log::Debug("{} != {}", lowerShown, lowerHolder);
    SizedText sized(*ur);
    // A translation that equals the placeholder means the scene's own words are right for this
    // language (English among them): show those again rather than what another language left.
    sized.SetText(lowerShown != lowerHolder ? shown : sceneText_);
    sized.SetFont(fonts.fontAsset);
    if (!sizer) sized.AutoSize(kMinPoints, kMaxPoints);
    if (fonts.bold) sized.SetBold(true);
    sized.SetWrap(wrapping);
    if (!otline) ur->outline.color = engine::Color{1, 1, 1, ur->outline.color.a};
    sized.Rebuild();
  }
}

void LanguagesButton::Awake() { image = object().Get<engine::Image>(); }

void LanguagesButton::SetActive() {
  if (auto* i = image.Get()) i->sprite = active;
}

void LanguagesButton::SetDeactive() {
  if (auto* i = image.Get()) i->sprite = deactive;
}

// An unlisted code changes nothing, while English is accepted even when the list lacks it. The
// code is stored first because the update reads it back through GetLeng.
void LanguageMenu::SetLanguage(const std::string& langName) {
  if (langName != kEnglish && !Listed(langName)) return;
  engine::Prefs::SetString(kLanguageKey, langName);
  LocalizationLoader::UpdateLocalization();
}

void LanguageMenu::Start() {
  langArray_ = LocalizationLoader::LocalizationNameSave();
  if (langArray_.empty()) return;
  const bool stored = engine::Prefs::HasKey(kLanguageKey);
  const std::string current = engine::Prefs::GetString(kLanguageKey);
  engine::Ref<LanguageMenu> self(this);
  // Buttons and codes are paired by position, and the surplus of the longer list is ignored.
  for (size_t k = 0; k < buttons.size() && k < langArray_.size(); ++k) {
    auto* button = buttons[k].Get();
    if (button == nullptr) continue;
    const std::string code = langArray_[k];
    if (stored && current == code) {
      oldButton = buttons[k];
      if (auto* look = button->object().Get<LanguagesButton>()) look->SetDeactive();
    }
    button->object().name = code;
    engine::Ref<engine::Button> mine = buttons[k];
    button->AddListener([self, mine, code] {
      auto* menu = self.Get();
      if (menu == nullptr) return;
      menu->SetLanguage(code);
      // The old button is reset before the pressed one is marked. When the current language is
      // pressed again both are the same button, and the reverse order would leave it looking
      // unchosen.
      if (auto* old = menu->oldButton.Get()) {
        if (auto* look = old->object().Get<LanguagesButton>()) look->SetActive();
      }
      if (auto* b = mine.Get()) {
        if (auto* look = b->object().Get<LanguagesButton>()) look->SetDeactive();
      }
      menu->oldButton = mine;
    });
  }
}

namespace LocalizationAuthoring {

// Turns rows into one comma-separated line: a row "a","b" followed by a line break and c,d becomes
// a,b,c,d. Quotes vanish and runs of separators shrink to one comma, so an empty cell disappears
// too, and every cell needs text if ParseTable's pairs are to stay aligned.
std::string ClearCVS(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool afterComma = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') continue;
    const bool lineBreak = c == '\r' || c == '\n';
    if (afterComma && (c == ',' || lineBreak)) continue;
    const bool edge = i == 0 || i + 1 == text.size();
    const char emitted = lineBreak && !edge ? ',' : c;
    out.push_back(emitted);
    afterComma = emitted == ',';
  }
  return out;
}

void ClaerAndSave(const std::filesystem::path& fileName, const std::string& outputName,
                  const std::filesystem::path& outputFolder) {
  const std::string cleaned = ClearCVS(ClearCVS(ReadFile(fileName)));
  WriteFile(outputFolder / "Lang" / (outputName + kTableExtension), cleaned);
}

void ClaerAndSave(const std::filesystem::path& frenchExport, const std::filesystem::path& outputFolder) {
  WriteFile(outputFolder / "Lang" / (std::string("fre") + kTableExtension), ClearCVS(ReadFile(frenchExport)));
}

// Appends to the list, with a comma in front unless the file is missing or empty. Existing codes
// are not compared, so adding a code twice lists it twice.
void AddLengName(const std::string& leng, const std::filesystem::path& outputFolder) {
  const std::filesystem::path list = outputFolder / (std::string("names") + kTableExtension);
  std::error_code ec;
  const bool empty = !std::filesystem::exists(list, ec) || std::filesystem::file_size(list, ec) == 0;
  WriteFile(list, (empty ? "" : ",") + leng, true);
}

// The parameters are taken by value because the routine outlives the call: it pauses between
// frames, when a caller's temporary would be gone.
engine::Routine IeCVSClenaer(std::string text, std::filesystem::path outputFolder) {
  std::string out;
  size_t written = 0;
  for (const char c : text) {
    if (c == '"') continue;
    const char emitted = c == '\n' ? ',' : c;
    if (emitted == ',' && !out.empty() && out.back() == ',') continue;
    out.push_back(emitted);
    // The count covers characters kept, not read, so one pause comes after every 10000 characters
    // of output.
    if (++written % kCleanerPause == 0) {
      engine::log::Debug("{}", written);
      co_await engine::wait::NextFrame{};
    }
  }
  // The result is written in one piece at the end, so a routine stopped earlier leaves the file
  // untouched. It is appended, so a second run adds its text behind the first.
  WriteFile(outputFolder / "Lang" / (std::string("rus") + kTableExtension), out, true);
  engine::log::Debug("Done");
}

}  // namespace LocalizationAuthoring

}  // namespace kivro
