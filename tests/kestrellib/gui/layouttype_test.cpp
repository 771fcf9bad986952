// The placement element types of the layout files (layouts of named points, overlapping-elements boxes, owner-drawn
// 3D GUI areas, 3D buttons) as read, inherited and built into windows; the overlapping box's fanned layout and
// stacking; element keywords and keys the readers do not know.
#include "gui/layouttype.h"

#include "gui/3dbuttontype.h"
#include "gui/3dguielement.h"
#include "gui/3dguitype.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/overlappingelementsbox.h"
#include "gui/packedposition.h"
#include "gui/windowtype.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/customdraw2dobject.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Adds a GUI manager to the graphics of the mesh fixture, with a log that keeps errors for the
// tests to search.
class LayoutTypeTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    // The base class has to be set up first, because the manager is built on its graphics.
    m_Gui = std::make_unique<CGui>(m_Graphics.get());
  }
  void TearDown() override
  {
    // The manager goes before the base class is torn down, since it was given a plain pointer to
    // the graphics.
    m_Gui.reset();
    MeshFixture::TearDown();
  }
  // Reads and resolves in one go, so the tests here see types with their inherited values filled
  // in. The file name turns up again in the messages about unknown statements.
  void Read(const char* text)
  {
    m_Gui->ReadFile(*MakeReader(text, false, "interface/layouts.gui"));
    m_Gui->ResolveAllTypes();
  }
  // Null both for an unknown name and for a type of another class, as the cast fails on either.
  template <typename T> T* Type(const char* name) const { return dynamic_cast<T*>(m_Gui->GetType(name)); }
  // The x of each item, in item order.
  static std::vector<int32_t> Xs(const COverlappingElementsBox& box)
  {
    std::vector<int32_t> xs;
    for (CStandardlistboxItem* item : box.GetItems())
      xs.push_back(PackedX(item->GetPosition()));
    return xs;
  }
  // The items' windows in drawing order (earliest first), as their indexes in the box.
  static std::vector<int32_t> Stacking(const COverlappingElementsBox& box)
  {
    // Walks the children of the box's background in list order and looks up which item's window
    // each one is the root of. Children that belong to no item are passed over, and an item
    // without a window still uses up its index. With the middle one of three cards on top the
    // result is 0, 2, 1.
    std::vector<int32_t> order;
    for (const CGraphicalObject* child = box.GetBackground()->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling())
    {
      int32_t index = 0;
      for (CStandardlistboxItem* item : box.GetItems())
      {
        if (item->GetWindow() != nullptr && item->GetWindow()->GetRootObject() == child)
          order.push_back(index);
        ++index;
      }
    }
    return order;
  }

  bool Logged(const std::string& part) const
  {
    // Searches for a part of a line, so a test can name just the telling words of a message.
    for (const SLoggedLine& line : m_Log.Lines())
      if (line.text.find(part) != std::string::npos)
        return true;
    return false;
  }

  RecordingLog m_Log{LOG_KESTREL_ERROR};
  std::unique_ptr<CGui> m_Gui;
};

// A card is 40 wide and the spacing is 5, so cards that fit lie 45 apart in a row 200 wide. The
// card has a button so that the hover can rest on something inside an item.
const char* const CARDS = R"(guitypes = {
  windowType = { name = "card" size = { x = 40 y = 60 } guiButtonType = { name = "face" } }
  OverlappingElementsBoxType = { name = "hand" position = { x = 10 y = 20 } size = { x = 200 y = 60 }
                                 format = centre spacing = 5 }
  OverlappingElementsBoxType = { name = "rightHand" size = { x = 200 y = 60 } format = right spacing = 5
                                 first_on_top = yes }
})";
} // namespace

