// Text layout: rich tags, word wrap, alignment and auto-size over a font's glyph metrics.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace engine {

namespace {

/// One character with the style that the rich tags gave it.
struct StyledChar {
  char32_t codepoint;
  Color color;
  bool colorTag;
  bool bold;
  float scale;  // of the font size, from <size>
};

// Takes a value with or without double quotes, then '#' and 3, 6 or 8 hex digits. Anything else
// gives nullopt, which makes Parse leave the tag in the text.
std::optional<Color> ParseColor(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.empty() || v[0] != '#') return std::nullopt;
  v.remove_prefix(1);
  uint32_t value = 0;
  if (v.size() != 3 && v.size() != 6 && v.size() != 8) return std::nullopt;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
  // from_chars stops quietly at the first character that is not a hex digit, so the end must be
  // checked too: "#12x456" is refused here.
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  if (v.size() == 3) {
    // Times 17 doubles a hex digit: 8 becomes 136, which is 0x88, and f becomes 255.
    const uint32_t r = (value >> 8) & 0xf, g = (value >> 4) & 0xf, b = value & 0xf;
    return Color::Hex((r * 17) << 16 | (g * 17) << 8 | (b * 17));
  }
  if (v.size() == 6) return Color::Hex(value);
  // The last two of eight digits are the alpha: #ff000080 is red at 128/255, about half.
  return Color::Hex(value >> 8, static_cast<float>(value & 0xff) / 255.0f);
}

/// Size tag value: absolute ("12"), relative ("50%"); as a factor of `base`.
std::optional<float> ParseSize(std::string_view v, float base) {
  bool percent = false;
  if (!v.empty() && v.back() == '%') {
    percent = true;
    v.remove_suffix(1);
  }
  float value = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // Trailing characters, zero and negative numbers are refused, so "12px" stays visible as text.
  if (ec != std::errc() || end != v.data() + v.size() || value <= 0) return std::nullopt;
  if (percent) return value / 100.0f;
  // With a base of 2, "3" gives 1.5. A base of zero has no ratio, so the tag then changes nothing.
  return base > 0 ? value / base : 1.0f;
}

/// Splits the text into styled characters. Tags that are not understood stay as text.
std::vector<StyledChar> Parse(std::string_view text, bool rich, bool bold, float baseSize, Color color) {
  std::vector<StyledChar> out;
  // Open tags are stacked, so that a closing tag brings back the enclosing value. A closing tag
  // with nothing open has no effect but is still removed from the text.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int boldDepth = 0;
  const std::u32string chars = DecodeUtf8(text);
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    // Dropping carriage returns makes "\r\n" count as one line break.
    if (c == U'\r') continue;
    if (rich && c == U'<') {
      const size_t close = chars.find(U'>', i);
      if (close != std::u32string::npos) {
        const std::string tag = EncodeUtf8(std::u32string_view(chars).substr(i + 1, close - i - 1));
        bool known = true;
        if (tag == "b") {
          ++boldDepth;
        } else if (tag == "/b") {
          boldDepth = std::max(0, boldDepth - 1);
        } else if (tag.starts_with("color=")) {
          if (auto col = ParseColor(std::string_view(tag).substr(6)))
            colors.push_back(*col);
          else
            known = false;
        } else if (tag == "/color") {
          if (!colors.empty()) colors.pop_back();
        } else if (tag.starts_with("size=")) {
          // The factor refers to the base size, not to an enclosing size tag: 50% inside 50% is
          // still 50%.
          if (auto sz = ParseSize(std::string_view(tag).substr(5), baseSize))
            sizes.push_back(*sz);
          else
            known = false;
        } else if (tag == "/size") {
          if (!sizes.empty()) sizes.pop_back();
        } else {
          known = false;
        }
        if (known) {
          // Jumps to the '>', which the loop's increment then passes. For an unknown tag only the
          // '<' is emitted below, and the characters after it are read as ordinary text.
          i = close;
          continue;
        }
      }
    }
    out.push_back({c, colors.empty() ? color : colors.back(), !colors.empty(), bold || boldDepth > 0,
                   sizes.empty() ? 1.0f : sizes.back()});
  }
  return out;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

struct Line {
  size_t begin, end;  // [begin, end) in the styled characters, the break excluded
  float width;        // without trailing spaces
  float scale;        // largest size scale on the line
};

