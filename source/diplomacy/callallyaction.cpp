/*
 * Lets the leader of one side in a limited war call another country in, and builds the dialog that
 * puts the call to the local player. ChooseDefaultVersus picks the enemy, IsAllowed tests the war,
 * and Execute branches on the type: a proposal marks the recipient as called, and an answer clears
 * the mark and then either joins the war or ends the alliance. The war is not stored but looked up
 * through the relation of actor and enemy, so once that war is gone the call has no effect. An
 * acceptance can set off further calls to the recipient's faction.
 */
#include "diplomacy/callallyaction.h"

#include "audio/sound.h"
#include "config/defines.h"
#include "config/rule.h"
#include "country/country.h"
#include "country/countrylisttext.h"
#include "diplomacy/aijudgement.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/relation.h"
#include "diplomacy/requestdialog.h"
#include "diplomacy/war.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <iterator>

namespace
{
CTorDate Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Null when the first tag has no country, so callers can treat a missing country like a missing
// relation.
const CDiplomacyStatus* Status(const CCountryTag& from, const CCountryTag& to)
{
  const CCountry* country = from.GetCountry();
  return country != nullptr ? &country->GetRelation(to) : nullptr;
}

bool NamesWar(const CCountryTag& from, const CCountryTag& to)
{
  const CDiplomacyStatus* status = Status(from, to);
  return status != nullptr && status->GetWar() != nullptr;
}

// Ends the relation for both countries and takes it out of the game's register; false when there was none.
bool EndRelation(CRelation* relation)
{
  if (relation == nullptr)
    return false;
  relation->Revoke();
  // The register hands back ownership, and the relation is destroyed when this function returns;
  // the pointer passed in must not be used afterwards.
  const std::unique_ptr<CRelation> held = CCurrentGameState::GetInstance()->GetDiplomacy().RemoveRelation(relation);
  return true;
}

CString Names(const CList<CCountryTag>& side)
{
  CString names;
  for (const CCountryTag& tag : side)
  {
    // The separator goes in front of each name but the first, so an empty side gives an empty
    // string and two names give one comma.
    if (!names.IsEmpty())
      names += ", ";
    names += tag.GetName();
  }
  return names;
}

const SLuaMember CALL_ALLY_LUA_MEMBERS[] = {
    {"GetVersus", "(self)", "CCallAllyAction::GetVersus: the enemy the recipient is called against"},
    {"SetVersus", "(self, CCountryTag)", "CCallAllyAction::SetVersus"},
    {"Create", "(actor, recipient, versus)", "a new call to arms dated today"},
};
} // namespace

CCallAllyAction::CCallAllyAction() : CDiplomaticAction(KEYWORD_CALLACTION) {}

CCallAllyAction::CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus,
                                 const CTorDate& date)
    : CDiplomaticAction(KEYWORD_CALLACTION, actor, recipient), m_Versus(versus)
{
  // Both dates are set by hand here; the constructor without a date leaves them to the base class.
  SetDate(date);
  SetLastCommandDate(date);
}

CCallAllyAction::CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus)
    : CDiplomaticAction(KEYWORD_CALLACTION, actor, recipient), m_Versus(versus)
{
}

std::unique_ptr<CDiplomaticAction> CCallAllyAction::Clone() const
{
  auto clone = std::make_unique<CCallAllyAction>();
  // CopyTo is given the base class's part, and the enemy is copied separately below. A new member
  // of this class needs its own line here, as well as in WriteMembers and ReadMember if it is to
  // be saved.
  CopyTo(*clone);
  clone->m_Versus = m_Versus;
  return clone;
}

CWar* CCallAllyAction::FindWar() const
{
  const CDiplomacyStatus* status = Status(GetActor(), m_Versus);
  return status != nullptr ? status->GetWar() : nullptr;
}

