// Text boxes and list boxes of a window: built from the window type's children, found by name and kind, shown,
// renamed and removed with their window.
#include "gui/textbox.h"

#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textobject.h"
#include "guifixture.h"
#include "support/scopedtexts.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/bitmapfont.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
// "Header" asks for `centre`, while "Title" and "Plain" ask for `center`, which only the one-line
// kind accepts. The second window, "row", is the template the list box rows are made from.
const char* const WINDOW = R"(guitypes = {
  windowType = {
    name = "popup"
    size = { x = 300 y = 200 }
    textBoxType = { name = "Header" font = "title_font" maxWidth = 250 maxHeight = 40 position = { x = 20 y = 30 }
                    orientation = "CENTER" format = centre text = "Hello" }
    instantTextBoxType = { name = "Title" font = "ui_font" maxWidth = 200 format = center }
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
    // Parents and children have to be resolved before a window is built from the type.
    m_Gui.ResolveAllTypes();
    m_Window = m_Gui.CreateWindow("popup");
    // A fatal failure in SetUp keeps the test body from running, so the tests use the window
    // without checking it again.
    ASSERT_NE(m_Window, nullptr);
  }
  // No mouse and no keyboard are needed here: the frame runs only so that removed objects really
  // go.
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
  // Each getter finds only its own kind, so a name of the other kind gives null, just like an
  // unknown name.
  EXPECT_EQ(m_Window->GetTextBox("Title"), nullptr) << "a one-line text is no text box";
  EXPECT_EQ(m_Window->GetInstantTextBox("Header"), nullptr);
  CInstantTextBox* title = m_Window->GetInstantTextBox("Title");
  ASSERT_NE(title, nullptr);

  EXPECT_EQ(header->GetText(), CString("Hello")) << "a text the texts lack stays as written";
  EXPECT_EQ(header->GetFontName(), CString("title_font"));
  EXPECT_EQ(header->GetMaxWidth(), 250);
  EXPECT_EQ(header->GetMaxHeight(), 40);
  EXPECT_EQ(header->GetPosition(), PackPosition(20, 30)) << "the orientation places only the drawn text";
  EXPECT_EQ(header->GetFormat(), TEXT_FORMAT_CENTRE);
  EXPECT_EQ(title->GetFormat(), TEXT_FORMAT_CENTRE) << "a one-line text takes \"center\" too";
  EXPECT_EQ(m_Window->GetTextBox("Plain")->GetFormat(), TEXT_FORMAT_LEFT) << "a text box does not";
  EXPECT_EQ(header->GetTextWidth("abc"), 0) << "no font without a graphics object";

  // The result tells whether the text changed, so a caller can skip further work when it didn't.
  EXPECT_TRUE(header->SetText("Other"));
  EXPECT_FALSE(header->SetText("Other")) << "the text shown already";
  header->SetPosition(PackPosition(-5, 70));
  EXPECT_EQ(header->GetPosition(), PackPosition(-5, 70));
  // Moving the box leaves its start position alone: that stays where the layout put it.
  EXPECT_EQ(header->GetStartPosition(), PackPosition(20, 30));
  // The `center` that "Plain" doesn't take is passed over in silence and leaves the default, left.
  EXPECT_TRUE(Errors().empty());
}

TEST_F(WindowControlsTest, TextAndListBoxesAreShownRenamedAndRemovedWithTheirWindow)
{
  CTextBox* header = m_Window->GetTextBox("Header");
  CGuiListbox* rows = m_Window->GetListbox("rows");
  ASSERT_NE(rows, nullptr);
  m_Window->Show();
  EXPECT_TRUE(header->IsVisible());
  EXPECT_TRUE(rows->IsVisible());
  m_Window->Hide();
  EXPECT_FALSE(m_Window->GetInstantTextBox("Title")->IsVisible());

  // Renames the elements themselves but not the window's index, so lookups go on using the names
  // of the layout.
  m_Window->SetElementNames("message_dialog");
  // The three pointers have different types, and a braced list needs one, hence the casts to the
  // common base.
  for (CGuiObject* object : {static_cast<CGuiObject*>(header), static_cast<CGuiObject*>(rows),
                             static_cast<CGuiObject*>(m_Window->GetInstantTextBox("Title"))})
  {
    EXPECT_EQ(object->GetName(), CString("message_dialog"));
    EXPECT_TRUE(m_Window->Contains(object));
  }
  EXPECT_EQ(m_Window->GetTextBox("Header"), header) << "still found by the layout's name";

  rows->AddItem(std::make_unique<CStandardlistboxItem>(&m_Gui, 1, "row"), true);
  // Kept as a bare address. After the frame below, the pointers are only looked up in the GUI and
  // no longer followed.
  CFixedWindow* rowWindow = rows->GetItem(0)->GetWindow();
  m_Window->Remove();
  // Remove() alone doesn't take the objects out of the GUI; the next frame does.
  Frame();
  EXPECT_FALSE(m_Gui.IsKnownObject(header));
  EXPECT_FALSE(m_Gui.IsKnownObject(rows));
  EXPECT_FALSE(m_Gui.IsKnownObject(rowWindow)) << "a row's window goes with its list box";
}

