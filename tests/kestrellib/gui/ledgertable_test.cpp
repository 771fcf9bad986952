// The ledger table's items, the cells that make them and the table's row orders: the texts the items show, the
// item each kind of cell becomes, and sorting by a column with ties kept in row-key order.
#include "gui/ledgertable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The row keys in display order.
std::string Order(const CLedgerTable& table)
{
  std::string order;
  // The key is read from a row's first item, so the helper needs rows that have an item and were
  // added with the last argument of AddRow true. Otherwise the text shows blanks where keys should
  // be.
  for (const CLedgerTable::Row& row : table.GetDisplayRows())
    order += std::string(row.front().GetRowKey().GetCharPtr()) + " ";
  return order;
}

// The items follow the order of the table's columns: name, strength, share. The share goes in as
// whole thousandths, so 0.4f is stored as 400.
CLedgerTable::Row Items(const char* name, int32_t strength, float share)
{
  CLedgerCell nameCell("NAME");
  nameCell.SetSecondText(name, 0);
  CLedgerCell strengthCell("STRENGTH");
  strengthCell.SetValue(strength);
  CLedgerCell shareCell("SHARE", "SHARE_TIP");
  shareCell.SetFixedPercent(static_cast<int32_t>(share * 1000.0f));
  return {nameCell.MakeItem(), strengthCell.MakeItem(), shareCell.MakeItem()};
}
} // namespace

