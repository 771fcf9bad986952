// The list box of the layout files: whole rows as tall as the first under its scroll bar, smooth scrolling by
// pixels with a row limit, who owns the rows it hands back or deletes, and the mouse wheel.
#include "gui/listbox.h"

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "kestrellib/scene/meshfixture.h"
#include "support/scriptio.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Rows of "listRow" (20 high) or "tallRow" (30 high) that count their lives.
class CCountedRow : public CStandardlistboxItem
{
public:
  // The counter belongs to the fixture and must outlive the row, since the destructor writes to it
  // again.
  CCountedRow(CGui* gui, const char* window, int32_t* live) : CStandardlistboxItem(gui, 0, window), m_Live(live)
  {
    ++*m_Live;
  }
  // It also runs when the box deletes the row through its base class, which is how the tests see
  // who deleted what.
  ~CCountedRow() override { --*m_Live; }

private:
  int32_t* m_Live;
};

// Reports the wheel notches a test has set. Negative notches scroll towards the later rows.
class WheelMouse : public CNullMouse
{
public:
  int32_t GetWheel() override { return wheel; }
  int32_t wheel = 0;
};

class ListboxTest : public MeshFixture
{
protected:
  // The base set-up comes first because the interface is built on its graphics. The types are
  // resolved once the text is read, before a test makes a box from them.
  void SetUp() override
  {
    MeshFixture::SetUp();
    m_Gui = std::make_unique<CGui>(m_Graphics.get());
    m_Gui->ReadFile(*MakeReader(R"(guitypes = {
  scrollbarType = { name = "listBar" size = { x = 16 y = 100 } horizontal = no }
  windowType = { name = "listRow" size = { x = 180 y = 20 }
                 instantTextBoxType = { name = "text" maxWidth = 150 maxHeight = 20 }
                 guiButtonType = { name = "pick" position = { x = 150 y = 0 } size = { x = 20 y = 20 } } }
  windowType = { name = "tallRow" size = { x = 180 y = 30 } }
  listBoxType = { name = "rows" position = { x = 100 y = 50 } size = { x = 200 y = 100 } borderSize = { x = 2 y = 2 }
                  scrollbarType = "listBar" }
  listBoxType = { name = "bare" position = { x = 100 y = 50 } size = { x = 200 y = 100 } borderSize = { x = 2 y = 2 } }
  listBoxType = { name = "lost" size = { x = 200 y = 100 } scrollbarType = "noSuchBar" }
})",
                                false, "interface/lists.gui"));
    m_Gui->ResolveAllTypes();
  }
  void TearDown() override
  {
    // The interface was given a pointer to the graphics, so it goes before the base class tears
    // its part down.
    m_Gui.reset();
    MeshFixture::TearDown();
  }
  // A box of the type, owned by the test.
  std::unique_ptr<CGuiListbox> Make(const char* type)
  {
    // The cast gives null for a name that belongs to another kind of type, which the check below
    // reports.
    auto* listType = const_cast<CListBoxType*>(dynamic_cast<const CListBoxType*>(m_Gui->GetType(type)));
    EXPECT_NE(listType, nullptr);
    return std::make_unique<CGuiListbox>(listType, m_Gui.get(), 1280, 1024);
  }
  // Each row is handed over to the box, while m_Live goes on counting it wherever it ends up.
  void AddRows(CGuiListbox& list, int32_t count, const char* window = "listRow")
  {
    for (int32_t n = 0; n < count; ++n)
      list.AddItem(std::make_unique<CCountedRow>(m_Gui.get(), window, &m_Live), true);
  }
  // "y" of each shown row, "-" for a hidden one.
  static std::vector<std::string> Rows(const CGuiListbox& list)
  {
    // A hidden row keeps its place in the list as "-", so an index here is also the index for
    // GetItem.
    std::vector<std::string> rows;
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
    {
      const CStandardlistboxItem* row = list.GetItem(index);
      rows.push_back(row->IsShown() ? std::to_string(PackedX(row->GetPosition())) + "," +
                                          std::to_string(PackedY(row->GetPosition()))
                                    : "-");
    }
    return rows;
  }

  // The sample interface's sprite types ("GFX_sample_block" among them).
  void LoadSampleSprites()
  {
    // Tests that create "GFX_sample_block" call this first, as the sprite type has to be known by
    // then.
    ScriptReader objects(new TextLexer("interface/sample.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(objects);
    m_Graphics->LoadAllObjectTypes();
  }

  std::unique_ptr<CGui> m_Gui;
  int32_t m_Live = 0;
};
} // namespace