TEST_F(WindowControlsTest, AListBoxKeepsItsRowsInOrderAndPlacesItselfByItsOrientation)
{
  CGuiListbox* rows = m_Window->GetListbox("rows");
  // The window is 300 × 200, so its centre is (150, 100), and the offset (10, 20) gives (160,
  // 120).
  EXPECT_EQ(rows->GetPosition(), PackPosition(160, 120)) << "the window's centre as origin";
  rows->SetPosition(PackPosition(-10, 0));
  // SetPosition() takes an offset from the same origin: (150 − 10, 100 + 0).
  EXPECT_EQ(rows->GetPosition(), PackPosition(140, 100));

  EXPECT_FALSE(rows->IsVisible()) << "hidden until shown";
  for (int32_t owner : {1, 2, 3})
    rows->AddItem(std::make_unique<CStandardlistboxItem>(&m_Gui, owner, "row"), false);
  rows->AddItem(nullptr, false);
  // The null item was ignored, so it neither counts nor leaves a gap.
  ASSERT_EQ(rows->GetItemCount(), 3);
  EXPECT_EQ(rows->GetItem(2)->GetOwner(), 3);
  // An index past the end or below zero gives null, so a caller can probe without asking for the
  // count first.
  EXPECT_EQ(rows->GetItem(3), nullptr);
  EXPECT_EQ(rows->GetItem(-1), nullptr);
  CFixedWindow* first = rows->GetItem(0)->GetWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->GetTextBox("text"), nullptr) << "a row's elements are found in its window";
  EXPECT_FALSE(first->IsVisible()) << "a row of a hidden list box is hidden";
  rows->Show();
  // Showing the list box reaches rows that were added while it was hidden.
  EXPECT_TRUE(first->IsVisible());

  rows->DeleteAllItems();
  // The rows leave the list at once, but their windows stay known to the GUI until the next frame.
  EXPECT_EQ(rows->GetItemCount(), 0);
  Frame();
  EXPECT_FALSE(m_Gui.IsKnownObject(first));
  EXPECT_TRUE(m_Gui.IsKnownObject(rows));

  // A template the manager lacks leaves the row without a window; the list box keeps it all the same.
  rows->AddItem(std::make_unique<CStandardlistboxItem>(&m_Gui, 4, "no_such_row"), false);
  // The item exists without a window, so code that walks the rows has to check GetWindow().
  EXPECT_EQ(rows->GetItem(0)->GetWindow(), nullptr);
  rows->DeleteAllItems();
}

