// The ships one ship has sunk, listed in the order they went down with their flags and models, and the question
// that makes a ship the pride of the fleet: its effects and dissent, and "yes" posting the command that every
// machine runs.
#include "screens/combat/confirmmakepride.h"
#include "screens/combat/sunkenshipsview.h"

#include "commands/disbandcommands.h"
#include "config/defines.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "source/screens/screenfixture.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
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
class SunkenShipsTest : public InGameScreenTest
{
protected:
  void Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    ASSERT_TRUE(m_Application->RunPass());
  }
  static std::vector<CSubUnit*> Ships(const char* owner)
  {
    std::vector<CSubUnit*> ships;
    for (CUnit* unit : Tag(owner).GetCountry()->GetUnits())
      if (unit != nullptr && unit->IsNavy())
        for (const auto& ship : unit->GetSubUnits())
          ships.push_back(ship.get());
    return ships;
  }
  static CString Localised(const char* key, const char* argument, const CString& value)
  {
    LocalisedText text = GetText(TEXT_TAG, CString(key));
    text.SetArgument(CString(argument), value);
    return text.ToString(GetDisplayGrammar());
  }

  CInGameScreen* m_Screen = nullptr;
};
} // namespace

// A ship that sank ships at different times lists them in that order with their names, flags and models; ships
// that another ship sank stay out; the view stays while its ship exists and goes on its close button.
TEST_F(SunkenShipsTest, TheViewListsTheShipsItsShipSankInTheirOrderAndClosesOnItsButton)
{
  Launch();
  const std::vector<CSubUnit*> ours = Ships("EGT");
  const std::vector<CSubUnit*> theirs = Ships("DUN");
  ASSERT_GE(ours.size(), 2U);
  ASSERT_GE(theirs.size(), 2U);
  CSubUnit* shooter = ours[0];
  std::vector<std::string> expected;
  for (size_t index = 0; index < theirs.size(); ++index)
  {
    CSubUnit* ship = theirs[index];
    ship->SetName(CString(("Victim " + std::to_string(index)).c_str()));
    ship->SetSunkBy(index == 1 ? ours[1] : shooter);
    if (index != 1)
      expected.push_back(ship->GetName().GetString());
    CUnit* fleet = ship->GetUnit();
    State().AddSunkShip(fleet->RemoveSubUnit(ship));
  }
  const size_t before = m_Screen->GetUpdateables().size();
  auto owned = std::make_unique<CSunkenShipsView>(*shooter, m_Screen);
  CSunkenShipsView* view = owned.get();
  m_Screen->AddUpdateable(std::move(owned));
  ASSERT_NE(view->GetWindow(), nullptr);
  const CGuiListbox* list = view->GetWindow()->GetListbox("list");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> listed;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    const CFixedWindow* row = list->GetItem(index)->GetWindow();
    listed.push_back(row->GetInstantTextBox("name")->GetText().GetString());
    EXPECT_FALSE(row->GetInstantTextBox("model")->GetText().IsEmpty());
  }
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(view->GetWindow()->GetInstantTextBox("label")->GetText(),
            Localised("SUNK_SHIP_LABEL", "NAME", shooter->GetName()));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(m_Screen->GetUpdateables().size(), before + 1);
  SClickAccess::Click(view->GetWindow()->GetButton("close"));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(m_Screen->GetUpdateables().size(), before);
}

