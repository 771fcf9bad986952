// The ledger pages' cells and column layout: how a value in thousandths reads in each kind of cell, and how the
// layouts' column widths (or their defaults) line the header cells up.
#include "screens/ledger/ledgercells.h"

#include "gui/gui.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

TEST(LedgerCellsTest, AValueInThousandthsReadsAsEachCellKindShowsIt)
{
  const struct
  {
    int32_t value;
    bool percent;
    bool money;
    const char* text;
  } cases[] = {
      {1234, false, false, "1.2"}, {1234, false, true, "1\xA4"},  {1234, true, false, "123%"},
      {-1250, false, false, "-1.3"}, {12345, false, false, "12.3"}, {7891, false, false, "7.9"},
      {3009, false, false, "3.0"},  {12350, false, false, "12.4"}, {500, true, false, "50%"},
      // Whole percents go to the even neighbour, money away from zero.
      {1005, true, false, "100%"},  {1015, true, false, "102%"},  {1500, false, true, "2\xA4"},
      {-1500, false, true, "-2\xA4"}, {0, false, false, "0.0"},
  };
  for (const auto& c : cases)
  {
    const CTableLedgerItem item = ledgercell::MakeFixed(c.value, c.percent, c.money, CString(), 1, 0);
    EXPECT_EQ(item.GetText().GetString(), c.text) << c.value << " " << c.percent << c.money;
    EXPECT_FLOAT_EQ(item.GetValue(), static_cast<float>(c.value) / 1000.0f);
  }
  // Sorted by the value, not the text: "12.3" after "3.0".
  EXPECT_TRUE(ledgercell::MakeFixed(3009, false, false, CString(), 1, 0)
                  .Less(ledgercell::MakeFixed(12345, false, false, CString(), 1, 0)));

  const CTableLedgerItem bar = ledgercell::MakeInteger(42, 750, ledgercell::FORMAT_RIGHT);
  EXPECT_EQ(bar.GetText().GetString(), "42");
  EXPECT_TRUE(bar.HasBar());
  EXPECT_EQ(bar.GetBarValue(), 750);
  EXPECT_EQ(bar.GetStyle(), ledgercell::FORMAT_RIGHT);
  EXPECT_FALSE(ledgercell::MakeInteger(42, 0, 0).HasBar());

  const CTableLedgerItem flags = ledgercell::MakeFlagList({3, 5, 8, 13, 21, 34});
  EXPECT_TRUE(flags.HasFlagList());
  EXPECT_EQ(flags.GetText().GetString(), "6");
  EXPECT_EQ(flags.GetFlagList(), (std::vector<int32_t>{3, 5, 8, 13, 21, 34}));

  // A country cell without a name sorts by the country's index.
  EXPECT_TRUE(ledgercell::MakeCountry(CString(), 2).Less(ledgercell::MakeCountry(CString(), 10)));
  EXPECT_EQ(ledgercell::MakeCountry("Eastgate", 7).GetKey(), 7);
  EXPECT_EQ(ledgercell::MakeFloat(1.234f).GetText().GetString(), "1.2");
}

TEST(LedgerCellsTest, ColumnsStandSideBySideWithTheirOwnWidthsOrTheDefaults)
{
  CGui gui(nullptr);
  const char* layout = "guitypes = {\n"
                       "positionType = { name = \"ledger_default_title_col\" position = { x = 200 y = 0 } }\n"
                       "positionType = { name = \"ledger_default_normal_col\" position = { x = 110 y = 0 } }\n"
                       "positionType = { name = \"ledger_demo0\" position = { x = 220 y = 0 } }\n"
                       "positionType = { name = \"ledger_demo1\" position = { x = 150 y = 0 } }\n"
                       "positionType = { name = \"ledger_demo3\" position = { x = 90 y = 0 } }\n"
                       "}\n";
  gui.ReadFile(*MakeReader(layout, false, "interface/demo.gui"));
  gui.ResolveAllTypes();
  EXPECT_EQ(LayoutLedgerColumns(&gui, "demo", 1), (LedgerRects{{0, 0, 220, 30}}));
  // Column 2 has no width of its own: the normal default, the others still contiguous.
  EXPECT_EQ(LayoutLedgerColumns(&gui, "demo", 4),
            (LedgerRects{{0, 0, 220, 30}, {220, 0, 370, 30}, {370, 0, 480, 30}, {480, 0, 570, 30}}));
  // A key without columns of its own: the title default first, then the normal one.
  EXPECT_EQ(LayoutLedgerColumns(&gui, "none", 2), (LedgerRects{{0, 0, 200, 30}, {200, 0, 310, 30}}));
  EXPECT_EQ(GetLedgerBodyRects({{0, 0, 220, 30}, {220, 0, 370, 30}}), (LedgerRects{{0, 35, 220, 65}, {220, 35, 370, 65}}));
  EXPECT_FALSE(FindLedgerPoint(&gui, "ledger_demo2").has_value());
}