void CCallAllyAction::ChooseDefaultVersus()
{
  // Cleared first and set only on the last line, so each early return leaves a call without an
  // enemy, which IsAllowed turns down.
  m_Versus = NULL_COUNTRY_TAG;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr || NamesWar(GetActor(), GetRecipient()) || !actor->IsAtWar())
    return;
  const CCountryTag* enemy = nullptr;
  // The search stops at the first enemy fought in a limited war, and the tests after the loop
  // apply to that one alone.
  for (const CCountryTag& candidate : actor->GetCurrentAtWarWith())
  {
    const CWar* war = actor->GetRelation(candidate).GetWar();
    if (war != nullptr && war->IsLimited())
    {
      enemy = &candidate;
      break;
    }
  }
  if (enemy == nullptr)
    return;
  // Without an alliance the recipient must share the actor's faction. The validity test keeps two
  // countries outside any faction from passing as fellow members.
  if (actor->GetRelation(GetRecipient()).GetAlliance() == nullptr)
  {
    const CFaction* faction = actor->GetFaction();
    if (faction == nullptr || !faction->IsValid() || recipient->GetFaction() != faction)
      return;
  }
  if (NamesWar(GetRecipient(), *enemy))
    return;
  m_Versus = *enemy;
}

int32_t CCallAllyAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  const CCountry* versus = m_Versus.GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  // Index 0 catches the null tag that ChooseDefaultVersus leaves when it finds no enemy. The tests
  // from here to the shared checks answer 0 without filling in a reason.
  if (m_Versus.GetIndex() == 0 || versus == nullptr || recipient == nullptr || NamesWar(m_Versus, GetRecipient()))
    return 0;
  const CWar* war = FindWar();
  if (war == nullptr)
    return 0;
  // Joining would set the recipient against a member of its own faction.
  const CFaction* faction = versus->GetFaction();
  if (faction != nullptr && faction->IsValid() && faction == recipient->GetFaction())
    return 0;
  if (!war->IsLimited() || !war->HasParticipantsOnBothSides())
    return 0;
  // The head of each list is that side's leader, so an actor who merely takes part in the war gets
  // 0.
  if (war->GetAttackers().GetHeadData() != GetActor() && war->GetDefenders().GetHeadData() != GetActor())
    return 0;
  if (war->IsPartOfWar(GetRecipient()))
    return 0;
  // Only a proposal is stopped by a waiting call. Execute sets this mark at PROPOSE and clears it
  // with the answer, so testing it for ACCEPT or DECLINE would turn down the very answer it waits
  // for.
  if (GetType() == PROPOSE && war->IsAllyCalled(GetRecipient()))
    return 0;
  if (CheckNotSelf(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason) ||
      CheckInfluence(&level, reason, DEFINE_DIPLOMACY_CALLALLY_DIPLO_COST))
    return level;
  return level;
}

void CCallAllyAction::Execute()
{
  CWar* war = FindWar();
  CCountry* actor = GetActor().GetCountry();
  // The war may have ended between proposal and answer; the answer then changes nothing.
  if (war == nullptr || actor == nullptr)
    return;
  TextVariableList variables = MakeMessageVariables();
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_CHAN")});
  variables.push_back({CString("VERSUS"), m_Versus.GetName()});
  switch (GetType())
  {
  case PROPOSE:
    // The mark stays until ExecuteAccept or ExecuteDecline clears it, and meanwhile IsAllowed
    // refuses a second proposal to the same country.
    war->SetAllyCalled(GetRecipient(), true);
    // Only a call with value false is charged, the kind that AskRecipient accepts without a
    // dialog.
    if (!GetValue())
      actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDefine(DEFINE_DIPLOMACY_CALLALLY_DIPLO_COST));
    return;
  case ACCEPT: ExecuteAccept(*war, variables); return;
  case DECLINE: ExecuteDecline(*war, variables); return;
  default: return;
  }
}