// The question's effects: the experience and sunk-ship lines alone without a pride; with one, its loss and the
// dissent the command charges, in two decimals.
TEST_F(SunkenShipsTest, TheMakePrideQuestionNamesTheOldPrideAndTheDissent)
{
  Launch();
  const std::vector<CSubUnit*> ours = Ships("EGT");
  ASSERT_GE(ours.size(), 2U);
  CSubUnit& candidate = *ours[0];
  LocalisedText experience = GetText(TEXT_TAG, CString("MAKE_PRIDE_EXP_EFFECT"));
  experience.SetArgument(CString("NAME"), candidate.GetName());
  experience.SetArgument(CString("EXP"), FormatFixedPoint(GetDefine(DEFINE_MILITARY_PRIDE_BONUS_EXP), 0));
  const CString alone = experience.ToString(GetDisplayGrammar()) +
                        Localised("MAKE_PRIDE_SUNK_EFFECT", "NAME", candidate.GetName());
  EXPECT_EQ(CConfirmMakePride::BuildEffects(candidate), alone);

  ours[1]->SetName(CString("Old Glory"));
  ours[1]->SetPride(true);
  CString withPride = alone + Localised("MAKE_PRIDE_PREVIOUS_EFFECT", "OLD_NAME", CString("Old Glory"));
  const CFixedPoint dissent = GetPrideDissentCost(ours[1], &candidate);
  if (dissent > CFixedPoint())
    withPride += Localised("MAKE_PRIDE_DISSENT_EFFECT", "DISSENT", FormatFixedPoint(dissent, 2));
  EXPECT_EQ(CConfirmMakePride::BuildEffects(candidate), withPride);
  CConfirmMakePride dialog(m_Screen, candidate);
  EXPECT_EQ(dialog.GetDescription(), Localised("CONFIRM_MAKE_PRIDE_DESC", "EFFECTS", withPride));
  EXPECT_TRUE(dialog.IsValid());
}

namespace
{
class SunkenShipsGLTest : public SdlClickTest<SunkenShipsTest>
{
};
} // namespace

// The player's "yes" through SDL's queue makes the ship the pride by command, the old pride losing the mark; the
// sunken ships view after a sea battle (the golden picture).
TEST_F(SunkenShipsGLTest, YesMakesTheShipThePrideByCommandAndTheSunkenShipsViewIsDrawn)
{
  LetCarriersBePride();
  Launch();
  const std::vector<CSubUnit*> ours = Ships("EGT");
  const std::vector<CSubUnit*> theirs = Ships("DUN");
  ASSERT_GE(ours.size(), 2U);
  ASSERT_FALSE(theirs.empty());
  CSubUnit* candidate = ours[0];
  candidate->SetName(CString("Eastgate Glory"));
  ASSERT_TRUE(candidate->GetDefinition().CanBePride());
  ours[1]->SetPride(true);
  auto owned = std::make_unique<CConfirmMakePride>(m_Screen, *candidate);
  CConfirmMakePride* dialog = owned.get();
  m_Screen->AddUpdateable(std::move(owned));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NE(dialog->GetAgreeButton(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(candidate->IsPride());
  EXPECT_FALSE(ours[1]->IsPride());
  EXPECT_EQ(Tag("EGT").GetCountry()->GetPrideShip(), candidate);

  for (size_t index = 0; index < theirs.size(); ++index)
  {
    theirs[index]->SetName(CString(("Sunk " + std::to_string(index + 1)).c_str()));
    theirs[index]->SetSunkBy(candidate);
    State().AddSunkShip(theirs[index]->GetUnit()->RemoveSubUnit(theirs[index]));
  }
  Mouse().SetPosition({1000, 740});
  m_Screen->AddUpdateable(std::make_unique<CSunkenShipsView>(*candidate, m_Screen));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/sunken_ships_view.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// A ship gone before the player's "yes" (another machine's command ran first): the dialog is no longer valid, the
// command it posts carries no ship, and no ship of the country becomes the pride.
TEST_F(SunkenShipsTest, YesForAShipThatIsGoneChangesNothing)
{
  Launch();
  const std::vector<CSubUnit*> ours = Ships("EGT");
  ASSERT_FALSE(ours.empty());
  CSubUnit* ship = ours[0];
  CConfirmMakePride dialog(m_Screen, *ship);
  ASSERT_TRUE(dialog.IsValid());
  ship->GetUnit()->RemoveSubUnit(ship).reset();
  EXPECT_FALSE(dialog.IsValid());
  dialog.OnAgree();
  EXPECT_FALSE(dialog.IsOpen());
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(Tag("EGT").GetCountry()->GetPrideShip(), nullptr);
}
