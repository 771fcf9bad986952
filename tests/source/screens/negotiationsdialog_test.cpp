// The negotiations dialog on the sample world, the player's country trading with Lakeland: what it lists to pick,
// the figures of the deal, the evening by money, and Accept, which sends the proposal with its own copy of the
// items. The player's hand travels through SDL's event queue.
#include "screens/diplomacy/negotiationsdialog.h"

#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/negotiationaction.h"
#include "diplomacy/relation.h"
#include "economy/goodspool.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "screens/diplomacy/diplomacyview.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class NegotiationsDialogTest : public SdlClickTest<InGameScreenTest>
{
protected:
  CDiplomacyView& View() const
  {
    return *dynamic_cast<CDiplomacyView*>(m_Screen->GetCountryView(CDiplomacyView::LIST_INDEX));
  }
  // The player's country opens negotiations with Lakeland from the diplomacy screen's dispatch.
  CNegotiationsDiplomacyDialog* Open()
  {
    // The player's country's withheld recognition of Lakeland would bar any proposal, and so would the diplomat
    // of the start, who arrives in the first hours.
    if (CRelation* withheld = Player().GetRelation(Tag("LKL")).GetRecognition())
      State().GetDiplomacy().EndRelation(withheld);
    State().SetCurrentDate(CTorDate::FromHours(State().GetCurrentDate().GetHours() + 2));
    m_Screen->ShowCountryView(CDiplomacyView::LIST_INDEX);
    Frame();
    View().SelectCountry(Tag("LKL"));
    CNegotiationAction proposal(Player().GetCountryTag(), Tag("LKL"), State().GetCurrentDate());
    View().OpenRequestDialog(proposal);
    Frame();
    return FindOpenDialog<CNegotiationsDiplomacyDialog>(*m_Screen);
  }
  static std::vector<CNegotiationsListItem*> Rows(const CNegotiationsDiplomacyDialog& dialog, const char* list)
  {
    std::vector<CNegotiationsListItem*> rows;
    CGuiListbox* box = dialog.GetListBox(CString(list));
    for (int32_t index = 0; box != nullptr && index < box->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CNegotiationsListItem*>(box->GetItem(index)))
        rows.push_back(row);
    return rows;
  }
  static CButton* Button(const CNegotiationsDiplomacyDialog& dialog, const char* name)
  {
    return dialog.GetWindow()->GetButton(CString(name));
  }
  static std::string Shown(const CNegotiationsDiplomacyDialog& dialog, const char* name)
  {
    return dialog.GetWindow()->GetInstantTextBox(CString(name))->GetText().GetString();
  }
  // The goods rows of a list as "name amount; ".
  static std::string Goods(const CNegotiationsDiplomacyDialog& dialog, const char* list)
  {
    std::string text;
    for (const CNegotiationsListItem* row : Rows(dialog, list))
      text += std::string(row->GetName().GetCharPtr()) + " " + CString(row->GetItem()->GetAmount(), 0).GetCharPtr() +
              "; ";
    return text;
  }
  void Click(const CButton& button) { ClickAt(CentreOf(button)); }
  void Tick(CNegotiationsListItem& row)
  {
    const uint32_t at = row.GetCheckBox()->GetDrawnPosition();
    ClickAt({static_cast<int16_t>(at & 0xFFFF) + 4, static_cast<int16_t>(at >> 16) + 4});
  }
  // Lakeland's fuel picked in demand mode and the share of it set on the slider.
  void PickTheirFuel(CNegotiationsDiplomacyDialog& dialog, float percent)
  {
    ASSERT_NO_FATAL_FAILURE(Click(*Button(dialog, "demand_button")));
    Frame();
    for (CNegotiationsListItem* row : Rows(dialog, CNegotiationsDiplomacyDialog::TO_PICK))
      if (row->GetKey() == GOODS_FUEL)
        ASSERT_NO_FATAL_FAILURE(Tick(*row));
    ASSERT_EQ(dialog.GetSelectedGoods(), GOODS_FUEL);
    dialog.GetWindow()->GetScrollbar(CString("resources_slider"))->SetValue(percent, true, true);
    Frame();
  }
};
} // namespace