namespace
{
// Instant text boxes drawn through their text objects, with the sample fonts on the recording back end.
class InstantTextBoxTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    // The colour codes are shared by the whole process. They are reset before and after each test
    // so that no test sees what another one read.
    ColorCodeTable::Reset();
    ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    // The fonts are read before any box is made, since a box looks its font up by name.
    m_Graphics->ReadFile(fonts);
    m_Gui = std::make_unique<CGui>(m_Graphics.get());
    m_Gui->ReadFile(*MakeReader(R"(guitypes = {
  instantTextBoxType = { name = "fixed" font = "ui_font" maxWidth = 60 maxHeight = 18 fixedsize = yes
                         position = { x = 10 y = 20 } }
  instantTextBoxType = { name = "right" font = "ui_font" maxWidth = 80 format = right position = { x = 100 y = 50 } }
  textBoxType = { name = "box" font = "ui_font" maxWidth = 200 maxHeight = 60 orientation = "CENTER" format = centre
                  position = { x = 0 y = -30 } text = "Start" }
})",
                                false, "interface/test.gui"));
    m_Gui->ResolveAllTypes();
  }
  void TearDown() override
  {
    // Taken down in the reverse order of building: the boxes were made with the GUI and the
    // graphics object, and the GUI with the graphics object, which the base class's TearDown comes
    // to last.
    m_Boxes.clear();
    m_Gui.reset();
    ColorCodeTable::Reset();
    MeshFixture::TearDown();
  }
  // The cast isn't checked, so this is only for types declared as `instantTextBoxType`; a plain
  // text box goes through MakeBox().
  CInstantTextBox* Make(const char* type) { return static_cast<CInstantTextBox*>(MakeBox(type)); }
  CTextBox* MakeBox(const char* type)
  {
    auto* textType = const_cast<CTextBoxType*>(dynamic_cast<const CTextBoxType*>(m_Gui->GetType(type)));
    EXPECT_NE(textType, nullptr);
    // 1280 × 1024 is the area in which a box without a parent is placed, and the centred box below
    // is measured against it. The fixture owns the box and the test gets a bare pointer.
    m_Boxes.push_back(std::unique_ptr<CTextBox>(textType->CreateTextBox(m_Graphics.get(), m_Gui.get(), 1280, 1024)));
    return m_Boxes.back().get();
  }

  std::unique_ptr<CGui> m_Gui;
  std::vector<std::unique_ptr<CTextBox>> m_Boxes;
};
} // namespace

TEST_F(InstantTextBoxTest, AFixedBoxCutsItsTextButKeepsItWhole)
{
  CInstantTextBox* box = Make("fixed");
  ASSERT_NE(box->GetTextObject(), nullptr);
  box->SetText("Fits");
  // The flag follows the latest text: it is off for one that fits in 60 pixels and on after the
  // long one.
  EXPECT_FALSE(box->IsShortened());
  const CString longText("A text far too long for sixty pixels");
  box->SetText(longText);
  EXPECT_TRUE(box->IsShortened());
  // The box answers with the text it was given; only its text object holds the cut one. Code that
  // wants what is on the screen has to ask the text object.
  EXPECT_EQ(box->GetText(), longText);
  EXPECT_NE(box->GetTextObject()->GetText(), longText);
  // A box that is not fixed in size shows any text whole.
  CInstantTextBox* right = Make("right");
  right->SetText(longText);
  EXPECT_FALSE(right->IsShortened());
}

TEST_F(InstantTextBoxTest, SuppressedBoxesStayHiddenAndFontsAreOnlyTakenWhenKnown)
{
  CInstantTextBox* box = Make("fixed");
  box->Suppress();
  // Suppression outranks Show(), for the box and its text object alike.
  box->Show();
  EXPECT_FALSE(box->IsVisible());
  EXPECT_FALSE(box->GetTextObject()->IsVisible());
  box->Unsuppress();
  // Lifting the suppression doesn't make up for the Show() that came while it was on, so the box
  // has to be shown again.
  EXPECT_FALSE(box->IsVisible()) << "hidden until shown";
  box->Show();
  EXPECT_TRUE(box->IsVisible());
  EXPECT_TRUE(box->GetTextObject()->IsVisible());

  CFont* font = box->GetTextObject()->GetFont();
  box->SetFont("no_such_font");
  // An unknown font changes nothing: both the name and the font in use stay, so the box can always
  // be drawn.
  EXPECT_EQ(box->GetFontName(), CString("ui_font"));
  EXPECT_EQ(box->GetTextObject()->GetFont(), font);
  box->SetFont("title_font");
  EXPECT_EQ(box->GetTextObject()->GetFont(), m_Graphics->FindFont("title_font"));
}

TEST_F(InstantTextBoxTest, PlacesInTheTree)
{
  CInstantTextBox* fixed = Make("fixed");
  // Made second, so it is the last child of the root until BringToFront() moves the other box past
  // it.
  CInstantTextBox* right = Make("right");
  EXPECT_EQ(fixed->GetDrawnPosition(), PackPosition(10, 20));
  // The drawn position of a right-aligned text is its right edge: x = 100 from the layout plus the
  // maximum width of 80.
  EXPECT_EQ(right->GetDrawnPosition(), PackPosition(100 + 80, 50)) << "a right-aligned box counts its width";
  // Without a parent object the box comes to the front of the 2D root.
  EXPECT_EQ(m_Graphics->GetRoot2d()->GetLastChild(), right->GetTextObject());
  fixed->BringToFront();
  EXPECT_EQ(m_Graphics->GetRoot2d()->GetLastChild(), fixed->GetTextObject());
}

