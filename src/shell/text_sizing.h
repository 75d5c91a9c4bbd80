// Text sizing and curved text: named groups of rich texts that share one font size (the largest
// at which every member fits), a rich text bent along a curve, and a fixed drawing order for a
// world text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/text.h"
#include "engine/widgets.h"

namespace kivro {

/// A rich text of either kind, world or widget; sizes are given in points.
class SizedText {
 public:
  SizedText() = default;
  SizedText(engine::RichText& text) : world_(&text) {}     // NOLINT(google-explicit-constructor)
  SizedText(engine::UiRichText& text) : widget_(&text) {}  // NOLINT(google-explicit-constructor)
  /// World text sizes: a point is a tenth of a unit. Widget sizes: a point is this many canvas pixels.
  static constexpr float WidgetPixelsPerPoint = 4;

  bool alive() const { return world_.Alive() || widget_.Alive(); }
  engine::Object* object() const;
  std::string text() const;
  void SetText(const std::string& text);
  void AutoSize(float minPoints, float maxPoints);
  void FixedSize(float points);
  void SetWrap(bool wrap);
  void SetBold(bool bold);
  void SetFont(std::shared_ptr<engine::Font> font);
  /// Lays out now; returns the size chosen, in points.
  float Rebuild();
  bool operator==(const SizedText& other) const { return world_ == other.world_ && widget_ == other.widget_; }

 private:
  engine::TextLayoutSettings* Layout() const;
  engine::Ref<engine::RichText> world_;
  engine::Ref<engine::UiRichText> widget_;
};

class AutioSizing : public engine::Behaviour<AutioSizing> {
 public:
  static inline engine::Ref<AutioSizing> autioSizing;
  /// Not a group: every group.
  static constexpr const char* All = "All";
  /// Requests for every group closer together than this, in game seconds, resize once.
  static constexpr float AllInterval = 0.1f;

  std::map<std::string, std::vector<SizedText>> textSizingGroups;
  float lastUpdateTime = -1;

  void Init(SizedText text, const std::string& groupName);
  void Init(const std::vector<SizedText>& texts, const std::string& groupName);
  void UpdateSize(const std::string& groupName);
  void UpdateAll();

  void Awake() override;

 private:
  float Cal(const std::string& groupName);
  static bool Counts(const std::string& groupName, const SizedText& text);
  static float MaxSize(const std::string& groupName);
};

/// Registers its object's rich widget text in a group of the scene's sizer.
class AutoSizingElement : public engine::Behaviour<AutoSizingElement> {
 public:
  std::string groupName;
  void Start() override;

 private:
  bool inted_ = false;
};

/// A smooth curve over 0..1 through its keys, holding its end values outside.
struct VertexCurve {
  std::vector<engine::Vec2> keys;  // (time, value), sorted by time
  float Evaluate(float x) const;
  float Slope(float x) const;
};

/// Bends a rich text along `VertexCurve`, again whenever it changes.
class UnderwaterCurvedText : public engine::Behaviour<UnderwaterCurvedText> {
 public:
  /// Seconds between two bends while the text keeps changing.
  static constexpr float BendInterval = 0.025f;

  engine::Ref<engine::RichText> m_TextComponent;
  VertexCurve curve{{{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}}};
  float AngleMultiplier = 1;
  float SpeedMultiplier = 1;
  float CurveScale = 1;

  /// −clamp(L / D, 0, 2) for a text of L characters, D = 24 up to 10 characters and 14 above.
  static float ScaleFor(size_t length);
  /// Bends the text again at once; the running warp goes on watching for changes.
  void UpdateCurve();

  void Awake() override;
  void Start() override;

 private:
  engine::RoutineHandle warp_;
};

/// Keeps a world text's drawing order.
class Text3dSort : public engine::Behaviour<Text3dSort> {
 public:
  int sort = 0;
  void Update() override;
};

}  // namespace kivro
