// The expeditionary force dialog on the sample world, the player's country (Eastgate) and Lakeland: which units the
// three cases list in each branch, the army browser folding out and picking a whole tree, one pick across the
// branches, and Agree posting the loan's end as a command. The player's hand travels through SDL's event queue.
#include "screens/diplomacy/expeditiondialog.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/expeditionaction.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "screens/diplomacy/diplomacyview.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/militarydefines.h"
#include "support/relations.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using Branch = CExpeditionaryForceDialog::EBranch;
using Claim = CSendExpeditionaryForceAction::ClaimType;

class ExpeditionDialogTest : public SdlClickTest<InGameScreenTest>
{
protected:
  void TearDown() override
  {
    if (m_Hull)
      SetMilitaryDefine(DEFINE_MILITARY_EXP_NAVAL_FORCE_MAX_HULL, *m_Hull);
    SdlClickTest<InGameScreenTest>::TearDown();
  }
  CDiplomacyView& View() const
  {
    return *dynamic_cast<CDiplomacyView*>(m_Screen->GetCountryView(CDiplomacyView::LIST_INDEX));
  }
  // The player's country's proposal to the recipient, from the diplomacy screen's dispatch.
  CExpeditionaryForceDialog* Open(bool value, Claim claim, const char* recipient = "LKL")
  {
    m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
    Frame();
    View().SelectCountry(Tag(recipient));
    CSendExpeditionaryForceAction proposal(Player().GetCountryTag(), Tag(recipient), State().GetCurrentDate());
    proposal.SetValue(value);
    proposal.SetClaimType(claim);
    if (!value)
      proposal.SetType(static_cast<CDiplomaticAction::EType>(CDiplomaticAction::RETRIEVE_OR_RESEND));
    View().OpenRequestDialog(proposal);
    // Drawn once, so that its buttons stand where the clicks go.
    Frame();
    return FindOpenDialog<CExpeditionaryForceDialog>(*m_Screen);
  }
  static std::vector<CBrowserItem*> Rows(const CExpeditionaryForceDialog& dialog)
  {
    std::vector<CBrowserItem*> rows;
    CGuiListbox* list = dialog.GetListBox(CString(CExpeditionaryForceDialog::LIST));
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CBrowserItem*>(list->GetItem(index)))
        rows.push_back(row);
    return rows;
  }
  // Each row as its unit's name, indented by a dot for each level.
  static std::vector<std::string> Shown(const CExpeditionaryForceDialog& dialog)
  {
    std::vector<std::string> shown;
    for (const CBrowserItem* row : Rows(dialog))
    {
      const CUnit* unit = Unit(row->GetUnitRef());
      shown.push_back(std::string(row->GetDepth(), '.') + (unit != nullptr ? unit->GetName().GetString() : "?"));
    }
    return shown;
  }
  static const CUnit* Unit(const CID& id) { return dynamic_cast<const CUnit*>(IdRegistry::Find(id)); }
  static CUnit* Named(const char* owner, const char* name)
  {
    for (CUnit* unit : Tag(owner).GetCountry()->GetUnits())
      if (unit->GetName() == name)
        return unit;
    return nullptr;
  }
  static CButton* Button(const CExpeditionaryForceDialog& dialog, const char* name)
  {
    return dialog.GetWindow()->GetButton(CString(name));
  }
  void Tick(const CBrowserItem& row)
  {
    const uint32_t at = row.GetCheckBox()->GetDrawnPosition();
    ClickAt({PackedX(at) + 4, PackedY(at) + 4});
  }
  static std::vector<bool> Ticks(const CExpeditionaryForceDialog& dialog)
  {
    std::vector<bool> ticks;
    for (const CBrowserItem* row : Rows(dialog))
      ticks.push_back(row->GetCheckBox()->IsChecked());
    return ticks;
  }
  void LowerTheHullLimit(CFixedPoint limit)
  {
    m_Hull = GetDefine(DEFINE_MILITARY_EXP_NAVAL_FORCE_MAX_HULL);
    SetMilitaryDefine(DEFINE_MILITARY_EXP_NAVAL_FORCE_MAX_HULL, limit);
  }

  std::optional<CFixedPoint> m_Hull;
};
} // namespace

