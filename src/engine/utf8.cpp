// UTF-8 decoding and case mapping by character: Latin, Greek, Cyrillic and Armenian.
#include <string>
#include <string_view>

#include "engine/text.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xfffd;

/// Decodes one character at `i` and advances past it; a malformed byte becomes U+FFFD.
char32_t Next(std::string_view s, size_t& i) {
  // The caller guarantees i < s.size(). Every path moves i on by at least one byte, so loops over
  // Next end.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  // The smallest code point that needs this many bytes; anything lower is an overlong form, such
  // as C0 80 for 0.
  char32_t minimum = 0;
  if ((b0 & 0xe0) == 0xc0) {
    extra = 1, cp = b0 & 0x1f, minimum = 0x80;
  } else if ((b0 & 0xf0) == 0xe0) {
    extra = 2, cp = b0 & 0x0f, minimum = 0x800;
  } else if ((b0 & 0xf8) == 0xf0) {
    extra = 3, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // Cut off by the end of the string. Just the lead byte is skipped and the rest is decoded
  // afresh: a final E2 82 gives two replacement characters.
  if (i + extra >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xc0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Six bits from each following byte: C3 A9 starts with 3, then 3 * 64 + 0x29 = 0xe9.
    cp = (cp << 6) | (b & 0x3f);
  }
  if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return cp;
}

void Append(std::string& out, char32_t c) {
  // Surrogates and values beyond Unicode have no UTF-8 form, so the output stays valid whatever
  // the input.
  if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

/// For blocks where upper and lower case alternate: `c` lies in the block and is even (or odd).
bool InWithParity(char32_t c, char32_t lo, char32_t hi, bool even) { return In(c, lo, hi) && ((c % 2 == 0) == even); }

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  // Enough for any input, as each character takes at least one byte.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out += Next(s, i);
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) Append(out, c);
  return out;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) Next(s, i);
  return n;
}

// Positions count characters as Next does, a malformed byte being one. The bytes are copied
// unchanged; a start past the end gives an empty string and a large count stops at the end.
std::string Utf8Substr(std::string_view s, size_t start, size_t count) {
  size_t i = 0, n = 0;
  while (i < s.size() && n < start) Next(s, i), ++n;
  const size_t begin = i;
  for (n = 0; i < s.size() && n < count; ++n) Next(s, i);
  return std::string(s.substr(begin, i - begin));
}

// One character maps to one, so the sharp s (0xdf), usually capitalised as two letters, comes back
// unchanged.
char32_t ToUpper(char32_t c) {
  if (In(c, 'a', 'z')) return c - 32;
  if (c < 0x80) return c;
  if (In(c, 0xe0, 0xfe) && c != 0xf7) return c - 32;
  if (c == 0xff) return 0x178;
  if (c == 0xb5) return 0x39c;
  // Has to precede the parity test, which would turn 0x131 into 0x130.
  if (c == 0x131) return 'I';
  if (c == 0x17f) return 'S';
  if (InWithParity(c, 0x100, 0x137, false) || InWithParity(c, 0x14a, 0x177, false)) return c - 1;
  // In these blocks capitals are odd: 0x13a goes to 0x139.
  if (InWithParity(c, 0x139, 0x148, true) || InWithParity(c, 0x179, 0x17e, true)) return c - 1;
  // Greek.
  if (c == 0x3c2) return 0x3a3;
  // The final sigma is taken out above, since 0x3c2 - 32 is 0x3a2, which is no letter.
  if (In(c, 0x3b1, 0x3c9)) return c - 32;
  if (c == 0x3ac) return 0x386;
  if (In(c, 0x3ad, 0x3af)) return c - 37;
  if (c == 0x3cc) return 0x38c;
  if (In(c, 0x3cd, 0x3ce)) return c - 63;
  // Cyrillic.
  if (In(c, 0x430, 0x44f)) return c - 32;
  if (In(c, 0x450, 0x45f)) return c - 80;
  if (InWithParity(c, 0x460, 0x481, false) || InWithParity(c, 0x48a, 0x4bf, false)) return c - 1;
  if (c == 0x4cf) return 0x4c0;
  if (InWithParity(c, 0x4c1, 0x4ce, true)) return c - 1;
  if (InWithParity(c, 0x4d0, 0x52f, false)) return c - 1;
  // Armenian.
  if (In(c, 0x561, 0x586)) return c - 48;
  return c;
}

char32_t ToLower(char32_t c) {
  if (In(c, 'A', 'Z')) return c + 32;
  if (c < 0x80) return c;
  if (In(c, 0xc0, 0xde) && c != 0xd7) return c + 32;
  if (c == 0x178) return 0xff;
  // Ahead of the parity test, which would give 0x131. The way back differs: ToUpper('i') is 'I'.
  if (c == 0x130) return 'i';
  if (InWithParity(c, 0x100, 0x137, true) || InWithParity(c, 0x14a, 0x177, true)) return c + 1;
  if (InWithParity(c, 0x139, 0x148, false) || InWithParity(c, 0x179, 0x17e, false)) return c + 1;
  // Greek.
  if (In(c, 0x391, 0x3a9) && c != 0x3a2) return c + 32;
  if (c == 0x386) return 0x3ac;
  if (In(c, 0x388, 0x38a)) return c + 37;
  if (c == 0x38c) return 0x3cc;
  if (In(c, 0x38e, 0x38f)) return c + 63;
  // Cyrillic.
  if (In(c, 0x410, 0x42f)) return c + 32;
  if (In(c, 0x400, 0x40f)) return c + 80;
  if (InWithParity(c, 0x460, 0x481, true) || InWithParity(c, 0x48a, 0x4bf, true)) return c + 1;
  if (c == 0x4c0) return 0x4cf;
  if (InWithParity(c, 0x4c1, 0x4ce, false)) return c + 1;
  if (InWithParity(c, 0x4d0, 0x52f, true)) return c + 1;
  // Armenian.
  if (In(c, 0x531, 0x556)) return c + 48;
  return c;
}

// The byte length can change: 0x131 takes two bytes and its capital one, while a malformed byte
// grows to the three bytes of U+FFFD.
std::string Utf8Upper(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) Append(out, ToUpper(Next(s, i)));
  return out;
}

std::string Utf8Lower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) Append(out, ToLower(Next(s, i)));
  return out;
}

// Just the first character is decoded; the rest is copied byte for byte, malformed parts included.
// The empty case is tested first because Next reads s[i] at once.
std::string Utf8UpperFirst(std::string_view s) {
  if (s.empty()) return {};
  size_t i = 0;
  std::string out;
  Append(out, ToUpper(Next(s, i)));
  out += s.substr(i);
  return out;
}

}  // namespace engine
