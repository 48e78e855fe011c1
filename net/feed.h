#pragma once
// The body format of the message and advert feeds. Everything here works on the GBK bytes as
// they arrive; items are decoded only for display.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnomel::net {

// The first four bytes of each feed's body: 消息 and 广告 in GBK.
inline constexpr std::string_view kMessageMarker = "\xCF\xFB\xCF\xA2";
inline constexpr std::string_view kAdvertMarker = "\xB9\xE3\xB8\xE6";
// Marker, two skipped bytes, then at most this many payload bytes; the rest is ignored.
inline constexpr std::size_t kFeedPayloadOffset = 6;
inline constexpr std::size_t kFeedPayloadBytes = 1000;
inline constexpr std::size_t kFeedBodyBytes = kFeedPayloadOffset + kFeedPayloadBytes;

struct FeedUpdate {
  enum class Kind {
    Rejected,      // not this feed's marker: the ticker stays as it is
    ReplaceFirst,  // no separator anywhere: the payload becomes the first item
    ReplaceAll,    // the list becomes the payload's items (possibly none)
  };
  Kind kind = Kind::Rejected;
  std::vector<std::string> items;  // GBK bytes
};

FeedUpdate ParseFeedBody(std::string_view body, std::string_view marker);

// True when the text holds a "|" that is a character of its own, not the trail byte of a
// two-byte GBK character.
bool HasFeedSeparator(std::string_view gbk);

// The pieces between separators, in order. Adjacent separators give an empty item; a separator
// at the very end closes the last item and adds none; an empty text has no items.
std::vector<std::string> SplitFeedItems(std::string_view gbk);

}  // namespace varnomel::net