// The player asks Lakeland for a tenth of its 500 fuel, 50 worth 200: nothing is offered, so the chance is 0. Evened,
// the player offers 201 money and the chance is 100; Accept sends both lists, the proposal opens with them.
TEST_F(NegotiationsDialogTest, MoneyForFuelIsEvenedByTheDealButtonAndSent)
{
  Launch();
  Player().GetPool().Set(GOODS_MONEY, CFixedPoint(1000));
  Tag("LKL").GetCountry()->GetPool().Set(GOODS_FUEL, CFixedPoint(500));
  CNegotiationsDiplomacyDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Frame();
  EXPECT_TRUE(Button(*dialog, "Accept")->IsDisabledState()) << "both lists empty";
  EXPECT_EQ(Shown(*dialog, "chance_value_percent"), "0%");
  EXPECT_EQ(Shown(*dialog, "our_total_value"), "\xA7H0$") << "no minus before nothing";
  EXPECT_EQ(Shown(*dialog, "deal_balance_value"), "\xA7" "F0$");
  ASSERT_NO_FATAL_FAILURE(PickTheirFuel(*dialog, 10.0f));
  EXPECT_EQ(Shown(*dialog, "current_val"), "50");
  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "Demand")));
  Frame();
  const std::string fuel = CGoodsPool::GetGoodsName(GOODS_FUEL).GetCharPtr();
  EXPECT_EQ(Goods(*dialog, CNegotiationsDiplomacyDialog::THEIRS), fuel + " 50; ");
  EXPECT_FALSE(Button(*dialog, "Accept")->IsDisabledState());
  EXPECT_EQ(Shown(*dialog, "their_total_value"), "\xA7I200$");
  EXPECT_EQ(Shown(*dialog, "chance_value_percent"), "0%") << "asking for something, offering nothing";

  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "even_the_deal")));
  Frame();
  const std::string money = CGoodsPool::GetGoodsName(GOODS_MONEY).GetCharPtr();
  EXPECT_EQ(Goods(*dialog, CNegotiationsDiplomacyDialog::OURS), money + ": 201 201; ");
  EXPECT_EQ(Shown(*dialog, "chance_value_percent"), "100%");
  EXPECT_EQ(Shown(*dialog, "deal_balance_value"), "\xA7H-1$");
  Mouse().SetPosition({1000, 740});
  Frame();
  ExpectGoldenImage("screens/diplomacy_negotiations.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "Accept")));
  Frame();
  EXPECT_EQ(FindOpenDialog<CNegotiationsDiplomacyDialog>(*m_Screen), nullptr);
  // The game stands still: the proposal waits for Lakeland's answer with both lists.
  const auto& open = State().GetDiplomacy().GetOpenProposals();
  ASSERT_EQ(open.size(), 1u) << "the proposal ran";
  const auto& sent = dynamic_cast<const CNegotiationAction&>(*open.front());
  ASSERT_EQ(sent.GetActorItems().size(), 1u);
  ASSERT_EQ(sent.GetRecipientItems().size(), 1u);
  EXPECT_EQ(sent.GetActorItems().front()->GetAmount(), CFixedPoint(201));
  EXPECT_EQ(sent.GetRecipientItems().front()->GetAmount(), CFixedPoint(50));
}