TEST_F(LayoutTypeTest, LayoutsFindTheirPositionsByNameWithoutCase)
{
  Read(R"(guitypes = {
    layout = { name = "topbar"
      positionType = { name = "Flag" position = { x = 4 y = 8 } }
      positionType = { name = "money" position = { x = 100 y = -3 } }
    }
    positionType = { name = "loose" position = { x = 1 y = 2 } }
  })");
  const auto* layout = Type<CLayoutType>("topbar");
  ASSERT_NE(layout, nullptr);
  const struct
  {
    // The first rows find a point whatever the case of the letters. "loose" exists in the same
    // text but outside the layout, and must not be found through it.
    const char* name;
    bool found;
    CPoint<int32_t> position;
  } cases[] = {{"flag", true, {4, 8}}, {"FLAG", true, {4, 8}}, {"MoNeY", true, {100, -3}}, {"loose", false, {}}, {"", false, {}}};
  for (const auto& c : cases)
  {
    const CPositionType* position = FindPosition(layout, c.name);
    ASSERT_EQ(position != nullptr, c.found) << c.name;
    if (position != nullptr)
    {
      EXPECT_EQ(position->GetPosition(), c.position) << c.name;
    }
  }
  // FindPosition accepts a null layout and answers null, so its callers need not check the layout
  // first.
  EXPECT_EQ(FindPosition(nullptr, "flag"), nullptr);
  EXPECT_EQ(m_Gui->GetType("flag"), nullptr) << "a layout's points are its own, not the manager's";
  EXPECT_NE(Type<CPositionType>("loose"), nullptr);
}

TEST_F(LayoutTypeTest, OverlappingBoxTypesReadTheirFormatsSpacingAndAnchor)
{
  Read(R"(guitypes = {
    OverlappingElementsBoxType = { name = "a" format = center orientation = "LOWER_RIGHT" first_on_top = yes
                                   position = { x = 3 y = 4 } size = { x = 50 y = 60 } parent = "other" }
    OverlappingElementsBoxType = { name = "b" format = "centre" spacing = 7 }
    OverlappingElementsBoxType = { name = "c" format = right spacing = many }
    OverlappingElementsBoxType = { name = "d" format = sideways }
    OverlappingElementsBoxType = { name = "e" format = left }
  })");
  // "a", "d" and "e" give no spacing and show the default of 1, which "c" also keeps as "many" is
  // no number. Both spellings of centre are accepted, quoted or not, and the unknown word
  // "sideways" leaves the format at left.
  const struct
  {
    const char* name;
    int32_t format;
    int32_t spacing;
  } cases[] = {{"a", OVERLAPPING_CENTRE, 1}, {"b", OVERLAPPING_CENTRE, 7}, {"c", OVERLAPPING_RIGHT, 1},
               {"d", OVERLAPPING_LEFT, 1},   {"e", OVERLAPPING_LEFT, 1}};
  for (const auto& c : cases)
  {
    const auto* type = Type<COverlappingElementsBoxType>(c.name);
    ASSERT_NE(type, nullptr) << c.name;
    EXPECT_EQ(type->GetKeys().format, c.format) << c.name;
    EXPECT_EQ(type->GetKeys().spacing, c.spacing) << c.name;
  }
  const auto* a = Type<COverlappingElementsBoxType>("a");
  EXPECT_EQ(a->GetKeys().orientation, ORIENTATION_LOWER_RIGHT);
  EXPECT_TRUE(a->GetKeys().firstOnTop);
  EXPECT_EQ(a->GetKeys().position, CPoint<int32_t>(3, 4));
  EXPECT_EQ(a->GetKeys().size, CPoint<int32_t>(50, 60));
  // The parent is kept here as a plain name; the text defines no type called "other".
  EXPECT_EQ(a->GetParentName(), "other");
  EXPECT_FALSE(Type<COverlappingElementsBoxType>("b")->GetKeys().firstOnTop);
  EXPECT_TRUE(Logged("many")) << "a spacing that is no number is reported";
}

