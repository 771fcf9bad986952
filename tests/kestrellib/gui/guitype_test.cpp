/*
 * Turns short layout texts into element types and compares what the types hold with what was
 * written. A test hands its text to Read, which files the types in m_Gui, then fetches one by name
 * with Type or GetType and looks at its keys. Problems with a text surface through Errors, so a
 * test checks either that the list is empty or that it holds just the expected lines. Values that
 * depend on other types, and a button's orientation, are settled later by ResolveAllTypes, so the
 * order of Read, ResolveAllTypes and the checks matters.
 */
#include "gui/guitype.h"

#include "core/byteblob.h"
#include "kestrellib/gui/guifixture.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
using GuiTypeTest = GuiFixture;
} // namespace

TEST(GuiTypeWords, OrientationWordsAreComparedExactly)
{
  // A word that is not matched gives 0, the same number as UPPER_LEFT, so a caller cannot tell a
  // misspelt word from that corner. The last rows pin this down: lower case, another spelling, an
  // empty word and a trailing blank all miss.
  const struct
  {
    const char* word;
    int32_t number;
  } cases[] = {{"UPPER_LEFT", 0},  {"UPPER_RIGHT", 1}, {"LOWER_LEFT", 2}, {"LOWER_RIGHT", 3}, {"CENTER", 4},
               {"CENTER_UP", 5},   {"CENTER_DOWN", 6}, {"center", 0},     {"CENTRE", 0},      {"", 0},
               {"CENTER_DOWN ", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(GetOrientationNumber(c.word), c.number) << c.word;
}

TEST_F(GuiTypeTest, AButtonTypeReadsEveryKeyOfAButton)
{
  // Nearly every key gets a value of its own, so a reader that stored one key in another's field
  // would be caught. Some keys fill fields of another name: "dissableSprite" goes to
  // disableSprite, "quadTextureSprite" to sprite, "origo" to font and "buttonText" to text.
  Read("guitypes = { guiButtonType = {\n"
       "\tname = \"b\" scope = \"diplomacy\"\n"
       "\tupSprite = \"u\" downSprite = \"d\" overSprite = \"o\" dissableSprite = \"x\"\n"
       "\tquadTextureSprite = \"sprite\" origo = \"font\" buttonText = \"KEY\"\n"
       "\ttooltip = \"tip_box\" tooltipText = \"TIP\" delayedTooltipText = \"LATER\" parent = \"base\"\n"
       "\tposition = { x = 3 y = -4 } size = { x = 30 y = 20 } borderSize = { x = 1 y = 2 }\n"
       "\torientation = CENTER_DOWN format = left scale = 0.5 rotation = 1.5\n"
       "\tupsound = \"us\" downsound = \"ds\" oversound = \"os\" clicksound = \"cs\"\n"
       "\tshortcut = \"ctrl+a\" luaClick = \"OnClick\"\n"
       "} }\n");
  // Checked before ResolveAllTypes on purpose: the text names the parent "base" but defines no
  // such type, and a parent that cannot be found is reported when types are resolved.
  EXPECT_TRUE(Errors().empty());
  const auto* button = Type<CGuiButtonType>("b");
  ASSERT_NE(button, nullptr);
  const CGuiButtonType::SKeys& k = button->GetKeys();
  EXPECT_EQ(button->GetScope().GetString(), "diplomacy");
  // The four names are joined so that one comparison covers both their values and their places:
  // with up and down exchanged the result would be "duox".
  EXPECT_EQ(k.upSprite.GetString() + k.downSprite.GetString() + k.overSprite.GetString() + k.disableSprite.GetString(),
            "udox");
  EXPECT_EQ(k.sprite.GetString(), "sprite");
  EXPECT_EQ(k.font.GetString(), "font");
  EXPECT_EQ(k.text.GetString(), "KEY");
  EXPECT_EQ(k.tooltip.GetString(), "tip_box");
  EXPECT_EQ(k.tooltipText.GetString(), "TIP");
  EXPECT_EQ(k.delayedTooltipText.GetString(), "LATER");
  EXPECT_EQ(button->GetParentName().GetString(), "base");
  EXPECT_EQ(k.position, CPoint<int32_t>(3, -4));
  EXPECT_EQ(k.size, CPoint<int32_t>(30, 20));
  EXPECT_EQ(k.borderSize, CPoint<int32_t>(1, 2));
  // Left is not the default, which is centre, so this shows that the word was really read.
  EXPECT_EQ(k.format, TEXT_FORMAT_LEFT);
  EXPECT_FLOAT_EQ(k.scale, 0.5f);
  EXPECT_FLOAT_EQ(k.rotation, 1.5f);
  EXPECT_EQ(k.upSound.GetString() + k.downSound.GetString() + k.overSound.GetString() + k.clickSound.GetString(),
            "usdsoscs");
  EXPECT_EQ(k.shortcut.GetString(), "ctrl+a");
  EXPECT_EQ(button->GetScriptFunction().GetString(), "OnClick");
  // The orientation word becomes its number when the type is resolved.
  EXPECT_EQ(button->GetOrientation(), ORIENTATION_UPPER_LEFT);
  // Until this call the button answers with upper left, although its word has already been read.
  // Code that needs the anchor of a button has to come after it.
  m_Gui.ResolveAllTypes();
  EXPECT_EQ(button->GetOrientation(), ORIENTATION_CENTER_DOWN);

  // The other names of a key, the default format and the words of "format".
  const struct
  {
    const char* keys;
    const char* sprite;
    const char* font;
    const char* text;
    int32_t format;
  } aliases[] = {
      {"spriteType = \"s\" font = \"f\" text = \"t\"", "s", "f", "t", TEXT_FORMAT_CENTRE},
      {"buttonFont = \"f\" format = right", "", "f", "", TEXT_FORMAT_RIGHT},
      {"format = \"centre\" format = middle", "", "", "", TEXT_FORMAT_CENTRE},
      {"format = left format = middle", "", "", "", TEXT_FORMAT_LEFT},
  };
  // In the last two rows the word "middle" is unknown and leaves the format as it stood: "left"
  // followed by "middle" stays left instead of falling back to centre.
  for (const auto& a : aliases)
  {
    // The name is the same on each pass, so the lookup below must find the type of the latest
    // text. If the first one stayed, the second row would still show the sprite "s" where it
    // expects none.
    Read(std::string("guitypes = { guiButtonType = { name = \"alias\" ") + a.keys + " } }");
    const auto* type = Type<CGuiButtonType>("alias");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetKeys().sprite.GetString(), a.sprite) << a.keys;
    EXPECT_EQ(type->GetKeys().font.GetString(), a.font) << a.keys;
    EXPECT_EQ(type->GetKeys().text.GetString(), a.text) << a.keys;
    EXPECT_EQ(type->GetKeys().format, a.format) << a.keys;
  }
}

TEST_F(GuiTypeTest, AnIconIsTwoOrThreeDimensionalByItsLastPosition)
{
  const struct
  {
    const char* keys;
    bool is3d;
  } cases[] = {
      {"position = { x = 1 y = 2 }", false},
      {"3dposition = { 1 2 3 }", true},
      {"position = { x = 1 y = 2 } 3dposition = { 1 2 3 }", true},
      {"3dposition = { 1 2 3 } position = { x = 1 y = 2 }", false},
      {"", false},
  };
  // The key read last decides. With position first and 3dposition second the icon is 3D; the same
  // two keys the other way round make it flat, and so does having neither.
  for (const auto& c : cases)
  {
    Read(std::string("guitypes = { iconType = { name = \"i\" ") + c.keys + " } }");
    const auto* icon = Type<CIconType>("i");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetKeys().is3d, c.is3d) << c.keys;
    EXPECT_TRUE(icon->IsIconType());
  }

  // The position keys stand in the order that makes the icon 3D, and "buttonMesh" is one more name
  // for the sprite field. The doubled l in "allwaystransparent" is the spelling the reader knows.
  Read("guitypes = { iconType = { name = \"full\" buttonMesh = \"mesh\" position = { x = 4 y = 5 }\n"
       "\t3dposition = { 1.5 2 -3 } scale = 2 orientation = \"LOWER_RIGHT\" frame = 3 rotation = 0.25\n"
       "\tallwaystransparent = yes } }");
  const auto* icon = Type<CIconType>("full");
  ASSERT_NE(icon, nullptr);
  const CIconType::SKeys& k = icon->GetKeys();
  EXPECT_EQ(k.sprite.GetString(), "mesh");
  // The flat position survives the 3dposition that follows it: the later key changes which kind
  // the icon is but does not wipe the other point.
  EXPECT_EQ(k.position, CPoint<int32_t>(4, 5));
  EXPECT_FLOAT_EQ(k.position3d[0], 1.5f);
  EXPECT_FLOAT_EQ(k.position3d[2], -3.0f);
  EXPECT_FLOAT_EQ(k.scale, 2.0f);
  // Turned into its number as it is read.
  EXPECT_EQ(k.orientation, ORIENTATION_LOWER_RIGHT);
  EXPECT_EQ(k.frame, 3);
  EXPECT_FLOAT_EQ(k.rotation, 0.25f);
  EXPECT_TRUE(k.alwaysTransparent);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GuiTypeTest, AListBoxTypeReadsItsKeys)
{
  // The four points use the numbers 1 to 8 once each, so a mixed-up field or a swapped x and y
  // shows at once.
  Read("guitypes = { listBoxType = { name = \"l\" parent = \"p\" background = \"bg\" position = { x = 1 y = 2 }\n"
       "\tsize = { x = 3 y = 4 } offset = { x = 5 y = 6 } borderSize = { x = 7 y = 8 } orientation = CENTER_UP\n"
       "\tpriority = 1.5 dropDown = \"dd\" heading = \"hd\" spacing = 0x10 horizontal = yes scrollbarType = \"sb\"\n"
       "\tmembername = \"m\" allwaystransparent = yes font = \"f\" textWidth = 90 textHeight = 12 textFormat = right\n"
       "} }");
  EXPECT_TRUE(Errors().empty());
  const auto* list = Type<CListBoxType>("l");
  ASSERT_NE(list, nullptr);
  const CListBoxType::SKeys& k = list->GetKeys();
  EXPECT_EQ(list->GetParentName().GetString(), "p");
  EXPECT_EQ(k.background.GetString(), "bg");
  EXPECT_EQ(k.position, CPoint<int32_t>(1, 2));
  EXPECT_EQ(k.size, CPoint<int32_t>(3, 4));
  EXPECT_EQ(k.offset, CPoint<int32_t>(5, 6));
  EXPECT_EQ(k.borderSize, CPoint<int32_t>(7, 8));
  // Correct straight after the read, with no ResolveAllTypes in between, unlike the orientation of
  // a button type.
  EXPECT_EQ(list->GetOrientation(), ORIENTATION_CENTER_UP);
  EXPECT_FLOAT_EQ(k.priority, 1.5f);
  EXPECT_EQ(k.dropDown.GetString() + k.heading.GetString(), "ddhd");
  // Written as "spacing" in the text and in hexadecimal: 0x10 is 16.
  EXPECT_EQ(k.step, 16);
  EXPECT_TRUE(k.horizontal);
  EXPECT_EQ(k.scrollbarType.GetString(), "sb");
  EXPECT_EQ(k.memberName.GetString(), "m");
  EXPECT_TRUE(k.alwaysTransparent);
  EXPECT_EQ(k.font.GetString(), "f");
  EXPECT_EQ(k.textWidth, 90);
  EXPECT_EQ(k.textHeight, 12);
  EXPECT_EQ(k.textFormat, TEXT_FORMAT_RIGHT);

  // A malformed step is the reader's to report, and the step stays.
  Read("guitypes = { listBoxType = { name = \"bad\" step = many } }");
  ASSERT_NE(Type<CListBoxType>("bad"), nullptr);
  // "step" is the other name of the "spacing" key used above. The word "many" is no number, so the
  // field keeps its default of 1 and the type itself is still filed.
  EXPECT_EQ(Type<CListBoxType>("bad")->GetKeys().step, 1);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("Malformed token: many"), std::string::npos);
}