// The army browser starts with the theatre alone, which cannot be picked; unfolded, each level stands one step of
// "browser_offset" further in. Picking the army marks its shown divisions as well; the naval branch keeps that
// pick until its fleet is picked, which leaves only the fleet; unpicked, nothing is and Agree waits.
TEST_F(ExpeditionDialogTest, TheArmyBrowserUnfoldsAndPicksATreeAndTheBranchesShareOnePick)
{
  Launch();
  CExpeditionaryForceDialog* dialog = Open(true, CSendExpeditionaryForceAction::SEND);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetBranch(), CExpeditionaryForceDialog::BRANCH_ARMY);
  ASSERT_EQ(Shown(*dialog), std::vector<std::string>{"Eastgater 1 Theatre"});
  EXPECT_TRUE(Rows(*dialog)[0]->GetCheckBox()->IsDisabled()) << "a theatre";
  ASSERT_NO_FATAL_FAILURE(Tick(*Rows(*dialog)[0]));
  Frame();
  EXPECT_TRUE(dialog->GetSelection(CExpeditionaryForceDialog::BRANCH_ARMY).empty());
  EXPECT_TRUE(dialog->GetAgreeButton()->IsDisabledState());

  // The rows are made again in the frame after the click and drawn in the next.
  ASSERT_NO_FATAL_FAILURE(Click(Rows(*dialog)[0]->GetExpandButton()));
  Frame();
  Frame();
  ASSERT_EQ(Shown(*dialog), (std::vector<std::string>{"Eastgater 1 Theatre", ".Eastgater 1 Army"}));
  ASSERT_NO_FATAL_FAILURE(Click(Rows(*dialog)[1]->GetExpandButton()));
  Frame();
  Frame();
  ASSERT_EQ(Shown(*dialog), (std::vector<std::string>{"Eastgater 1 Theatre", ".Eastgater 1 Army",
                                                      "..Eastgater 1 Rifles", "..Eastgater 1 Guards"}));
  const int32_t step = PackedX(Rows(*dialog)[1]->GetWindow()->GetPosition());
  EXPECT_EQ(step, 12);
  EXPECT_EQ(PackedX(Rows(*dialog)[2]->GetWindow()->GetPosition()), 2 * step);
  EXPECT_EQ(PackedX(Rows(*dialog)[0]->GetWindow()->GetPosition()), 0);

  ASSERT_NO_FATAL_FAILURE(Tick(*Rows(*dialog)[1]));
  Frame();
  const CUnit* army = Named("EGT", "Eastgater 1 Army");
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(Ticks(*dialog), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(dialog->GetSelection(CExpeditionaryForceDialog::BRANCH_ARMY), std::vector<CID>{army->GetId()});
  EXPECT_EQ(dialog->GetProposal().GetUnit(), army->GetId());
  EXPECT_NE(dialog->GetDescription().Find("Eastgater 1 Army"), -1) << dialog->GetDescription().GetCharPtr();
  EXPECT_NE(dialog->GetDescription().Find("3 land units"), -1) << "the army and its two divisions";
  EXPECT_FALSE(dialog->GetAgreeButton()->IsDisabledState());
  Mouse().SetPosition({1000, 740});
  Frame();
  ExpectGoldenImage("screens/diplomacy_expedition.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(Click(Button(*dialog, "NavyButton")));
  Frame();
  ASSERT_EQ(Shown(*dialog), std::vector<std::string>{"Eastgater 1 Fleet"});
  EXPECT_EQ(Ticks(*dialog), std::vector<bool>{false});
  EXPECT_FALSE(dialog->GetAgreeButton()->IsDisabledState()) << "the army is still picked";
  ASSERT_NO_FATAL_FAILURE(Tick(*Rows(*dialog)[0]));
  Frame();
  const CUnit* fleet = Named("EGT", "Eastgater 1 Fleet");
  ASSERT_NE(fleet, nullptr);
  EXPECT_TRUE(dialog->GetSelection(CExpeditionaryForceDialog::BRANCH_ARMY).empty());
  EXPECT_EQ(dialog->GetSelection(CExpeditionaryForceDialog::BRANCH_NAVY), std::vector<CID>{fleet->GetId()});
  EXPECT_NE(dialog->GetDescription().Find("naval units"), -1) << dialog->GetDescription().GetCharPtr();
  ASSERT_NO_FATAL_FAILURE(Tick(*Rows(*dialog)[0]));
  Frame();
  EXPECT_TRUE(dialog->GetSelection(CExpeditionaryForceDialog::BRANCH_NAVY).empty());
  EXPECT_TRUE(dialog->GetProposal().GetUnit().IsNull());
  EXPECT_TRUE(dialog->GetAgreeButton()->IsDisabledState());

  ASSERT_NO_FATAL_FAILURE(Click(Button(*dialog, "ArmyButton")));
  Frame();
  EXPECT_EQ(Shown(*dialog).size(), 4u) << "the armies stay unfolded";
  EXPECT_EQ(Ticks(*dialog), (std::vector<bool>{false, false, false, false}));
  ASSERT_NO_FATAL_FAILURE(Click(dialog->GetDeclineButton()));
  Frame();
  EXPECT_EQ(FindOpenDialog<CExpeditionaryForceDialog>(*m_Screen), nullptr);
}

// Which rows each case and branch gives. A send lists the player's own units not on loan, never a ship above the
// hull limit nor a wing that carries nuclear arms (nor what holds them); a return lists what Lakeland lent the
// player until further notice, its lent theatre standing for its children; a reclaim what the player lent Lakeland.
TEST_F(ExpeditionDialogTest, TheCasesListTheUnitsTheirLoansAllow)
{
  Launch();
  CUnit* lentAir = Named("LKL", "Lakelander 1 Air Group");
  CUnit* earlyFleet = Named("LKL", "Lakelander 1 Fleet");
  CUnit* lentTheatre = Named("LKL", "Lakelander 1 Theatre");
  CUnit* ownAir = Named("EGT", "Eastgater 1 Air Group");
  ASSERT_TRUE(lentAir != nullptr && earlyFleet != nullptr && lentTheatre != nullptr && ownAir != nullptr);
  const CTorDate end = GetDefines()->GetEndDate();
  // A loan the scenario ends on a date of its own: it is not this dialog's to end. The fleet and the air group
  // leave the theatre as they are lent, before it is.
  earlyFleet->Lend(Player().GetCountryTag(), CTorDate::FromHours(end.GetHours() - 24));
  lentAir->Lend(Player().GetCountryTag(), end);
  lentTheatre->Lend(Player().GetCountryTag(), end);

  struct SCase
  {
    const char* name;
    bool value;
    Claim claim;
    Branch branch;
    std::vector<std::string> shown;
  };
  const SCase cases[] = {
      {"send, land", true, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_ARMY,
       {"Eastgater 1 Theatre"}},
      {"send, naval", true, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_NAVY,
       {"Eastgater 1 Fleet"}},
      {"send, air", true, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_AIR,
       {"Eastgater 1 Air Group"}},
      {"return, land", false, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_ARMY,
       {"Lakelander 1 Theatre"}},
      {"return, naval", false, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_NAVY, {}},
      {"return, air", false, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_AIR,
       {"Lakelander 1 Air Group"}},
      {"reclaim, air", false, CSendExpeditionaryForceAction::TAKE, CExpeditionaryForceDialog::BRANCH_AIR, {}},
  };
  const auto shownIn = [this](bool value, Claim claim, Branch branch)
  {
    CExpeditionaryForceDialog* dialog = Open(value, claim);
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr)
      return std::vector<std::string>{"no dialog"};
    if (branch == CExpeditionaryForceDialog::BRANCH_NAVY)
      dialog->OnNavyButton();
    else if (branch == CExpeditionaryForceDialog::BRANCH_AIR)
      dialog->OnAirButton();
    std::vector<std::string> shown = Shown(*dialog);
    dialog->OnDecline();
    Frame();
    return shown;
  };
  for (const SCase& c : cases)
    EXPECT_EQ(shownIn(c.value, c.claim, c.branch), c.shown) << c.name;

  // The player's air group lent to Lakeland: a send lists it no more, a reclaim does.
  ownAir->Lend(Tag("LKL"), end);
  EXPECT_EQ(shownIn(true, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_AIR),
            std::vector<std::string>{});
  EXPECT_EQ(shownIn(false, CSendExpeditionaryForceAction::TAKE, CExpeditionaryForceDialog::BRANCH_AIR),
            std::vector<std::string>{"Eastgater 1 Air Group"});

  // The carrier's hull of 3 above a limit of 2.999; a nuclear bomber wing in the returned air group.
  LowerTheHullLimit(CFixedPoint::FromRaw(2999));
  EXPECT_EQ(shownIn(true, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_NAVY),
            std::vector<std::string>{});
  SetMilitaryDefine(DEFINE_MILITARY_EXP_NAVAL_FORCE_MAX_HULL, CFixedPoint(3));
  EXPECT_EQ(shownIn(true, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_NAVY),
            std::vector<std::string>{"Eastgater 1 Fleet"})
      << "a hull at the limit";
  const CSubUnitDefinition* bomber = GetSubUnitDataBase()->GetSubUnit(CString("bomber_strategic"));
  ASSERT_NE(bomber, nullptr);
  ASSERT_TRUE(bomber->IsNuclearCarrier());
  lentAir->AddSubUnit(CreateSubUnit(*bomber));
  EXPECT_EQ(shownIn(false, CSendExpeditionaryForceAction::SEND, CExpeditionaryForceDialog::BRANCH_AIR),
            std::vector<std::string>{});
}