TEST_F(ListboxTest, RowModeShowsTheWholeRowsThatFitFromTheBarsValue)
{
  // The bar's value counts rows and its range counts thousandths of a row. With 12 rows and 5
  // visible, 7 can be scrolled past, which makes the maximum 7000. When the rows fit, the maximum
  // is 0 and the bar is hidden.
  struct SCase
  {
    const char* name;
    int32_t rows;
    float value;
    int32_t maximum;
    bool bar;
    std::vector<std::string> shown;
  };
  const std::string h = "-";
  const SCase cases[] = {
      {"12 rows at the top", 12, 0.0f, 7000, true, {"2,2", "2,22", "2,42", "2,62", "2,82", h, h, h, h, h, h, h}},
      {"12 rows at 3", 12, 3.0f, 7000, true, {h, h, h, "2,2", "2,22", "2,42", "2,62", "2,82", h, h, h, h}},
      {"12 rows at the end", 12, 7.0f, 7000, true, {h, h, h, h, h, h, h, "2,2", "2,22", "2,42", "2,62", "2,82"}},
      {"4 rows fit", 4, 0.0f, 0, false, {"2,2", "2,22", "2,42", "2,62"}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CGuiListbox> list = Make("rows");
    // Rows stay hidden as long as their box is, so the box is shown before positions are read.
    list->Show();
    AddRows(*list, c.rows);
    CScrollbar* bar = list->GetScrollbar();
    ASSERT_NE(bar, nullptr);
    // The count comes from the full height, 100 / 20 = 5, without taking off the borders. The
    // fifth row therefore runs from 82 to 102, where smooth mode would hide it.
    EXPECT_EQ(list->GetVisibleRows(), 5);
    EXPECT_EQ(bar->GetRange().maximum, c.maximum);
    EXPECT_EQ(bar->GetRange().step, 1000);
    // The value is the index of the top row: at 3 the rows 0 to 2 are hidden and row 3 takes the
    // place at "2,2".
    bar->SetValue(c.value, true, true);
    EXPECT_EQ(bar->IsVisible(), c.bar);
    EXPECT_EQ(Rows(*list), c.shown);
    list->DeleteAllItems();
  }
  // Rows of mixed heights all advance by the first row's.
  std::unique_ptr<CGuiListbox> list = Make("rows");
  list->Show();
  // The 30 high row comes first and sets the step, so the tops are 2, 32 and 62 although the other
  // two rows are only 20 high.
  AddRows(*list, 1, "tallRow");
  AddRows(*list, 2);
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"2,2", "2,32", "2,62"}));
  // The rows hang below the box's node, which stands at the box's position.
  EXPECT_EQ(list->GetPosition(), PackPosition(100, 50));
  EXPECT_EQ(list->GetItem(1)->GetParentObject(), list->GetContainer());
  list->DeleteAllItems();
}

// A resized box shows the whole rows its new height holds from the bar's value on; the bar's range follows, and the
// bar goes once every row fits.
TEST_F(ListboxTest, AResizedBoxShowsTheRowsItsNewHeightHoldsAndItsBarFollows)
{
  std::unique_ptr<CGuiListbox> list = Make("rows");
  list->Show();
  AddRows(*list, 12);
  CScrollbar* bar = list->GetScrollbar();
  ASSERT_NE(bar, nullptr);
  // The maximum is 1000 for each of the 12 rows that does not fit: 60 / 20 = 3 gives 9000, 100 /
  // 20 = 5 gives 7000. A height of 250 has room for 12 whole rows, so nothing is left to scroll.
  // The last case shrinks the box again to see the hidden bar return.
  const struct
  {
    int32_t height;
    int32_t visible;
    int32_t maximum;
    bool bar;
  } cases[] = {{60, 3, 9000, true}, {250, 12, 0, false}, {100, 5, 7000, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.height);
    list->Resize(PackPosition(200, c.height));
    EXPECT_EQ(list->GetVisibleRows(), c.visible);
    EXPECT_EQ(bar->GetRange().maximum, c.maximum);
    EXPECT_EQ(bar->IsVisible(), c.bar);
    const std::vector<std::string> rows = Rows(*list);
    // Hidden rows are "-", so what is counted here is the rows really shown, not what
    // GetVisibleRows reports.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& row) { return row != "-"; }), c.visible);
  }
  // The value 7 puts row 7 on top, so row 11, the last, is four steps lower at 2 + 4 * 20 = 82.
  bar->SetValue(7.0f, true, true);
  EXPECT_EQ(Rows(*list).back(), "2,82") << "the last row at the foot of the 100 high box";
  list->DeleteAllItems();
}