TEST_F(LayoutTypeTest, OverlappingBoxFansItsItemsOutWhenTheyDoNotFit)
{
  Read(CARDS);
  struct SCase
  {
    const char* type;
    int32_t items;
    std::vector<int32_t> xs;
  };
  // Three centred cards count as 3 * 45 = 135 pixels, the spacing after the last one included:
  // (200 - 135) / 2 gives 32, then 77 and 122. Ten cards would need 450 pixels, so the step
  // shrinks until they overlap. On the right the last card stands at 165 and each earlier one 45
  // further left.
  const SCase cases[] = {
      {"hand", 3, {32, 77, 122}},
      // Ten cards take a step of 16: each hides 24 pixels of the one before.
      {"hand", 10, {19, 35, 51, 67, 83, 99, 115, 131, 147, 163}},
      // Right-aligned rows end at the right start and grow leftwards.
      {"rightHand", 3, {75, 120, 165}},
  };
  for (const SCase& c : cases)
  {
    // The box is built straight from its type, outside any window, so the test holds and deletes
    // it.
    std::unique_ptr<COverlappingElementsBox> box(
        Type<COverlappingElementsBoxType>(c.type)->CreateOverlappingElementsBoxFromType(m_Graphics.get(), nullptr));
    box->Show();
    for (int32_t n = 0; n < c.items; ++n)
      box->AddItem(new CStandardlistboxItem(m_Gui.get(), 0, "card"), true);
    // Compared only after the last item is in, because the places depend on how many items share
    // the row.
    EXPECT_EQ(Xs(*box), c.xs) << c.type << " " << c.items;
  }
}

TEST_F(LayoutTypeTest, OverlappingBoxDrawsTheFirstOnTopWhenAskedAndTheHoveredItemAboveAll)
{
  Read(CARDS);
  std::unique_ptr<COverlappingElementsBox> left(
      Type<COverlappingElementsBoxType>("hand")->CreateOverlappingElementsBoxFromType(m_Graphics.get(), nullptr));
  std::unique_ptr<COverlappingElementsBox> right(
      Type<COverlappingElementsBoxType>("rightHand")->CreateOverlappingElementsBoxFromType(m_Graphics.get(), nullptr));
  // Both boxes get the same three cards, so the reversed order of the second comes from its type
  // and not from its contents.
  for (COverlappingElementsBox* box : {left.get(), right.get()})
  {
    box->Show();
    for (int32_t n = 0; n < 3; ++n)
      box->AddItem(new CStandardlistboxItem(m_Gui.get(), 0, "card"), true);
  }
  EXPECT_EQ(Stacking(*left), (std::vector<int32_t>{0, 1, 2})) << "later items draw over earlier ones";
  EXPECT_EQ(Stacking(*right), (std::vector<int32_t>{2, 1, 0})) << "first_on_top draws the first last";

  // The node after the head, which is the item with index 1.
  CStandardlistboxItem* middle = left->GetItems().GetHead()->next->value;
  // Hovering over the card's own window and over a button inside it must have the same effect, so
  // the box has to recognise the descendants of its items too.
  const std::vector<CGuiObject*> hovers = {middle->GetWindow(), middle->GetWindow()->GetButton("face")};
  for (CGuiObject* hover : hovers)
  {
    ASSERT_NE(hover, nullptr);
    m_Gui->SetHoverObject(hover);
    // The new order is made in Update, not when the hover changes. Card 1 moves to the end of the
    // drawing order, on top of the rest, while 0 and 2 keep their order.
    left->Update(nullptr);
    EXPECT_EQ(Stacking(*left), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_TRUE(left->Contains(hover));
    EXPECT_FALSE(right->Contains(hover));
  }
  m_Gui->SetHoverObject(nullptr);
  // With nothing hovered the next Update restores the item order, so a raised card does not stay
  // on top.
  left->Update(nullptr);
  EXPECT_EQ(Stacking(*left), (std::vector<int32_t>{0, 1, 2}));

  left->DeleteAllItems();
  EXPECT_EQ(left->GetItemCount(), 0);
}

TEST_F(LayoutTypeTest, ThreeDGuiAreasArePlacedOnlyByTheirTwoExactAnchorWords)
{
  Read(R"(guitypes = {
    windowType = { name = "view" size = { x = 300 y = 200 }
      threeDguiType = { name = "lowerLeft" orientation = "LOWER_LEFT" position = { x = 10 y = 20 } size = { x = 64 y = 48 } }
      threeDguiType = { name = "centre" orientation = "CENTRE" position = { x = 10 y = 20 } }
      threeDguiType = { name = "center" orientation = "CENTER" position = { x = 10 y = 20 } }
      threeDguiType = { name = "none" position = { x = 10 y = 20 } }
      threeDguiType = { name = "origin" orientation = "LOWER_LEFT" }
    }
  })");
  const auto* view = Type<CWindowType>("view");
  ASSERT_NE(view, nullptr);
  // For "lowerLeft" on 1024 by 768, x is 10 + 512 = 522 and y is 20 + 384 - 768 = -364. The screen
  // of height 767 in the "origin" row shows the rounding: half of it is 383, and 383 - 767 = -384.
  // "CENTER" is not an anchor word here and gives (0, 0), as having no orientation does; the
  // position of (10, 20) is then left out.
  const struct
  {
    const char* name;
    CPoint<int32_t> screen;
    CPoint<int32_t> place;
  } cases[] = {
      {"lowerLeft", {1024, 768}, {522, -364}}, {"centre", {1024, 768}, {10, 1536}}, {"center", {1024, 768}, {0, 0}},
      {"none", {1024, 768}, {0, 0}},           {"origin", {1024, 767}, {512, -384}},
  };
  for (const auto& c : cases)
  {
    // The areas are written inside the window type, so they are looked up among its children and
    // not in the manager. The cast gives null if the child is of another kind.
    const auto* type = dynamic_cast<const C3dGuiType*>(view->FindChildType(c.name));
    ASSERT_NE(type, nullptr) << c.name;
    EXPECT_EQ(type->GetPlacement(c.screen), c.place) << c.name << " on " << c.screen.y;
  }
  // An area without a size key has a size of zero.
  EXPECT_EQ(dynamic_cast<const C3dGuiType*>(view->FindChildType("centre"))->GetKeys().size, CPoint<int32_t>(0, 0));
}