TEST_F(InstantTextBoxTest, ATextBoxKeepsItsColourAndTextAndCentresOnItsArea)
{
  // Across, 1280 / 2 = 640 less half the width of 200 gives 540. Down, 1024 / 2 = 512 plus the
  // layout's −30 gives 482; the box's height takes no part in it.
  CTextBox* box = MakeBox("box");
  ASSERT_NE(box->GetTextObject(), nullptr);
  // CENTER with centred text: the box's middle on the area's middle (1280 × 1024).
  EXPECT_EQ(box->GetDrawnPosition(), PackPosition(640 - 100, 512 - 30));
  EXPECT_EQ(box->GetTextObject()->GetText(), CString("Start"));
  EXPECT_FALSE(box->SetText("Start"));
  EXPECT_TRUE(box->SetText("Next"));
  EXPECT_EQ(box->GetTextObject()->GetText(), CString("Next"));

  const CColor red(1.0f, 0.0f, 0.0f, 1.0f);
  box->SetColor(red);
  // Written as alpha, red, green, blue, one byte each, so opaque red is FF FF 00 00. Resetting
  // gives opaque white.
  EXPECT_EQ(box->GetTextObject()->GetColor().ToArgb(), 0xFFFF0000u);
  box->ResetColor();
  EXPECT_EQ(box->GetTextObject()->GetColor().ToArgb(), 0xFFFFFFFFu);

  box->Show();
  // Hiding the text is a state of its own beside the box's visibility. It outlasts a Hide() and
  // Show() of the box and ends only with ShowText().
  box->HideText();
  EXPECT_TRUE(box->IsVisible());
  EXPECT_FALSE(box->GetTextObject()->IsVisible());
  box->Hide();
  box->Show();
  EXPECT_FALSE(box->GetTextObject()->IsVisible()) << "the text stays hidden until shown";
  box->ShowText();
  EXPECT_TRUE(box->GetTextObject()->IsVisible());
}

TEST_F(InstantTextBoxTest, AlignedTextsLayersAndTheTextSize)
{
  CTextBox* box = MakeBox("box");
  CTextObject* text = box->GetTextObject();
  ASSERT_NE(text, nullptr);
  // Long enough to wrap into more than the 60 pixels of height at a width of 200, which the growth
  // checked further down depends on.
  const CString longText("one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
                         "sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three");
  EXPECT_TRUE(box->SetTextAligned(longText, TEXT_FORMAT_RIGHT, true));
  EXPECT_EQ(text->GetAlignment(), TEXT_FORMAT_RIGHT);
  // The alignment goes to the text object alone, so the box and the text it draws can differ here.
  EXPECT_EQ(box->GetFormat(), TEXT_FORMAT_CENTRE) << "the box keeps its own alignment";
  EXPECT_EQ(text->GetMaxHeight(), 60) << "the box's height is back";
  // An unchanged text ends the call early, so the new alignment is dropped along with it. To
  // realign a text it must also change.
  EXPECT_FALSE(box->SetTextAligned(longText, TEXT_FORMAT_LEFT, false)) << "the same text is not drawn again";
  EXPECT_EQ(text->GetAlignment(), TEXT_FORMAT_RIGHT);
  // The text is taller than the box: the box grows to it and 5 pixels more.
  const int32_t textHeight = PackedY(box->GetTextSize());
  EXPECT_EQ(PackedX(box->GetTextSize()), 200);
  // If the text fitted, there would be nothing to grow to and the next check would prove nothing.
  ASSERT_GT(textHeight, 60);
  box->FitHeight();
  EXPECT_EQ(box->GetMaxHeight(), textHeight + 5);

  // The top layer, then back under the 2D root as its last child, after a later box's.
  MakeBox("box");
  // The box just made stands after the first one under the 2D root, so finding this text last
  // again at the end shows that it was really moved. Adding a box doesn't disturb `box` and
  // `text`: the vector may move its smart pointers, but the boxes stay where they are.
  box->AttachToTopLayer();
  EXPECT_EQ(text->GetParent(), m_Graphics->GetOverlayRoot2d());
  box->LowerSprite();
  EXPECT_EQ(text->GetParent(), m_Graphics->GetRoot2d());
  EXPECT_EQ(m_Graphics->GetRoot2d()->GetLastChild(), text);
}

