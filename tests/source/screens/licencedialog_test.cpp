// The licence dialog on the sample world, the player's country buying from Lakeland: which unit types it offers,
// the counts and their buttons, the offered money and the price, and Agree, open only while the runs of the
// picked type fit the buyer's manpower. The player's hand travels through SDL's event queue.
#include "screens/diplomacy/licencedialog.h"

#include "country/country.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/licenceaction.h"
#include "economy/goodspool.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/scrollbar.h"
#include "script/keywords.h"
#include "screens/diplomacy/diplomacyview.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace
{
std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }

class LicenceDialogTest : public SdlClickTest<InGameScreenTest>
{
protected:
  void TearDown() override
  {
    SetDiplomaticActionAvailability({});
    SdlClickTest<InGameScreenTest>::TearDown();
  }
  CDiplomacyView& View() const
  {
    return *dynamic_cast<CDiplomacyView*>(m_Screen->GetCountryView(CDiplomacyView::LIST_INDEX));
  }
  // The player's country asks Lakeland for a licence from the diplomacy screen's dispatch.
  CLicenceTechnologyDialog* Open()
  {
    m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
    Frame();
    View().SelectCountry(Tag("LKL"));
    CLicenceTechnologyAction proposal(Player().GetCountryTag(), Tag("LKL"), State().GetCurrentDate());
    proposal.SetValue(true);
    View().OpenRequestDialog(proposal);
    return FindOpenDialog<CLicenceTechnologyDialog>(*m_Screen);
  }
  static std::vector<CTechMember*> Rows(const CLicenceTechnologyDialog& dialog)
  {
    std::vector<CTechMember*> rows;
    CGuiListbox* list = dialog.GetListBox(CString(CLicenceTechnologyDialog::LIST));
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CTechMember*>(list->GetItem(index)))
        rows.push_back(row);
    return rows;
  }
  static CButton* Button(const CLicenceTechnologyDialog& dialog, const char* name)
  {
    return dialog.GetWindow()->GetButton(CString(name));
  }
  static std::string Shown(const CLicenceTechnologyDialog& dialog, const char* name)
  {
    return dialog.GetWindow()->GetInstantTextBox(CString(name))->GetText().GetString();
  }
  void Click(const CButton& button) { ClickAt(CentreOf(button)); }
  void Tick(CTechMember& row)
  {
    const uint32_t at = row.GetCheckBox()->GetDrawnPosition();
    ClickAt({static_cast<int16_t>(at & 0xFFFF) + 4, static_cast<int16_t>(at >> 16) + 4});
  }
};
} // namespace

// The rows: every buildable type Lakeland has, but never a capital ship; a type both countries build at the same
// research is listed. The counts start at one, their minus buttons disabled; the serial count stops at 99.
TEST_F(LicenceDialogTest, TheRowsAndTheCountsKeepTheirBounds)
{
  Launch();
  CLicenceTechnologyDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const CCountry& seller = *Tag("LKL").GetCountry();
  std::set<std::string> listed;
  for (const CTechMember* row : Rows(*dialog))
  {
    listed.insert(row->GetType().GetKey().GetString());
    EXPECT_FALSE(row->GetType().IsCapital()) << row->GetType().GetKey().GetCharPtr();
    EXPECT_TRUE(row->GetType().IsBuildable()) << row->GetType().GetKey().GetCharPtr();
    EXPECT_TRUE(seller.GetTechnologyStatus().IsUnitAvailable(row->GetType()));
  }
  ASSERT_FALSE(listed.empty());
  const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit(CString("infantry_brigade"));
  ASSERT_NE(infantry, nullptr);
  if (seller.GetTechnologyStatus().IsUnitAvailable(*infantry) &&
      Player().GetTechnologyStatus().IsUnitAvailable(*infantry))
    EXPECT_EQ(listed.count("infantry_brigade"), 1u) << "the same type at the same research";
  EXPECT_EQ(listed.count("carrier"), 0u) << "a capital ship";

  EXPECT_EQ(Shown(*dialog, "serial_value"), "1");
  EXPECT_EQ(Shown(*dialog, "paralell_value"), "1");
  EXPECT_TRUE(Button(*dialog, "serial_minus")->IsDisabledState());
  EXPECT_TRUE(Button(*dialog, "paralell_minus")->IsDisabledState());
  EXPECT_FALSE(Button(*dialog, "serial_plus")->IsDisabledState());
  EXPECT_EQ(dialog->GetDescription().GetString(), Localised("BUYLICENCENONE"));
  Frame();
  EXPECT_TRUE(dialog->GetAgreeButton()->IsDisabledState()) << "no type picked";
  for (int32_t press = 0; press < 98; ++press)
    dialog->OnSerialPlus();
  EXPECT_EQ(dialog->GetSerial(), 99);
  EXPECT_EQ(Shown(*dialog, "serial_value"), "99");
  EXPECT_TRUE(Button(*dialog, "serial_plus")->IsDisabledState());
  EXPECT_FALSE(Button(*dialog, "serial_minus")->IsDisabledState());
}