TEST_F(LayoutTypeTest, AWindowBuildsItsThreeDGuiAreaAndItsOverlappingBox)
{
  Read(R"(guitypes = {
    windowType = { name = "card" size = { x = 40 y = 60 } }
    windowType = { name = "view" size = { x = 300 y = 200 }
      threeDguiType = { name = "globe" orientation = "LOWER_LEFT" position = { x = 10 y = 20 } size = { x = 64 y = 48 } }
      OverlappingElementsBoxType = { name = "cards" size = { x = 200 y = 60 } spacing = 5 }
    }
  })");
  CFixedWindow* window = Type<CWindowType>("view")->CreateWindow(m_Graphics.get(), m_Gui.get(), nullptr, nullptr, 1280, 1024);
  // Found although the text spells it "globe": the window looks its areas up without regard to
  // case.
  C3dGuiElement* globe = window->Get3dGui("GLOBE");
  ASSERT_NE(globe, nullptr);
  EXPECT_EQ(globe->GetWidth(), 64);
  EXPECT_EQ(globe->GetHeight(), 48);
  // The lower left anchor on this screen of 1280 by 1024 gives x = 10 + 640 = 650 and, on the next
  // line, y = 20 + 512 - 1024 = -492.
  EXPECT_EQ(globe->GetX(), 10 + 640);
  EXPECT_EQ(globe->GetY(), 20 + 512 - 1024);
  // The area's drawing is a child of the window's root, which makes it part of the window's own
  // tree.
  EXPECT_EQ(globe->GetDrawing()->GetParent(), window->GetRootObject());
  COverlappingElementsBox* cards = window->GetOverlappingElementsBox("cards");
  ASSERT_NE(cards, nullptr);
  // A lookup goes by kind as well as name: "globe" exists in this window but is no overlapping
  // box, so the answer is null.
  EXPECT_EQ(window->GetOverlappingElementsBox("globe"), nullptr);
  EXPECT_TRUE(window->Contains(cards));
  EXPECT_TRUE(window->Contains(globe));

  // Showing and hiding the window has to reach the area and the box, which are not shown or hidden
  // by themselves anywhere in this test.
  window->Show();
  EXPECT_TRUE(globe->IsVisible());
  EXPECT_TRUE(cards->IsVisible());
  cards->AddItem(new CStandardlistboxItem(m_Gui.get(), 0, "card"), true);
  cards->AddItem(new CStandardlistboxItem(m_Gui.get(), 0, "card"), true);
  // From the left the row starts at 0, and the second card follows at 40 + 5 = 45.
  EXPECT_EQ(Xs(*cards), (std::vector<int32_t>{0, 45})) << "left is this type's default";
  window->Hide();
  EXPECT_FALSE(globe->IsVisible());
  EXPECT_FALSE(cards->IsVisible());
}

