/*
 * Shows the local player a proposal from another country and posts the answer. CreateRequestDialog
 * picks the class by the proposal's keyword; the base constructor clones the proposal and notes
 * whether it is a real request, then the kind's own constructor composes the description and,
 * except for negotiations, hands it to FinishText. While the dialog is open, Update keeps asking
 * IsValid and declines once that fails. Clicks and automatic refusals meet in Answer, which turns
 * the dialog's copy into the answer, posts it and closes.
 */
#include "diplomacy/diplomacydialogs.h"

#include "audio/sound.h"
#include "core/log.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/negotiationaction.h"
#include "diplomacy/negotiationitem.h"
#include "diplomacy/peaceaction.h"
#include "diplomacy/requestdialog.h"
#include "gui/button.h"
#include "log/logcategories.h"
#include "politics/faction.h"
#include "province/province.h"
#include "script/id.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

namespace
{
CString Text(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The country's display name looked up once more as a key: how the request texts name a country.
CString LocalisedName(const CCountryTag& tag) { return GetText(TEXT_TAG, tag.GetName()).ToString(GetDisplayGrammar()); }

CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// The status is the one the first country holds towards the second, so the order of the arguments
// matters. Null when the first has no country object or the second tag is invalid.
const CDiplomacyStatus* StatusOf(const CCountryTag& from, const CCountryTag& to)
{
  const CCountry* country = from.GetCountry();
  return country != nullptr && to.IsValid() ? &country->GetRelation(to) : nullptr;
}

// The unit the expedition lends, if it can still be found.
const CUnit* FindExpeditionUnit(const CSendExpeditionaryForceAction& proposal)
{
  return proposal.FindUnit();
}
} // namespace

// --- Free functions ---

int32_t CountSubordinateUnits(const CUnit& unit, int32_t count)
{
  // The count is a running total that the recursion takes over and returns, so it is assigned, not
  // added. For a unit with children A and B, where A has three childless children, starting at 0:
  // A makes it 1, its children bring it to 4, and B gives 5. The unit itself is not counted.
  for (const CUnit* child : unit.GetChildren())
    if (child != nullptr)
      count = CountSubordinateUnits(*child, count + 1);
  return count;
}

CString GetFactionNameOf(const CCountryTag& country)
{
  const CCountry* found = country.GetCountry();
  const CFaction* faction = found != nullptr ? found->GetFaction() : nullptr;
  return faction != nullptr && faction->IsValid() ? faction->GetName() : Text("NO_FACTION");
}

std::unique_ptr<CDiplomacyDialog> CreateRequestDialog(CInGameIdler* idler, const CDiplomaticAction& proposal)
{
  if (proposal.GetType() != CDiplomaticAction::PROPOSE)
    return nullptr;
  switch (proposal.GetKindKeyword())
  {
  case KEYWORD_PEACE_ACTION:
    // The dialog needs members of the derived action, so the keyword alone is not enough: a
    // proposal of another class under this keyword yields null, which the caller must expect.
    if (const auto* peace = dynamic_cast<const CPeaceAction*>(&proposal))
      return std::make_unique<CAskPeace>(idler, *peace);
    return nullptr;
  case KEYWORD_ALLIANCEACTION: return std::make_unique<CAskAlliance>(idler, proposal);
  case KEYWORD_NEGOTIATIONS: return std::make_unique<CAskNegotiations>(idler, proposal);
  case KEYWORD_MILACCESS: return std::make_unique<CAskMilitaryAccess>(idler, proposal);
  case KEYWORD_OFFERMILACCESS: return std::make_unique<CAskOfferMilitaryAccess>(idler, proposal);
  case KEYWORD_NAP: return std::make_unique<CAskNap>(idler, proposal);
  case KEYWORD_FACTION_ACTION: return std::make_unique<CAskFaction>(idler, proposal);
  case KEYWORD_SEND_EXPEDITION:
    if (const auto* expedition = dynamic_cast<const CSendExpeditionaryForceAction*>(&proposal))
      return std::make_unique<CAskExpedition>(idler, *expedition);
    return nullptr;
  case KEYWORD_LICENCE_TECHNOLOGY: return std::make_unique<CAskBuyLicence>(idler, proposal);
  case KEYWORD_DEBTACTION_ACTION: return std::make_unique<CAskDebt>(idler, proposal);
  default: return nullptr;
  }
}

// --- CDiplomacyDialog ---

CDiplomacyDialog::CDiplomacyDialog(CInGameIdler* owner, const CDiplomaticAction& proposal, int32_t code,
                                   const char* notProposal, const char* windowTemplate)
    : CTorDialog(owner, CString(windowTemplate)), m_Proposal(proposal.Clone()), m_Code(code)
{
  if (CButton* agree = GetAgreeButton())
    agree->EnableState();
  // Fixed at construction, unlike the copy's type, which Answer changes later. The kind's
  // constructor still runs after the early return below, so FinishText relies on this flag to
  // leave a non-request alone.
  m_Request = m_Proposal->GetType() == CDiplomaticAction::PROPOSE;
  if (!m_Request)
  {
    if (notProposal != nullptr)
      KLOG(LOG_ERROR) << notProposal << std::endl;
    return;
  }
  SetLeftShield(m_Proposal->GetActor());
  SetRightShield(m_Proposal->GetRecipient());
}

// Defined here because the header only declares CDiplomaticAction, and the unique pointer needs
// the full type to destroy it.
CDiplomacyDialog::~CDiplomacyDialog() = default;

// With describe false the template's own description stays, while the title and button texts are
// still set.
void CDiplomacyDialog::FinishText(const CString& description, bool describe)
{
  if (!m_Request)
    return;
  if (describe)
    SetDescription(description);
  SetTitle(m_Proposal->GetTitle());
  if (CButton* agree = GetAgreeButton())
    agree->SetText(Text("ACCEPT"));
  if (CButton* decline = GetDeclineButton())
    decline->SetText(Text("DECLINE"));
}

bool CDiplomacyDialog::Update()
{
  if (IsOpen() && !IsValid())
    OnDecline();
  // Read after the possible refusal, so a dialog that has just declined itself already reports its
  // new state to the caller.
  return IsOpen();
}

void CDiplomacyDialog::Answer(int32_t type)
{
  // Answered once: a second click, or the validity test after a click, sends nothing more.
  if (!IsOpen())
    return;
  // Only the type changes: actor and recipient keep their places, so the answer still names the
  // proposing country as the actor. From here on IsStillWaiting is false for this dialog.
  m_Proposal->SetType(static_cast<CDiplomaticAction::EType>(type));
  PostDiplomaticAction(GetIdler(), *m_Proposal);
  Close();
}

void CDiplomacyDialog::OnAgree() { Answer(CDiplomaticAction::ACCEPT); }

void CDiplomacyDialog::OnDecline() { Answer(CDiplomaticAction::DECLINE); }

bool CDiplomacyDialog::IsOlderThanMonths(int32_t months) const
{
  // A copy, because AddMonths changes the date it is called on. A proposal dated 10 March with two
  // months gives a limit of 10 May; on the limit itself it still counts as fresh, and only a later
  // date makes it stale.
  CTorDate limit = m_Proposal->GetDate();
  limit.AddMonths(months);
  return limit < Today();
}

bool CDiplomacyDialog::IsOlderThanHours(int32_t hours) const
{
  // Strictly older: with 168 hours, a proposal made at hour 1000 still holds at hour 1168 and is
  // stale from 1169.
  return m_Proposal->GetDate().GetHours() + hours < Today().GetHours();
}

bool CDiplomacyDialog::IsStillWaiting() const { return m_Proposal->GetType() == CDiplomaticAction::PROPOSE; }

bool CDiplomacyDialog::IsActorGone() const
{
  const CCountry* actor = m_Proposal->GetActor().GetCountry();
  return actor == nullptr || !actor->Exists();
}

bool CDiplomacyDialog::HasNoAllianceOrWar() const
{
  // Only the actor's side of the pair is looked at. A missing status gives false, so the dialogs
  // using this test then decline.
  const CDiplomacyStatus* status = StatusOf(m_Proposal->GetActor(), m_Proposal->GetRecipient());
  return status != nullptr && status->GetAlliance() == nullptr && status->GetWar() == nullptr;
}

bool CDiplomacyDialog::IsValid() const
{
  if (IsActorGone() || IsOlderThanMonths(STALE_MONTHS))
    return false;
  // Asked of the acceptance it would send: the diplomat that brought the proposal may still be on its way back,
  // and an answer waits for none.
  std::unique_ptr<CDiplomaticAction> acceptance = m_Proposal->Clone();
  // Set on a separate clone: on the dialog's own copy it would make IsStillWaiting false, and
  // every open request would decline itself at the next update.
  acceptance->SetType(CDiplomaticAction::ACCEPT);
  if (acceptance->IsAllowed(nullptr) < 3)
    return false;
  return IsStillWaiting();
}

void CDiplomacyDialog::PlayArrivalSound() { GetSoundDevice()->PlayByName(CString("diplomaticoffer")); }

// --- The kinds ---

CAskPeace::CAskPeace(CInGameIdler* idler, const CPeaceAction& peace)
    : CDiplomacyDialog(idler, peace, DIALOG_CODE, "Atempted to peace proposal screen when not actually a proposal")
{
  LocalisedText text = GetText(TEXT_TAG, "PEACEREQDESC");
  text.SetArgument(CString("COUNTRY"), peace.GetActor().GetName());
  text.SetArgument(CString("FACTION"), GetFactionNameOf(peace.GetRecipient()));
  text.SetArgument(CString("RESULT"), peace.GetTermsText());
  FinishText(text.ToString(GetDisplayGrammar()), peace.GetValue());
}

CAskAlliance::CAskAlliance(CInGameIdler* idler, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(idler, proposal, DIALOG_CODE, "Atempted to alliance proposal screen when not actually a proposal")
{
  LocalisedText text = GetText(TEXT_TAG, "ALLIANCEREQDESC");
  text.SetArgument(CString("ACTOR"), LocalisedName(proposal.GetActor()));
  FinishText(text.ToString(GetDisplayGrammar()), true);
}

bool CAskAlliance::IsValid() const
{
  return !IsActorGone() && !IsOlderThanHours(STALE_HOURS) && HasNoAllianceOrWar() && IsStillWaiting();
}

CString CAskNegotiations::DescribeItems(const CDiplomaticAction& proposal)
{
  const auto* negotiation = dynamic_cast<const CNegotiationAction*>(&proposal);
  if (negotiation == nullptr)
    return CString();
  // Builds one side's line, starting with its own line break so that the two results can simply be
  // joined. Items A and B under OFFER give a break, the localised OFFER, a colon and "A, B"; a
  // side without items gives an empty string, heading included.
  const auto line = [](const char* key, const CNegotiationAction::ItemList& items)
  {
    CString text;
    for (const std::unique_ptr<CNegotiationItem>& item : items)
    {
      if (item == nullptr)
        continue;
      text += text.IsEmpty() ? "" : ", ";
      // The hex escapes end before Y and W because neither is a hex digit; a letter from A to F in
      // that place would be read as part of the escape.
      text += CString("\xA7Y") + item->GetName() + "\xA7W";
      // Goods pass 1 and licences 0 as the number's second argument; an item that is neither shows
      // its name alone.
      if (item->IsGoods() || item->IsLicence())
        text += CString(" ") + CString(item->GetAmount(), item->IsGoods() ? 1 : 0);
    }
    return text.IsEmpty() ? text : CString("\n") + Text(key) + ": " + text;
  };
  return line("OFFER", negotiation->GetActorItems()) + line("DEMAND", negotiation->GetRecipientItems());
}

CAskNegotiations::CAskNegotiations(CInGameIdler* idler, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(idler, proposal, DIALOG_CODE, nullptr, "DefaultDiplomacyDialog")
{
  // Everything is set directly instead of through FinishText, so title, description and shields
  // appear even when the proposal is already an answer, and the buttons get no text from here. The
  // null message passed above keeps the base constructor from logging that case.
  SetTitle(proposal.GetTitle());
  // What the actor gives and what it asks for, so that the answer is not given blind.
  SetDescription(Text("NEGOTIATION_ACTION_DESC") + DescribeItems(proposal));
  SetLeftShield(proposal.GetActor());
  SetRightShield(proposal.GetRecipient());
}

CAskMilitaryAccess::CAskMilitaryAccess(CInGameIdler* idler, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(idler, proposal, DIALOG_CODE,
                       "Atempted to military access proposal screen when not actually a proposal")
{
  LocalisedText text = GetText(TEXT_TAG, "MILACCREQDESC");
  text.SetArgument(CString("COUNTRY"), LocalisedName(proposal.GetActor()));
  FinishText(text.ToString(GetDisplayGrammar()), true);
}

bool CAskMilitaryAccess::IsValid() const
{
  return !IsActorGone() && !IsOlderThanMonths(STALE_MONTHS) && IsStillWaiting();
}

// This kind has no validity test of its own, so the base test applies, including whether the
// acceptance would be allowed; a request for access is judged without that.
CAskOfferMilitaryAccess::CAskOfferMilitaryAccess(CInGameIdler* idler, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(idler, proposal, DIALOG_CODE,
                       "Atempted to offered military access screen when not actually a proposal")
{
  LocalisedText text = GetText(TEXT_TAG, "MILACCOFFDESC");
  text.SetArgument(CString("COUNTRY"), LocalisedName(proposal.GetActor()));
  FinishText(text.ToString(GetDisplayGrammar()), true);
}

CAskNap::CAskNap(CInGameIdler* idler, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(idler, proposal, DIALOG_CODE, "Atempted to nap proposal screen when not actually a proposal")
{
  LocalisedText text = GetText(TEXT_TAG, "NAPREQDESC");
  text.SetArgument(CString("ACTOR"), LocalisedName(proposal.GetActor()));
  FinishText(text.ToString(GetDisplayGrammar()), true);
}

bool CAskNap::IsValid() const
{
  return !IsActorGone() && !IsOlderThanMonths(STALE_MONTHS) && HasNoAllianceOrWar() && IsStillWaiting();
}

CAskFaction::CAskFaction(CInGameIdler* idler, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(idler, proposal, DIALOG_CODE, "Atempted to faction proposal screen when not actually a proposal")
{
  const bool joins = proposal.GetValue();
  LocalisedText text = GetText(TEXT_TAG, joins ? "ASKFACTIONREQDESC" : "INVITEFACTIONREQDESC");
  text.SetArgument(CString("ACTOR"), LocalisedName(proposal.GetActor()));
  // The faction named is that of the country being joined: if A asks to join B it is B's, if A
  // invites B it is A's.
  text.SetArgument(CString("FACTION"), GetFactionNameOf(joins ? proposal.GetRecipient() : proposal.GetActor()));
  FinishText(text.ToString(GetDisplayGrammar()), true);
}

CAskExpedition::CAskExpedition(CInGameIdler* idler, const CSendExpeditionaryForceAction& proposal)
    : CDiplomacyDialog(idler, proposal, DIALOG_CODE, "Atempted to expedition proposal screen when not actually a proposal")
{
  LocalisedText text = GetText(TEXT_TAG, "ASKEXPEDITIONREQDESC");
  text.SetArgument(CString("ACTOR"), LocalisedName(proposal.GetActor()));
  if (const CUnit* unit = FindExpeditionUnit(proposal))
  {
    text.SetArgument(CString("UNIT"), unit->GetName());
    // Counts only what lies below the unit, so a unit without children shows 0.
    text.SetArgument(CString("NUM"), CountSubordinateUnits(*unit, 0));
    text.SetArgument(CString("PROV"), unit->GetLocation() != nullptr ? unit->GetLocation()->GetName() : CString());
    text.SetArgument(CString("TYPE"), Text(unit->IsNavy() ? "EXP_SHIP" : unit->IsAir() ? "EXP_SQUADRON" : "EXP_DIVISION"));
  }
  FinishText(text.ToString(GetDisplayGrammar()), proposal.GetValue());
}

bool CAskExpedition::IsValid() const
{
  // The cast rests on the constructor taking no other action type and on Clone keeping the type.
  // The unit is looked up again at every test, because it can disappear while the dialog waits;
  // the request is then declined.
  const auto& expedition = static_cast<const CSendExpeditionaryForceAction&>(GetProposal());
  return FindExpeditionUnit(expedition) != nullptr && CDiplomacyDialog::IsValid();
}

CAskBuyLicence::CAskBuyLicence(CInGameIdler* idler, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(idler, proposal, DIALOG_CODE, "Atempted to buy licence when not actually a proposal")
{
  // The licence's terms (type, runs, price) come with a proposal kind of its own: until then only the buyer is named.
  LocalisedText text = GetText(TEXT_TAG, "ASKBUYLICENCEREQDESC");
  text.SetArgument(CString("ACTOR"), LocalisedName(proposal.GetActor()));
  CString description = text.ToString(GetDisplayGrammar());
  const CDiplomacyStatus* status = StatusOf(proposal.GetActor(), proposal.GetRecipient());
  const CCountry* actor = proposal.GetActor().GetCountry();
  // The debt sentence needs both conditions: the actor's status towards the recipient allows
  // debts, and the actor is at war at the moment the dialog is built. It is not refreshed later.
  if (status != nullptr && status->AllowDebts() && actor != nullptr && actor->IsAtWar())
    description += CString(" ") + Text("IS_BOUGHT_WITH_DEBT");
  FinishText(description, proposal.GetValue());
}

CAskDebt::CAskDebt(CInGameIdler* idler, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(idler, proposal, DIALOG_CODE, "Atempted to debt proposal screen when not actually a proposal")
{
  LocalisedText text = GetText(TEXT_TAG, "ASKDEBTREQDESC");
  text.SetArgument(CString("ACTOR"), LocalisedName(proposal.GetActor()));
  // The faction named is the recipient's, the local player's own side, not that of the country
  // asking.
  text.SetArgument(CString("FACTION"), GetFactionNameOf(proposal.GetRecipient()));
  FinishText(text.ToString(GetDisplayGrammar()), proposal.GetValue());
}
