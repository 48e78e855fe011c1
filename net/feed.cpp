#include "net/feed.h"

namespace varnomel::net {

namespace {

constexpr char kSeparator = '|';

bool IsGbkLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsGbkTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Calls onSeparator(position) for each "|" that stands for itself, walking character by
// character so that a trail byte 0x7C is never taken for one.
template <typename OnSeparator>
void ForEachSeparator(std::string_view gbk, OnSeparator onSeparator) {
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (IsGbkLead(byte) && i + 1 < gbk.size() &&
        IsGbkTrail(static_cast<unsigned char>(gbk[i + 1]))) {
      ++i;
    } else if (byte == kSeparator) {
      if (!onSeparator(i)) return;
    }
  }
}

}  // namespace

bool HasFeedSeparator(std::string_view gbk) {
  bool found = false;
  ForEachSeparator(gbk, [&](std::size_t) {
    found = true;
    return false;
  });
  return found;
}

std::vector<std::string> SplitFeedItems(std::string_view gbk) {
  std::vector<std::string> items;
  std::size_t begin = 0;
  ForEachSeparator(gbk, [&](std::size_t at) {
    items.emplace_back(gbk.substr(begin, at - begin));
    begin = at + 1;
    return true;
  });
  if (begin < gbk.size()) items.emplace_back(gbk.substr(begin));
  return items;
}

FeedUpdate ParseFeedBody(std::string_view body, std::string_view marker) {
  FeedUpdate update;
  if (body.substr(0, marker.size()) != marker) return update;
  const std::string_view payload = body.size() > kFeedPayloadOffset
                                       ? body.substr(kFeedPayloadOffset, kFeedPayloadBytes)
                                       : std::string_view();
  if (!HasFeedSeparator(body)) {
    update.kind = FeedUpdate::Kind::ReplaceFirst;
    update.items.emplace_back(payload);
  } else {
    update.kind = FeedUpdate::Kind::ReplaceAll;
    update.items = SplitFeedItems(payload);
  }
  return update;
}

}  // namespace varnomel::net
