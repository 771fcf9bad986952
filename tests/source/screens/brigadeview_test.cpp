// The details view of one brigade, ship or air wing: which of a ship's buttons show and work, the name field
// renaming the sub-unit by command when the view closes, one view per sub-unit, the view a row of the unit panel
// opens (the golden pictures), its statistics rows and a ship's component strip with their tooltips.
#include "screens/brigadeview/brigadeview.h"

#include "country/country.h"
#include "gui/button.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "screens/brigadeview/brigadestats.h"
#include "screens/brigadeview/brigadestatsentry.h"
#include "screens/brigadeview/shipslotentry.h"
#include "screens/combat/confirmmakepride.h"
#include "screens/combat/sunkenshipsview.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "screens/unitpanel/subunitentry.h"
#include "screens/unitpanel/subunitswindow.h"
#include "source/screens/screenfixture.h"
#include "support/countryworld.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
class BrigadeViewTest : public InGameScreenTest
{
protected:
  void Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    ASSERT_TRUE(m_Application->RunPass());
  }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  // The first sub-unit of the country's units of the kind.
  static CSubUnit* First(const char* owner, bool (CUnit::*kind)() const)
  {
    for (CUnit* unit : Tag(owner).GetCountry()->GetUnits())
      if (unit != nullptr && (unit->*kind)() && !unit->GetSubUnits().empty())
        return unit->GetSubUnits().front().get();
    return nullptr;
  }
  CBrigadeView* Open(const CSubUnit& subUnit)
  {
    auto owned = std::make_unique<CBrigadeView>(subUnit, m_Screen);
    CBrigadeView* view = owned.get();
    m_Screen->AddUpdateable(std::move(owned));
    return view;
  }
  // The player's first ship, armed with the sample's anti-air battery at levels 0 and 1 and a launcher that has no
  // picture of its own (the sample's ships start without components).
  CSubUnit* ArmedShip()
  {
    CSubUnit* ship = First("EGT", &CUnit::IsNavy);
    if (ship == nullptr)
      return nullptr;
    const CSubUnitDataBase& types = *GetSubUnitDataBase();
    ship->AddSlotComponent(*types.GetSubUnit("mr_aa_complex"), nullptr, 0);
    ship->AddSlotComponent(*types.GetSubUnit("mr_aa_complex"), nullptr, 1);
    ship->AddSlotComponent(*types.GetSubUnit("slbm_complex"), nullptr, 0);
    return ship;
  }
  static CButton* Button(const CBrigadeView& view, const char* name) { return view.GetWindow()->GetButton(name); }
  size_t Count(bool (*is)(CUpdateable*)) const
  {
    size_t count = 0;
    for (const std::unique_ptr<CUpdateable>& updateable : m_Screen->GetUpdateables())
      count += is(updateable.get()) ? 1 : 0;
    return count;
  }

  CInGameScreen* m_Screen = nullptr;
};
} // namespace

