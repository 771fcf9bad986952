/*
 * Shows one spy's row and tooltip, disclosing more as a reveal level rises from 0 to 5. The row
 * keeps the card's id, not a pointer: Refresh, the tooltip and a foreign spy's press look the card
 * up and work out the level anew, so the answer can change between calls. A card that is gone
 * counts as level 0 in the texts, which also keeps the null pointer from being read.
 */
#include "screens/espionage/spymissionentry.h"

#include "country/country.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/espionage/espionageview.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "text/localisedtext.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

const CCountryTag LocalPlayer()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : NULL_COUNTRY_TAG;
}

const CString HIDDEN("\xA7H");
} // namespace

int32_t GetSpyRevealLevel(const CCountryTag& viewer, const CCountryTag& owner)
{
  if (viewer == owner)
    return 5;
  const CCountry* seer = viewer.GetCountry();
  const CCountry* sender = owner.GetCountry();
  if (seer == nullptr || sender == nullptr)
    return 0;
  // Visibility 3 plus counter-espionage 2 against a bonus of 1 passes 4 on; the viewer's country
  // turns that value into the level.
  const CFixedPoint value = seer->GetGlobalModifier().GetValueFlexible(MODIFIER_SPY_VISIBILITY) +
                            seer->GetGlobalModifier().GetValueFlexible(MODIFIER_COUNTER_ESPIONAGE) -
                            sender->GetGlobalModifier().GetValueFlexible(MODIFIER_ESPIONAGE_BONUS);
  return seer->GetSpyInformationLevel(value);
}

CSpyMissionEntry::CSpyMissionEntry(CInGameIdler* controller, CEspionageView& screen, int32_t card,
                                   int32_t province, const CCountryTag& owner, const CTorDate& start)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Card(card),
      m_Province(province), m_Owner(owner), m_Start(start), m_Controller(controller), m_Screen(screen)
{
  if (CFixedWindow* window = GetWindow())
    m_Bindings.Attach(window, "bg_spylist", m_Glue);
  Refresh();
}

// The glue points at this row, so it is detached from the button before the members are destroyed.
CSpyMissionEntry::~CSpyMissionEntry() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

int32_t CSpyMissionEntry::GetRevealLevel() const { return GetSpyRevealLevel(LocalPlayer(), m_Owner); }

const CSpyCard* CSpyMissionEntry::FindCard() const
{
  const CCountry* owner = m_Owner.GetCountry();
  return owner != nullptr ? owner->FindSpyCard(m_Card) : nullptr;
}

CString CSpyMissionEntry::MissionText(const CSpyCard& card) const
{
  const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(card.GetAction(), card.GetID());
  return action != nullptr ? action->GetLocalisedTitle() : CString();
}

CString CSpyMissionEntry::TargetText() const
{
  // Province 0 and the -1 of an unlisted card both skip the lookup and read as not available.
  const CProvince* province = m_Province > 0 ? CCurrentGameState::GetInstance()->GetProvince(m_Province) : nullptr;
  return province != nullptr ? province->GetName() : Localised("NOT_AVAILABLE");
}

void CSpyMissionEntry::Refresh()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const CSpyCard* card = FindCard();
  const int32_t level = card != nullptr ? GetRevealLevel() : 0;
  // The name appears from level 2. The literal is split because a hexadecimal escape swallows
  // every hex digit after it, and F is one; the H in HIDDEN is not.
  SetElementText(window, "spy_name",
                 level < 2 ? HIDDEN + Localised("NOT_AVAILABLE")
                           : CString("\xA7" "F") + card->GetName() + " (" + card->GetCodeName() + ")");
  // The card is dereferenced from level 3 on, which a null card cannot reach because its level is
  // 0.
  SetElementText(window, "spy_mission", level < 3 ? HIDDEN + Localised("NOT_AVAILABLE") : MissionText(*card));
  SetElementText(window, "spy_target", level < 3 ? HIDDEN + Localised("NOT_AVAILABLE_SHORT") : TargetText());
  if (CIcon* flag = window->GetIcon("country_icon"))
  {
    // Both branches set the visibility, since a later Refresh of the same row may find another
    // level.
    if (level < 5)
      flag->Hide();
    else
    {
      flag->SetFrame(m_Owner.GetIndex());
      flag->Show();
    }
  }
}

SToolTipText CSpyMissionEntry::GetTooltip() const
{
  SToolTipText tip;
  const CSpyCard* card = FindCard();
  const int32_t level = card != nullptr ? GetRevealLevel() : 0;
  // Levels 0 and 1 leave here, so the card is not null in the rest of the method.
  if (level <= 1)
  {
    tip.title = Localised("spy_foreign_list_hidden");
    return tip;
  }
  const CString none = Localised("NOT_AVAILABLE");
  LocalisedText text = GetText(TEXT_TAG, CString("outliner_spy"));
  text.SetArgument("NAME", card->GetName());
  text.SetArgument("SIGN", card->GetSkillName());
  text.SetArgument("MISSION", level >= 3 ? MissionText(*card) : none);
  text.SetArgument("TARGET", level >= 3 ? TargetText() : none);
  CString date = none;
  if (level >= 4)
  {
    const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(card->GetAction(), card->GetID());
    const CCountry* owner = m_Owner.GetCountry();
    // Without the action or the owner the duration is 0, and the date shown is the start itself.
    const int32_t days = action != nullptr && owner != nullptr ? action->GetDuration(*owner) : 0;
    // Dates are added in hours: a start at hour 1000 and 30 days give 1000 + 720 = 1720.
    date = CTorDate::FromHours(m_Start.GetHours() + days * 24).ToDisplayText(false, false);
  }
  text.SetArgument("DATE", date);
  text.SetArgument("SENDER", level == 5 ? m_Owner.GetName() : none);
  tip.title = Localised("spy_foreign_list_revealed") + "\n" + text.ToString(GetDisplayGrammar());
  return tip;
}

void CSpyMissionEntry::OnPress()
{
  // The player's own spy passes even when its card is gone. A foreign one needs level 3, where the
  // row names its target, so a press discloses no place the text still hides.
  if (!(m_Owner == LocalPlayer()) && (FindCard() == nullptr || GetRevealLevel() < 3))
    return;
  if (m_Controller != nullptr && m_Province > 0)
    m_Controller->CenterOnProvinceIndex(m_Province);
  // The screen closes even when there was no province to centre on.
  m_Screen.Hide();
}