TEST_F(ListboxTest, SmoothModeShowsTheRowsThatWhollyFitAndKeepsItsRowLimit)
{
  std::unique_ptr<CGuiListbox> list = Make("rows");
  // The mode is set while the box is still empty, and the bar's maximum is 1000 before there is a
  // row to scroll.
  list->SetSmoothScrolling();
  EXPECT_EQ(list->GetScrollbar()->GetRange().maximum, 1000);
  list->Show();
  AddRows(*list, 7);
  // 96 pixels inside the borders: four rows of 20 wholly; the fifth starts inside and is hidden, the rest
  // start below and are clipped.
  const std::string h = "-";
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"2,2", "2,22", "2,42", "2,62", h, h, h}));
  // Hidden and clipped differ. Row 4 starts at 82, inside the area that ends at 98, so it is
  // hidden but not listed. Rows 5 and 6 would start at 102 and 122 and are listed.
  EXPECT_EQ(list->GetClippedRows(), (std::vector<CStandardlistboxItem*>{list->GetItem(5), list->GetItem(6)}));
  EXPECT_TRUE(list->GetScrollbar()->IsVisible());
  list->DeleteAllItems();
  EXPECT_EQ(m_Live, 0);

  // With a limit of 3 the fourth row comes without loss, the fifth drops the first, which the box deletes.
  list->SetMaxItemCount(3);
  AddRows(*list, 4);
  EXPECT_EQ(list->GetItemCount(), 4);
  // The address of the second row is kept to show that the oldest row was the one dropped: after
  // the fifth row comes in, this one is at index 0.
  const CStandardlistboxItem* second = list->GetItem(1);
  AddRows(*list, 1);
  EXPECT_EQ(list->GetItemCount(), 4);
  EXPECT_EQ(list->GetItem(0), second);
  // Five rows were made since the box was emptied and one was deleted. The box thus settles at one
  // row above its limit of 3.
  EXPECT_EQ(m_Live, 4);
  EXPECT_FALSE(list->GetScrollbar()->IsVisible()) << "everything fits";
  list->DeleteAllItems();
}

TEST_F(ListboxTest, ARemovedRowIsTheCallersAndDeletingFromAPositionCountsTheRows)
{
  // Declared outside the block so that the removed row outlives the box it came from.
  std::unique_ptr<CStandardlistboxItem> removed;
  {
    std::unique_ptr<CGuiListbox> list = Make("rows");
    AddRows(*list, 4);
    CStandardlistboxItem* third = list->GetItem(2);
    removed = list->RemoveItem(third, true);
    EXPECT_EQ(removed.get(), third);
    // The pointer is still valid, as "removed" owns the row. The box looks for it among its own
    // rows, finds nothing and hands back null.
    EXPECT_EQ(list->RemoveItem(third, true), nullptr) << "no longer held";
    EXPECT_EQ(list->GetItemCount(), 3);
    // Three rows are left after the removal, so deleting from index 1 takes the rows at 1 and 2. A
    // start past the end deletes nothing and gives 0.
    EXPECT_EQ(list->DeleteItemsFrom(1), 2);
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->DeleteItemsFrom(5), 0);
    // One of the two is in the box, the other is held by "removed".
    EXPECT_EQ(m_Live, 2);
  }
  // The box deleted the row it held, not the one it handed back.
  EXPECT_EQ(m_Live, 1);
  removed.reset();
  EXPECT_EQ(m_Live, 0);

  std::unique_ptr<CGuiListbox> list = Make("rows");
  AddRows(*list, 4);
  EXPECT_EQ(list->DeleteItemsFrom(1), 3);
  EXPECT_EQ(list->GetItemCount(), 1);
  // One row fits the box, so the range has shrunk along with the rows.
  EXPECT_EQ(list->GetScrollbar()->GetRange().maximum, 0);
  // The rows stand 0.1 above the depth of their box.
  list->SetDepth(10.0f);
  EXPECT_FLOAT_EQ(list->GetItem(0)->GetWindow()->GetDepth(), 10.1f);
}