// A brigade and an air wing show neither ship button. A ship that sank nothing has "sunk" disabled until a ship
// it sank joins the game's sunk ships; "make_pride" is hidden for a type that cannot be the pride, and for one
// that can it is disabled while the ship is the pride. Each button opens its view or question.
TEST_F(BrigadeViewTest, TheShipButtonsFollowTheKindTheSunkShipsAndThePride)
{
  LetCarriersBePride();
  Launch();
  for (CSubUnit* other : {First("EGT", &CUnit::IsArmy), First("EGT", &CUnit::IsAir)})
  {
    ASSERT_NE(other, nullptr);
    CBrigadeView* view = Open(*other);
    ASSERT_NE(view->GetWindow(), nullptr);
    Frame();
    EXPECT_FALSE(Button(*view, "sunk")->IsVisible()) << other->GetDefinition().GetName().GetString();
    EXPECT_FALSE(Button(*view, "make_pride")->IsVisible()) << other->GetDefinition().GetName().GetString();
  }

  CSubUnit* ship = nullptr;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    for (const auto& sub : unit->GetSubUnits())
      if (unit->IsNavy() && !sub->GetDefinition().CanBePride() && ship == nullptr)
        ship = sub.get();
  CSubUnit* victim = First("DUN", &CUnit::IsNavy);
  ASSERT_NE(ship, nullptr);
  ASSERT_NE(victim, nullptr);
  CBrigadeView* view = Open(*ship);
  Frame();
  EXPECT_TRUE(Button(*view, "sunk")->IsVisible());
  EXPECT_TRUE(Button(*view, "sunk")->IsDisabledState());
  victim->SetSunkBy(ship);
  State().AddSunkShip(victim->GetUnit()->RemoveSubUnit(victim));
  Frame();
  EXPECT_FALSE(Button(*view, "sunk")->IsDisabledState());
  const auto isSunkView = [](CUpdateable* u) { return dynamic_cast<CSunkenShipsView*>(u) != nullptr; };
  const auto isPrideQuestion = [](CUpdateable* u) { return dynamic_cast<CConfirmMakePride*>(u) != nullptr; };
  SClickAccess::Click(Button(*view, "sunk"));
  SClickAccess::Click(Button(*view, "sunk"));
  Frame();
  EXPECT_EQ(Count(isSunkView), 2U) << "every click opens a further view";

  EXPECT_FALSE(Button(*view, "make_pride")->IsVisible());
  SClickAccess::Click(Button(*view, "close"));

  CSubUnit* carrier = nullptr;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    for (const auto& sub : unit->GetSubUnits())
      if (unit->IsNavy() && sub->GetDefinition().CanBePride() && carrier == nullptr)
        carrier = sub.get();
  ASSERT_NE(carrier, nullptr) << "the world's carriers may be the pride";
  view = Open(*carrier);
  Frame();
  EXPECT_TRUE(Button(*view, "make_pride")->IsVisible());
  EXPECT_FALSE(Button(*view, "make_pride")->IsDisabledState());
  SClickAccess::Click(Button(*view, "make_pride"));
  Frame();
  EXPECT_EQ(Count(isPrideQuestion), 1U);
  carrier->SetPride(true);
  Frame();
  EXPECT_TRUE(Button(*view, "make_pride")->IsDisabledState());
}

// The name typed is trimmed at both ends; an empty, blank or unchanged name gives none to post.
TEST(BrigadeViewNameTest, TheTypedNameIsTrimmedAndOnlyANewOneIsPosted)
{
  const struct
  {
    const char* typed;
    const char* posted;
  } cases[] = {{"", ""},           {"   \t ", ""},          {"Old", ""},          {"  Old\n", ""},
               {"New", "New"},     {" \tNew Name \n", "New Name"}, {"\nOld two\t", "Old two"}};
  for (const auto& c : cases)
    EXPECT_EQ(CBrigadeView::GetNewName(CString(c.typed), CString("Old")), CString(c.posted)) << c.typed;
}

// Closing renames by the session's command; a sub-unit gone closes its view with no rename and no second view of
// one sub-unit opens from its row.
TEST_F(BrigadeViewTest, ClosingRenamesByCommandAndAGoneSubUnitClosesItsView)
{
  Launch();
  CSubUnit* brigade = First("EGT", &CUnit::IsArmy);
  ASSERT_NE(brigade, nullptr);
  const CString before = brigade->GetName();
  CBrigadeView* view = Open(*brigade);
  EXPECT_EQ(CBrigadeView::FindOpen(*m_Screen, brigade->GetId()), view);
  view->GetWindow()->GetEditBox("subunit_name")->Clear(CString("  The Iron Guard \t"));
  Frame();
  EXPECT_EQ(brigade->GetName(), before) << "renamed only when the view closes";
  SClickAccess::Click(Button(*view, "close"));
  Frame();
  Frame();
  EXPECT_EQ(CBrigadeView::FindOpen(*m_Screen, brigade->GetId()), nullptr);
  EXPECT_EQ(brigade->GetName(), CString("The Iron Guard"));

  CSubUnit* ship = First("EGT", &CUnit::IsNavy);
  ASSERT_NE(ship, nullptr);
  const CID id = ship->GetId();
  view = Open(*ship);
  view->GetWindow()->GetEditBox("subunit_name")->Clear(CString("Never Named"));
  ship->GetUnit()->RemoveSubUnit(ship).reset();
  Frame();
  Frame();
  EXPECT_EQ(CBrigadeView::FindOpen(*m_Screen, id), nullptr);
}

