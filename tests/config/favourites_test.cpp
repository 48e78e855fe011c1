// The 常用 units: read in the order marked, first on their page, and kept right when the unit
// manager saves the category's units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/configfile.h"
#include "core/config/favourites.h"
#include "core/money/rates.h"
#include "tests/config/testfiles.h"

namespace varnomel {
namespace {

using testing::TempDir;
using testing::WriteBytes;

constexpr const char* kLength =
    "[unit1]\n2=米,1\n3=厘米,100\n4=千米,0.001\n5=毫米,1000\n6=英尺,3.2808398950131\n";

class Favourites : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("config.dat");
  ConfigFile config{path};

  void write(const std::string& marked) {
    WriteBytes(path, "\xEF\xBB\xBF" + std::string(kLength) + "[常用单位]\n" + marked + "\n");
  }
  std::vector<int> read(int category = 1) {
    const ConfigSnapshot file = config.Load();
    return ReadFavourites(file, LoadCategory(file, category));
  }
};

TEST_F(Favourites, ReadInTheOrderMarkedPassingOverKeysOfNoUnit) {
  // Blanks, a repeat, a key past the category's units, another category's, and no number.
  write("unit1= 5,3 ,5,7,52,,厘米,2\nunit2=52");
  EXPECT_EQ(read(), (std::vector<int>{5, 3, 2}));
  EXPECT_TRUE(read(2).empty());  // category 2 has no units in this file
}

TEST_F(Favourites, StandFirstOnThePageTheRestInKeyOrder) {
  write("unit1=5,3");
  const Category length = LoadCategory(config.Load(), 1);
  EXPECT_EQ(PageOrder(length, read()), (std::vector<int>{5, 3, 2, 4, 6}));
  EXPECT_EQ(PageOrder(length, {}), (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST_F(Favourites, MarkedAtTheEndAndUnmarkedWhereTheyStand) {
  write("");
  const Category length = LoadCategory(config.Load(), 1);
  std::vector<int> marked;
  for (const int unit : {6, 2, 4}) marked = ToggleFavourite(marked, unit);
  marked = ToggleFavourite(marked, 2);
  ASSERT_TRUE(SaveFavourites(config, length, marked));
  EXPECT_EQ(config.Read(kFavouriteSection, "unit1"), "6,4");
  EXPECT_EQ(read(), (std::vector<int>{6, 4}));
  ASSERT_TRUE(SaveFavourites(config, length, {}));
  EXPECT_TRUE(read().empty());
}

TEST_F(Favourites, FollowTheirUnitsThroughTheUnitManagersSave) {
  write("unit1=5,3,6");
  // 厘米 deleted and 英尺 moved to the top: the rows as the grid gives them.
  const std::vector<UnitRow> rows = {
      {"英尺", "3.2808398950131"}, {"米", "1"}, {"千米", "0.001"}, {"毫米", "1000"}};
  ASSERT_TRUE(SaveUnits(config, 1, rows));
  EXPECT_EQ(config.Read(kFavouriteSection, "unit1"), "5,2");
  EXPECT_EQ(read(), (std::vector<int>{5, 2}));  // 毫米, then 英尺, at their new keys
  const Category length = LoadCategory(config.Load(), 1);
  EXPECT_EQ(length.unit(5)->name, "毫米");
  EXPECT_EQ(length.unit(2)->name, "英尺");
}

TEST_F(Favourites, ACategoryWithNoneGetsNoKey) {
  write("unit2=52");
  ASSERT_TRUE(SaveUnits(config, 1, {{"米", "1"}}));
  EXPECT_EQ(config.Read(kFavouriteSection, "unit1", "absent"), "absent");
}

TEST(CurrencyFavourites, AreKeptByCodeSinceTheRatesDecideTheOrder) {
  TempDir dir;
  const std::string path = dir.file("config.dat");
  WriteBytes(path, "\xEF\xBB\xBF[常用单位]\nunit26=USD,XXX,CNY\n");
  ConfigFile config(path);
  ReferenceRates rates;
  rates.date = "2026-01-05";
  rates.currencies = {{"CNY", "7.8", 7.8}, {"USD", "1.1", 1.1}, {"EUR", "1", 1}};
  const Category currencies = CurrencyCategory(rates);
  const std::vector<int> marked = ReadFavourites(config.Load(), currencies);
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(currencies.unit(marked[0])->symbol, "USD");
  EXPECT_EQ(currencies.unit(marked[1])->symbol, "CNY");
  ASSERT_TRUE(SaveFavourites(config, currencies, {marked[1]}));
  EXPECT_EQ(config.Read(kFavouriteSection, "unit26"), "CNY");
}

}  // namespace
}  // namespace varnomel