TEST_F(ListboxTest, TheWheelMovesOneRowPerNotchOnlyOverABoxWithABarToMove)
{
  WheelMouse mouse;
  CInputEvent wheel;
  // Sends one wheel event to the box and returns whether the box marked it handled. One event
  // object serves all the rolls, so it is set up anew each time.
  const auto roll = [&mouse, &wheel](CGuiListbox& list, int32_t notches)
  {
    mouse.wheel = notches;
    wheel.InitMouseButton(&mouse, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_WHEEL);
    list.HandleEvent(wheel, &mouse);
    return wheel.handled;
  };
  std::unique_ptr<CGuiListbox> list = Make("rows");
  list->Show();
  // Puts the pointer over the box, which takes the wheel only then.
  list->OnCollision(0);
  EXPECT_TRUE(roll(*list, -1)) << "an empty box takes the wheel";
  EXPECT_EQ(list->GetScrollbar()->GetValueThousandths(), 0);
  AddRows(*list, 12);
  // One notch is one row, or 1000 on the bar: -1 leads to 1000, and -3 more to 4000. Nine notches
  // back would end below zero, so the value stops at 0.
  EXPECT_TRUE(roll(*list, -1));
  EXPECT_EQ(list->GetScrollbar()->GetValueThousandths(), 1000);
  // Row 1 now stands at the top, which shows that the rows follow the bar and not just its number.
  EXPECT_EQ(Rows(*list)[1], "2,2");
  EXPECT_TRUE(roll(*list, -3));
  EXPECT_EQ(list->GetScrollbar()->GetValueThousandths(), 4000);
  EXPECT_TRUE(roll(*list, 9));
  EXPECT_EQ(list->GetScrollbar()->GetValueThousandths(), 0) << "clamped";
  list->DeleteAllItems();

  // Four rows leave nothing to scroll: the wheel goes on to others.
  AddRows(*list, 4);
  // Unlike the empty box above, a box whose rows all fit leaves the event unhandled.
  EXPECT_FALSE(roll(*list, -1));
  EXPECT_EQ(Rows(*list)[0], "2,2");
  list->DeleteAllItems();

  // A box without a bar takes no wheel at all and shows the rows that fit.
  std::unique_ptr<CGuiListbox> bare = Make("bare");
  bare->Show();
  bare->OnCollision(0);
  // Twelve rows are more than fit, so the wheel is refused for want of a bar and not for want of
  // rows.
  AddRows(*bare, 12);
  EXPECT_FALSE(roll(*bare, -1));
  EXPECT_EQ(Rows(*bare)[0], "2,2");
  EXPECT_EQ(Rows(*bare)[5], "-");
  bare->DeleteAllItems();
}

TEST_F(ListboxTest, AnUnknownScrollBarTypeGivesABoxWithoutBarAndOneLine)
{
  // Cleared so that the one line expected below can only come from making the box.
  m_Log.Clear();
  std::unique_ptr<CGuiListbox> list = Make("lost");
  EXPECT_EQ(list->GetScrollbar(), nullptr);
  EXPECT_EQ(m_Log.TrimmedTexts(LOG_KESTREL_ERROR),
            (std::vector<std::string>{"List box type 'lost' has no scroll bar type 'noSuchBar'"}));
  list->Show();
  AddRows(*list, 7);
  // The type gives no border, so the rows start at "0,0", and five rows of 20 fill the height of
  // 100 exactly.
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"0,0", "0,20", "0,40", "0,60", "0,80", "-", "-"}));
  list->DeleteAllItems();
}

namespace
{
// A row of a given size that keeps what the box did to it and counts its lives.
class CSizedRow : public COption
{
public:
  CSizedRow(int32_t width, int32_t height, int32_t* live) : m_Size(PackPosition(width, height)), m_Live(live)
  {
    ++*m_Live;
  }
  ~CSizedRow() override { --*m_Live; }
  void ItemHookA(int32_t, int32_t, int32_t) override {}
  // Kept packed as it comes. A test can set it to 0 and see from the new value that the box has
  // laid its rows out again.
  void SetPosition(uint32_t packed) override { position = packed; }
  void SetDepth(float value) override { depth = value; }
  void DestroyWindow() override { ++windowsGone; }
  uint32_t GetSize() const override { return m_Size; }
  void ItemHookB(int32_t) override {}
  void ItemHookC(int32_t, int32_t) override {}
  void ItemHookD(int32_t) override {}
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  bool IsShown() const override { return shown; }
  uint32_t GetStartPosition() const override { return position; }
  uint32_t GetPosition() const override { return position; }
  void SetParentObject(C2dObject* node) override { parent = node; }
  void DetachFromParent() override { parent = nullptr; }
  C2dObject* GetParentObject() const override { return parent; }
  void BringToFront() override { ++broughtForward; }
  // The box calls this hook when it is lowered, once for a row, as the counterpart of
  // BringToFront.
  void ItemHookE() override { ++lowered; }