// Works in a fixed order: it clears the mark, ends the recipient's ties with the enemy, joins the
// caller's side, adjusts relations, pulls in the faction, and only then sends the message and
// rebuilds the areas.
void CCallAllyAction::ExecuteAccept(CWar& war, TextVariableList& variables)
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  CCountry* versus = m_Versus.GetCountry();
  if (recipient == nullptr || versus == nullptr)
    return;
  war.SetAllyCalled(GetRecipient(), false);
  CDiplomacyStatus& towardVersus = recipient->GetRelation(m_Versus);
  // The alliance and the guarantee toward the enemy both go before the recipient takes the field
  // against it; EndRelation copes with either being absent.
  EndRelation(towardVersus.GetAlliance());
  EndRelation(recipient->GetRelation(m_Versus).GetGuarantee());

  // The larger country claims the lead: 10 owned provinces calling 12 gives true, 12 calling 12
  // gives false. A puppet loses the claim, but the overlord test comes last and so wins: the
  // actor's overlord claims the lead even when it is smaller or a puppet itself.
  bool claimLead = actor->GetNumberOfOwnedProvinces() < recipient->GetNumberOfOwnedProvinces();
  if (recipient->IsPuppet())
    claimLead = false;
  if (actor->GetOverlord() == GetRecipient())
    claimLead = true;

  // Access is withdrawn in both directions, as each country keeps its own record of the other.
  recipient->GetRelation(m_Versus).SetMilitaryAccess(false);
  versus->GetRelation(GetRecipient()).SetMilitaryAccess(false);

  // The recipient takes whichever side the actor is on. The answer is kept because the target list
  // and the message need it again further down.
  const bool asAttacker = war.IsAttacker(GetActor());
  if (asAttacker)
  {
    war.AddAttacker(GetRecipient(), true, claimLead);
    // A puppet called by its own overlord gets no casus belli of its own.
    if (recipient->GetOverlord() != GetActor())
      recipient->AddCasusBelli(m_Versus);
  }
  else
    war.AddDefender(GetRecipient(), true, claimLead);
  // The define is negated, so a positive setting lowers the enemy's value toward the recipient.
  versus->AddRelationValue(GetRecipient(), CFixedPoint(0) - GetDefine(DEFINE_DIPLOMACY_WARDEC_WAR_DIPLOMACY_HIT));
  actor->ResolveAfterPeace();
  recipient->ResolveAfterPeace();
  versus->ResolveAfterPeace();
  // These are the countries opposing the actor, so a caller on the attacking side gets the
  // defenders listed.
  variables.push_back({CString("TARGETLIST"), Names(asAttacker ? war.GetDefenders() : war.GetAttackers())});

  // The faction follows its member wherever each one's own call may go; at once, inside this execution.
  const CRule* rules = recipient->GetRules();
  const CFaction* faction = recipient->GetFaction();
  if (rules != nullptr && rules->GetValue(RULE_ALLIANCE_GUARANTEE) && faction != nullptr)
  {
    // Held as a separate list, so the loop does not depend on the faction's own list staying
    // unchanged while the nested calls run.
    const CList<CCountryTag> members = faction->GetMembers();
    for (const CCountryTag& member : members)
    {
      if (war.IsDefender(member))
        continue;
      // The recipient now acts as the caller. The new call finds its war through the recipient's
      // relation to the enemy, so the recipient must have joined before this loop starts.
      auto follow = std::make_unique<CCallAllyAction>(GetRecipient(), member, m_Versus, Today());
      // The call starts out as accepted, so the member is not asked and no proposal is charged.
      follow->SetType(ACCEPT);
      CDiplomaticActionCommand(std::move(follow)).ExecuteAtOnce();
    }
  }
  SendMessage(true, asAttacker, variables);
  // The areas are rebuilt after the loop, when the recipient and the members that followed it are
  // already in the war.
  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
}

void CCallAllyAction::ExecuteDecline(CWar& war, TextVariableList& variables)
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (recipient == nullptr)
    return;
  war.SetAllyCalled(GetRecipient(), false);
  // The recipient's value toward the actor changes by the same define that breaking an alliance
  // uses.
  recipient->AddRelationValue(GetActor(), GetDefine(DEFINE_DIPLOMACY_ALLIANCE_REJECT_RELATION_CHANGE));
  actor->AddCasusBelli(GetRecipient());
  // The result decides on the message: a country that was called without holding an alliance, such
  // as a fellow faction member, declines without one being sent.
  const bool broken = EndRelation(actor->GetRelation(GetRecipient()).GetAlliance());
  variables.push_back({CString("TARGETLIST"), Names(war.IsAttacker(GetActor()) ? war.GetDefenders() : war.GetAttackers())});
  if (broken)
    SendMessage(false, false, variables);
}