// Outcome of breaking the text at one trial size; auto-size compares several of these.
struct Pass {
  std::vector<Line> lines;
  float width = 0, height = 0;
  bool brokeWord = false;
};

/// Breaks lines at `size`. Only the widths matter here; glyphs are placed afterwards.
Pass BreakLines(Font& font, const std::vector<StyledChar>& chars, const TextLayoutSettings& s, float size) {
  Pass pass;
  const bool wrap = s.wrap && s.box.x > 0;
  const float limit = s.box.x;
  // Widths come from the largest size class whatever class is drawn, so line breaks do not shift
  // when the camera zooms.
  auto advance = [&](size_t i) {
    const StyledChar& c = chars[i];
    return font.Get(c.codepoint, Font::kLargestClass, c.bold)->advance * size * c.scale;
  };
  size_t begin = 0;
  // The comparison includes the end, so that an empty text still gets one line with a height and a
  // caret.
  while (begin <= chars.size()) {
    Line line{begin, begin, 0, 0};
    float x = 0;
    size_t lastBreak = std::string::npos;  // index of a space after which the line may end
    size_t i = begin;
    bool hardBreak = false;
    for (; i < chars.size(); ++i) {
      const char32_t c = chars[i].codepoint;
      if (c == U'\n') {
        hardBreak = true;
        break;
      }
      const float a = advance(i);
      // A space may hang over the limit instead of starting a new line. Requiring i > begin puts
      // at least one character on each wrapped line; without it a box narrower than a glyph would
      // loop forever.
      if (wrap && !IsSpace(c) && x + a > limit + 1e-4f && i > begin) {
        if (lastBreak != std::string::npos) {
          // Goes back to just after the last space. With advances of 1 and a limit of 4, "ab cd"
          // overflows at 'd'; the line ends at index 3 with width 2, and "cd" moves down whole.
          i = lastBreak + 1;
        } else {
          pass.brokeWord = true;  // a word longer than the line: break inside it
        }
        break;
      }
      x += a;
      if (IsSpace(c)) lastBreak = i;
    }
    line.end = i;
    float width = 0, scale = 0, run = 0;
    for (size_t k = line.begin; k < line.end; ++k) {
      run += advance(k);
      // Recorded at visible characters only, so trailing spaces add nothing to the width used for
      // alignment and fitting.
      if (!IsSpace(chars[k].codepoint)) width = run;
      scale = std::max(scale, chars[k].scale);
    }
    // An empty line has no characters to measure and takes its height from the style of the break
    // that ends it.
    if (scale == 0) scale = line.begin < chars.size() ? chars[line.begin].scale : 1.0f;
    line.width = width;
    line.scale = scale;
    pass.lines.push_back(line);
    pass.width = std::max(pass.width, width);
    if (i >= chars.size()) break;
    begin = hardBreak ? i + 1 : i;
    // A text ending in a break gets a last empty line. It is added here because another round of
    // the loop would lose the break's scale and use 1.
    if (hardBreak && begin == chars.size()) {
      pass.lines.push_back({begin, begin, 0, chars[i].scale});
      break;
    }
  }
  const float lineHeight = font.LineHeight() * size;
  for (size_t l = 0; l < pass.lines.size(); ++l) {
    const float h = lineHeight * pass.lines[l].scale;
    // Spacing counts between lines but not below the last: two lines of height 1 at spacing 1.5
    // make 2.5.
    pass.height += l + 1 < pass.lines.size() ? h * s.lineSpacing : h;
  }
  return pass;
}

// A box side of zero is unbounded, and the small tolerance absorbs rounding. A broken word counts
// as not fitting, so auto-size shrinks the text before it splits a word.
bool Fits(const Pass& p, const TextLayoutSettings& s) {
  if (p.brokeWord) return false;
  if (s.box.x > 0 && p.width > s.box.x + 1e-4f) return false;
  if (s.box.y > 0 && p.height > s.box.y + 1e-4f) return false;
  return true;
}

}  // namespace

std::string StripRichTags(std::string_view s) {
  std::u32string out;
  for (const StyledChar& c : Parse(s, true, false, 1, {})) out += c.codepoint;
  return EncodeUtf8(out);
}