  uint32_t position = 0;
  int32_t broughtForward = 0;
  int32_t lowered = 0;
  float depth = 0.0f;
  bool shown = false;
  int32_t windowsGone = 0;
  C2dObject* parent = nullptr;

private:
  uint32_t m_Size;
  int32_t* m_Live;
};

// Counts how often the choice reports a change, whichever row caused it.
class ChoiceCounter : public CChoiceObserver<CSizedRow>
{
public:
  void OnChoiceChanged(TChoice<CSizedRow>*) override { ++changes; }
  int32_t changes = 0;
};

using SimpleBox = CSimpleListbox<CSizedRow>;

// A box of spacing 4 and border 2 at (100, 50) in a 1000 by 800 area.
std::unique_ptr<SimpleBox> MakeSimple(CGraphics* graphics, int32_t orientation = ORIENTATION_UPPER_LEFT,
                                      const char* background = "")
{
  // An empty background name gives a box without a background sprite. The last two numbers are the
  // area that the orientation is measured against.
  return std::make_unique<SimpleBox>(nullptr, nullptr, graphics,
                                     SimpleBox::SArgs{background, PackPosition(100, 50), PackPosition(300, 200), 4, 2,
                                                      orientation, 1000, 800});
}

// Hidden rows are listed with their position too, so a simple box need not be shown to check its
// layout.
std::vector<std::string> Positions(const SimpleBox& box)
{
  std::vector<std::string> positions;
  for (int32_t index = 0; index < box.GetItemCount(); ++index)
  {
    const uint32_t at = box.GetItem(index)->GetPosition();
    positions.push_back(std::to_string(PackedX(at)) + "," + std::to_string(PackedY(at)));
  }
  return positions;
}
} // namespace