namespace
{
class BrigadeViewGLTest : public SdlClickTest<BrigadeViewTest>
{
protected:
  // The sub-unit's row in the unit panel of its unit, selected alone, with the rows unfolded; null without one.
  CSubUnitEntry* RowOf(const CSubUnit& subUnit)
  {
    m_Screen->Deselect(nullptr);
    m_Screen->Select(subUnit.GetUnit());
    Frame();
    auto* rows = m_Screen->GetSingleUnitPanel()->FindEntry<CWindowForSubUnitsEntry>();
    if (rows == nullptr)
      return nullptr;
    if (!rows->IsExpanded())
      rows->Toggle();
    Frame();
    rows = m_Screen->GetSingleUnitPanel()->FindEntry<CWindowForSubUnitsEntry>();
    for (int32_t index = 0; rows != nullptr && index < rows->GetRowCount(); ++index)
      if (auto* row = dynamic_cast<CSubUnitEntry*>(rows->GetEntryRow(index)); row != nullptr && row->GetSubUnit() == &subUnit)
        return row;
    return nullptr;
  }
};
} // namespace

// The player clicks a brigade's row in the unit panel: its details view opens (the golden picture), a second click
// opens no second view; the name typed, with a double quote that the field refuses, is the brigade's name by
// command after the close button.
TEST_F(BrigadeViewGLTest, ARowOpensTheViewAndTheTypedNameIsPostedOnClose)
{
  Launch();
  CSubUnit* brigade = First("EGT", &CUnit::IsArmy);
  ASSERT_NE(brigade, nullptr);
  brigade->SetExperience(CFixedPoint(30));
  CSubUnitEntry* entry = RowOf(*brigade);
  ASSERT_NE(entry, nullptr);
  const CPoint<int32_t> select = CentreOf(*entry->GetWindow()->GetButton("select"));
  ASSERT_NO_FATAL_FAILURE(ClickAt(select));
  CBrigadeView* view = CBrigadeView::FindOpen(*m_Screen, brigade->GetId());
  ASSERT_NE(view, nullptr);
  const auto isView = [](CUpdateable* u) { return dynamic_cast<CBrigadeView*>(u) != nullptr; };
  ASSERT_NO_FATAL_FAILURE(ClickAt(select));
  EXPECT_EQ(Count(isView), 1U);
  EXPECT_EQ(view->GetWindow()->GetIcon("unit_experience")->GetFrame(), 5);

  CEditBox* name = view->GetWindow()->GetEditBox("subunit_name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetText(), brigade->GetName());
  const uint32_t at = name->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({PackedX(at) + 40, PackedY(at) + 8}));
  for (int32_t key = 0; key < brigade->GetName().GetLength(); ++key)
    ASSERT_TRUE(CSdlQueueWindows::PushKey(SDL_SCANCODE_BACKSPACE)) << SDL_GetError();
  ASSERT_TRUE(CSdlQueueWindows::PushText("The \"Iron\" Guard ")) << SDL_GetError();
  Frame();
  EXPECT_EQ(name->GetText(), CString("The Iron Guard "));
  Mouse().SetPosition({1000, 740});
  Frame();
  Frame();
  ExpectGoldenImage("screens/brigade_view.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Button(*view, "close"))));
  Frame();
  Frame();
  EXPECT_EQ(CBrigadeView::FindOpen(*m_Screen, brigade->GetId()), nullptr);
  EXPECT_EQ(brigade->GetName(), CString("The Iron Guard"));
}

// A ship's components make the strip, one picture each in the ship's order (the empty slot's for a component
// without a picture of its own); a brigade's strip stays empty. The statistics list holds the rows of both
// builders, and a cut value tells itself whole in its row's tooltip.
TEST_F(BrigadeViewTest, TheStripHoldsTheShipsComponentsAndTheListItsStatistics)
{
  Launch();
  CSubUnit* ship = ArmedShip();
  ASSERT_NE(ship, nullptr);
  CSubUnit* first = ship->GetSlotComponents()[0].get();
  first->SetName("Forward anti-air battery");
  CBrigadeView* view = Open(*ship);
  Frame();
  CGuiListbox* strip = view->GetWindow()->GetListbox("slot_list");
  ASSERT_EQ(strip->GetItemCount(), static_cast<int32_t>(ship->GetSlotComponents().size()));
  EXPECT_TRUE(strip->IsVisible());
  SToolTipText tip;
  view->GetTooltip(tip, strip->GetItem(1)->GetWindow()->GetIcon("sloticon"));
  const CSubUnit& second = *ship->GetSlotComponents()[1];
  const std::string key = second.GetDefinition().GetKey().GetString();
  EXPECT_EQ(tip.title.GetString(), "EGT_" + key + "_" + std::to_string(second.GetSlotLevel()))
      << "the player's tag, the key and the level; the sample has no such text";
  EXPECT_EQ(tip.text, GetText(TEXT_TAG, second.GetDefinition().GetKey()).ToString(GetDisplayGrammar()));

  CGuiListbox* list = view->GetWindow()->GetListbox("list");
  const size_t expected = brigadeview::BuildStatRows(*ship).size() + brigadeview::BuildAdjusterAndModelRows(*ship).size();
  ASSERT_EQ(list->GetItemCount(), static_cast<int32_t>(expected));
  CBrigadeStatsEntry* cut = nullptr;
  for (int32_t index = 0; index < list->GetItemCount() && cut == nullptr; ++index)
    if (auto* row = dynamic_cast<CBrigadeStatsEntry*>(list->GetItem(index)); row != nullptr && row->IsShortened())
      cut = row;
  ASSERT_NE(cut, nullptr) << "the long component name";
  EXPECT_EQ(cut->GetWindow()->GetInstantTextBox("value")->GetText(), CString("Forward anti-air bat.. "));
  view->GetTooltip(tip, cut->GetWindow()->GetInstantTextBox("value"));
  EXPECT_EQ(tip.title, CString("Forward anti-air battery"));
  view->GetTooltip(tip, list->GetItem(0)->GetWindow()->GetInstantTextBox("label"));
  EXPECT_TRUE(tip.title.IsEmpty()) << "a row shown whole has no tooltip";

  CSubUnit* brigade = First("EGT", &CUnit::IsArmy);
  ASSERT_NE(brigade, nullptr);
  view = Open(*brigade);
  Frame();
  EXPECT_EQ(view->GetWindow()->GetListbox("slot_list")->GetItemCount(), 0);
}

// A component's picture is its type's own when the files have it, else the empty slot's.
TEST(ShipSlotEntryTest, AComponentWithoutAPictureShowsTheEmptySlot)
{
  ASSERT_TRUE(SearchSampleDataAndLoadDefines());
  EXPECT_EQ(CShipSlotEntry::GetIconFile(CString("mr_aa_complex")), CString("gfx/editor/mr_aa_complex_small.dds"));
  EXPECT_EQ(CShipSlotEntry::GetIconFile(CString("gun_a")), CString("gfx/editor/empty_slot_small.dds"));
  DestroyDefines();
  VirtualFileSystem::Shutdown();
}

// The player clicks a ship's row: its view shows the component strip and the statistics (the golden picture); the
// mouse on a component tells its model.
TEST_F(BrigadeViewGLTest, AShipsViewShowsItsComponentsAndTheMouseOnOneTellsIt)
{
  Launch();
  CSubUnit* ship = ArmedShip();
  ASSERT_NE(ship, nullptr);
  CSubUnitEntry* entry = RowOf(*ship);
  ASSERT_NE(entry, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*entry->GetWindow()->GetButton("select"))));
  CBrigadeView* view = CBrigadeView::FindOpen(*m_Screen, ship->GetId());
  ASSERT_NE(view, nullptr);

  CIcon* slot = view->GetWindow()->GetListbox("slot_list")->GetItem(0)->GetWindow()->GetIcon("sloticon");
  ASSERT_NE(slot, nullptr);
  const uint32_t at = slot->GetDrawnPosition();
  Mouse().SetPosition({PackedX(at) + 8, PackedY(at) + 8});
  Frame();
  Frame();
  const CSubUnit& component = *ship->GetSlotComponents()[0];
  EXPECT_EQ(std::string(m_Screen->GetLastTooltipText().GetString()),
            "EGT_" + std::string(component.GetDefinition().GetKey().GetString()) + "_" +
                std::to_string(component.GetSlotLevel()))
      << "the model line at once, the kind once the mouse rests";
  ExpectGoldenImage("screens/brigade_view_ship.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}