TextLayout LayoutText(Font& font, std::string_view text, const TextLayoutSettings& s, Color color, int sizeClass) {
  TextLayout layout;
  layout.sizeClass = sizeClass;
  const float requested = s.autoSize ? s.maxSize : s.fontSize;
  // Absolute size tags become factors of the requested size and so shrink along with the text:
  // with maxSize 10, <size=5> is 0.5, and if the fit ends at 6 it draws at 3.
  const std::vector<StyledChar> chars = Parse(text, s.rich, s.bold, requested, color);

  float size = std::max(requested, 0.0f);
  Pass pass = BreakLines(font, chars, s, size);
  if (s.autoSize && !Fits(pass, s)) {
    // Widths grow with the size, and wrapping only ever adds lines, so the fit is monotonic.
    float lo = std::min(s.minSize, s.maxSize), hi = s.maxSize;
    // If even the smallest size does not fit, it is used anyway and `fits` reports false.
    Pass best = BreakLines(font, chars, s, lo);
    size = lo;
    if (Fits(best, s)) {
      // Bisection: `lo` fits and `hi` does not, and `best` belongs to `lo`. It ends after 14
      // halvings or once the gap is within 0.2% of `lo`.
      for (int step = 0; step < 14 && hi - lo > lo * 0.002f; ++step) {
        const float mid = 0.5f * (lo + hi);
        Pass p = BreakLines(font, chars, s, mid);
        if (Fits(p, s)) {
          lo = mid;
          best = std::move(p);
        } else {
          hi = mid;
        }
      }
      size = lo;
    }
    pass = std::move(best);
  }
  layout.fontSize = size;
  layout.fits = Fits(pass, s);
  layout.lines = static_cast<int>(pass.lines.size());
  layout.size = {pass.width, pass.height};

  // Block placement about the origin.
  const float boxW = s.box.x, boxH = s.box.y;
  // The y of the block's upper edge, with y pointing up. At the bottom of a box 4 high, a block of
  // height 1 has its top at -2 + 1 = -1.
  float top = 0;
  switch (s.verticalAlign) {
    case TextVerticalAlign::Top:
      top = boxH > 0 ? boxH / 2 : 0;
      break;
    case TextVerticalAlign::Middle:
      top = pass.height / 2;
      break;
    case TextVerticalAlign::Bottom:
      top = boxH > 0 ? -boxH / 2 + pass.height : pass.height;
      break;
  }
  auto lineStart = [&](float width) {
    switch (s.align) {
      case TextAlign::Left:
        return boxW > 0 ? -boxW / 2 : 0.0f;
      case TextAlign::Center:
        return -width / 2;
      case TextAlign::Right:
        return boxW > 0 ? boxW / 2 - width : -width;
    }
    return 0.0f;
  };
  // Lines are aligned by their own widths, so the smallest start belongs to the widest line, and
  // adding pass.width to it reaches the block's right edge.
  float blockLeft = 1e30f;

  const float lineHeight = font.LineHeight() * size;
  layout.carets.assign(chars.size() + 1, {});
  float y = top;
  for (size_t l = 0; l < pass.lines.size(); ++l) {
    const Line& line = pass.lines[l];
    const float h = lineHeight * line.scale;
    const float baseline = y - font.Ascent() * size * line.scale;
    const float bottom = y - h;
    float x = lineStart(line.width);
    blockLeft = std::min(blockLeft, x);
    for (size_t k = line.begin; k < line.end; ++k) {
      const StyledChar& c = chars[k];
      const float em = size * c.scale;
      // The quad comes from the class being drawn, while the pen moves by the largest class's
      // advance, to agree with the widths BreakLines measured.
      const Font::Glyph* g = font.Get(c.codepoint, sizeClass, c.bold);
      const float adv = font.Get(c.codepoint, Font::kLargestClass, c.bold)->advance * em;
      layout.carets[k] = {{x, bottom}, h};
      GlyphQuad q;
      q.codepoint = c.codepoint;
      q.index = static_cast<uint32_t>(k);
      q.position = {x, baseline};
      q.size = g->size * em;
      q.offset = g->offset * em;
      q.advance = adv;
      q.uv = g->uv;
      q.color = c.color;
      q.colorTag = c.colorTag;
      q.bold = c.bold;
      q.line = static_cast<int>(l);
      layout.glyphs.push_back(q);
      x += adv;
    }
    // The caret after the line's last character (and at a line break) sits at its end.
    const size_t after = line.end;
    // At a wrap this index is also the next line's first character, whose own stop then replaces
    // this one. A line break has no glyph, so this is where it gets its caret.
    if (after < layout.carets.size()) layout.carets[after] = {{x, bottom}, h};
    y -= h * s.lineSpacing;
  }
  if (pass.lines.empty()) blockLeft = lineStart(0);
  layout.min = {blockLeft, top - pass.height};
  layout.max = {blockLeft + pass.width, top};
  return layout;
}

