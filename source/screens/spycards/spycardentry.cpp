/*
 * Fills a card's plate once, when it is built, and afterwards changes just what a mission affects:
 * the disband button, the target flag and the action rows. The plate remembers the card's id
 * instead of the card and looks it up among the player's cards at each refresh, tooltip and
 * disband click, so a card that has gone simply ends those calls. CSpyCardUI drives it through
 * Show, Refresh and GetTooltip, and has to call ClearNestedLists before deleting it. Disbanding
 * goes no further here than opening the confirm dialog.
 */
#include "screens/spycards/spycardentry.h"

#include "config/directorysettings.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "log/logcategories.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/spycards/removespycardconfirmdialog.h"
#include "screens/spycards/spyactionentry.h"
#include "screens/spycards/spycardui.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"

#include <memory>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Without a game state this gives a default tag, which FindCard tests with IsValid before asking
// for the country.
CCountryTag PlayerTag()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}

// The country index serves two kinds of sprite: a flag shield takes it as a country, other sprites
// as the frame number. A missing window or icon is skipped.
void SetFlag(CFixedWindow* window, const char* name, int32_t country)
{
  CIcon* flag = window != nullptr ? window->GetIcon(name) : nullptr;
  if (flag == nullptr)
    return;
  if (auto* shield = dynamic_cast<IFlagShield*>(flag->GetSprite()))
    shield->SetFlag(country, false);
  else
    flag->SetFrame(country);
}

// Prefix of the inline text codes: a letter follows it, as with R before and W after a super spy's
// name.
const CString SIGN("\xA7");
} // namespace

// Month and day are printed as the date returns them, with no 1 added: year 1910, month 0 and day
// 4 give "1910.0.4".
CString CSpyCardEntry::BirthText(const CSpyCard& card)
{
  const CTorDate& born = card.GetBirthDate();
  return CString(born.GetYear()) + "." + CString(born.GetMonthOfYear()) + "." + CString(born.GetDayOfMonth());
}

// The definition may be null: the plate then has no action rows, no super spy marking and the male
// gender label. The pointer is kept without ownership, so the definition has to outlive the plate.
CSpyCardEntry::CSpyCardEntry(CInGameScreen& screen, CSpyCardUI& owner, const CSpyCard& card,
                             const CSpyCardData* definition)
    : CStandardlistboxItem(screen.GetGui(), 0, WINDOW), m_Screen(screen), m_Owner(owner), m_CardId(card.GetID()),
      m_Definition(definition), m_DisbandObserver(this, &CSpyCardEntry::OnDisband)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  window->SetScope(CSpyCardUI::SCOPE);
  ShowElement(window->GetIcon("card_plate"), true);
  SetFlag(window, "country_flag", PlayerTag().GetIndex());
  // ToUpper changes the string in place, hence the copy; the signature below keeps the name's own
  // case.
  CString name = card.GetName();
  name.ToUpper();
  const bool super = m_Definition != nullptr && m_Definition->IsSuperSpy();
  SetElementText(window, "spyname", super ? SIGN + "R" + name + SIGN + "W" : name);
  SetElementText(window, "spysignature", card.GetName());
  SetElementText(window, "spybirth", BirthText(card));
  m_Disband = window->GetButton("disband_button");
  if (m_Disband != nullptr)
  {
    // The observer is a member of this entry, so the destructor has to unhook it from a button
    // that is still there.
    m_Disband->AddObserver(&m_DisbandObserver);
    EnableButton(m_Disband, true);
    m_Disband->Show();
  }
  if (!card.GetPicture().IsEmpty())
  {
    // The photo itself stays the layout's: only a missing file is reported.
    static const CDirectorySettings gameFolders;
    const CDirectorySettings* settings = GetDirectorySettings();
    const CString path =
        (settings != nullptr ? settings : &gameFolders)->ResolvePath(DATA_GFX, CString("pictures/spies/")) +
        card.GetPicture();
    if (!VirtualFileSystem::Exists(path))
      KLOG(LOG_ERROR) << "Unknown photo file for Spy Card \"" << path << "\"" << std::endl;
  }
  if (CIcon* rank = window->GetIcon("icon_rank"))
    rank->SetFrame(card.GetSkill());
  const bool female = m_Definition != nullptr && m_Definition->GetGender() == "female";
  SetElementText(window, "spygender", Localised(female ? "SPY_FEMALE" : "SPY_MALE"));
  SetElementText(window, "spybirth_label", Localised("SPY_LABEL_DATE"));
  SetElementText(window, "spynat_label", Localised("SPY_LABEL_NAT"));
  SetElementText(window, "spysignature_label", Localised("SPY_LABEL_SIGN"));
  SetElementText(window, "spygender_label", Localised("SPY_LABEL_GENDER"));
  SetElementText(window, "spyrank_label", Localised("SPY_LABEL_RANK"));
  // Hidden until Refresh finds the card on a mission and gives the flag its country.
  ShowElement(window->GetIcon("country_target_flag"), false);
  SetElementText(window, "spy_callsign", card.GetCardName());
  SetElementText(window, "spy_codenumber", CString("\"") + card.GetCodeName() + " " + card.GetSkillName() + "\"");
  SetElementText(window, "spyrank", CString(card.GetSkill()));
  if (CGuiListbox* actions = window->GetListbox("spyaction_list"); actions != nullptr && m_Definition != nullptr)
  {
    actions->SetScope(CSpyCardUI::SCOPE);
    // Each row keeps a reference to this plate, so the rows must not outlive it.
    for (const std::unique_ptr<CSpyAction>& action : m_Definition->GetSpyActions())
      if (action != nullptr)
        actions->AddItem(std::make_unique<CSpyActionEntry>(screen, owner, *this, *action), false);
    actions->Relayout();
  }
  if (CGuiListbox* skills = window->GetListbox("skill_box"))
  {
    skills->SetScope(CSpyCardUI::SCOPE);
    // One item per point: skill 3 adds three, skill 0 leaves the box empty. Refresh does not touch
    // these, so a changed skill needs a new plate.
    for (int32_t point = 0; point < card.GetSkill(); ++point)
    {
      auto item = std::make_unique<CStandardlistboxItem>(screen.GetGui(), 0, CString("spyskill_entry"));
      if (item->GetWindow() != nullptr)
        ShowElement(item->GetWindow()->GetIcon("spyskill"), true);
      skills->AddItem(std::move(item), true);
    }
  }
}