// Sending back the air group Dunmere lent: the description names the day the loan ends, and Agree posts the
// proposal, whose command ends the loan then.
TEST_F(ExpeditionDialogTest, AgreeSendsTheLentUnitBackByCommand)
{
  Launch();
  MakeRelation<CAlliance>(Player().GetCountryTag(), Tag("DUN"));
  // No diplomat of the game's start under way.
  Player().GetRelation(Tag("DUN")).SetLastSendDiplomatDate(CTorDate());
  CUnit* lent = Named("DUN", "Dunmeric 1 Air Group");
  ASSERT_NE(lent, nullptr);
  const CTorDate end = GetDefines()->GetEndDate();
  lent->Lend(Player().GetCountryTag(), end);
  CExpeditionaryForceDialog* dialog = Open(false, CSendExpeditionaryForceAction::SEND, "DUN");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Shown(*dialog).empty());
  ASSERT_NO_FATAL_FAILURE(Click(Button(*dialog, "AirButton")));
  Frame();
  ASSERT_EQ(Shown(*dialog), std::vector<std::string>{"Dunmeric 1 Air Group"});
  ASSERT_NO_FATAL_FAILURE(Tick(*Rows(*dialog)[0]));
  Frame();
  const int32_t days = GetDefine(DEFINE_DIPLOMACY_EXPEDITION_RETURN_TIME).GetTruncated();
  const CTorDate back = CTorDate::FromHours(State().GetCurrentDate().GetHours() + days * 24);
  EXPECT_NE(dialog->GetDescription().Find(back.ToLongText()), -1) << dialog->GetDescription().GetCharPtr();
  EXPECT_NE(dialog->GetDescription().Find(Tag("DUN").GetName()), -1) << dialog->GetDescription().GetCharPtr();
  CString reason;
  EXPECT_EQ(dialog->GetProposal().IsAllowed(&reason), 3) << reason.GetCharPtr();
  ASSERT_NO_FATAL_FAILURE(Click(dialog->GetAgreeButton()));
  Frame();
  EXPECT_EQ(FindOpenDialog<CExpeditionaryForceDialog>(*m_Screen), nullptr);
  EXPECT_EQ(lent->GetExpeditionaryDate(), back) << lent->GetExpeditionaryDate().ToText().GetCharPtr();
  EXPECT_EQ(lent->GetOwner(), Player().GetCountryTag()) << "it goes back when the day comes";
}