TEST_F(LayoutTypeTest, ThreeDGuiAreaHandsEveryEventToItsObserversAndDrawsThroughItsOwner)
{
  // Counts the events it is handed. It is declared before the element, as is the type, so both
  // outlive the element that was given their addresses.
  struct SObserver : CGuiInputObserver
  {
    void OnInput(CInputEvent& event, CMouse*) override { ++events; }
    int32_t events = 0;
  } observer;
  C3dGuiType type;
  C3dGuiElement element(&type, m_Gui.get(), m_Graphics.get(), nullptr, 64, 48, 100, 50);
  element.AddObserver(&observer);
  CInputEvent event;
  // The same event is handed over twice and counted twice, so nothing is filtered out as a repeat.
  element.HandleEvent(event, nullptr);
  element.HandleEvent(event, nullptr);
  EXPECT_EQ(observer.events, 2);

  CCustomDraw2dObject* drawing = element.GetDrawing();

  int32_t drawn = 0;
  // The lambda captures nothing, so that it can be passed as a plain callback; the counter travels
  // through the user pointer instead.
  const auto count = [](void* user, const Matrix4*) { ++*static_cast<int32_t*>(user); };
  // Three renders, of which only the last may draw: the first has no callback, the second a
  // callback but a null user value. The callback writes through that pointer without a check, so
  // the second render must not call it.
  drawing->Render(m_Graphics.get(), nullptr, nullptr, 0.0f, 0, 0);
  drawing->SetCallback(count, nullptr);
  drawing->Render(m_Graphics.get(), nullptr, nullptr, 0.0f, 0, 0);
  EXPECT_EQ(drawn, 0) << "without an owner's value nothing is drawn";
  drawing->SetCallback(count, &drawn);
  drawing->Render(m_Graphics.get(), nullptr, nullptr, 0.0f, 0, 0);
  EXPECT_EQ(drawn, 1);
}