// Chooses the message by the local player's part: the caller, the called country or an onlooker.
// An invalid local tag counts as an onlooker. The variables are taken by value because one branch
// adds to them.
void CCallAllyAction::SendMessage(bool accepted, bool joinedAsAttacker, TextVariableList variables) const
{
  const CCountryTag local = CCurrentGameState::GetInstance()->GetLocalCountry();
  const bool weCall = local.IsValid() && local == GetActor();
  const bool weAreCalled = local.IsValid() && local == GetRecipient();
  const char* type = nullptr;
  if (weCall)
  {
    type = accepted ? "MILALLHONOUR" : "MILALLDISHONOUR";
    const CString sound(accepted ? "diplomaticsuccess" : "diplomaticfailure");
    // There may be no sound device, and a sound that is already playing is not started again, so
    // several answers in a row do not pile up.
    if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(sound))
      device->PlayDefaultByName(sound);
  }
  else if (weAreCalled && accepted && !GetValue())
  {
    // With value false the player was never asked, so the text tells of being drawn into a
    // faction's war rather than of honouring a call.
    type = joinedAsAttacker ? "FACTIONWAROFF" : "FACTIONWARDEF";
    // The actor's country needs no test here, since Execute returns early without one. Its faction
    // can still be null and then gives an empty name.
    const CFaction* faction = GetActor().GetCountry()->GetFaction();
    variables.push_back({CString("VICTIM"), m_Versus.GetName()});
    variables.push_back({CString("FACTION"), faction != nullptr ? faction->GetName() : CString()});
  }
  else if (weAreCalled)
    type = accepted ? "WEMILALLHONOUR" : "WEMILALLDISHONOUR";
  else
    type = accepted ? "OTHERMILALLHONOUR" : "OTHERMILALLDISHONOUR";
  // The message is placed at the other party's capital: the recipient's when the local player
  // calls, otherwise the actor's. Without a country it goes out with no location.
  const CCountry* placed = (weCall ? GetRecipient() : GetActor()).GetCountry();
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, GetActor(),
                                 placed != nullptr ? placed->GetActingCapitalLocation() : nullptr, GetRecipient()));
}

void CCallAllyAction::AskRecipient(CInGameIdler* idler)
{
  if (GetType() != PROPOSE)
    return;
  if (!GetValue())
  {
    // The type has to change before posting, so that what is posted is the acceptance and not the
    // proposal once more.
    SetType(ACCEPT);
    PostDiplomaticAction(idler, *this);
    return;
  }
  const CWar* war = FindWar();
  // By the time the question arrives the war may be over or the recipient may have joined it; then
  // no dialog is queued.
  if (war == nullptr || war->IsPartOfWar(GetRecipient()) || idler == nullptr)
    return;
  idler->QueueRequestDialog(std::make_unique<CAskJoinWar>(idler, *this), CAskJoinWar::DIALOG_CODE, GetActor());
}

CString CCallAllyAction::GetDescription() const { return Localised("CALLDESC"); }

CString CCallAllyAction::GetRequestText() const
{
  LocalisedText request = GetText(TEXT_TAG, "CALLNEWDESC");
  request.SetArgument(CString("COUNTRY"), GetText(TEXT_TAG, GetRecipient().GetName()).ToString(GetDisplayGrammar()));
  LocalisedText cost = GetText(TEXT_TAG, "DIP_PRESTIGECOST");
  cost.SetArgument(CString("COST"), CString(GetDefine(DEFINE_DIPLOMACY_CALLALLY_DIPLO_COST), 2));
  return request.ToString(GetDisplayGrammar()) + "\n" + cost.ToString(GetDisplayGrammar());
}

int32_t CCallAllyAction::GetAIAcceptance() const
{
  const CCountryTag actor = GetActor();
  const CCountryTag recipient = GetRecipient();
  // The action goes along so that the script can ask it for the enemy with GetVersus; the three
  // tags name only the caller and the recipient.
  return CallCountryAIWithAction(recipient, "DiploScore_CallAlly", &actor, &recipient, &recipient, this);
}

// --- Blocks ---

void CCallAllyAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  writer.WriteMember(KEYWORD_VERSUS, CString(m_Versus.GetTag()));
}