Color GlyphColor(const GlyphQuad& g, Color textColor) {
  // A tagged glyph keeps its own red, green and blue but still fades with the text's alpha.
  if (g.colorTag) return {g.color.r, g.color.g, g.color.b, g.color.a * textColor.a};
  return {g.color.r * textColor.r, g.color.g * textColor.g, g.color.b * textColor.b, g.color.a * textColor.a};
}

void GlyphCorners(const GlyphQuad& g, Vec2 (&out)[4]) {
  const Vec2 lo = g.position + g.offset, hi = lo + g.size;
  out[0] = {lo.x, lo.y};
  out[1] = {hi.x, lo.y};
  out[2] = {hi.x, hi.y};
  out[3] = {lo.x, hi.y};
  if (g.angle != 0) {
    // Turning about the baseline keeps a glyph seated on a curve. At 90 degrees a corner one unit
    // right of the pivot moves to one unit above it.
    const Vec2 pivot = g.position + Vec2(g.advance / 2, 0);
    const float r = glm::radians(g.angle), c = std::cos(r), sn = std::sin(r);
    for (Vec2& p : out) {
      const Vec2 d = p - pivot;
      p = pivot + Vec2(d.x * c - d.y * sn, d.x * sn + d.y * c);
    }
  }
}

bool TextCache::Update(Font& font, std::string_view text, const TextLayoutSettings& s, int sizeClass) {
  if (valid_ && fontId_ == font.id() && text == text_ && s == settings_) {
    if (sizeClass != layout_.sizeClass || fontGeneration_ != font.generation()) {
      // Only uv and quads change here; pen positions, angles and version_ stay, so glyphs moved by
      // code are kept.
      RefreshUv(font, sizeClass);
      CatchUp(font, sizeClass);
    }
    return false;
  }
  // Read before the layout, whose glyph lookups may grow the atlas. Read afterwards, the number
  // would hide that growth and CatchUp would leave stale uv.
  const uint64_t generation = font.generation();
  // Laid out in white, so a new text colour needs no new layout: GlyphColor multiplies it in when
  // drawing.
  layout_ = LayoutText(font, text, s, Color{1, 1, 1, 1}, sizeClass);
  text_ = text;
  settings_ = s;
  fontId_ = font.id();
  fontGeneration_ = generation;
  CatchUp(font, sizeClass);
  valid_ = true;
  ++version_;
  return true;
}

void TextCache::CatchUp(Font& font, int sizeClass) {
  // A glyph met late in the text may grow the atlas and so move every glyph met before it; each
  // pass takes the uv anew until one passes without growth (a second pass adds no glyph).
  while (fontGeneration_ != font.generation()) RefreshUv(font, sizeClass);
}

void TextCache::RefreshUv(Font& font, int sizeClass) {
  const uint64_t generation = font.generation();
  const float scale = layout_.fontSize;
  for (GlyphQuad& q : layout_.glyphs) {
    const Font::Glyph* g = font.Get(q.codepoint, sizeClass, q.bold);
    // Keep the quad's size scale (a <size> tag) by comparing against the old quad.
    const Font::Glyph* ref = font.Get(q.codepoint, Font::kLargestClass, q.bold);
    // The stored advance is the font's advance times the em, so dividing recovers the em: 1.2 /
    // 0.6 = 2. A glyph without advance gives no ratio and takes the text's size.
    const float em = ref->advance > 0 ? q.advance / ref->advance : scale;
    q.uv = g->uv;
    q.size = g->size * em;
    q.offset = g->offset * em;
  }
  layout_.sizeClass = sizeClass;
  fontGeneration_ = generation;
}

}  // namespace engine