TEST_F(LayoutTypeTest, ThreeDButtonTypesInheritWhatTheyLackAndKeepTheirCaptionKey)
{
  Read(R"(guitypes = {
    3dButtonType = { name = "base" buttonMesh = "shield" position = { x = 10 y = 20 } tooltip = "tipBox"
                     buttonText = "CAPTION_KEY" buttonFont = "vic_18" 3dposition = { 1 2 3 } }
    3dButtonType = { name = "unplaced" parent = "base" position = { x = -1 y = -1 } }
    3dButtonType = { name = "origin" parent = "base" position = { x = 0 y = 0 } textureFile = "gfx/shield.dds" }
    3dButtonType = { name = "bare" parent = "nameless" }
    3dButtonType = { name = "alone" }
    3dButtonType = { name = "loopA" parent = "loopB" }
    3dButtonType = { name = "loopB" parent = "loopC" }
    3dButtonType = { name = "loopC" parent = "loopA" }
  })");
  const auto* unplaced = Type<C3dButtonType>("unplaced");
  ASSERT_NE(unplaced, nullptr);
  // A position of (-1, -1) counts as not given, so the parent's (10, 20) takes its place. The
  // "origin" type shows that (0, 0) is a real position and is kept.
  EXPECT_EQ(unplaced->GetKeys().position, CPoint<int32_t>(10, 20));
  EXPECT_EQ(unplaced->GetKeys().mesh, "shield");
  EXPECT_EQ(unplaced->GetKeys().tooltip, "tipBox");
  EXPECT_EQ(unplaced->GetKeys().text, "CAPTION_KEY") << "localised only when a control is built";
  EXPECT_EQ(unplaced->GetKeys().font, "vic_18");
  // "base" has no tooltip text to pass on, so at the end of the chain the type gets the
  // placeholder instead.
  EXPECT_EQ(unplaced->GetKeys().tooltipText, "Please add Text");
  // The parent's third coordinate is 3, so a copied point would show here.
  EXPECT_EQ(unplaced->GetKeys().position3d[2], 0.0f) << "the 3D position is never inherited";
  const auto* origin = Type<C3dButtonType>("origin");
  EXPECT_EQ(origin->GetKeys().position, CPoint<int32_t>(0, 0));
  EXPECT_EQ(origin->GetKeys().texture, "gfx/shield.dds");
  const auto* base = Type<C3dButtonType>("base");
  EXPECT_EQ(base->GetKeys().position3d[0], 1.0f);
  EXPECT_EQ(base->GetKeys().position3d[2], 3.0f);
  // "base" has no parent, so nothing is filled in: its own tooltip stays and the text it lacks
  // stays empty.
  EXPECT_EQ(base->GetKeys().tooltip, "tipBox");
  EXPECT_TRUE(base->GetKeys().tooltipText.IsEmpty()) << "no chain, no default texts";

  // "bare" names a parent that does not exist, and the loop types lead from A to B to C and back
  // to A. Both walks end without finding a value, and the placeholders fill the tooltip fields
  // while the mesh stays empty.
  for (const char* name : {"bare", "loopA", "loopB"})
  {
    const auto* type = Type<C3dButtonType>(name);
    EXPECT_EQ(type->GetKeys().tooltip, "NOTOOLTIP") << name;
    EXPECT_EQ(type->GetKeys().delayedTooltipText, "Please add Text To the delayTooltip") << name;
    EXPECT_TRUE(type->GetKeys().mesh.IsEmpty()) << name;
  }
  // Has no parent, and so gets no placeholder, unlike the types whose walk failed.
  EXPECT_TRUE(Type<C3dButtonType>("alone")->GetKeys().tooltip.IsEmpty());
  EXPECT_TRUE(Logged("nameless"));
}

TEST_F(LayoutTypeTest, UnknownElementKeywordsAndKeysAreReportedAndTheRestBuilds)
{
  // The unknown element at the top holds a nested block. The reader has to skip to the matching
  // bracket, since stopping at the first closing one would upset the reading of the types after
  // it.
  Read(R"(guitypes = {
    spriteType = { name = "odd" size = { x = 1 y = 1 } nested = { deep = 1 } }
    windowType = { name = "panel" size = { x = 100 y = 50 }
      guiButtonType = { name = "ok" position = { x = 5 y = 5 } }
      spriteType = { name = "gizmo" }
    }
    OverlappingElementsBoxType = { name = "hand" sparkle = 3 }
    layout = { name = "places" glitter = "x" }
  })");
  // An unknown element leaves no type behind, even though it has a name.
  EXPECT_EQ(m_Gui->GetType("odd"), nullptr);
  ASSERT_NE(Type<COverlappingElementsBoxType>("hand"), nullptr);
  ASSERT_NE(Type<CLayoutType>("places"), nullptr);
  EXPECT_TRUE(Logged("Unexpected token: spriteType"));
  // The message gives the key with its value and the name of the file, as handed over in Read; the
  // types holding such keys are still filed.
  EXPECT_TRUE(Logged("Unknown gui statement 'sparkle = 3' in interface/layouts.gui"));
  EXPECT_TRUE(Logged("Unknown gui statement 'glitter = x' in interface/layouts.gui"));

  // The window is built from what was understood: the button before the unknown element is there,
  // and the unknown element gives no child.
  CFixedWindow* panel = Type<CWindowType>("panel")->CreateWindow(m_Graphics.get(), m_Gui.get(), nullptr, nullptr, 1280, 1024);
  EXPECT_NE(panel->GetButton("ok"), nullptr);
  EXPECT_EQ(panel->FindChild("gizmo"), nullptr);
}
