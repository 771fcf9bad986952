/*
 * Asks the player to confirm a change in politics and posts the matching command on agreement. The
 * base dialog places itself, shows itself and closes in Update as soon as the derived IsValid
 * fails, so a question cannot outlive its subject. The choice, puppet, liberation and party
 * dialogs add their texts, their IsValid and an OnAgree that builds the command. The puppet and
 * liberation dialogs also mark their target on the view, so that its button stays blocked while
 * the command is under way.
 */
#include "screens/politics/politicsdialogs.h"

#include "commands/countrycommands.h"
#include "commands/politicscommands.h"
#include "commands/vassalcommands.h"
#include "country/country.h"
#include "gui/fixedwindow.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/politicstexts.h"
#include "province/province.h"
#include "screens/politics/politicsview.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>
#include <string>

namespace
{
// Looks the text up by key, puts the value in place of the named argument and renders it with the
// display grammar. The argument name has to match the one the text uses.
CString WithArgument(const char* key, const char* argument, const CString& value)
{
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument(argument, value);
  return text.ToString(GetDisplayGrammar());
}

CString Number(int32_t value) { return CString(std::to_string(value).c_str()); }

// Takes ownership of the command. Without a controller or a session it is destroyed unposted, and
// the caller gets no sign of that.
void Post(CInGameIdler* controller, std::unique_ptr<CCommand> command)
{
  if (CSession* session = controller != nullptr ? controller->GetSession() : nullptr)
    session->PostCommand(std::move(command));
}

// Null without a running game state, so callers test the result before they use it.
CProvince* ProvinceOf(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}
} // namespace

// --- The base ---

CPoliticsConfirmDialog::CPoliticsConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CCountryTag& shields,
                                               const CString& title, const CString& description)
    : CTorDialog(controller, TEMPLATE), m_View(view)
{
  SetLeftShield(shields);
  SetRightShield(shields);
  SetTitle(title);
  SetDescription(description);
  if (CFixedWindow* window = GetWindow())
    window->SetMoveable(false);
  // The offset is added to the place the base constructor gave the window, so it has to run once:
  // a window at 40, 60 ends at 190, 210.
  const CPoint<int16_t> at = GetPosition();
  SetPosition(static_cast<int16_t>(at.x + OFFSET), static_cast<int16_t>(at.y + OFFSET));
  Show();
  BringToFront();
}

bool CPoliticsConfirmDialog::Update()
{
  // Validity is tested just for an open dialog, and IsOpen is asked again afterwards so that the
  // result takes the closing into account.
  if (IsOpen() && !IsValid())
    Close();
  return IsOpen();
}

// Asked from the idler at each call rather than stored, so a change of the player's country is
// followed. Without an idler the tag is a default one.
CCountryTag CPoliticsConfirmDialog::GetPlayerTag() const
{
  return GetIdler() != nullptr ? GetIdler()->GetPlayerTag() : CCountryTag();
}

// --- Laws, ideas and policies ---

CChoiceChangeConfirmDialog::CChoiceChangeConfirmDialog(CInGameIdler* controller, CPoliticsView& view,
                                                       const CPoliticsChoice& choice, int32_t kind, const char* title,
                                                       const char* description, const char* argument)
    : CPoliticsConfirmDialog(controller, view, controller != nullptr ? controller->GetPlayerTag() : CCountryTag(),
                             GetPoliticsText(title), WithArgument(description, argument, GetPoliticsText(choice.GetKey()))),
      m_Choice(choice), m_Kind(kind)
{
}

bool CChoiceChangeConfirmDialog::IsValid() const
{
  // The tag is tested before its country is fetched. Losing the country makes the dialog invalid,
  // and the base's Update then closes it.
  const CCountryTag player = GetPlayerTag();
  const CCountry* country = player.IsValid() ? player.GetCountry() : nullptr;
  return country != nullptr && m_Choice.ValidFor(country->GetCountryTag());
}

void CChoiceChangeConfirmDialog::OnAgree()
{
  const auto kind = static_cast<EPoliticsKind>(m_Kind);
  // The group is found from the choice, since the command needs both. The choice is held by
  // reference and passed by address, so it has to outlive the dialog.
  const CPoliticsGroup* group = FindChoiceGroup(m_Choice);
  const CCountryTag player = GetPlayerTag();
  // Every kind other than laws and ideas is posted as a policy change, so a new kind needs its own
  // branch before the last one.
  if (kind == POLITICS_LAWS)
    Post(GetIdler(), std::make_unique<CChangeLawCommand>(player, &m_Choice, group));
  else if (kind == POLITICS_IDEAS)
    Post(GetIdler(), std::make_unique<CChangeNIdeaCommand>(player, &m_Choice, group));
  else
    Post(GetIdler(), std::make_unique<CChangePolicyCommand>(player, &m_Choice, group));
  GetView().CloseSelectionWindows();
  Close();
}

CLawChangeConfirmDialog::CLawChangeConfirmDialog(CInGameIdler* controller, CPoliticsView& view,
                                                 const CPoliticsChoice& law)
    : CChoiceChangeConfirmDialog(controller, view, law, POLITICS_LAWS, "CONFIRM_CHANGE_LAW_TITLE",
                                 "CONFIRM_CHANGE_LAW_DESC", "LAW")
{
}

CNIdeaChangeConfirmDialog::CNIdeaChangeConfirmDialog(CInGameIdler* controller, CPoliticsView& view,
                                                     const CPoliticsChoice& idea)
    : CChoiceChangeConfirmDialog(controller, view, idea, POLITICS_IDEAS, "CONFIRM_CHANGE_IDEA_TITLE",
                                 "CONFIRM_CHANGE_IDEA_DESC", "LAW")
{
}

