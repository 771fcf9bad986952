/*
 * Reads settings from script text, writes them in text and binary form and reads the result into a
 * second object, comparing values or whole byte strings. Other cases show which input leaves a
 * value as it was, and how the map rendering options keep their switches and layer flags in step.
 * The counter scale is read through a free function, so reading settings or constructing options
 * in one place changes what is seen everywhere.
 */
#include "config/settings.h"

#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(SettingsTest, StatisticsCompressionIsOnUnlessTheFileTurnsItOffAndIsWrittenBack)
{
  struct SCase
  {
    const char* text;
    bool on;
  };
  for (const SCase& c : {SCase{"", true}, SCase{"statistics_compression = no\n", false},
                         SCase{"statistics_compression = yes\n", true},
                         SCase{"statistics_compression = no\nmaster_volume = 50\n", false}})
  {
    for (const bool binary : {false, true})
    {
      CSettings settings;
      ASSERT_TRUE(settings.IsStatisticsCompression());
      settings.ReadFile(*MakeReader(c.text));
      EXPECT_EQ(settings.IsStatisticsCompression(), c.on) << c.text;

      MemoryWriter out(binary);
      settings.WriteMembers(out.Writer());
      CSettings again;
      // Starts from the opposite value, so that only the read can bring the expected one. With the
      // default left on, a missing line would go unnoticed in the cases that expect on.
      again.SetStatisticsCompression(!c.on);
      again.ReadFile(*MakeReader(out.Bytes(), binary));
      EXPECT_EQ(again.IsStatisticsCompression(), c.on) << c.text << (binary ? " binary" : " text");
    }
  }
}