// The player picks a type, sets three runs on two lines and offers half of 1000: 500 a run, 3000.0 in all. With too
// little manpower for six the Agree button is disabled until a line fewer; Agree sends the proposal once.
TEST_F(LicenceDialogTest, ThePriceFollowsTheCountsAndAgreeWaitsForTheManpower)
{
  Launch();
  CLicenceTechnologyDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  std::vector<CTechMember*> rows = Rows(*dialog);
  ASSERT_FALSE(rows.empty());
  CCountry& buyer = Player();
  buyer.GetPool().Set(GOODS_MONEY, CFixedPoint(1000));
  // The first row of a type that takes manpower.
  while (!rows.empty() && buyer.GetBuildCostMP(&rows[0]->GetType(), false) <= CFixedPoint())
    rows.erase(rows.begin());
  ASSERT_FALSE(rows.empty());
  const CSubUnitDefinition& type = rows[0]->GetType();
  const CFixedPoint one = buyer.GetBuildCostMP(&type, false);
  buyer.SetManpower(CFixedPoint::FromRaw(one.GetRaw() * 6 - 1));
  Frame();
  ASSERT_NO_FATAL_FAILURE(Tick(*rows[0]));
  ASSERT_EQ(dialog->GetSelectedType(), &type);
  for (int32_t press = 0; press < 2; ++press)
    ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "serial_plus")));
  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "paralell_plus")));
  dialog->GetWindow()->GetScrollbar(CString("money_slider"))->SetValue(50.0f, true, true);
  Frame();
  EXPECT_EQ(dialog->GetOfferedMoney(), CFixedPoint(500));
  EXPECT_NE(dialog->GetDescription().Find("3000.0"), -1) << dialog->GetDescription().GetCharPtr();
  EXPECT_EQ(dialog->GetProposal().GetSerial(), 3);
  EXPECT_EQ(dialog->GetProposal().GetParalell(), 2);
  EXPECT_EQ(dialog->GetProposal().GetMoney(), CFixedPoint(500));
  EXPECT_TRUE(dialog->GetAgreeButton()->IsDisabledState()) << "six cost more than the manpower";
  Mouse().SetPosition({1000, 740});
  Frame();
  ExpectGoldenImage("screens/diplomacy_licence.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "paralell_minus")));
  Frame();
  EXPECT_FALSE(dialog->GetAgreeButton()->IsDisabledState()) << "three fit";
  // Unticked, nothing is picked and Agree waits again.
  ASSERT_NO_FATAL_FAILURE(Tick(*rows[0]));
  Frame();
  EXPECT_EQ(dialog->GetSelectedType(), nullptr);
  EXPECT_EQ(dialog->GetDescription().GetString(), Localised("BUYLICENCENONE"));
  EXPECT_TRUE(dialog->GetAgreeButton()->IsDisabledState());
  ASSERT_NO_FATAL_FAILURE(Tick(*rows[0]));
  Frame();
  SetDiplomaticActionAvailability([](const CDiplomaticAction& action)
                                  { return action.GetKindKeyword() == KEYWORD_LICENCE_TECHNOLOGY ? 3 : 0; });
  ASSERT_NO_FATAL_FAILURE(Click(*dialog->GetAgreeButton()));
  Frame();
  EXPECT_EQ(FindOpenDialog<CLicenceTechnologyDialog>(*m_Screen), nullptr);
  EXPECT_TRUE(Player().HasDiplomatEnroute(Tag("LKL"))) << "the proposal ran";
}