void CCallAllyAction::ReadMember(ScriptReader& reader, int32_t key)
{
  // Takes just the key that WriteMembers adds and leaves the others to the base class; the two
  // methods have to agree on it for a saved call to load with its enemy.
  if (key == KEYWORD_VERSUS)
    ReadTag(reader, m_Versus);
  else
    CDiplomaticAction::ReadMember(reader, key);
}

const SLuaClass& GetCallAllyActionLuaClass()
{
  // Built at the first call and kept for the whole run, so the returned reference stays valid. The
  // count comes from the table itself and follows when a row is added.
  static const SLuaClass luaClass = {"CCallAllyAction", CALL_ALLY_LUA_MEMBERS, std::size(CALL_ALLY_LUA_MEMBERS)};
  return luaClass;
}

// --- CAskJoinWar ---

namespace
{
CString WithArguments(const char* key, std::initializer_list<std::pair<const char*, CString>> arguments)
{
  LocalisedText text = GetText(TEXT_TAG, key);
  for (const auto& [name, value] : arguments)
    text.SetArgument(CString(name), value);
  return text.ToString(GetDisplayGrammar());
}

const CWar* WarBetween(const CCountryTag& one, const CCountryTag& other)
{
  const CCountry* country = one.GetCountry();
  // Tests the second tag as well, which Status above does not, so a call with an invalid enemy
  // gives null without looking up a relation.
  return country != nullptr && other.IsValid() ? country->GetRelation(other).GetWar() : nullptr;
}

// The countries that guarantee the enemy, in country order.
CList<CCountryTag> GuarantorsOf(const CCountry& enemy)
{
  CList<CCountryTag> guarantors;
  // Without a running game the list stays empty. The guarantee is read from the enemy's relation
  // to each country, and the null tag's country is passed over.
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CCountry* country : state->GetCountries())
      if (country != nullptr && country != &enemy && country->GetCountryTag().GetIndex() != 0 &&
          enemy.GetRelation(country->GetCountryTag()).IsGuaranteed())
        guarantors.Append(country->GetCountryTag());
  return guarantors;
}
} // namespace

// Puts one text together in order: the call with the countries to be faced, the reason for asking,
// then warnings about who else may join in. The box must be filled before FitToDescription runs,
// because that measures its height.
CAskJoinWar::CAskJoinWar(CInGameIdler* idler, const CCallAllyAction& call)
    : CDiplomacyDialog(idler, call, DIALOG_CODE, "Atempted to call to war proposal screen when not actually a proposal")
{
  const CCountryTag& actor = call.GetActor();
  const CCountryTag& enemy = call.GetVersus();
  const CWar* war = WarBetween(actor, enemy);
  const CList<CCountryTag>* opposing = nullptr;
  // Turns false only when the actor is found among the defenders. It selects the reason text and
  // decides whether the guarantor and overlord warnings appear.
  bool attacker = true;
  if (war != nullptr && war->IsAttacker(actor))
    opposing = &war->GetDefenders();
  else if (war != nullptr && war->IsDefender(actor))
  {
    opposing = &war->GetAttackers();
    attacker = false;
  }
  LocalisedText start = GetText(TEXT_TAG, "CALLREQDESC");
  start.SetArgument(CString("COUNTRY"), GetText(TEXT_TAG, actor.GetName()).ToString(GetDisplayGrammar()));
  if (opposing != nullptr)
    start.SetArgument(CString("LIST"), GetTagListText(*opposing));
  CString description = start.ToString(GetDisplayGrammar());

  const CCountry* caller = actor.GetCountry();
  const CDiplomacyStatus* status = caller != nullptr ? &caller->GetRelation(call.GetRecipient()) : nullptr;
  // The first reason that fits is the only one given: a defender calling a country that is both
  // its ally and under guarantee shows the alliance text.
  if (attacker)
    description += Localised("WCRD_ATT");
  else if (status != nullptr && status->GetAlliance() != nullptr)
    description += Localised("WCRD_DEF");
  else if (status != nullptr && status->IsTargetDependencyFirst())
    description += Localised("WCRD_VAS");
  else if (status != nullptr && status->IsGuaranteed())
    description += Localised("WCRD_GUA");
  else
    description += WithArguments("WCRD_WARNING", {{"WHO", enemy.GetName()}});

  if (const CCountry* foe = enemy.GetCountry())
  {
    if (!foe->GetAllies().IsEmpty())
      description += WithArguments("CW_WARNALLIES2", {{"ENEMY", enemy.GetName()},
                                                      {"COUNTRY", GetCountryListText(foe->GetAllies())}});
    // Guarantors and an overlord are mentioned only when the caller attacks; the enemy's allies
    // are listed above for either side.
    if (attacker)
    {
      const CList<CCountryTag> guarantors = GuarantorsOf(*foe);
      if (!guarantors.IsEmpty())
        description += WithArguments("CW_WARNGUARANTEED2", {{"COUNTRY", GetCountryListText(guarantors)},
                                                            {"ENEMY", enemy.GetName()}});
      const CCountryTag& overlord = foe->GetOverlord();
      // An overlord that is also allied to the enemy is left out, since the allies' warning covers
      // it.
      if (overlord.IsValid() && overlord.GetIndex() != 0 && foe->GetRelation(overlord).GetAlliance() == nullptr)
        description += WithArguments("CW_WARNOVERLORD2",
                                     {{"ENEMY", enemy.GetName()},
                                      {"COUNTRY", overlord.GetName() + " (@" + overlord.GetTag() + ")"}});
    }
  }
  // Wrapped to the box's width only, however long: the window grows to hold it.
  if (CInstantTextBox* box = GetInstantTextBox(CString("Description")))
    box->SetTextAligned(description, box->GetFormat(), true);
  FinishText(description, true);
  FitToDescription();
}

