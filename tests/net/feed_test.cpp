/*
 * Hands hand-built byte strings to ParseFeedBody and checks whether the body is rejected, replaces
 * the whole list or replaces just the first item, and with which items. A body counts when it
 * starts with the caller's marker; the two bytes after the marker are dropped and the rest is the
 * payload. A separator makes the parser split the payload, otherwise it stays whole. The later
 * tests pin down the cut after 1000 bytes and the GBK pairs, where "|" can be half of a character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/feed.h"

namespace varnomel::net {
namespace {

using Kind = FeedUpdate::Kind;
using Items = std::vector<std::string>;

// The markers as std::string, so that the cases can build bodies with +.
const std::string kMessages(kMessageMarker);
const std::string kAdverts(kAdvertMarker);
// 中 and 文 in GBK; 亅 (0x81 0x7C) has "|" as its trail byte.
const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";
const std::string kPipeTrail = "\x81\x7C";

// name goes into the gtest test name, so it must be unique in the table and hold only letters,
// digits or underscores. body owns its bytes, since cases build it from temporaries.
struct FeedCase {
  const char* name;
  std::string body;
  std::string_view marker;
  Kind kind;
  Items items;
};

class FeedBodies : public ::testing::TestWithParam<FeedCase> {};

TEST_P(FeedBodies, GiveTheirUpdate) {
  const FeedCase& c = GetParam();
  const FeedUpdate update = ParseFeedBody(c.body, c.marker);
  EXPECT_EQ(update.kind, c.kind);
  EXPECT_EQ(update.items, c.items);
}

// The two bytes after the marker need not be "::", yet they count in the search for a separator:
// "||Hello" gives ReplaceAll although no separator is left in the payload. That choice also
// decides what an empty payload means: split it gives no items, whole it gives one empty item. A
// separator at the very end adds no item, whereas two in a row leave an empty one between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedBodies,
    ::testing::Values(
        FeedCase{
            "ThreeItems", kMessages + "::A|B|C", kMessageMarker, Kind::ReplaceAll, {"A", "B", "C"}},
        FeedCase{"AdvertFeedWithItsOwnMarker",
                 kAdverts + "\r\nX|Y",
                 kAdvertMarker,
                 Kind::ReplaceAll,
                 {"X", "Y"}},
        FeedCase{"NoSeparatorReplacesTheFirstItem",
                 kMessages + "::Hello",
                 kMessageMarker,
                 Kind::ReplaceFirst,
                 {"Hello"}},
        FeedCase{"HtmlPageIsRejected",
                 "<html><body>502</body></html>",
                 kMessageMarker,
                 Kind::Rejected,
                 {}},
        FeedCase{"EmptyBodyIsRejected", "", kMessageMarker, Kind::Rejected, {}},
        FeedCase{
            "MarkerCutShortIsRejected", kMessages.substr(0, 3), kMessageMarker, Kind::Rejected, {}},
        FeedCase{
            "AdvertBodyOnTheMessageFeed", kAdverts + "::A|B", kMessageMarker, Kind::Rejected, {}},
        FeedCase{
            "MessageBodyOnTheAdvertFeed", kMessages + "::A|B", kAdvertMarker, Kind::Rejected, {}},
        FeedCase{"UtfEightMarkerIsNotTheMarker",
                 "\xE6\xB6\x88\xE6\x81\xAF::A|B",
                 kMessageMarker,
                 Kind::Rejected,
                 {}},
        FeedCase{"SeparatorOnlyInTheSkippedBytes",
                 kMessages + "||Hello",
                 kMessageMarker,
                 Kind::ReplaceAll,
                 {"Hello"}},
        FeedCase{
            "EmptyPayloadAfterASeparator", kMessages + "||", kMessageMarker, Kind::ReplaceAll, {}},
        FeedCase{"EmptyPayloadWithoutSeparator",
                 kMessages + "::",
                 kMessageMarker,
                 Kind::ReplaceFirst,
                 {""}},
        FeedCase{
            "MarkerAloneWithoutSeparator", kMessages, kMessageMarker, Kind::ReplaceFirst, {""}},
        FeedCase{"AdjacentSeparatorsGiveAnEmptyItem",
                 kMessages + "::A||B",
                 kMessageMarker,
                 Kind::ReplaceAll,
                 {"A", "", "B"}},
        FeedCase{"TrailingSeparatorAddsNoItem",
                 kMessages + "::A|B|",
                 kMessageMarker,
                 Kind::ReplaceAll,
                 {"A", "B"}},
        FeedCase{"GbkItemsStayBytes",
                 kMessages + "::" + kZhong + "|" + kWen,
                 kMessageMarker,
                 Kind::ReplaceAll,
                 {kZhong, kWen}},
        FeedCase{"TrailByteIsNoSeparator",
                 kMessages + "::A" + kPipeTrail + "B",
                 kMessageMarker,
                 Kind::ReplaceFirst,
                 {"A" + kPipeTrail + "B"}},
        FeedCase{"TrailByteBesideARealSeparator",
                 kMessages + "::" + kPipeTrail + "|B",
                 kMessageMarker,
                 Kind::ReplaceAll,
                 {kPipeTrail, "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeedPayload, IsCutAfterAThousandBytesEvenInsideACharacter) {
  // 999 bytes, then a character whose second byte would be byte 1001 of the payload.
  const std::string payload = std::string(999, 'x') + kZhong + "|ignored";
  const FeedUpdate update = ParseFeedBody(kMessages + "::" + payload, kMessageMarker);
  ASSERT_EQ(update.kind, Kind::ReplaceAll);
  ASSERT_EQ(update.items.size(), 1u);
  // 999 bytes of "x" plus 0xD6 make 1000, so 0xD0 is lost and half a character stays at the end of
  // the item.
  EXPECT_EQ(update.items[0], std::string(999, 'x') + kZhong.substr(0, 1));
}

// The "|" is byte 1001 and is cut off, but the search for it also covers what lies past the cut,
// so the result is ReplaceAll with one item rather than ReplaceFirst.
TEST(FeedPayload, SeparatorPastTheCutStillChoosesSplitting) {
  const std::string payload = std::string(1000, 'x') + "|late";
  const FeedUpdate update = ParseFeedBody(kMessages + "::" + payload, kMessageMarker);
  EXPECT_EQ(update.kind, Kind::ReplaceAll);
  EXPECT_EQ(update.items, Items{std::string(1000, 'x')});
}

// 997 letters, the separator and "bc" fill the 1000 bytes, so "def" is dropped.
TEST(FeedPayload, LastSeparatorInsideTheCutSplitsThere) {
  const std::string payload = std::string(997, 'a') + "|bcdef";
  const FeedUpdate update = ParseFeedBody(kMessages + "::" + payload, kMessageMarker);
  EXPECT_EQ(update.items, (Items{std::string(997, 'a'), "bc"}));
}

TEST(FeedSplit, LeadByteAtTheEndIsKept) {
  // 0xD6 opens a pair but has no second byte; the split must keep it as an item of its own.
  EXPECT_EQ(SplitFeedItems("A|\xD6"), (Items{"A", "\xD6"}));
  EXPECT_FALSE(HasFeedSeparator(kPipeTrail));
  // Any lead byte takes the byte after it as its trail, so this "|" belongs to the character.
  EXPECT_FALSE(HasFeedSeparator("\xD6|"));
  EXPECT_TRUE(HasFeedSeparator("\xD6\xD0|"));
}

}  // namespace
}  // namespace varnomel::net