CSpyCardEntry::~CSpyCardEntry()
{
  // The GUI may have destroyed the button already, so the pointer is checked against its known
  // objects before it is used.
  const CGui* gui = m_Screen.GetGui();
  if (m_Disband != nullptr && gui != nullptr && gui->IsKnownObject(m_Disband))
    m_Disband->RemoveObserver(&m_DisbandObserver);
}

void CSpyCardEntry::ClearNestedLists()
{
  if (GetWindow() == nullptr)
    return;
  if (CGuiListbox* skills = GetWindow()->GetListbox("skill_box"))
    skills->DeleteAllItems();
  if (CGuiListbox* actions = GetWindow()->GetListbox("spyaction_list"))
    actions->DeleteAllItems();
}

// Looked up afresh on each call because the country owns its cards: a stored pointer would dangle
// once the card is removed.
const CSpyCard* CSpyCardEntry::FindCard() const
{
  const CCountryTag tag = PlayerTag();
  const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
  return country != nullptr ? country->FindSpyCard(m_CardId) : nullptr;
}

// With the card gone the plate stays as it was; CSpyCardUI::Update replaces it when the card count
// differs.
void CSpyCardEntry::Refresh()
{
  const CSpyCard* card = FindCard();
  CFixedWindow* window = GetWindow();
  if (card == nullptr || window == nullptr)
    return;
  EnableButton(m_Disband, !card->IsOnMission());
  // The country is set before the flag is shown. Off a mission the old flag stays in the icon,
  // merely hidden.
  if (card->IsOnMission())
    SetFlag(window, "country_target_flag", card->GetTarget().GetIndex());
  ShowElement(window->GetIcon("country_target_flag"), card->IsOnMission());
  if (CGuiListbox* actions = window->GetListbox("spyaction_list"))
    for (int32_t index = 0; index < actions->GetItemCount(); ++index)
      if (CStandardlistboxItem* action = actions->GetItem(index))
        action->Refresh();
}

void CSpyCardEntry::Show()
{
  Refresh();
  CStandardlistboxItem::Show();
  if (CGuiListbox* skills = GetWindow() != nullptr ? GetWindow()->GetListbox("skill_box") : nullptr)
    skills->Relayout();
}

void CSpyCardEntry::OnDisband()
{
  if (const CSpyCard* card = FindCard())
    m_Screen.AddUpdateable(std::make_unique<CRemoveSpyCardConfirmDialog>(m_Screen, *card));
}

SToolTipText CSpyCardEntry::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CSpyCard* card = FindCard();
  if (element == nullptr || card == nullptr)
    return tip;
  const CString& name = element->GetName();
  if (m_Definition != nullptr && m_Definition->IsSuperSpy() &&
      (name == "spyname" || name == "spyphoto" || name == "spysignature"))
  {
    tip.title = Localised("super_spy");
    return tip;
  }
  if (name == "spy_callsign" && m_Definition != nullptr)
  {
    tip.title = m_Definition->GetCardName();
    tip.text = GetText(TEXT_TAG, m_Definition->GetDesc() + "_card_desc").ToString(GetDisplayGrammar());
  }
  else if (name == "disband_button")
    tip.title = Localised("spycard_disband");
  else if (name == "spyskill")
  {
    LocalisedText text = GetText(TEXT_TAG, CString("spycard_skill"));
    text.SetArgument(CString("SKILL"), CString(card->GetSkill()));
    tip.title = text.ToString(GetDisplayGrammar());
  }
  else if (name == "icon_rank")
    tip.title = Localised("SPY_LABEL_RANK") + ": " + SIGN + "Y" + card->GetSkillName() + SIGN + "W";
  // Runs after the name tests, so for an element inside an action row the row's own tooltip
  // replaces whatever was set above.
  if (const CGuiListbox* actions = GetWindow() != nullptr ? GetWindow()->GetListbox("spyaction_list") : nullptr)
    for (int32_t index = 0; index < actions->GetItemCount(); ++index)
      if (const auto* action = dynamic_cast<const CSpyActionEntry*>(actions->GetItem(index));
          action != nullptr && action->GetWindow() != nullptr && action->GetWindow()->Contains(element))
        tip = action->GetTooltip(element);
  return tip;
}