// Sizes the window and moves the buttons to suit the text. With the text ending at 200 and the
// buttons at 260, y is 255, so the buttons stay at 260 and the window is 315 high. With the text
// ending at 300, y is 300, the buttons move to 305 and the window grows to 360.
void CAskJoinWar::FitToDescription()
{
  CFixedWindow* window = GetWindow();
  const CInstantTextBox* box = GetInstantTextBox(CString("Description"));
  CButton* agree = GetAgreeButton();
  if (window == nullptr || box == nullptr || agree == nullptr)
    return;
  const int32_t bottom = PackedY(box->GetPosition()) + box->GetHeight();
  const int32_t buttons = PackedY(agree->GetPosition());
  const int32_t y = bottom + 10 < buttons ? buttons - 5 : bottom;
  window->SetWindowSize(PackPosition(window->GetSize().x, y + 60));
  // Each button keeps its own x and both share one height. The decline button may be missing,
  // while the agree button was tested above.
  for (CButton* button : {agree, GetDeclineButton()})
    if (button != nullptr)
      button->SetPosition(PackPosition(PackedX(button->GetPosition()), y + 5));
}

// Looks at the state of the game afresh, because the war, the factions and the sides can change
// while the dialog stays open. It repeats several of the tests in IsAllowed, so a new rule there
// may be needed here too.
bool CAskJoinWar::IsValid() const
{
  if (IsOlderThanMonths(STALE_MONTHS))
    return false;
  const CDiplomaticAction& call = GetProposal();
  const auto* proposal = dynamic_cast<const CCallAllyAction*>(&call);
  // A proposal of another kind has no enemy to test and makes the dialog void.
  if (proposal == nullptr)
    return false;
  const CCountryTag& recipient = call.GetRecipient();
  const CCountryTag& enemy = proposal->GetVersus();
  if (WarBetween(enemy, recipient) != nullptr)
    return false;
  const CWar* war = WarBetween(call.GetActor(), enemy);
  if (war == nullptr)
    return false;
  const CCountry* foe = enemy.GetCountry();
  const CCountry* asked = recipient.GetCountry();
  const CFaction* faction = foe != nullptr ? foe->GetFaction() : nullptr;
  // Only a valid faction counts as shared, so two countries outside any faction do not void the
  // call.
  if (faction != nullptr && faction->IsValid() && asked != nullptr && asked->GetFaction() == faction)
    return false;
  if (war->IsPartOfWar(recipient))
    return false;
  return IsStillWaiting();
}