namespace
{
// Starts without any layout, so each test reads its own and decides whether a default text box
// type exists.
class CreateTextBoxTest : public GuiFixture
{
};
} // namespace

TEST_F(CreateTextBoxTest, AnUnknownNameFallsBackOnTheDefaultTextBox)
{
  Read("guitypes = { textBoxType = { name = \"defaultTextBox\" maxWidth = 120 }\n"
       "textBoxType = { name = \"label\" maxWidth = 80 text = \"Label\" }\n"
       "instantTextBoxType = { name = \"line\" } }");
  m_Gui.ResolveAllTypes();
  CTextBox* label = m_Gui.CreateTextBox("label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), CString("Label"));
  EXPECT_EQ(label->GetMaxWidth(), 80);
  // A one-line type is no text box type.
  for (const char* name : {"missing", "line"})
  {
    CTextBox* fallback = m_Gui.CreateTextBox(name);
    // Callers get a usable box even for a wrong name. It has the look of "defaultTextBox", here
    // the width 120, and its text names the type that was asked for.
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetText(), CString("ERROR: The textbox didn't exist") + name);
    EXPECT_EQ(fallback->GetMaxWidth(), 120);
  }
  // The fallback reports itself on the screen only and writes no error line.
  EXPECT_TRUE(Errors().empty());

  CGui bare(nullptr);
  // Without the default type there is nothing to fall back on: the result is null and one error
  // line names the type.
  EXPECT_EQ(bare.CreateTextBox("missing"), nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{"No text box type 'missing'"});
}

TEST_F(CreateTextBoxTest, TextsAreLocalisedAndAOneLineTextKeepsItsLeadingColourCode)
{
  // The texts are in place before the layout is read and go with the end of the test.
  const ScopedTexts texts("GREETING;Welcome;\n");
  // The hex escape stops at the first G because that is no hex digit, so the text is the byte A7,
  // the colour letter G and then the key GREETING. The code has to be set aside for the lookup and
  // put back in front of the result.
  Read("guitypes = { textBoxType = { name = \"box\" text = \"GREETING\" }\n"
       "instantTextBoxType = { name = \"line\" text = \"\xA7GGREETING\" }\n"
       "instantTextBoxType = { name = \"missing\" text = \"NO_SUCH_KEY\" } }");
  struct SCase
  {
    const char* type;
    const char* text;
  };
  for (const SCase& test : {SCase{"box", "Welcome"}, SCase{"line", "\xA7GWelcome"}, SCase{"missing", "NO_SUCH_KEY"}})
  {
    const auto* type = Type<CTextBoxType>(test.type);
    ASSERT_NE(type, nullptr) << test.type;
    // No box is created here: the type's keys already hold the localised text, and a key the texts
    // lack stays as it is.
    EXPECT_EQ(type->GetKeys().text, CString(test.text)) << test.type;
  }
}

