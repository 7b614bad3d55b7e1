// UTF-16 and UTF-8, converted by hand: no locale and no C runtime is involved.
#include "text/utf.h"

#include <algorithm>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks one to four bytes by the code point's size; the callers here pass at most U+10FFFF, so a
// four-byte lead never passes 0xF4.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// From U+10000 on, the value less 0x10000 is split ten bits apiece: U+1F600 gives 0xF600, so
// 0xD83D then 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A high surrogate with a low one right after it is one code point, and ++i consumes the low
      // unit; any other surrogate is replaced.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int extra;
    char32_t c;
    if (lead < 0x80) {
      extra = 0, c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, c = lead & 0x07;
    } else {
      AppendUtf16(out, kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    // Stops at the end, after `extra` bytes, or at the first byte outside 10xxxxxx.
    for (; j < bytes.size() && j <= i + extra; ++j) {
      const unsigned char next = static_cast<unsigned char>(bytes[j]);
      if ((next & 0xC0) != 0x80) break;
      c = c << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (j != i + 1 + extra || c < kSmallest[extra] || (c >= 0xD800 && c <= 0xDFFF) ||
        c > 0x10FFFF) {
      AppendUtf16(out, kReplacement);
      // A cut-short sequence resumes at the byte that broke it, which is read again as a lead; a
      // complete but invalid one is dropped whole, so E0 80 80 (value 0, under 0x800) yields one
      // U+FFFD.
      i = j == i + 1 + extra ? j : std::max(j, i + 1);
      continue;
    }
    AppendUtf16(out, c);
    i = j;
  }
  return out;
}
