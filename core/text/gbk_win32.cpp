// The codec through Windows' code page 936. Code page 936 maps the user-defined areas of GBK (and
// the cells GBK leaves unassigned in them) into Unicode's private use area, where iconv's GBK
// refuses them; both builds take iconv's side, so a byte sequence decodes alike on every system:
// such a pair is invalid, each of its bytes U+FFFD, and no private-use character is ever encoded.
// 0x80 alone is the euro sign on both. The tables are filled once, from the system's own
// conversion, at the first call.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/text/gbk.h"
#include "core/text/utf8.h"

namespace varnomel {

namespace {

constexpr unsigned kFirstLead = 0x81, kLastLead = 0xFE, kFirstTrail = 0x40, kLastTrail = 0xFE;
constexpr unsigned kTrails = kLastTrail - kFirstTrail + 1;
constexpr char32_t kEuro = 0x20AC;

bool IsPrivateUse(wchar_t c) { return c >= 0xE000 && c <= 0xF8FF; }

struct Tables {
  std::vector<wchar_t> decode;        // (lead, trail) -> UTF-16 unit; 0 for no character
  std::vector<std::uint16_t> encode;  // BMP code point -> lead << 8 | trail; 0 for none

  Tables() : decode((kLastLead - kFirstLead + 1) * kTrails), encode(0x10000) {
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
      for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
        if (trail == 0x7F) continue;
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        wchar_t out[2];
        if (MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, pair, 2, out, 2) != 1 ||
            IsPrivateUse(out[0]))
          continue;
        decode[(lead - kFirstLead) * kTrails + (trail - kFirstTrail)] = out[0];
        encode[out[0]] = static_cast<std::uint16_t>(lead << 8 | trail);
      }
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

// How many bytes a UTF-8 sequence starting with this byte claims: a bad sequence is passed over
// by this length, as iconv does, so both builds put the same number of "?" for it.
std::size_t ClaimedLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2 + 4);
  const Tables* tables = nullptr;
  for (std::size_t i = 0; i < gbk.size();) {
    const unsigned char c = static_cast<unsigned char>(gbk[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (c == 0x80) {
      AppendUtf8(kEuro, &out);
      ++i;
      continue;
    }
    char32_t decoded = 0;
    if (c <= kLastLead && i + 1 < gbk.size()) {
      const unsigned trail = static_cast<unsigned char>(gbk[i + 1]);
      if (trail >= kFirstTrail && trail <= kLastTrail) {
        if (!tables) tables = &TheTables();
        decoded = tables->decode[(c - kFirstLead) * kTrails + (trail - kFirstTrail)];
      }
    }
    if (decoded != 0) {
      AppendUtf8(decoded, &out);
      i += 2;
    } else {
      AppendUtf8(kReplacementCharacter, &out);
      ++i;
    }
  }
  return out;
}

bool Utf8ToGbk(std::string_view utf8, std::string* out) {
  out->clear();
  out->reserve(utf8.size());
  bool clean = true;
  const Tables* tables = nullptr;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out->push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    std::size_t next = i;
    const char32_t c = NextCodePoint(utf8, &next);
    if (next == i + 1) {  // not UTF-8
      clean = false;
      out->push_back('?');
      i += std::min(utf8.size() - i, ClaimedLength(lead));
      continue;
    }
    i = next;
    std::uint16_t pair = 0;
    if (c == kEuro) {
      out->push_back('\x80');
      continue;
    }
    if (c < 0x10000) {
      if (!tables) tables = &TheTables();
      pair = tables->encode[c];
    }
    if (pair == 0) {
      clean = false;
      out->push_back('?');
      continue;
    }
    out->push_back(static_cast<char>(pair >> 8));
    out->push_back(static_cast<char>(pair & 0xFF));
  }
  return clean;
}

}  // namespace varnomel
