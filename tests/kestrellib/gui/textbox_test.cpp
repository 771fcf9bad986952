// Text boxes and list boxes of a window: built from the window type's children, found by name and kind, shown,
// renamed and removed with their window.
#include "gui/textbox.h"

#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "guifixture.h"

#include <gtest/gtest.h>

namespace
{
const char* const WINDOW = R"(guitypes = {
  windowType = {
    name = "popup"
    size = { x = 300 y = 200 }
    textBoxType = { name = "Header" font = "vic_22" maxWidth = 250 maxHeight = 40 position = { x = 20 y = 30 }
                    orientation = "CENTER" format = centre text = "Hello" }
    instantTextBoxType = { name = "Title" font = "vic_18" maxWidth = 200 format = center }
    textBoxType = { name = "Plain" format = center }
    listBoxType = { name = "rows" position = { x = 10 y = 20 } orientation = "CENTER" size = { x = 100 y = 50 } }
  }
  windowType = { name = "row" size = { x = 100 y = 20 } textBoxType = { name = "text" } }
})";

class WindowControlsTest : public GuiFixture
{
protected:
  void SetUp() override
  {
    Read(WINDOW);
    m_Gui.ResolveAllTypes();
    m_Window = m_Gui.CreateWindow("popup");
    ASSERT_NE(m_Window, nullptr);
  }
  void Frame()
  {
    CList<CInputEvent> none;
    m_Gui.Update(nullptr, nullptr, none);
  }

  CFixedWindow* m_Window = nullptr;
};
} // namespace

TEST_F(WindowControlsTest, TheWindowHoldsItsTextBoxesByNameAndKindWithTheirKeys)
{
  CTextBox* header = m_Window->GetTextBox("header");
  ASSERT_NE(header, nullptr) << "found without regard to case";
  EXPECT_EQ(m_Window->GetTextBox("Title"), nullptr) << "a one-line text is no text box";
  EXPECT_EQ(m_Window->GetInstantTextBox("Header"), nullptr);
  CInstantTextBox* title = m_Window->GetInstantTextBox("Title");
  ASSERT_NE(title, nullptr);

  EXPECT_EQ(header->GetText(), CString("Hello")) << "a text the texts lack stays as written";
  EXPECT_EQ(header->GetFontName(), CString("vic_22"));
  EXPECT_EQ(header->GetMaxWidth(), 250);
  EXPECT_EQ(header->GetMaxHeight(), 40);
  EXPECT_EQ(header->GetPosition(), PackPosition(20, 30)) << "the orientation places only the drawn text";
  EXPECT_EQ(header->GetFormat(), TEXT_FORMAT_CENTRE);
  EXPECT_EQ(title->GetFormat(), TEXT_FORMAT_CENTRE) << "a one-line text takes \"center\" too";
  EXPECT_EQ(m_Window->GetTextBox("Plain")->GetFormat(), TEXT_FORMAT_LEFT) << "a text box does not";
  EXPECT_EQ(header->GetTextWidth("abc"), 0) << "no font without a graphics object";

  EXPECT_TRUE(header->SetText("Other"));
  EXPECT_FALSE(header->SetText("Other")) << "the text shown already";
  header->SetPosition(PackPosition(-5, 70));
  EXPECT_EQ(header->GetPosition(), PackPosition(-5, 70));
  EXPECT_EQ(header->GetStartPosition(), PackPosition(20, 30));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(WindowControlsTest, TextAndListBoxesAreShownRenamedAndRemovedWithTheirWindow)
{
  CTextBox* header = m_Window->GetTextBox("Header");
  CListbox* rows = m_Window->GetListbox("rows");
  ASSERT_NE(rows, nullptr);
  m_Window->Show();
  EXPECT_TRUE(header->IsVisible());
  EXPECT_TRUE(rows->IsVisible());
  m_Window->Hide();
  EXPECT_FALSE(m_Window->GetInstantTextBox("Title")->IsVisible());

  m_Window->SetElementNames("message_dialog");
  for (CGuiObject* object : {static_cast<CGuiObject*>(header), static_cast<CGuiObject*>(rows),
                             static_cast<CGuiObject*>(m_Window->GetInstantTextBox("Title"))})
  {
    EXPECT_EQ(object->GetName(), CString("message_dialog"));
    EXPECT_TRUE(m_Window->Contains(object));
  }
  EXPECT_EQ(m_Window->GetTextBox("Header"), header) << "still found by the layout's name";

  rows->AddItem(std::make_unique<CStandardlistboxItem>(&m_Gui, 1, "row"), true);
  CFixedWindow* rowWindow = rows->GetItem(0)->GetWindow();
  m_Window->Remove();
  Frame();
  EXPECT_FALSE(m_Gui.IsKnownObject(header));
  EXPECT_FALSE(m_Gui.IsKnownObject(rows));
  EXPECT_FALSE(m_Gui.IsKnownObject(rowWindow)) << "a row's window goes with its list box";
}

TEST_F(WindowControlsTest, AListBoxKeepsItsRowsInOrderAndPlacesItselfByItsOrientation)
{
  CListbox* rows = m_Window->GetListbox("rows");
  EXPECT_EQ(rows->GetPosition(), PackPosition(160, 120)) << "the window's centre as origin";
  rows->SetPosition(-10, 0);
  EXPECT_EQ(rows->GetPosition(), PackPosition(140, 100));

  EXPECT_FALSE(rows->IsVisible()) << "hidden until shown";
  for (int32_t owner : {1, 2, 3})
    rows->AddItem(std::make_unique<CStandardlistboxItem>(&m_Gui, owner, "row"), false);
  rows->AddItem(nullptr, false);
  ASSERT_EQ(rows->GetItemCount(), 3);
  EXPECT_EQ(rows->GetItem(2)->GetOwner(), 3);
  EXPECT_EQ(rows->GetItem(3), nullptr);
  EXPECT_EQ(rows->GetItem(-1), nullptr);
  CFixedWindow* first = rows->GetItem(0)->GetWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->GetTextBox("text"), nullptr) << "a row's elements are found in its window";
  EXPECT_FALSE(first->IsVisible()) << "a row of a hidden list box is hidden";
  rows->Show();
  EXPECT_TRUE(first->IsVisible());

  rows->RemoveAllItems();
  EXPECT_EQ(rows->GetItemCount(), 0);
  Frame();
  EXPECT_FALSE(m_Gui.IsKnownObject(first));
  EXPECT_TRUE(m_Gui.IsKnownObject(rows));

  // A template the manager lacks leaves the row without a window; the list box keeps it all the same.
  rows->AddItem(std::make_unique<CStandardlistboxItem>(&m_Gui, 4, "no_such_row"), false);
  EXPECT_EQ(rows->GetItem(0)->GetWindow(), nullptr);
  rows->RemoveAllItems();
}