TEST(SettingsTest, EveryKeyIsWrittenInItsOrderAndReadBackToTheSameBytes)
{
  CSettings settings;
  // The defaults as written.
  MemoryWriter defaults(false);
  settings.WriteMembers(defaults.Writer());
  const std::string text = defaults.Bytes();
  for (const char* line : {"autosave=\"YEARLY\"", "arrow_tooltip=no", "statistics_compression=yes",
                           "serveradress=\"lobby.kestrel.invalid\"", "outliner=\n{\n15\n4\n5\n6\n}"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The order is checked with a moving position: a key is searched for from where the key before
  // it was found, so a key written too early is missed and fails the test.
  size_t at = text.find("mapRenderingOptions");
  ASSERT_NE(at, std::string::npos) << "after the system settings";
  EXPECT_GT(at, text.find("graphics"));
  for (const char* key : {"renderTrees", "onmap", "simpleWater", "alwaysCounters", "counter_distance", "waves",
                          "counter_scale", "render_hierarchy", "show_unit_names", "simpleWeather", "lastplayer",
                          "lasthost", "serveradress", "autosave", "categories", "outliner", "arrow_tooltip",
                          "statistics_compression"})
  {
    const size_t next = text.find(key, at);
    ASSERT_NE(next, std::string::npos) << key << " after the key before it";
    at = next;
  }
  {
    // The written list equals the default one, so reading it has to replace the entries: appending
    // would give eight instead of four.
    CSettings read;
    read.ReadFile(*MakeReader(text));
    EXPECT_EQ(read.GetOutliner(), (std::vector<int32_t>{15, 4, 5, 6}));
  }

  // Every key away from its default, in both forms.
  CMapRenderingOptions& options = settings.GetMapRenderingOptions();
  options.SetRenderTrees(false);
  options.SetOnMap(false);
  options.SetSimpleWater(true);
  options.SetAlwaysCounters(true);
  options.SetCounterDistance(250.5f);
  options.SetWaves(false);
  options.SetRenderHierarchy(false);
  options.SetShowUnitNames(true);
  options.SetSimpleWeather(true);
  settings.SetLastPlayer("Player One");
  settings.SetLastHost("10.1.2.3");
  settings.SetServerAddress("lobby.example.invalid");
  settings.SetAutosaveInterval(AUTOSAVE_HALFYEAR);
  settings.SetCategories({1, 2, 3, 4, 5, 6});
  settings.SetOutliner({});
  settings.SetArrowTooltip(true);
  settings.SetStatisticsCompression(false);
  // The second writing comes from the copy that was read. A changed value lost on the way would be
  // written with its default there, and the bytes would differ.
  for (const bool binary : {false, true})
  {
    MemoryWriter first(binary);
    settings.WriteMembers(first.Writer());
    CSettings read;
    read.ReadFile(*MakeReader(first.Bytes(), binary));
    MemoryWriter second(binary);
    read.WriteMembers(second.Writer());
    EXPECT_EQ(second.Bytes(), first.Bytes()) << (binary ? "binary" : "text");
    EXPECT_EQ(read.GetLastPlayer(), "Player One");
    EXPECT_EQ(read.GetAutosaveInterval(), AUTOSAVE_HALFYEAR);
    // A new object starts with four outliner entries, so the empty list has to be written and has
    // to clear them when read.
    EXPECT_TRUE(read.GetOutliner().empty()) << "an empty list stays empty";
    EXPECT_FLOAT_EQ(read.GetMapRenderingOptions().GetCounterDistance(), 250.5f);
    // 0x41 is bit 0 and bit 6, the bits of the two switches turned off above.
    EXPECT_EQ(read.GetMapRenderingOptions().GetLayerFlags() & 0x41u, 0u) << "trees and on-map bits follow";
  }
}

TEST(SettingsTest, ValuesThatKeepWhatWasThere)
{
  struct SCase
  {
    const char* text;
    const char* server;
    int32_t autosave;
    // Empty braces stand for six zeros, the state before a categories line is read.
    std::array<int32_t, CSettings::CATEGORY_COUNT> categories;
    std::vector<int32_t> outliner;
  };
  // An autosave name that is empty or unknown leaves the value read before it, here 2 from
  // MONTHLY. Categories are overwritten place by place: eight numbers keep the first six, and 9 8
  // 7 read over 1 to 6 gives 9 8 7 4 5 6. The outliner is replaced as a whole, so 3 1 leaves two
  // entries.
  const SCase cases[] = {
      {"serveradress = \"localhost\"", "lobby.kestrel.invalid", 4, {}, {15, 4, 5, 6}},
      {"serveradress = \"lobby.example.invalid\"", "lobby.example.invalid", 4, {}, {15, 4, 5, 6}},
      {"autosave = \"yearly\"", "lobby.kestrel.invalid", 4, {}, {15, 4, 5, 6}},
      {"autosave = \"MONTHLY\"", "lobby.kestrel.invalid", 2, {}, {15, 4, 5, 6}},
      {"autosave = \"MONTHLY\" autosave = \"\"", "lobby.kestrel.invalid", 2, {}, {15, 4, 5, 6}},
      {"autosave = \"MONTHLY\" autosave = \"SOMETIMES\"", "lobby.kestrel.invalid", 2, {}, {15, 4, 5, 6}},
      {"categories = { 1 2 3 4 5 6 7 8 }", "lobby.kestrel.invalid", 4, {1, 2, 3, 4, 5, 6}, {15, 4, 5, 6}},
      {"categories = { 1 2 3 4 5 6 } categories = { 9 8 7 }", "lobby.kestrel.invalid", 4, {9, 8, 7, 4, 5, 6},
       {15, 4, 5, 6}},
      {"outliner = { }", "lobby.kestrel.invalid", 4, {}, {}},
      {"outliner = { 3 1 }", "lobby.kestrel.invalid", 4, {}, {3, 1}},
  };
  for (const SCase& c : cases)
  {
    CSettings settings;
    settings.ReadFile(*MakeReader(c.text));
    EXPECT_EQ(settings.GetServerAddress(), c.server) << c.text;
    EXPECT_EQ(settings.GetAutosaveInterval(), c.autosave) << c.text;
    EXPECT_EQ(settings.GetCategories(), c.categories) << c.text;
    EXPECT_EQ(settings.GetOutliner(), c.outliner) << c.text;
  }
  // 5 is the last interval with a name; a number on either side of the range gives an empty
  // string.
  EXPECT_EQ(AutosaveIntervalName(5), "FIVE_YEAR");
  EXPECT_EQ(AutosaveIntervalName(6), "");
  EXPECT_EQ(AutosaveIntervalName(-1), "");
}

TEST(SettingsTest, MapRenderingOptionsMirrorTheirSwitchesIntoTheLayerFlags)
{
  CSettings settings;
  // The unknown key brings a block of its own, which has to be skipped whole for counter_scale
  // after it to be read.
  settings.ReadFile(*MakeReader("mapRenderingOptions = { renderTrees = no unknown_key = { 1 2 } counter_scale = 1.5 }"));
  CMapRenderingOptions& options = settings.GetMapRenderingOptions();
  EXPECT_FALSE(options.IsRenderTrees());
  EXPECT_EQ(options.GetLayerFlags(), 0xFFFEu) << "bit 0 cleared, the on-map bit kept";
  EXPECT_FLOAT_EQ(GetCounterScale(), 1.5f) << "the counters' scale follows the value read";
  // The visible layers are the flags cut down by the mask: 0xFFFE and 0x00F0 give 0x00F0. Toggling
  // 0x41 turns the flags into 0xFFBF, which leaves 0x00B0 under the same mask and sets the tree
  // switch through bit 0.
  options.SetLayerMask(0x00F0);
  EXPECT_EQ(options.GetVisibleLayers(), 0x00F0u);
  options.ToggleLayerFlags(0x41);
  EXPECT_TRUE(options.IsRenderTrees()) << "bit 0 set again by the toggle";
  EXPECT_EQ(options.GetVisibleLayers(), 0x00B0u);
  options.SetRenderTrees(false);
  EXPECT_EQ(options.GetLayerFlags() & 1u, 0u);

  // Asking clears the flag, so each of these calls changes what the next one sees and their order
  // matters.
  EXPECT_FALSE(options.WereUnitNamesChanged());
  options.SetShowUnitNames(false);
  EXPECT_FALSE(options.WereUnitNamesChanged()) << "no change, no flag";
  options.SetShowUnitNames(true);
  EXPECT_TRUE(options.WereUnitNamesChanged());
  EXPECT_FALSE(options.WereUnitNamesChanged()) << "cleared by reading it";

  // Both neighbours of the group's members are tried as well: 1, 3, 15 and 18 have to stay outside
  // it.
  for (const int32_t mode : {0, 1, 2, 3, 14, 15, 16, 17, 18})
  {
    options.SetMode(mode);
    EXPECT_EQ(options.IsModeInFirstGroup(), mode == 0 || mode == 2 || mode == 14 || mode == 16 || mode == 17)
        << mode;
  }
  CMapRenderingOptions fresh;
  EXPECT_FLOAT_EQ(GetCounterScale(), 1.0f) << "new options set the scale back";
}
} // namespace
