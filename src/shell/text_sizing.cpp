/*
 * Fits named groups of rich texts to a shared font size and bends single texts along a curve.
 * Texts enter a group through Init, called directly or by an AutoSizingElement; nothing is resized
 * until UpdateSize, which lets the live members fit themselves, takes a common size from the
 * results and lays the members out again at it. SizedText hides whether a text belongs to the
 * world or to a widget and converts points to the units of either. Resizing ends by restarting the
 * warp routine of curved members, which bends the fresh layout.
 */
#include "shell/text_sizing.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

namespace kivro {

namespace {

constexpr float kMinPoints = 2;
constexpr float kUiMaxPoints = 18;
constexpr float kMaxPoints = 17;
constexpr size_t kLongGameName = 9;  // "gameName" captions longer than this keep their own size

engine::Routine Warp(engine::Ref<UnderwaterCurvedText> owner) {
  uint64_t seenVersion = ~uint64_t{0};
  float seenScale = 0;
  float seenKey = 0;
  for (;;) {
    // Fetched anew on each pass, since the component may be destroyed while the routine sleeps;
    // the routine then ends.
    auto* self = owner.Get();
    if (self == nullptr) co_return;
    auto* text = self->m_TextComponent.Get();
    // The second key's height stands for the whole curve in this check; after editing another key,
    // call UpdateCurve.
    const float key = self->curve.keys.size() > 1 ? self->curve.keys[1].y : 0;
    if (text == nullptr || (text->layoutVersion() == seenVersion && self->CurveScale == seenScale && key == seenKey)) {
      co_await engine::wait::NextFrame{};
      continue;
    }
    // The offsets below are added to the glyph positions, so each pass must start from a freshly
    // laid out, flat text, or the bends would pile up.
    text->ForceUpdate();
    auto& glyphs = text->glyphs();
    if (!glyphs.empty()) {
      const auto& layout = text->Layout();
      const float width = std::max(layout.max.x - layout.min.x, 1e-4f);
      for (auto& g : glyphs) {
        const float mid = g.position.x + g.advance / 2;
        const float x = (mid - layout.min.x) / width;
        g.position.y += self->curve.Evaluate(x) * self->CurveScale;
        // The curve's slope is per whole text width, so dividing by the width gives a real
        // gradient: a slope of 12 at scale -0.5 over a width of 10 gives -0.6, an angle of about
        // -31 degrees.
        const float slope = self->curve.Slope(x) * self->CurveScale / width;
        g.angle = glm::degrees(std::atan(slope));
      }
    }
    // Read after ForceUpdate, so that a version raised by this very rebuild is not taken for a new
    // change.
    seenVersion = text->layoutVersion();
    seenScale = self->CurveScale;
    seenKey = key;
    co_await engine::wait::Seconds{UnderwaterCurvedText::BendInterval};
  }
}

}  // namespace

engine::Object* SizedText::object() const {
  if (auto* w = world_.Get()) return &w->object();
  if (auto* u = widget_.Get()) return &u->object();
  return nullptr;
}

engine::TextLayoutSettings* SizedText::Layout() const {
  if (auto* w = world_.Get()) return &w->layout;
  if (auto* u = widget_.Get()) return &u->layout;
  return nullptr;
}

std::string SizedText::text() const {
  if (auto* w = world_.Get()) return w->text;
  if (auto* u = widget_.Get()) return u->text;
  return {};
}

void SizedText::SetText(const std::string& text) {
  if (auto* w = world_.Get()) w->text = text;
  if (auto* u = widget_.Get()) u->text = text;
}

void SizedText::AutoSize(float minPoints, float maxPoints) {
  auto* l = Layout();
  if (l == nullptr) return;
  const float unit = world_.Alive() ? engine::kUnitsPerPoint : WidgetPixelsPerPoint;
  l->autoSize = true;
  l->minSize = minPoints * unit;
  l->maxSize = maxPoints * unit;
}

void SizedText::FixedSize(float points) {
  auto* l = Layout();
  if (l == nullptr) return;
  l->autoSize = false;
  l->fontSize = points * (world_.Alive() ? engine::kUnitsPerPoint : WidgetPixelsPerPoint);
}

void SizedText::SetWrap(bool wrap) {
  if (auto* l = Layout()) l->wrap = wrap;
}

void SizedText::SetBold(bool bold) {
  if (auto* l = Layout()) l->bold = bold;
}

void SizedText::SetFont(std::shared_ptr<engine::Font> font) {
  if (!font) return;
  if (auto* w = world_.Get()) w->font = font;
  if (auto* u = widget_.Get()) u->font = font;
}

float SizedText::Rebuild() {
  if (auto* w = world_.Get()) {
    w->ForceUpdate();
    return w->Layout().fontSize / engine::kUnitsPerPoint;
  }
  if (auto* u = widget_.Get()) {
    u->ForceUpdate();
    return u->Layout().fontSize / WidgetPixelsPerPoint;
  }
  return 0;
}

void AutioSizing::Awake() {
  // The first live sizer keeps the place and a later one removes itself, so registrations are not
  // split between two.
  if (autioSizing && autioSizing.Get() != this) {
    world().Destroy(*this);
    return;
  }
  autioSizing = this;
}

void AutioSizing::Init(SizedText text, const std::string& groupName) { textSizingGroups[groupName].push_back(text); }

void AutioSizing::Init(const std::vector<SizedText>& texts, const std::string& groupName) {
  auto& group = textSizingGroups[groupName];
  group.insert(group.end(), texts.begin(), texts.end());
}

float AutioSizing::MaxSize(const std::string& groupName) { return groupName == "UI" ? kUiMaxPoints : kMaxPoints; }

bool AutioSizing::Counts(const std::string& groupName, const SizedText& text) {
  return groupName != "gameName" || engine::Utf8Length(text.text()) <= kLongGameName;
}

float AutioSizing::Cal(const std::string& groupName) {
  auto& group = textSizingGroups[groupName];
  std::vector<SizedText*> live;
  for (auto& t : group)
    if (t.alive()) live.push_back(&t);
  if (live.empty()) return 0;
  const float maxPoints = MaxSize(groupName);
  live.front()->AutoSize(kMinPoints, maxPoints);
  float size = live.front()->Rebuild();
  for (auto* t : live) {
    t->AutoSize(kMinPoints, maxPoints);
    // Each member is fitted on its own and the smallest result wins: choices of 17, 12 and 14
    // points give 12, at which all three fit.
    const float chosen = t->Rebuild();
    if (Counts(groupName, *t)) size = std::min(size, chosen);
  }
  return size;
}

void AutioSizing::UpdateSize(const std::string& groupName) {
  const auto now = static_cast<float>(world().time.time);
  if (groupName == All) {
    // lastUpdateTime starts at -1, so the first request runs; after a resize at 2.0 seconds, a
    // request at 2.05 is skipped and one at 2.2 runs.
    if (lastUpdateTime < 0 || now - lastUpdateTime >= AllInterval) UpdateAll();
    return;
  }
  auto found = textSizingGroups.find(groupName);
  if (found == textSizingGroups.end()) return;
  lastUpdateTime = now;
  const float size = Cal(groupName);
  engine::log::Debug("Update:::{}", found->second.size());
  for (auto& t : found->second) {
    if (!t.alive()) continue;
    // A long gameName caption is passed over here and keeps the size that the fitting in Cal has
    // just given it.
    if (Counts(groupName, t)) {
      t.FixedSize(size);
      t.Rebuild();
    }
    if (auto* o = t.object()) {
      if (auto* curved = o->Get<UnderwaterCurvedText>()) curved->UpdateCurve();
    }
  }
}

void AutioSizing::UpdateAll() {
  std::vector<std::string> names;
  for (const auto& [name, group] : textSizingGroups) names.push_back(name);
  for (const auto& name : names) UpdateSize(name);
}

void AutoSizingElement::Start() {
  if (inted_) return;
  auto* sizer = AutioSizing::autioSizing.Get();
  auto* text = object().Get<engine::UiRichText>();
  // The flag stays false here and the text is in no group, so the sizer's Awake has to run before
  // this Start.
  if (sizer == nullptr || text == nullptr) return;
  sizer->Init(SizedText(*text), groupName);
  inted_ = true;
}

float VertexCurve::Evaluate(float x) const {
  if (keys.empty()) return 0;
  if (x <= keys.front().x) return keys.front().y;
  if (x >= keys.back().x) return keys.back().y;
  // Here x lies strictly between the first and the last key, so there are at least two keys and
  // the search stops within them.
  size_t i = 1;
  while (i < keys.size() && keys[i].x < x) ++i;
  const engine::Vec2 p0 = keys[i - 1], p1 = keys[i];
  const float h = p1.x - p0.x;
  const float t = h > 0 ? (x - p0.x) / h : 0;
  // Catmull-Rom tangents, flat at the ends.
  auto tangent = [&](size_t k) {
    if (k == 0 || k + 1 >= keys.size()) return 0.0f;
    return (keys[k + 1].y - keys[k - 1].y) / (keys[k + 1].x - keys[k - 1].x);
  };
  const float m0 = tangent(i - 1) * h, m1 = tangent(i) * h;
  const float t2 = t * t, t3 = t2 * t;
  // Cubic Hermite blend of two heights and two tangents. With the default keys, x = 0.125 gives t
  // = 0.5 and zero tangents, hence 0.5 * 0 + 0.5 * 2 = 1.
  return (2 * t3 - 3 * t2 + 1) * p0.y + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1.y + (t3 - t2) * m1;
}

float VertexCurve::Slope(float x) const {
  constexpr float kStep = 1e-3f;
  return (Evaluate(x + kStep) - Evaluate(x - kStep)) / (2 * kStep);
}

float UnderwaterCurvedText::ScaleFor(size_t length) {
  // The divisor makes a step: 10 characters give -0.42 and 11 give -0.79. From 28 characters on,
  // the result stays at -2.
  const float d = length <= 10 ? 24.0f : 14.0f;
  return -std::clamp(static_cast<float>(length) / d, 0.0f, 2.0f);
}

void UnderwaterCurvedText::Awake() {
  m_TextComponent = object().Get<engine::RichText>();
  if (auto* t = m_TextComponent.Get()) CurveScale = ScaleFor(engine::Utf8Length(engine::StripRichTags(t->text)));
}

void UnderwaterCurvedText::Start() { warp_ = StartRoutine(Warp(this)); }

void UnderwaterCurvedText::UpdateCurve() {
  // The new routine starts with nothing seen yet, so it bends on its first pass even when neither
  // text nor scale has changed.
  if (warp_) StopRoutine(warp_);
  if (isActiveAndEnabled()) warp_ = StartRoutine(Warp(this));
}

void Text3dSort::Update() {
  if (auto* text = object().Get<engine::TextMesh>()) text->sortingOrder = sort;
}

}  // namespace kivro