CPolicyChangeConfirmDialog::CPolicyChangeConfirmDialog(CInGameIdler* controller, CPoliticsView& view,
                                                       const CPoliticsChoice& policy)
    : CChoiceChangeConfirmDialog(controller, view, policy, POLITICS_POLICIES,
                                 "CONFIRM_CHANGE_POLICY_TITLE", "CONFIRM_CHANGE_POLICY_DESC", "POLICY")
{
}

// --- Puppets and liberations ---

int32_t CPuppetCreationDialogDialogue::CountProvinces(const CCountryTag& target, const CCountryTag& player)
{
  // Static and fed by parameters because it is called while the base constructor's arguments are
  // built, before m_Player and m_Target are set.
  const CCountry* country = target.IsValid() ? target.GetCountry() : nullptr;
  if (country == nullptr)
    return 0;
  int32_t count = 0;
  // A core counts when the player is both its owner and its controller: of five cores, with one
  // owned by another country and one occupied by an enemy, three count. Ids without a province are
  // skipped.
  for (const int32_t id : country->GetCoreProvinces())
    if (const CProvince* province = ProvinceOf(id))
      count += province->GetOwner().GetIndex() == player.GetIndex() &&
                       province->GetController().GetIndex() == player.GetIndex()
                   ? 1
                   : 0;
  return count;
}

CPuppetCreationDialogDialogue::CPuppetCreationDialogDialogue(CInGameIdler* controller, CPoliticsView& view,
                                                             const CCountryTag& target, const CCountryTag& player)
    : CPoliticsConfirmDialog(controller, view, target, target.GetName(),
                             WithArgument("VASSALPROVNUM", "NUMBER", Number(CountProvinces(target, player)))),
      m_Player(player), m_Target(target)
{
}

bool CPuppetCreationDialogDialogue::IsValid() const
{
  const CCountry* target = m_Target.IsValid() ? m_Target.GetCountry() : nullptr;
  // Once the target owns a province the question is settled, and the next Update closes the
  // dialog.
  return target != nullptr && target->GetNumberOfOwnedProvinces() <= 0;
}

void CPuppetCreationDialogDialogue::OnAgree()
{
  // The target is marked pending before the command goes out, so the view already blocks the
  // button while the result is awaited.
  GetView().SetPendingPuppet(m_Target);
  Post(GetIdler(), std::make_unique<CCreateVassalCommand>(m_Target, m_Player));
  Close();
}

int32_t CLiberateCreationDialogDialogue::CountProvinces(const CCountryTag& target, const CCountryTag& player)
{
  const CCountry* country = target.IsValid() ? target.GetCountry() : nullptr;
  const CCountry* liberator = player.IsValid() ? player.GetCountry() : nullptr;
  if (country == nullptr || liberator == nullptr)
    return 0;
  int32_t count = 0;
  // Unlike the puppet count, this goes through the provinces the target owns, not its cores, and
  // asks for the controller's faction rather than for the player. A province held by any member of
  // the player's faction therefore counts.
  for (const int32_t id : country->GetOwnedProvinces())
    if (const CProvince* province = ProvinceOf(id))
      if (const CCountry* controller = province->GetController().GetCountry())
        count += controller->GetFaction() == liberator->GetFaction() ? 1 : 0;
  return count;
}

CLiberateCreationDialogDialogue::CLiberateCreationDialogDialogue(CInGameIdler* controller, CPoliticsView& view,
                                                                 const CCountryTag& target, const CCountryTag& player)
    : CPoliticsConfirmDialog(controller, view, target, target.GetName(),
                             WithArgument("VASSALPROVNUM", "NUMBER", Number(CountProvinces(target, player)))),
      m_Player(player), m_Target(target)
{
}

bool CLiberateCreationDialogDialogue::IsValid() const
{
  const CCountry* target = m_Target.IsValid() ? m_Target.GetCountry() : nullptr;
  // The dialog closes by itself when the target stops being a government in exile, for instance
  // because another country freed it first.
  return target != nullptr && target->IsGovernmentInExile();
}

void CLiberateCreationDialogDialogue::OnAgree()
{
  // Same order as for a puppet: mark the target, post, close.
  GetView().SetPendingLiberation(m_Target);
  Post(GetIdler(), std::make_unique<CLiberateCountryCommand>(m_Target, m_Player));
  Close();
}

// --- Parties ---

CPartyConfirmDialog::CPartyConfirmDialog(CInGameIdler* controller, CPoliticsView& view, const CCountryTag& country,
                                         const CIdeology& ideology, bool outlaw)
    : CPoliticsConfirmDialog(
          controller, view, controller != nullptr ? controller->GetPlayerTag() : CCountryTag(),
          GetPoliticsText(outlaw ? "CONFIRM_OUTLAW_PARTY_TITLE" : "CONFIRM_RECALL_PARTY_TITLE"),
          WithArgument(outlaw ? "CONFIRM_OTLAW_PARTY_DESC" : "CONFIRM_RECALL_PARTY_DESC", "PARTY",
                       ideology.GetPartyName(country))),
      m_Ideology(ideology), m_Country(country), m_Outlaw(outlaw)
{
}

bool CPartyConfirmDialog::IsValid() const { return m_Ideology.IsValid(); }

void CPartyConfirmDialog::OnAgree()
{
  // One class serves both directions. The flag set by the derived constructor picks the command
  // here, just as it picked the title and description.
  if (m_Outlaw)
    Post(GetIdler(), std::make_unique<COutlawPartyCommand>(m_Country, &m_Ideology));
  else
    Post(GetIdler(), std::make_unique<CRecallPartyCommand>(m_Country, &m_Ideology));
  Close();
}