// Evening twice: when the player receives more, the second press takes the first money row away and adds one of
// the same size; when the player gives more, the first adds money to their side and the second, the player now a
// unit ahead, adds about two to ours and leaves theirs.
TEST_F(NegotiationsDialogTest, EveningAgainReplacesOurMoneyAndLeavesTheirs)
{
  Launch();
  Player().GetPool().Set(GOODS_MONEY, CFixedPoint(1000));
  Player().GetPool().Set(GOODS_FUEL, CFixedPoint(500));
  Tag("LKL").GetCountry()->GetPool().Set(GOODS_FUEL, CFixedPoint(500));
  CNegotiationsDiplomacyDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(PickTheirFuel(*dialog, 10.0f));
  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "Demand")));
  for (int32_t press = 0; press < 2; ++press)
  {
    ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "even_the_deal")));
    Frame();
  }
  const std::string money = CGoodsPool::GetGoodsName(GOODS_MONEY).GetCharPtr();
  EXPECT_EQ(Goods(*dialog, CNegotiationsDiplomacyDialog::OURS), money + ": 201 201; ");

  // Our fuel offered on top, 250 worth 1000: we give more, they add money.
  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "offer_button")));
  Frame();
  for (CNegotiationsListItem* row : Rows(*dialog, CNegotiationsDiplomacyDialog::TO_PICK))
    if (row->GetKey() == GOODS_FUEL)
      ASSERT_NO_FATAL_FAILURE(Tick(*row));
  dialog->GetWindow()->GetScrollbar(CString("resources_slider"))->SetValue(50.0f, true, true);
  Frame();
  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "Offer")));
  Frame();
  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "even_the_deal")));
  Frame();
  const std::string fuel = CGoodsPool::GetGoodsName(GOODS_FUEL).GetCharPtr();
  // Our earlier money goes first: 1000 offered against 200, the difference and one more.
  EXPECT_EQ(Goods(*dialog, CNegotiationsDiplomacyDialog::OURS), fuel + " 250; ");
  EXPECT_EQ(Goods(*dialog, CNegotiationsDiplomacyDialog::THEIRS), fuel + " 50; " + money + ": 801 801; ");
  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "even_the_deal")));
  Frame();
  EXPECT_EQ(Goods(*dialog, CNegotiationsDiplomacyDialog::THEIRS), fuel + " 50; " + money + ": 801 801; ")
      << "their money stays";
  EXPECT_EQ(Goods(*dialog, CNegotiationsDiplomacyDialog::OURS),
            fuel + " 250; " + money + ": 2 2; ")
      << "a unit ahead of them: about two added to ours";
}

// The chance is the share of what is asked that the offer covers, capped at 100.
TEST_F(NegotiationsDialogTest, TheChanceIsTheShareOfTheDemandsTheOfferCovers)
{
  struct SCase
  {
    int32_t ours;
    int32_t theirs;
    int32_t percent;
  };
  const SCase cases[] = {{0, 0, 0}, {0, 120, 0}, {30, 120, 25}, {60, 120, 50}, {120, 0, 100}, {200, 100, 100}};
  for (const SCase& c : cases)
    EXPECT_EQ(CNegotiationsDiplomacyDialog::GetChance(CFixedPoint64::FromRaw(int64_t{c.ours} << 15),
                                                      CFixedPoint64::FromRaw(int64_t{c.theirs} << 15))
                  .GetTruncated(),
              c.percent)
        << c.ours << " against " << c.theirs;
}

// "close" hides the dialog and empties the lists, which stays registered; "Cancel" closes it and sends nothing.
TEST_F(NegotiationsDialogTest, CloseHidesAndEmptiesCancelEndsWithoutSending)
{
  Launch();
  Tag("LKL").GetCountry()->GetPool().Set(GOODS_FUEL, CFixedPoint(500));
  CNegotiationsDiplomacyDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(PickTheirFuel(*dialog, 10.0f));
  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "Demand")));
  Frame();
  ASSERT_NO_FATAL_FAILURE(Click(*Button(*dialog, "close")));
  Frame();
  EXPECT_EQ(FindOpenDialog<CNegotiationsDiplomacyDialog>(*m_Screen), dialog);
  EXPECT_FALSE(dialog->GetWindow()->IsVisible());
  EXPECT_TRUE(Rows(*dialog, CNegotiationsDiplomacyDialog::THEIRS).empty());
  dialog->OnDecline();
  Frame();
  EXPECT_EQ(FindOpenDialog<CNegotiationsDiplomacyDialog>(*m_Screen), nullptr);
  EXPECT_TRUE(State().GetDiplomacy().GetOpenProposals().empty());
}