TEST_F(ListboxTest, ASimpleBoxStacksItsRowsFromTheAnchorWithBorderAndSpacing)
{
  struct SCase
  {
    const char* name;
    int32_t orientation;
    bool vertical;
    std::vector<std::string> placed;
  };
  // Rows of 40 by 20, 60 by 30 and 40 by 20.
  const SCase cases[] = {
      {"down from the upper left", ORIENTATION_UPPER_LEFT, true, {"102,52", "102,76", "102,110"}},
      {"across from the upper left", ORIENTATION_UPPER_LEFT, false, {"102,52", "146,52", "210,52"}},
      {"down from the lower right", ORIENTATION_LOWER_RIGHT, true, {"1102,852", "1102,876", "1102,910"}},
      {"down from the centre", ORIENTATION_CENTER, true, {"602,452", "602,476", "602,510"}},
      {"the centre of the top edge counts as the upper left", ORIENTATION_CENTER_UP, true,
       {"102,52", "102,76", "102,110"}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<SimpleBox> box = MakeSimple(m_Graphics.get(), c.orientation);
    box->SetVertical(c.vertical);
    // The box takes over the plain pointers and deletes the rows when it goes at the end of the
    // pass, hence the count of 0 after the loop.
    box->AddOption(new CSizedRow(40, 20, &m_Live), false);
    box->AddOption(new CSizedRow(60, 30, &m_Live), false);
    box->AddOption(new CSizedRow(40, 20, &m_Live), true);
    EXPECT_EQ(Positions(*box), c.placed);
    EXPECT_EQ(box->GetItem(2)->GetParentObject(), box->GetContainer());
  }
  EXPECT_EQ(m_Live, 0) << "the boxes deleted their rows";

  std::unique_ptr<SimpleBox> box = MakeSimple(m_Graphics.get());
  box->AddItems({new CSizedRow(40, 20, &m_Live), new CSizedRow(60, 30, &m_Live)});
  box->SetDepth(10.0f);
  // Both rows get the same 0.1 on top of the box's depth; it does not grow from row to row.
  EXPECT_FLOAT_EQ(box->GetItem(0)->depth, 10.1f);
  EXPECT_FLOAT_EQ(box->GetItem(1)->depth, 10.1f);
  // Shown and hidden with the rows and the node.
  box->Show();
  EXPECT_TRUE(box->IsVisible());
  EXPECT_TRUE(box->GetItem(1)->shown);
  box->Hide();
  EXPECT_FALSE(box->GetItem(0)->shown);
  EXPECT_FALSE(box->IsVisible());
}

TEST_F(ListboxTest, ASimpleBoxCentresOnAPointByItsRowsOrItsBackground)
{
  struct SCase
  {
    const char* name;
    bool vertical;
    uint32_t position;
  };
  // Rows of 40 by 20 and 60 by 30, spacing 4: down, (500 - 20, 400 - (24 + 34) / 2); across, x less half the
  // first row and half the sum of (spacing + width) as well.
  const SCase cases[] = {
      {"down", true, PackPosition(480, 371)},
      {"across", false, PackPosition(426, 400)},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<SimpleBox> box = MakeSimple(m_Graphics.get());
    box->SetVertical(c.vertical);
    box->AddItems({new CSizedRow(40, 20, &m_Live), new CSizedRow(60, 30, &m_Live)});
    box->SetCenterPosition(PackPosition(500, 400));
    EXPECT_EQ(box->GetPosition(), c.position);
  }
  // Nothing to measure: the box stays.
  std::unique_ptr<SimpleBox> empty = MakeSimple(m_Graphics.get());
  empty->SetCenterPosition(PackPosition(500, 400));
  EXPECT_EQ(empty->GetPosition(), PackPosition(100, 50));
}

TEST_F(ListboxTest, TheBoxKeepsItsRowsAndItsChoiceInStepAndOwnsOnlyWhatItHolds)
{
  CSizedRow* kept = nullptr;
  {
    std::unique_ptr<SimpleBox> box = MakeSimple(m_Graphics.get());
    ChoiceCounter counter;
    box->AddObserver(&counter);
    std::vector<CSizedRow*> rows;
    for (int32_t n = 0; n < 4; ++n)
      rows.push_back(new CSizedRow(40, 20, &m_Live));
    // The rows go in out of order and each way of adding has its part in sorting them: 1, then 0
    // 1, then 0 1 3, then 0 1 2 3.
    box->AddOption(rows[1], false);
    box->AddOptionFront(rows[0], false);
    box->InsertOptionAfter(rows[3], box->GetOptions().Find(rows[1]), false);
    box->InsertOptionBefore(rows[2], box->GetOptions().Find(rows[3]), true);
    EXPECT_EQ(box->GetItem(2)->position, 0u) << "an insertion lays nothing out";
    // Row 2 is already in the box, so this call must leave the count at four.
    box->AddOption(rows[2], true);
    ASSERT_EQ(box->GetItemCount(), 4) << "a row held already is not added twice";
    // The insertions left row 2 unplaced. After this the tops are 24 apart, 20 for the row and 4
    // for the spacing.
    box->Relayout();
    for (int32_t index = 0; index < 4; ++index)
      EXPECT_EQ(box->GetItem(index), rows[static_cast<size_t>(index)]);
    EXPECT_EQ(Positions(*box), (std::vector<std::string>{"102,52", "102,76", "102,100", "102,124"}));

    // The box's observers are its choice's.
    box->SetSingleChoice(true);
    rows[2]->Select();
    rows[3]->Select();
    EXPECT_EQ(counter.changes, 2);
    EXPECT_EQ(box->GetSelectedOptions().GetSize(), 1);

    // Removed: the caller's again, and the choice no longer hears it.
    EXPECT_TRUE(box->RemoveOption(rows[3], true));
    kept = rows[3];
    kept->Select();
    EXPECT_EQ(counter.changes, 2);
    EXPECT_EQ(box->GetOptionCount(), 3);

    // From the second option on: two rows, their windows given up.
    EXPECT_EQ(box->DeleteItemsFrom(box->GetOptions().Find(rows[1])), 2);
    EXPECT_EQ(box->GetItemCount(), 1);
    EXPECT_EQ(box->GetOptionCount(), 1);
    EXPECT_EQ(m_Live, 2);
    EXPECT_EQ(box->DeleteItemsFrom(nullptr), 0);
    // The counter is declared after the box and is destroyed before it, so the box has to let go
    // of it here.
    box->RemoveObserver(&counter);
  }
  EXPECT_EQ(m_Live, 1) << "the box deleted the row it held, not the one it handed back";
  delete kept;
  EXPECT_EQ(m_Live, 0);
}

TEST_F(ListboxTest, TheGuiBoxPassesItsChildValueAndScopeToTheRowsWindowsAndFindsThemByName)
{
  std::unique_ptr<CGuiListbox> list = Make("rows");
  AddRows(*list, 1);
  // The value must reach the row already there as well as the two added later, so rows are added
  // on both sides of this call.
  list->SetChildValue(false);
  AddRows(*list, 1, "tallRow");
  AddRows(*list, 1);
  for (int32_t index = 0; index < 3; ++index)
    EXPECT_FALSE(list->GetItem(index)->GetWindow()->GetChildValue()) << "row " << index;
  list->SetChildValue(true);
  EXPECT_TRUE(list->GetItem(1)->GetWindow()->GetChildValue());

  // The scope goes through the row's window down to the button inside it.
  list->SetScope("province");
  EXPECT_EQ(list->GetScope(), CString("province"));
  EXPECT_EQ(list->GetItem(2)->GetWindow()->GetButton("pick")->GetScope(), CString("province"));

  // Names are matched exactly; the first row that answers is made exclusive, alone.
  EXPECT_FALSE(list->MakeChildExclusive("tallrow"));
  EXPECT_TRUE(list->MakeChildExclusive("tallRow"));
  EXPECT_TRUE(list->GetItem(1)->GetWindow()->IsExclusive());
  EXPECT_FALSE(list->GetItem(0)->GetWindow()->IsExclusive());
  EXPECT_TRUE(list->MakeChildExclusive("listRow"));
  EXPECT_TRUE(list->GetItem(0)->GetWindow()->IsExclusive());
  EXPECT_FALSE(list->GetItem(2)->GetWindow()->IsExclusive());

  // Objects inside the rows are the box's.
  EXPECT_TRUE(list->Contains(list.get()));
  EXPECT_TRUE(list->Contains(list->GetItem(0)->GetWindow()->GetButton("pick")));
  EXPECT_FALSE(list->Contains(list->GetScrollbar()));
  list->DeleteAllItems();
}

TEST_F(ListboxTest, TheStackedContentCountsEachRowsSpacingDownAndTheFirstRowAcross)
{
  // These types are added to those from SetUp, and they too must be resolved before Make can use
  // them.
  m_Gui->ReadFile(*MakeReader(R"(guitypes = {
  windowType = { name = "row35" size = { x = 60 y = 35 } }
  windowType = { name = "row20" size = { x = 40 y = 20 } }
  listBoxType = { name = "down" size = { x = 200 y = 100 } spacing = 4 }
  listBoxType = { name = "across" size = { x = 200 y = 100 } spacing = 4 horizontal = yes }
})",
                              false, "interface/stacked.gui"));
  m_Gui->ResolveAllTypes();
  // Down, the width is that of the widest row, 60, and the height adds 4 before each row: 4 + 20 +
  // 4 + 35 = 63. Across, the widths add up the same way to 108, but the height is the first row's
  // alone, so swapping the rows turns 20 into 35. Without rows the size is 0 by 0, with no spacing
  // counted.
  const struct
  {
    const char* type;
    std::vector<const char*> rows;
    CPoint<int16_t> size;
  } cases[] = {
      {"down", {}, {0, 0}},
      {"across", {}, {0, 0}},
      {"down", {"row20", "row35"}, {60, 4 + 20 + 4 + 35}},
      {"across", {"row20", "row35"}, {4 + 40 + 4 + 60, 20}},
      {"across", {"row35", "row20"}, {4 + 60 + 4 + 40, 35}},
  };
  for (const auto& c : cases)
  {
    std::unique_ptr<CGuiListbox> list = Make(c.type);
    for (const char* row : c.rows)
      list->AddItem(std::make_unique<CCountedRow>(m_Gui.get(), row, &m_Live), true);
    EXPECT_EQ(list->GetStackedContentSize(), c.size) << c.type << " " << c.rows.size();
  }
}