TEST(LedgerTableTest, ValueAndNumberItemsShowTheirText)
{
  struct SCase
  {
    CTableLedgerItem item;
    const char* text;
  };
  // Percentages are cut, not rounded: 0.375 is 37.5 and shows "37%", and 0.999 stays at "99%".
  // Without the percent flag the number has one decimal, and the second flag puts the byte A4 in
  // front. That literal is split in two because a hex escape takes in every hex digit after it and
  // would swallow the "12".
  const SCase cases[] = {
      {CTableLedgerItem(0.375f, true, false, "", 1, 0), "37%"},
      {CTableLedgerItem(0.999f, true, true, "", 1, 0), "99%"},
      {CTableLedgerItem(0.375f, false, false, "", 1, 0), "0.4"},
      {CTableLedgerItem(12.25f, false, true, "", 1, 0), "\xA4"
                                                         "12.2"},
      {CTableLedgerItem(-3, "", 1, 0), "-3"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.item.GetText(), CString(c.text)) << c.text;
}

TEST(LedgerTableTest, EachKindOfCellMakesItsItem)
{
  struct SCase
  {
    const char* name;
    CLedgerCell cell;
    const char* text;
    int32_t key;
    uint8_t flag;
  };
  CLedgerCell number("N");
  number.SetValue(7);
  // Fixed values count in thousandths, so 2500 reads "2.5".
  CLedgerCell fixed("F");
  fixed.SetFixedValue(2500);
  CLedgerCell tagged("T");
  tagged.SetTaggedText("GER", 4);
  CLedgerCell second("S");
  second.SetSecondText("Berlin", 2);
  // With an empty text the style becomes the key, 9 here, whereas "Berlin" with style 2 keeps the
  // key at -1.
  CLedgerCell styleOnly("Y");
  styleOnly.SetSecondText("", 9);
  // The setters share one cell and the last one decides: the text, the key 1 and the flag 0 come
  // from the tagged text, and nothing of the 3 is left.
  CLedgerCell replaced("R");
  replaced.SetValue(3);
  replaced.SetTaggedText("late", 1);
  const SCase cases[] = {
      {"a number", number, "7", -1, 1},
      {"a fixed value", fixed, "2.5", -1, 1},
      {"a tagged text carries its country", tagged, "GER", 4, 0},
      {"a second text", second, "Berlin", -1, 1},
      {"only a style: an empty text keyed by it", styleOnly, "", 9, 1},
      {"a later setter forgets the number", replaced, "late", 1, 0},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    const CTableLedgerItem item = c.cell.MakeItem();
    EXPECT_EQ(item.GetText(), CString(c.text));
    EXPECT_EQ(item.GetKey(), c.key);
    EXPECT_EQ(item.GetFlag(), c.flag);
  }
  // The style-only item sorts by its key.
  CLedgerCell seven("Y");
  seven.SetSecondText("", 7);
  EXPECT_FALSE(styleOnly.MakeItem().Less(seven.MakeItem()));
  CLedgerCell five("Y");
  five.SetSecondText("", 5);
  EXPECT_TRUE(five.MakeItem().Less(seven.MakeItem()));
  EXPECT_FALSE(seven.MakeItem().Less(five.MakeItem()));
  EXPECT_TRUE(seven.MakeItem().Greater(five.MakeItem()));
}

// The third texts would sort the other way round, "third" after the empty one, so a.Less(b) holds
// by the icon names.
TEST(LedgerTableTest, AnIconItemWithoutTextSortsByIconName)
{
  const CTableLedgerItem a("", "GFX_a", 1, 2, "third", 0);
  const CTableLedgerItem b("", "GFX_b", 1, 2, "", 0);
  EXPECT_TRUE(a.Less(b));
  EXPECT_EQ(a.GetThirdText(), CString("third"));
  EXPECT_EQ(a.GetIconKind(), 2);
  EXPECT_FALSE(a.HasBar());
  EXPECT_FALSE(a.HasFlagList());
}

TEST(LedgerTableTest, ColumnsSortWithTiesInRowKeyOrder)
{
  std::vector<CLedgerCell> cells = {CLedgerCell("NAME"), CLedgerCell("STRENGTH"), CLedgerCell("SHARE", "SHARE_TIP")};
  CLedgerTable table(std::move(cells));
  ASSERT_EQ(table.GetColumns().size(), 3u);
  EXPECT_TRUE(table.GetColumns()[2].hasTooltip);
  EXPECT_FALSE(table.GetColumns()[0].hasTooltip);

  // The rows come in out of key order, and "d" is added before "c" with the same strength 5, so a
  // tie left in order of insertion would show.
  table.AddRow("d", Items("Delta", 5, 0.1f), true);
  table.AddRow("b", Items("Bravo", 9, 0.4f), true);
  table.AddRow("c", Items("Charlie", 5, 0.2f), true);
  table.AddRow("a", Items("Alpha", 1, 0.3f), true);
  table.SortRows();
  EXPECT_EQ(Order(table), "a b c d ");

  struct SCase
  {
    const char* column;
    bool ascending;
    const char* order;
  };
  // Descending is not the ascending order reversed: "c" stays before "d" at strength 5 both ways.
  // The share column answers to its second name. The empty column name, sorted ascending, brings
  // back the key order after a case that left it as "d c b a".
  const SCase cases[] = {
      {"STRENGTH", true, "a c d b "},
      {"STRENGTH", false, "b c d a "},
      {"SHARE_TIP", true, "d c a b "},
      {"NAME", false, "d c b a "},
      {"NO_SUCH_COLUMN", false, "d c b a "},
      {"", true, "a b c d "},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.column);
    // One table serves the whole loop, so each sort starts from the order the case before it left.
    table.SortByColumn(c.column, c.ascending);
    EXPECT_EQ(Order(table), c.order);
    EXPECT_EQ(table.GetSortColumn(), CString(c.column));
    EXPECT_EQ(table.IsAscending(), c.ascending);
  }

  // Strength 0 puts "b" before "a" with 1. A second row under the same key would make five.
  table.AddRow("b", Items("Bravo", 0, 0.4f), true);
  table.SortByColumn("STRENGTH", true);
  EXPECT_EQ(Order(table), "b a c d ") << "the row of an existing key was replaced";
  EXPECT_EQ(table.GetDisplayRows().size(), 4u);

  // This row ends after the name, so it has no item at the index of STRENGTH.
  table.AddRow("e", {CTableLedgerItem(CString("Echo"), -1, 1, 0)}, true);
  table.SortByColumn("STRENGTH", true);
  EXPECT_EQ(Order(table), "b a c d e ") << "a row without the column goes last";
}

TEST(LedgerTableTest, RowKeysAreSetOnlyOnRequestAndHeadersMakeColumns)
{
  CLedgerTable table(std::vector<CString>{"A", "B"});
  table.SetName("armies");
  EXPECT_EQ(table.GetName(), CString("armies"));
  // With false as the last argument the key "x" is not written into the items.
  table.AddRow("x", {CTableLedgerItem(1, "", 1, 0), CTableLedgerItem(2, "", 1, 0)}, false);
  table.SortRows();
  ASSERT_EQ(table.GetDisplayRows().size(), 1u);
  EXPECT_TRUE(table.GetDisplayRows()[0][1].GetRowKey().IsEmpty());
  EXPECT_EQ(table.GetColumns()[1].header, CString("B"));
}