TEST_F(CreateTextBoxTest, TheTextLayoutIsReadWhole)
{
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/text.gui", std::ios::binary);
  Read(std::string(std::istreambuf_iterator<char>(file), {}), "interface/text.gui");
  m_Gui.ResolveAllTypes();
  CFixedWindow* window = m_Gui.CreateWindow("text_window");
  ASSERT_NE(window, nullptr);
  CInstantTextBox* title = window->GetInstantTextBox("title");
  CInstantTextBox* value = window->GetInstantTextBox("value");
  CTextBox* body = window->GetTextBox("body");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(value, nullptr);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(title->GetText(), CString("Title"));
  EXPECT_EQ(title->GetFormat(), TEXT_FORMAT_CENTRE) << "\"center\" in a one-line text";
  EXPECT_EQ(title->GetFontName(), CString("title_font"));
  // Three boxes from one layout, each with a different alignment source, show that keys aren't
  // carried from one element to the next.
  EXPECT_EQ(value->GetFormat(), TEXT_FORMAT_RIGHT);
  EXPECT_EQ(body->GetMaxWidth(), 224);
  EXPECT_EQ(body->GetMaxHeight(), 60);
  EXPECT_EQ(body->GetPosition(), PackPosition(8, 64)) << "the keys after the skipped text block are read";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InstantTextBoxTest, AListBoxTakesATextAsWrappedRowsOfOneLineEach)
{
  // Added to the types the fixture has read. The window type is the row template; its text box
  // "text" is where each row's line ends up.
  m_Gui->ReadFile(*MakeReader(R"(guitypes = {
  listBoxType = { name = "list" size = { x = 120 y = 200 } font = "ui_font" spacing = 3 }
  windowType = { name = "textlistitem" size = { x = 100 y = 16 }
                 instantTextBoxType = { name = "text" font = "ui_font" maxWidth = 100 maxHeight = 16 } }
})",
                              false, "interface/list.gui"));
  m_Gui->ResolveAllTypes();
  auto* type = const_cast<CListBoxType*>(dynamic_cast<const CListBoxType*>(m_Gui->GetType("list")));
  ASSERT_NE(type, nullptr);
  const CFont* font = m_Graphics->GetBitmapFonts().Find("ui_font");
  ASSERT_NE(font, nullptr);
  const int32_t lineHeight = font->GetLineHeight();
  ASSERT_GT(lineHeight, 0);
  // Reads back the text of each row's box, in order. It expects every row to have its window and
  // in it a box named "text".
  const auto rows = [](const CGuiListbox& list)
  {
    std::vector<std::string> texts;
    for (int32_t index = 0; index < list.GetItemCount(); ++index)
      texts.push_back(list.GetItem(index)->GetWindow()->GetInstantTextBox("text")->GetText().GetStdString());
    return texts;
  };

  // Every break ends a row; the prefix goes in front of each.
  const struct
  {
    const char* prefix;
    const char* text;
    std::vector<std::string> rows;
  } cases[] = {
      {"", "one\ntwo\nthree", {"one", "two", "three"}},
      {"", "ends\n", {"ends", ""}},
      {"", "", {""}},
      {"- ", "one\ntwo", {"- one", "- two"}},
  };
  for (const auto& c : cases)
  {
    // A fresh list for each case, so no rows are left over from the one before. It is a local that
    // the test never adds to the GUI.
    CGuiListbox list(type, m_Gui.get(), 1024, 768);
    list.AddTextItem(c.prefix, c.text, TEXT_FORMAT_RIGHT);
    // A break at the very end opens one more, empty row, and an empty text still gives one row.
    EXPECT_EQ(rows(list), c.rows) << c.text;
    list.DeleteAllItems();
  }

  // Wrapped at the list's width less 10 in the type's font; each row stacks with its spacing.
  CGuiListbox list(type, m_Gui.get(), 1024, 768);
  const std::string text = "a text of many short words that cannot fit on one row of the narrow list";
  list.AddTextItem("", text.c_str(), TEXT_FORMAT_CENTRE);
  const std::vector<std::string> wrapped = rows(list);
  // Makes sure that the text really wraps; on a single row the checks below would hold without any
  // wrapping.
  ASSERT_GE(wrapped.size(), 3u);
  std::string joined;
  for (const std::string& row : wrapped)
  {
    // 120 − 10 = 110 pixels is the most a row may measure.
    EXPECT_LE(font->GetTextWidth(row.c_str(), -1), 110) << row;
    // Joined with one space in place of each break. Had a word been split, the joined text would
    // have a space too many and differ from the original.
    joined += (joined.empty() ? "" : " ") + row;
  }
  EXPECT_EQ(joined, text) << "the breaks fall on the spaces";
  const CStandardlistboxItem* first = list.GetItem(0);
  EXPECT_EQ(first->GetWindow()->GetInstantTextBox("text")->GetFormat(), TEXT_FORMAT_CENTRE);
  // The row's window takes the wrap width and the font's line height, not the 100 × 16 of its
  // template.
  EXPECT_EQ(first->GetWindow()->GetSize(), CPoint<int16_t>(110, static_cast<int16_t>(lineHeight)));
  const auto count = static_cast<int32_t>(wrapped.size());
  // The spacing counts after each row, the last one included: four rows of line height 14 would
  // make 4 × (14 + 3) = 68.
  EXPECT_EQ(list.GetStackedContentSize(),
            CPoint<int16_t>(110, static_cast<int16_t>(count * (lineHeight + 3))));
  list.DeleteAllItems();
}