// A horizontal box lines its rows up from the left border, each row's width and the spacing after it, with no bar;
// a row that would reach past the box's width stays hidden, and nothing shows while the box is hidden.
TEST_F(ListboxTest, AHorizontalBoxLinesItsRowsUpAcrossAndHidesThoseThatDoNotFit)
{
  m_Gui->ReadFile(*MakeReader(R"(guitypes = {
  windowType = { name = "cell" size = { x = 40 y = 20 } }
  windowType = { name = "wideCell" size = { x = 60 y = 20 } }
  listBoxType = { name = "strip" size = { x = 200 y = 30 } borderSize = { x = 2 y = 2 } spacing = 4 horizontal = yes
                  scrollbarType = "listBar" }
})",
                              false, "interface/strip.gui"));
  m_Gui->ResolveAllTypes();
  std::unique_ptr<CGuiListbox> list = Make("strip");
  // These two are added before the box is shown, to see that adding a row does not show it.
  AddRows(*list, 2, "cell");
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"-", "-"})) << "hidden with its box";
  list->Show();
  AddRows(*list, 1, "wideCell");
  AddRows(*list, 2, "cell");
  // Each left edge is the one before plus that row's width and 4: 2, 46, 90, then 90 + 60 + 4 =
  // 154. The fourth row ends at 194 and still fits.
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"2,2", "46,2", "90,2", "154,2", "-"}))
      << "the fifth would end at 198 + 40, past 200";
  // The type names a scroll bar and the box has it, but it stays hidden even with a row that does
  // not fit.
  ASSERT_NE(list->GetScrollbar(), nullptr);
  EXPECT_FALSE(list->GetScrollbar()->IsVisible());
  list->DeleteAllItems();
}

