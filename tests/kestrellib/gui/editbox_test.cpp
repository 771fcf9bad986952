// The edit box element and its control: the keys read from a layout file, and the control taking typed keys only while
// shown and focused.
#include "gui/editbox.h"

#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "guifixture.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

namespace
{
const char* const LAYOUT = R"(guitypes = {
  editBoxType = { name = "nameEntry" textureFile = "gfx/interface/entry.dds" font = "ui_font" text = "FE_NAME"
                  position = { x = 12 y = 34 } size = { x = 200 y = 24 } borderSize = { x = 4 y = 2 }
                  orientation = "CENTER" }
  editBoxType = { name = "plain" }
})";

class EditBoxTest : public GuiFixture
{
protected:
  void SetUp() override
  {
    // This read happens before a test has set up texts of its own, so a test that checks localised
    // text has to read the layout again.
    Read(LAYOUT);
    m_Gui.ResolveAllTypes();
  }
  // The event, offered to the box; true when it took it.
  static bool Offer(CEditBox& box, int32_t key, int32_t message)
  {
    // A fresh event for each offer, so the handled flag returned below tells about this key alone.
    CInputEvent event;
    event.InitKey(key, message);
    box.HandleEvent(event, nullptr);
    return event.handled;
  }
  static bool Typed(CEditBox& box, char c)
  {
    // The cast through unsigned char keeps a character above 127 from turning into a negative key
    // where char is signed.
    return Offer(box, static_cast<unsigned char>(c), CTextBuffer::CHARACTER_MESSAGE);
  }
};
} // namespace

TEST_F(EditBoxTest, TheTypeReadsItsKeysAndLocalisesItsText)
{
  // The text must be known before the layout is read again; the check below wants "Your name" and
  // not the key FE_NAME.
  const ScopedTexts texts("FE_NAME;Your name;\n");
  Read(LAYOUT);
  m_Gui.ResolveAllTypes();
  EXPECT_TRUE(Errors().empty());
  const auto* type = Type<CEditBoxType>("nameentry");
  ASSERT_NE(type, nullptr) << "found without regard to case";
  const CEditBoxType::SKeys& keys = type->GetKeys();
  EXPECT_EQ(keys.textureFile, CString("gfx/interface/entry.dds"));
  EXPECT_EQ(keys.font, CString("ui_font"));
  EXPECT_EQ(keys.text, CString("Your name"));
  EXPECT_EQ(keys.position, CPoint<int32_t>(12, 34));
  EXPECT_EQ(keys.size, CPoint<int32_t>(200, 24));
  EXPECT_EQ(keys.borderSize, CPoint<int32_t>(4, 2));
  EXPECT_EQ(type->GetOrientation(), ORIENTATION_CENTER);
  EXPECT_EQ(type->GetParentName(), CString());

  const auto* plain = Type<CEditBoxType>("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetOrientation(), ORIENTATION_UPPER_LEFT) << "no orientation: the upper left";
  EXPECT_EQ(plain->GetKeys().text, CString());

  CEditBox* box = m_Gui.CreateEditBox("nameEntry", nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetText(), CString("Your name")) << "the control starts with the type's text";
  EXPECT_EQ(box->GetPosition(), PackPosition(12, 34));
  EXPECT_EQ(box->GetFontName(), CString("ui_font"));
}

TEST_F(EditBoxTest, AnUnknownTypeGivesOneLineAndNoBox)
{
  EXPECT_EQ(m_Gui.CreateEditBox("missing", nullptr), nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"No edit box type 'missing'"}));
}

// Walks one box through its states in order: hidden, shown, focused, masked, without focus,
// read-only. The later steps rely on the text "ac" left by the earlier ones.
TEST_F(EditBoxTest, KeysReachTheBufferOnlyWhileShownAndFocused)
{
  CEditBox* box = m_Gui.CreateEditBox("plain", nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->CanTakeFocus()) << "hidden";
  EXPECT_FALSE(Typed(*box, 'a'));
  box->Show();
  EXPECT_TRUE(box->CanTakeFocus());
  EXPECT_FALSE(Typed(*box, 'a')) << "shown but without the focus";
  m_Gui.SetFocus(box);
  EXPECT_TRUE(box->IsActive());
  EXPECT_TRUE(box->IsCursorShown());

  for (char c : std::string("abc"))
    EXPECT_TRUE(Typed(*box, c));
  // 37 and 256 are the Windows values of VK_LEFT and WM_KEYDOWN. The cursor goes from behind 'c'
  // to between 'b' and 'c', so the backspace removes 'b' and leaves "ac".
  EXPECT_TRUE(Offer(*box, 37, 256)) << "Left";
  EXPECT_TRUE(Typed(*box, '\b'));
  EXPECT_EQ(box->GetText(), CString("ac"));
  EXPECT_EQ(box->GetDisplayedText(), CString("ac"));
  EXPECT_TRUE(Offer(*box, 0, 0)) << "an empty event is taken";
  EXPECT_FALSE(Offer(*box, 38, 256)) << "Up is left to others";
  EXPECT_FALSE(Typed(*box, '\t')) << "Tab moves the focus instead";
  box->AddExcludedCharacter(';');
  EXPECT_FALSE(Typed(*box, ';'));
  EXPECT_EQ(box->GetText(), CString("ac"));

  box->SetMask("*");
  EXPECT_EQ(box->GetDisplayedText(), CString("**")) << "a password shows its mask";
  EXPECT_EQ(box->GetText(), CString("ac"));

  m_Gui.SetFocus(nullptr);
  EXPECT_FALSE(box->IsActive());
  EXPECT_FALSE(box->IsCursorShown());
  // The box is still shown here, so the refusal below comes from its being read-only and not from
  // its being hidden.
  box->SetReadOnly(true);
  EXPECT_FALSE(box->CanTakeFocus());
}

TEST_F(EditBoxTest, TheBoxHoldsAtMostItsLimit)
{
  CEditBox* box = m_Gui.CreateEditBox("plain", nullptr);
  ASSERT_NE(box, nullptr);
  box->GetBuffer().SetNoWrap(true);
  // The limit is 250 characters. With 249 in place, "bcd" is cut to its first letter instead of
  // being refused whole, and the "e" that follows finds no room.
  box->Clear(CString(std::string(249, 'a')));
  box->GetBuffer().InsertText("bcd");
  box->GetBuffer().InsertText("e");
  EXPECT_EQ(box->GetBuffer().GetRawText(), std::string(249, 'a') + "b");
}

TEST_F(EditBoxTest, PastingTakesTheManagersClipboard)
{
  CEditBox* box = m_Gui.CreateEditBox("plain", nullptr);
  ASSERT_NE(box, nullptr);
  box->Show();
  m_Gui.SetFocus(box);
  // The typed 'x' leaves the cursor behind it, so the paste gives "xyz" and shows that the
  // clipboard text is inserted at the cursor, not put in place of the text.
  EXPECT_TRUE(Typed(*box, 'x'));
  m_Gui.SetClipboardText("yz");
  box->GetBuffer().Paste();
  EXPECT_EQ(box->GetText(), CString("xyz"));
}