TEST_F(GuiTypeTest, APositionTypeNamesItsPointAndReportsAnyOtherKey)
{
  // In "odd" the unknown key stands before the position. Its whole block has to be skipped for the
  // reader to reach the position, and its x and y of 1 must not end up in the point.
  Read("guitypes = { positionType = { name = \"gap\" position = { x = 0 y = 4 } } positionType = { name = \"bare\" }\n"
       "\tpositionType = { name = \"odd\" size = { x = 1 y = 1 } position = { x = -3 y = 7 } } }");
  ASSERT_NE(Type<CPositionType>("gap"), nullptr);
  EXPECT_EQ(Type<CPositionType>("gap")->GetPosition(), CPoint<int32_t>(0, 4));
  EXPECT_EQ(Type<CPositionType>("bare")->GetPosition(), CPoint<int32_t>(0, 0));
  EXPECT_EQ(Type<CPositionType>("odd")->GetPosition(), CPoint<int32_t>(-3, 7)) << "the unknown key is passed over";
  // One line for one unknown key: the x and y inside the skipped block are not reported on their
  // own, and the type without a position is no error.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("size"), std::string::npos) << Errors()[0];
}

TEST_F(GuiTypeTest, TooltipsAreTheirKeysTextsAsReadAndNoneWithoutOne)
{
  // A row is a key, a semicolon, its text and a closing semicolon. The table has to be in place
  // before Read, because the tooltip texts are looked up while the types are read.
  const std::string table = "TIP;A tip;\nLATER;Read on;\n";
  CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
  Read("guitypes = {\n"
       "\ticonType = { name = \"both\" zor_tooltip = \"TIP\" zor_tooltip_delayed = \"LATER\" }\n"
       "\ticonType = { name = \"missing\" zor_tooltip = \"NO_SUCH_KEY\" zor_tooltip_delayed = \"\" }\n"
       "\ticonType = { name = \"none\" }\n"
       "}\n");
  // The texts are the type's own: a change of language later leaves them.
  CreateTextDatabase(CByteBlob(), 1);
  const CGuiType* both = m_Gui.GetType("both");
  ASSERT_NE(both, nullptr);
  ASSERT_NE(both->GetTooltip(), nullptr);
  EXPECT_EQ(both->GetTooltip()->GetString(), "A tip");
  ASSERT_NE(both->GetDelayedTooltip(), nullptr);
  EXPECT_EQ(both->GetDelayedTooltip()->GetString(), "Read on");
  // "missing" has a key that the table lacks and an empty key, and "none" has no tooltip keys at
  // all. Each case gives a null pointer, not an empty text, and none of them is logged.
  for (const char* name : {"missing", "none"})
  {
    ASSERT_NE(m_Gui.GetType(name), nullptr);
    EXPECT_EQ(m_Gui.GetType(name)->GetTooltip(), nullptr) << name;
    EXPECT_EQ(m_Gui.GetType(name)->GetDelayedTooltip(), nullptr) << name;
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GuiTypeTest, AButtonTypeTakesWhatItLacksFromItsParentChainAndTheWalkEndsOnLoopsAndUnknownNames)
{
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/buttons.gui", std::ios::binary);
  // The empty braces make the end-of-stream iterator, so the whole file becomes one string. If the
  // file cannot be opened the string is empty, and the first row below fails for want of its type.
  Read(std::string(std::istreambuf_iterator<char>(file), {}), "interface/buttons.gui");
  // The parent chains are walked here, so the table below holds the values after inheritance and
  // not those in the file.
  m_Gui.ResolveAllTypes();
  const struct
  {
    const char* name;
    const char* sprite;
    const char* tooltipText;
    const char* delayedTooltipText;
    const char* font;
    int32_t orientation;
    int32_t format;
  } cases[] = {
      {"button_base", "GFX_sample_strip", "BASE_TIP", "BASE_MORE", "", ORIENTATION_UPPER_LEFT, TEXT_FORMAT_CENTRE},
      // Through the middle type, which sets neither sprite nor texts; the font is not inherited.
      {"button_leaf", "GFX_sample_strip", "LEAF_TIP", "BASE_MORE", "", ORIENTATION_CENTER_DOWN, TEXT_FORMAT_LEFT},
      {"button_middle", "GFX_sample_strip", "BASE_TIP", "BASE_MORE", "ui_font", ORIENTATION_UPPER_LEFT,
       TEXT_FORMAT_CENTRE},
      {"button_own_sprite", "GFX_sample_block", "BASE_TIP", "BASE_MORE", "", ORIENTATION_UPPER_LEFT, TEXT_FORMAT_CENTRE},
      // No parent: the texts stay empty; the orientation word is compared exactly.
      {"button_plain", "GFX_sample_block", "", "", "", ORIENTATION_UPPER_LEFT, TEXT_FORMAT_CENTRE},
      {"button_orphan", "", "Please add Text", "Please add Text To the delayTooltip", "", ORIENTATION_UPPER_LEFT,
       TEXT_FORMAT_CENTRE},
      {"button_loop_a", "", "Please add Text", "Please add Text To the delayTooltip", "", ORIENTATION_UPPER_LEFT,
       TEXT_FORMAT_CENTRE},
      {"button_loop_b", "", "Please add Text", "Please add Text To the delayTooltip", "", ORIENTATION_UPPER_LEFT,
       TEXT_FORMAT_CENTRE},
      {"button_origo", "", "", "", "title_font", ORIENTATION_UPPER_LEFT, TEXT_FORMAT_RIGHT},
  };
  // The placeholder texts separate two cases. "button_plain" has no parent and keeps empty texts,
  // while "button_orphan" and the two loop types have a walk that fails, and get "Please add Text"
  // and its delayed counterpart.
  for (const auto& c : cases)
  {
    const auto* type = Type<CGuiButtonType>(c.name);
    ASSERT_NE(type, nullptr) << c.name;
    const CGuiButtonType::SKeys& k = type->GetKeys();
    EXPECT_EQ(k.sprite.GetString(), c.sprite) << c.name;
    EXPECT_EQ(k.tooltipText.GetString(), c.tooltipText) << c.name;
    EXPECT_EQ(k.delayedTooltipText.GetString(), c.delayedTooltipText) << c.name;
    EXPECT_EQ(k.font.GetString(), c.font) << c.name;
    EXPECT_EQ(type->GetOrientation(), c.orientation) << c.name;
    EXPECT_EQ(k.format, c.format) << c.name;
  }
  // One line for each walk that ended on a name: the unknown one and each way into the loop.
  std::vector<std::string> errors = Errors();
  // Sorted, so that the comparison does not depend on the order in which the types are resolved.
  std::sort(errors.begin(), errors.end());
  // The parent in a message is the name on which the walk stopped, not always the one written in
  // the type: for the loop types it is the type the walk started from. Comparing the whole list
  // also proves that the other buttons logged nothing.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Unexpected parent 'button_loop_a' of button type 'button_loop_a': no button type, or one that "
                        "leads back into the chain",
                        "Unexpected parent 'button_loop_b' of button type 'button_loop_b': no button type, or one that "
                        "leads back into the chain",
                        "Unexpected parent 'no_such_button' of button type 'button_orphan': no button type, or one "
                        "that leads back into the chain",
                    }));
}