namespace
{
// The position of each child of the node: "background", "box", "other".
std::vector<std::string> ChildOrder(const CGraphicalObject* node, const CGraphicalObject* background,
                                    const CGraphicalObject* box)
{
  std::vector<std::string> order;
  for (const CGraphicalObject* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    order.push_back(child == background ? "background" : child == box ? "box" : "other");
  return order;
}
} // namespace

TEST_F(ListboxTest, RaisedABoxDrawsOverItsSiblingsAndBringsItsRowsForwardLoweredItsBackgroundGoesUnder)
{
  // The sprites are loaded before the box is made, because its background is one of them.
  LoadSampleSprites();
  std::unique_ptr<SimpleBox> box = MakeSimple(m_Graphics.get(), ORIENTATION_UPPER_LEFT, "GFX_sample_block");
  C2dObject* background = box->GetBackground();
  ASSERT_NE(background, nullptr);
  CSizedRow* first = new CSizedRow(40, 20, &m_Live);
  CSizedRow* second = new CSizedRow(60, 30, &m_Live);
  box->AddItems({first, second});
  C2dObject* container = box->GetContainer();
  // A second sprite under the box's node gives the background a sibling to move past; on its own,
  // its order could not change.
  m_Graphics->CreateSprite("GFX_sample_block", container, false, CString());
  ASSERT_EQ(ChildOrder(container, background, nullptr), (std::vector<std::string>{"background", "other"}));

  // The positions are wiped so that the check after raising can tell a new layout from the old
  // one.
  first->position = second->position = 0;
  box->RaiseSprite();
  EXPECT_EQ(ChildOrder(container, background, nullptr), (std::vector<std::string>{"other", "background"}));
  EXPECT_EQ(first->broughtForward, 1);
  EXPECT_EQ(second->broughtForward, 1);
  EXPECT_EQ(Positions(*box), (std::vector<std::string>{"102,52", "102,76"})) << "laid out again";
  // Raising and lowering use separate calls on the rows, and raising has made none of the lowering
  // ones.
  EXPECT_EQ(first->lowered + second->lowered, 0);

  // The background goes back to being the first child, under its sibling, and keeps the same
  // parent.
  box->LowerSprite();
  EXPECT_EQ(ChildOrder(container, background, nullptr), (std::vector<std::string>{"background", "other"}));
  EXPECT_EQ(first->lowered, 1);
  EXPECT_EQ(second->lowered, 1);
  EXPECT_EQ(background->GetParent(), container);

  // The extra value is the one free integer of the object.
  class ExtraBox : public SimpleBox
  {
  public:
    using SimpleBox::SimpleBox;
    // Being inside a derived class, this can read the value even if the getter is not open to
    // outside callers.
    int32_t Extra() const { return GetExtraInteger(); }
  } extra(nullptr, nullptr, m_Graphics.get(), SimpleBox::SArgs{});
  extra.SetExtraValue(17);
  EXPECT_EQ(extra.Extra(), 17);

  // Without a background only the rows take part.
  std::unique_ptr<SimpleBox> bare = MakeSimple(m_Graphics.get());
  CSizedRow* row = new CSizedRow(40, 20, &m_Live);
  bare->AddItems({row});
  // With no background there is no sprite to move, yet the rows must still get both calls.
  bare->RaiseSprite();
  bare->LowerSprite();
  EXPECT_EQ(row->broughtForward, 1);
  EXPECT_EQ(row->lowered, 1);
}

TEST_F(ListboxTest, ARaisedScrollingBoxIsDrawnLastOfTheScreenAndStaysThereWhenLowered)
{
  LoadSampleSprites();
  std::unique_ptr<CGuiListbox> list = Make("rows");
  AddRows(*list, 3);
  C2dObject* root = m_Graphics->GetRoot2d();
  C2dObject* container = list->GetContainer();
  // The box's node hangs directly under the root, so its order among the root's children decides
  // what it is drawn over.
  ASSERT_EQ(container->GetParent(), root);
  // Made after the box, this sprite is the last child and covers it, which gives raising something
  // to change.
  C2dObject* later = m_Graphics->CreateSprite("GFX_sample_block", root, false, CString());
  ASSERT_NE(later, nullptr);
  ASSERT_EQ(root->GetLastChild(), later);

  list->RaiseSprite();
  EXPECT_EQ(root->GetLastChild(), container);
  EXPECT_EQ(container->GetParent(), root);

  ASSERT_NE(list->GetScrollbar(), nullptr);
  // The simple box puts its background under its siblings when lowered; this one leaves its node
  // as the last child of the root.
  list->LowerSprite();
  EXPECT_EQ(root->GetLastChild(), container) << "the box itself stays where it is";
  list->DeleteAllItems();
}
