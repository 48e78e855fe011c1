// The codec through the system's iconv (Linux and other POSIX systems).
#include "core/text/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace varnomel {

namespace {

// An open iconv conversion, one per thread and direction: opening iconv costs more than
// converting a short config value, and iconv_t must not be shared between threads.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (ok()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd_;
  }

 private:
  iconv_t cd_;
};

size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Converts `in`, calling `bad` for each sequence the codec refuses; `skip` says how many input
// bytes such a sequence takes.
template <typename Bad, typename Skip>
void Convert(iconv_t cd, std::string_view in, std::string* out, Bad bad, Skip skip) {
  out->clear();
  out->reserve(in.size() * 3 / 2 + 4);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buffer[4096];
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    out->append(buffer, static_cast<size_t>(dst - buffer));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a sequence cut off at the end): replace it and go on.
    const size_t n = std::min(left, skip(static_cast<unsigned char>(*src)));
    bad(out);
    src += n;
    left -= n;
  }
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  bool ascii = true;
  for (unsigned char c : gbk)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return std::string(gbk);
  thread_local IconvHandle toUtf8("UTF-8", "GBK");
  std::string out;
  if (!toUtf8.ok()) {
    for (unsigned char c : gbk)
      out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "\xEF\xBF\xBD";
    return out;
  }
  Convert(
      toUtf8.get(), gbk, &out, [](std::string* o) { o->append("\xEF\xBF\xBD"); },
      [](unsigned char) -> size_t { return 1; });
  return out;
}

bool Utf8ToGbk(std::string_view utf8, std::string* out) {
  bool ascii = true;
  for (unsigned char c : utf8)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    out->assign(utf8);
    return true;
  }
  thread_local IconvHandle toGbk("GBK", "UTF-8");
  bool clean = IsValidUtf8(utf8);
  if (!toGbk.ok()) {
    out->clear();
    for (unsigned char c : utf8) out->push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return false;
  }
  Convert(
      toGbk.get(), utf8, out,
      [&clean](std::string* o) {
        clean = false;
        o->push_back('?');
      },
      Utf8SequenceLength);
  return clean;
}

}  // namespace varnomel
