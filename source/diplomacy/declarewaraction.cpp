/*
 * Checks, words, stores and carries out a declaration of war in its full, limited and limited
 * defensive forms. Value false makes it limited, and a separate flag makes it limited defensive;
 * that form needs GenerateLimitedDefendedList to run before IsAllowed, which refuses an empty
 * list. Execute joins a war the actor already fights against a faction leader or creates a new
 * one, then brings in puppets, guarantors, faction members and allies in that order. The countries
 * brought in early are noted in two joined lists, so that later steps do not call them twice.
 */
#include "diplomacy/declarewaraction.h"

#include "audio/sound.h"
#include "config/defines.h"
#include "config/rule.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "country/country.h"
#include "country/countrylisttext.h"
#include "diplomacy/callallyaction.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "economy/worldmarket.h"
#include "events/eventscope.h"
#include "events/onactions.h"
#include "ingame/ingameidler.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/countrytaglist.h"
#include "unit/unit.h"

#include <iterator>

namespace
{
// The colour codes of the reasons, written into the text as they stand.
constexpr const char* YELLOW = "\xA7Y";
constexpr const char* WHITE = "\xA7W";
constexpr const char* DEFAULT_COLOUR = "\xA7!";

CString Text(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Answers 1, the reason (when asked) replaced by the text.
int32_t Block(CString* reason, const CString& text)
{
  // The reason is optional: a null pointer asks for the level alone.
  if (reason != nullptr)
    *reason = text;
  return 1;
}

// The first country's faction is valid and the second holds the same one.
bool InOneFaction(const CCountry& first, const CCountry& second)
{
  // The null test on the first faction matters, as two countries without a faction would otherwise
  // compare equal. The second needs no validity test, because it must be the same object.
  const CFaction* faction = first.GetFaction();
  return faction != nullptr && faction->IsValid() && faction == second.GetFaction();
}

bool HasValidFaction(const CCountry& country)
{
  // A faction pointer can be set and still be invalid, so both tests are needed before the faction
  // is used.
  const CFaction* faction = country.GetFaction();
  return faction != nullptr && faction->IsValid();
}

// Some enemy of the country leads a valid faction.
bool FightsAFactionLeader(const CCountry& country)
{
  for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
  {
    const CCountry* other = enemy.GetCountry();
    // Being in a faction is not enough: the enemy itself must be the leader. HasValidFaction comes
    // first because it guards the call through the faction pointer.
    if (other != nullptr && HasValidFaction(*other) && other->GetFaction()->GetFactionLeader() == enemy)
      return true;
  }
  return false;
}

// What scripts see of the class, each entry giving a name, its arguments and a description. A
// script has to call SetLimitedDefensive before GenerateLimitedDefendedList, since the list stays
// empty while the flag is off.
const SLuaMember DECLARE_WAR_LUA_MEMBERS[] = {
    {"CDeclareWarAction", "(actor tag, recipient tag)", "a declaration of war made today, derived from CDiplomaticAction"},
    {"Create", "(actor tag, recipient tag)", "a new CDeclareWarAction made today"},
    {"SetLimitedDefensive", "(self, boolean)", "CDeclareWarAction::SetLimitedDefensive"},
    {"SetValue", "(self, boolean)", "CDiplomaticAction::SetValue: false for a limited war"},
    {"GenerateLimitedDefendedList", "(self)", "CDeclareWarAction::GenerateLimitedDefendedList"},
};
} // namespace

CDeclareWarAction::CDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CDiplomaticAction(KEYWORD_DECLAREWAR, actor, recipient)
{
}

CDeclareWarAction::CDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient, const CTorDate& date,
                                     bool limitedDefensive)
    : CDiplomaticAction(KEYWORD_DECLAREWAR, actor, recipient), m_LimitedDefensive(limitedDefensive)
{
  SetDate(date);
  SetLastCommandDate(date);
}

// The base is built from the keyword alone and CopyTo then fills its part from the source. The two
// lists of joined countries are not taken over; Execute empties them before it fills them.
CDeclareWarAction::CDeclareWarAction(const CDeclareWarAction& source)
    : CDiplomaticAction(KEYWORD_DECLAREWAR), m_LimitedDefensive(source.m_LimitedDefensive),
      m_LimitedDefended(source.m_LimitedDefended)
{
  source.CopyTo(*this);
}

std::unique_ptr<CDiplomaticAction> CDeclareWarAction::Clone() const { return std::make_unique<CDeclareWarAction>(*this); }

int32_t CDeclareWarAction::GetKindKeyword() const { return KEYWORD_DECLAREWAR; }

CString CDeclareWarAction::GetShortName() const
{
  // The value is tested first, so a declaration that is both limited and limited defensive is
  // named LIMWAR.
  if (!GetValue())
    return CString("LIMWAR");
  return CString(m_LimitedDefensive ? "LIMITED_DEFENSIVE" : "WAR");
}

// --- The defended list ---

bool CDeclareWarAction::IsDefendedAgainst(const CCountryTag& enemy) const
{
  // Tells whether one enemy of the recipient belongs on the defended list.
  // GenerateLimitedDefendedList and GetDescription both use it, so the stored list and the text
  // shown follow the same rule.
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  const CCountry* other = enemy.GetCountry();
  if (actor == nullptr || recipient == nullptr || other == nullptr)
    return false;
  // An enemy already fighting the actor is left out.
  if (other->GetCurrentAtWarWith().Contains(GetActor()))
    return false;
  // The recipient has to stand among the defenders of the war it shares with this enemy. Without
  // such a war, or with the recipient on the attacking side, the enemy does not count.
  const CWar* war = recipient->GetRelation(enemy).GetWar();
  if (war == nullptr || war->IsAttacker(GetRecipient()) || !war->IsDefender(GetRecipient()))
    return false;
  // The enemy counts when it is allied to the actor or has no valid faction. One that is in a
  // faction and not allied to the actor is passed over.
  return other->GetAllies().Contains(GetActor()) || !HasValidFaction(*other);
}

void CDeclareWarAction::GenerateLimitedDefendedList()
{
  // The list is emptied before the tests, so a call with the flag off, or for a recipient at
  // peace, clears what an earlier call left behind.
  m_LimitedDefended.RemoveAll();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (!m_LimitedDefensive || recipient == nullptr || !recipient->IsAtWar())
    return;
  for (const CCountryTag& enemy : recipient->GetCurrentAtWarWith())
    if (IsDefendedAgainst(enemy))
      m_LimitedDefended.Append(enemy);
}

// --- Validity ---

int32_t CDeclareWarAction::IsAllowed(CString* reason) const
{
  // Answers 0 without a reason when the declaration makes no sense for the pair, 1 with a reason
  // through Block, and otherwise the level, which starts at 3 and is passed to the checks. The
  // order of the tests decides which reason the player reads, since the first one that fails ends
  // the method.
  const CCountry* actor = GetActor().IsNull() ? nullptr : GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().IsNull() ? nullptr : GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return 0;
  int32_t level = 3;
  const CDiplomacyStatus& status = actor->GetRelation(GetRecipient());
  const CRule* rules = actor->GetRules();
  // A limited war needs the actor's rules to permit it, and a country without rules counts as not
  // permitted. The defended list is taken as it was last generated, not worked out again here.
  if (status.GetWar() != nullptr || status.GetAlliance() != nullptr || InOneFaction(*recipient, *actor) ||
      (!GetValue() && (rules == nullptr || !rules->GetValue(RULE_LIMITED_WAR))) ||
      (m_LimitedDefensive && m_LimitedDefended.IsEmpty()))
    return 0;
  if (CheckNotSelf(&level, reason))
    return level;
  // Before the diplomat: a truce is the lasting reason.
  if (status.HasTruce())
    return Block(reason, Text("HAS_TRUCE_WITH") + YELLOW + GetRecipient().GetName() + WHITE);
  if (CheckDiplomatNotEnroute(&level, reason))
    return level;
  // A pact the actor is able to break does not block. GetDescription shows the same text for that
  // case, there as a warning.
  if (status.HasNap() && !actor->CanBreakNAPWith(GetRecipient()))
    return Block(reason, Text("NO_WAR_NAP"));
  if (CheckInfluence(&level, reason, DEFINE_DIPLOMACY_WARDEC_DIPLO_COST))
    return level;
  if (status.HasMilitaryAccess())
    return Block(reason, Text("NO_WAR_MILITARY_ACCESS"));
  if (CheckNotAtWar(&level, reason))
    return level;
  // A puppet can be attacked only while the actor is already at war with its overlord. If A wants
  // war with puppet P of O, A must be fighting O first.
  if (recipient->IsPuppet() && actor->GetRelation(recipient->GetOverlord()).GetWar() == nullptr)
    return Block(reason, CString("MISSING LOC for no war on other puppets if not at war with overlord"));
  // A puppet may declare war on its own overlord and on nobody else.
  if (actor->IsPuppet() && !(actor->GetOverlord() == GetRecipient()))
    return Block(reason, CString("MISSING LOC for if puppet, no war on other overlords"));
  if (recipient->IsPuppet() && recipient->GetOverlord() == GetActor())
    return Block(reason, CString("MISSING LOC for no declaring war on own puppet"));
  // The two forms are held to different neutrality limits, so the flag has to be set before the
  // check is asked.
  if (CheckActorNeutrality(&level, reason,
                           m_LimitedDefensive ? DEFINE_DIPLOMACY_NEUTRALITY_CHANCE_DEFENSIVE_WAR
                                              : DEFINE_DIPLOMACY_NEUTRALITY_CHANCE_DOW))
    return level;
  // Only a faction's leader declares war for its members.
  if (!m_LimitedDefensive && HasValidFaction(*actor) && !(actor->GetFaction()->GetFactionLeader() == GetActor()))
    return Block(reason, Text("MEMBERS_CANT_DOW"));
  // A war the recipient fights that the declaration would set friends against; met once per status.
  for (const std::unique_ptr<CDiplomacyStatus>& entry : recipient->GetDiplomacyList())
  {
    // The list can hold empty entries, and a status without a war has nothing to compare.
    const CWar* war = entry != nullptr ? entry->GetWar() : nullptr;
    // A declaration is compared with wars of the opposite form only: an ordinary one looks at the
    // recipient's limited defensive wars, and a limited defensive one at the others.
    if (war == nullptr || war->IsDefensiveLimited() == m_LimitedDefensive)
      continue;
    // The limited defensive form looks for friends among the attackers, the ordinary form among
    // the defenders. A friend is a country in the actor's faction or allied to it, and the first
    // one found is named in the reason.
    for (const CCountryTag& tag : m_LimitedDefensive ? war->GetAttackers() : war->GetDefenders())
    {
      const CCountry* other = tag.GetCountry();
      if (other == nullptr || !(InOneFaction(*actor, *other) || actor->GetRelation(tag).GetAlliance() != nullptr))
        continue;
      if (m_LimitedDefensive)
        return Block(reason, Text("DEFENSE_WAR_INVALID") + " (" + YELLOW + tag.GetName() + WHITE + ")");
      return Block(reason, Text("DOW_INVALID_DEFENSIVE") + " (" + YELLOW + tag.GetName() + DEFAULT_COLOUR + ")");
    }
  }
  for (const CUnit* unit : actor->GetUnits())
  {
    // Only armies count, so ships and aircraft in such a province do not block the declaration.
    // What matters is who controls the province now, not who owns it.
    const CProvince* location = unit != nullptr && unit->IsArmy() ? unit->GetLocation() : nullptr;
    if (location != nullptr && location->GetController() == GetRecipient())
      return Block(reason, Text("DOW_UNITS_IN_OTHER_TERRITORY"));
  }
  return level;
}

// --- Texts ---

CString CDeclareWarAction::GetDescription() const
{
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return CString();
  CString text;
  if (m_LimitedDefensive)
  {
    // The enemies are tested afresh instead of being read from the stored list, so the text
    // follows the wars as they stand when it is asked for.
    const CCountryList& enemies = recipient->GetCurrentAtWarWith();
    CString defended;
    for (const CCountryTag& enemy : enemies)
    {
      if (!IsDefendedAgainst(enemy))
        continue;
      defended += enemy.GetName();
      if (!(enemy == enemies.GetTailData()))
        defended += ",";
    }
    LocalisedText second = GetText(TEXT_TAG, "LIM_WE_DEF_DIPLO_TEXT");
    second.SetArgument(CString("AGGRESSOR"), GetRecipient().GetName());
    second.SetArgument(CString("DEFENDED"), defended);
    text = Text("LIMITED_DEF_WARDESC") + "\n\n" + second.ToString(GetDisplayGrammar());
  }
  else
    text = Text("ACT_WARDESC");
  if (!GetValue())
    text += CString("\n") + Text("LIMITED_WARDESC");
  // Reached for a pact that can be broken; one that cannot has already made IsAllowed refuse.
  if (actor->GetRelation(GetRecipient()).HasNap() && actor->CanBreakNAPWith(GetRecipient()))
    text += CString("\n") + Text("NO_WAR_NAP");
  return text;
}

CString CDeclareWarAction::GetRequestText() const
{
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  if (actor == nullptr || recipient == nullptr)
    return CString();
  const STextGrammar& grammar = GetDisplayGrammar();
  // The two opening texts name their placeholder differently, THEM in one and COUNTRY in the
  // other, so the key and the argument must be changed together.
  LocalisedText opening = GetText(TEXT_TAG, m_LimitedDefensive ? "DIP_LIMDEF_WAR_NEUTR" : "DECWARREQDESC2");
  opening.SetArgument(CString(m_LimitedDefensive ? "THEM" : "COUNTRY"), GetText(TEXT_TAG, GetRecipient().GetName()));
  CString text = opening.ToString(grammar) + "\n";
  if (!GetValue())
    text += CString("\n") + Text("LIM_WARDESC") + "\n";
  else if (m_LimitedDefensive)
    text += CString("\n") + Text("LIM_DEF_WARDESC") + "\n";
  // The two arrays are read with the same index, so each list needs its warning at the same
  // position. Adding a list without a warning would read past the end of the second array.
  const CList<CCountryTag>* lists[] = {&recipient->GetAllies(), &recipient->GetGuaranteePartners()};
  const char* warnings[] = {"CW_WARNALLIES", "CW_WARNGUARANTEED"};
  for (size_t i = 0; i < std::size(lists); ++i)
  {
    if (lists[i]->IsEmpty())
      continue;
    LocalisedText warning = GetText(TEXT_TAG, warnings[i]);
    warning.SetArgument(CString("COUNTRY"), GetCountryListText(*lists[i]));
    text += warning.ToString(grammar);
  }
  LocalisedText cost = GetText(TEXT_TAG, "DIP_PRESTIGECOST");
  cost.SetArgument(CString("COST"), CString(GetDefine(DEFINE_DIPLOMACY_WARDEC_DIPLO_COST), 2));
  text += CString("\n") + cost.ToString(grammar);
  // Against a faction's leader the war is already the world's concern: no threat is told.
  if (HasValidFaction(*actor) && FightsAFactionLeader(*actor))
    return text;
  // Matches Execute, which spreads no threat for a limited defensive war. A war limited by its
  // value does spread it and is told here as well.
  if (!m_LimitedDefensive)
  {
    LocalisedText threat = GetText(TEXT_TAG, "DIP_THREAT");
    threat.SetArgument(CString("AMOUNT"), CString(GetDefine(DEFINE_DIPLOMACY_WARDEC_BELIGERENCY), 2));
    // A recipient without an acting capital leaves the province name empty instead of failing.
    const CProvince* capital = recipient->GetActingCapitalLocation();
    threat.SetArgument(CString("PROV"), capital != nullptr ? capital->GetName() : CString());
    text += CString("\n") + threat.ToString(grammar);
  }
  return text;
}

// --- Blocks ---

void CDeclareWarAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  // The flag is written only when set and the list only when it has entries, so a plain
  // declaration adds nothing to the base's members.
  if (m_LimitedDefensive)
    writer.WriteMember(KEYWORD_IS_DEF_LIMITED, true);
  if (m_LimitedDefended.IsEmpty())
    return;
  WriteCountryTagList(writer, KEYWORD_LIMITED_DEFENDED, m_LimitedDefended);
}

void CDeclareWarAction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_IS_DEF_LIMITED: reader.ReadBool(m_LimitedDefensive); return;
  case KEYWORD_LIMITED_DEFENDED:
  {
    // There can be no more defended countries than countries in the game, so that count bounds the
    // list however long the stored one is.
    const int32_t limit = CCountryDataBase::GetInstance()->GetCountryCount();
    bool cut = false;
    ReadListElements(reader, [this, limit, &cut](ScriptReader& in, int32_t)
    {
      CCountryTag tag;
      // An entry beyond the limit is still read, into a string that is dropped, so that the reader
      // moves on to the next one. With a limit of 3, the fourth and fifth entries are consumed but
      // not stored.
      if (m_LimitedDefended.GetSize() >= limit)
      {
        cut = true;
        CString skipped;
        in.ReadString(skipped);
        return;
      }
      ReadTag(in, tag);
      m_LimitedDefended.Append(tag);
    });
    // Reported once after the whole list, not for each entry dropped.
    if (cut)
      KLOG(LOG_ERROR) << "A declaration of war defends more countries than there are; the list is cut at " << limit
                      << std::endl;
    return;
  }
  // Keys this class does not know go to the base, which wrote its own members ahead of these.
  default: CDiplomaticAction::ReadMember(reader, key); return;
  }
}

const SLuaClass& GetDeclareWarActionLuaClass()
{
  // Built on the first call and kept for the rest of the run, so the reference handed out stays
  // valid.
  static const SLuaClass luaClass = {"CDeclareWarAction", DECLARE_WAR_LUA_MEMBERS, std::size(DECLARE_WAR_LUA_MEMBERS)};
  return luaClass;
}

// --- Execution ---

namespace
{
// Picked by the actor's index modulo 4 in two places, so the divisor must follow the length of
// this array. Index 6 gives 6 % 4 = 2 and so MESS_BADWORDS3, and one actor always gets the same
// wording.
const char* const BAD_WORDS[] = {"MESS_BADWORDS1", "MESS_BADWORDS2", "MESS_BADWORDS3", "MESS_BADWORDS4"};

// Ends the relation for both countries and takes it out of the game's register.
void EndRelation(CRelation* relation)
{
  if (relation == nullptr)
    return;
  // Revoke needs the relation alive, so it comes before the removal.
  relation->Revoke();
  // The register hands back ownership, and the relation is destroyed when this variable goes out
  // of scope. The pointer passed in must not be used after the call.
  const std::unique_ptr<CRelation> held = CCurrentGameState::GetInstance()->GetDiplomacy().RemoveRelation(relation);
}

// Access, the guarantee and the debts of the pair end in both directions; then both settle their forces.
void EndAccessAndCredit(CCountry& first, CCountry& second)
{
  // A guarantee left in the register would never expire and come back with a loaded game.
  EndRelation(first.GetRelation(second.GetCountryTag()).GetGuarantee());
  EndRelation(second.GetRelation(first.GetCountryTag()).GetGuarantee());
  for (CDiplomacyStatus* status : {&first.GetRelation(second.GetCountryTag()), &second.GetRelation(first.GetCountryTag())})
  {
    // The guarantee pointers are cleared after the relations were ended, so neither status is left
    // holding one to a destroyed object.
    status->SetMilitaryAccess(false);
    status->SetGuarantee(nullptr);
    status->SetAllowDebts(false);
  }
  // Both countries settle only after access is gone in both directions, so neither is worked out
  // from a half-changed pair.
  first.ResolveAfterPeace();
  second.ResolveAfterPeace();
}

bool Holds(const CList<CCountryTag>& list, const CCountryTag& tag)
{
  // Compares the indices alone. An empty list answers false.
  for (const CCountryTag& entry : list)
    if (entry.GetIndex() == tag.GetIndex())
      return true;
  return false;
}
} // namespace

void CDeclareWarAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  // IsAllowed is not run again here. The method guards itself only against missing countries and a
  // country declaring war on itself.
  if (actor == nullptr || recipient == nullptr || GetActor().GetIndex() == GetRecipient().GetIndex())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate today = state.GetCurrentDate();

  // The enemy faction's war: the recipient joins the faction whose leader the actor fights.
  CWar* war = nullptr;
  if (HasValidFaction(*actor))
    for (const CCountryTag& enemy : actor->GetCurrentAtWarWith())
    {
      CCountry* other = enemy.GetCountry();
      if (other == nullptr || !HasValidFaction(*other) || !(other->GetFaction()->GetFactionLeader() == enemy))
        continue;
      war = actor->GetRelation(enemy).GetWar();
      // A recipient that already belongs to a valid faction keeps it. The search stops at the
      // first enemy leader, so one war at most is taken over.
      if (!HasValidFaction(*recipient))
        recipient->JoinFaction(other->GetFaction(), false, false);
      break;
    }

  // Trade between the two is closed both ways, since each embargo covers one direction.
  CWorldMarket::GetInstance()->SetEmbargo(GetActor(), GetRecipient(), true);
  CWorldMarket::GetInstance()->SetEmbargo(GetRecipient(), GetActor(), true);
  // The alliance and the pact end before the sides are filled, in every form of the declaration.
  EndRelation(actor->GetRelation(GetRecipient()).GetAlliance());
  EndRelation(actor->GetRelation(GetRecipient()).GetNap());
  if (actor->GetAIStrategy().IsPreparingWarWith(GetRecipient()))
    actor->GetAIStrategy().CancelPrepareWar(GetRecipient());

  bool isNew = false;
  bool joinedAsAttacker = false;
  // From here on this local decides, not the member. A declaration flagged as limited defensive
  // that joins an existing war is handled as an ordinary one.
  const bool limitedDefensive = war == nullptr && m_LimitedDefensive;
  if (war != nullptr)
  {
    // The recipient goes to the side opposite the actor. If the actor is a defender in the war it
    // already fights, the recipient becomes an attacker even though the actor declared, and
    // joinedAsAttacker keeps that for the steps below.
    if (war->IsAttacker(GetActor()))
      war->AddDefender(GetRecipient(), true);
    else
    {
      war->AddAttacker(GetRecipient(), true);
      joinedAsAttacker = true;
    }
  }
  else
  {
    // The war goes into the list of active wars as a plain pointer, and nothing in this method
    // deletes it.
    war = new CWar;
    state.GetActiveWars().Append(war);
    isNew = true;
    war->AddAttacker(GetActor(), true);
    if (limitedDefensive)
    {
      // The recipient is recorded as the protected country and is not made a defender. The
      // defenders are the countries it is fighting: if R is at war with X and Y, and the actor has
      // a pact with Y, only X is added.
      war->AddLimitedDefended(GetRecipient());
      war->SetDefensiveLimited(true);
      for (const CCountryTag& enemy : recipient->GetCurrentAtWarWith())
      {
        const CDiplomacyStatus& status = actor->GetRelation(enemy);
        if (status.GetWar() == nullptr && status.GetAlliance() == nullptr && status.GetNap() == nullptr &&
            enemy.GetIndex() != GetActor().GetIndex())
          war->AddDefender(enemy, true);
      }
    }
    else
    {
      war->AddDefender(GetRecipient(), true);
      // Whoever attacks a country a limited defensive war protects becomes its protector's enemy; never its
      // own.
      for (CWar* other : state.GetActiveWars())
        if (other != war && other->IsDefensiveLimited() && Holds(other->GetLimitedDefended(), GetRecipient()) &&
            !other->IsPartOfWar(GetActor()))
          other->AddDefender(GetActor(), true);
    }
  }
  war->SetDate(today);
  if (isNew)
  {
    // Naming and the war events are kept to a new war; joining an existing one fires neither
    // event. The first side members are already in when the name is made.
    war->MakeName(false);
    // Value false is the limited war, as the screens, the AI and the short names read it.
    war->SetLimited(limitedDefensive || !GetValue());
    CEventScope scope;
    scope.country = GetActor();
    COnActionTable::Get()->Fire(CString("on_war_first"), scope);
    COnActionTable::Get()->FireAll(CString("on_war"), scope);
  }
  if (!limitedDefensive)
    actor->AddRelationValue(GetRecipient(), CFixedPoint(0) - GetDefine(DEFINE_DIPLOMACY_WARDEC_WAR_DIPLOMACY_HIT));
  // Emptied before the steps that fill them, so a second run of the same action starts with nobody
  // marked as joined.
  m_JoinedAttackers.RemoveAll();
  m_JoinedDefenders.RemoveAll();
  // Joining a war already under way spreads no threat. A new war that is limited by its value
  // does.
  if (isNew && !limitedDefensive)
    actor->SpreadThreat(GetDefine(DEFINE_DIPLOMACY_WARDEC_BELIGERENCY), CFixedPoint::One(),
                        recipient->GetActingCapitalLocation());
  // Charged for every form, including a war that was only joined.
  actor->ChangeDiplomaticInfluence(CFixedPoint(0) - GetDefine(DEFINE_DIPLOMACY_WARDEC_DIPLO_COST));

  // Read from the war and not from the value, as a joined war keeps its own limits. A declaration
  // with value false that joins an unlimited war therefore still brings in puppets, factions and
  // allies.
  const bool full = !limitedDefensive && !war->IsLimited();
  if (full)
  {
    const CCountryDataBase& table = *CCountryDataBase::GetInstance();
    // Starts at 1, so entry 0 of the table is not considered.
    for (int32_t index = 1; index < table.GetCountryCount(); ++index)
    {
      CCountry* country = table.GetCountry(index);
      const CCountryTag tag = country != nullptr ? country->GetCountryTag() : CCountryTag();
      if (country == nullptr || index == GetActor().GetIndex())
        continue;
      // Each country takes at most one branch: puppets follow their overlord directly, and
      // guarantors come after them. Those added are noted in the joined list named after the side
      // they took.
      if (country->GetOverlord() == GetRecipient() && !war->IsDefender(tag))
      {
        (joinedAsAttacker ? war->AddAttacker(tag, true) : war->AddDefender(tag, true));
        (joinedAsAttacker ? m_JoinedAttackers : m_JoinedDefenders).Append(tag);
      }
      else if (country->GetOverlord() == GetActor() && !war->IsAttacker(tag))
      {
        (joinedAsAttacker ? war->AddDefender(tag, true) : war->AddAttacker(tag, true));
        (joinedAsAttacker ? m_JoinedDefenders : m_JoinedAttackers).Append(tag);
      }
      else if (recipient->GetRelation(tag).IsGuaranteed() && !Holds(m_JoinedDefenders, tag) &&
               country->GetRelation(GetRecipient()).GetWar() == nullptr)
      {
        // The guarantor's call; an alliance guarantee calls only the actor's own puppets.
        if (!(country->GetOverlord() == GetActor()) && recipient->GetRelation(tag).IsAllianceGuarantee())
          continue;
        // The guarantor's call goes out as already accepted, while the calls to an overlord and to
        // allies are proposals.
        auto call = std::make_unique<CCallAllyAction>(GetRecipient(), tag, GetActor(), today);
        call->SetValue(true);
        call->SetType(ACCEPT);
        CDiplomaticActionCommand(std::move(call)).ExecuteAtOnce();
        // Noted so that neither the overlord step nor CallAlliesToWar calls the same country
        // again.
        m_JoinedDefenders.Append(tag);
      }
    }
  }
  // In the limited defensive form the recipient is not the enemy, so access and credit end with
  // each defender of the war instead. The loop walks a copy, which keeps it valid should the war's
  // own list change.
  if (!limitedDefensive)
    EndAccessAndCredit(*actor, *recipient);
  else
    for (const CCountryTag& defender : CList<CCountryTag>(war->GetDefenders()))
      if (CCountry* country = defender.GetCountry())
        EndAccessAndCredit(*actor, *country);

  // Sent before factions and allies are brought in, so it comes ahead of any message about them.
  SendDeclarationMessage(*war, limitedDefensive);

  // Outside the test for a full war, so an overlord is asked in limited wars too, unless it was
  // already called as guarantor.
  if (recipient->IsPuppet())
  {
    const CCountryTag overlord = recipient->GetOverlord();
    if (!Holds(m_JoinedDefenders, overlord))
    {
      auto call = std::make_unique<CCallAllyAction>(GetRecipient(), overlord, GetActor(), today);
      call->SetType(PROPOSE);
      call->SetValue(true);
      CDiplomaticActionCommand(std::move(call)).ExecuteAtOnce();
      // The overlord counts as dealt with once it has been asked, whatever it answers, so
      // CallAlliesToWar leaves it out.
      m_JoinedDefenders.Append(overlord);
    }
  }
  if (full)
  {
    // The first argument is the attacking side, hence the swap when the recipient joined the
    // attackers. Factions go before allies: a member added here is part of the war by the time
    // CallAlliesToWar looks, and is not asked again.
    BringInFactions(joinedAsAttacker ? GetRecipient() : GetActor(), joinedAsAttacker ? GetActor() : GetRecipient(),
                    *war);
    CallAlliesToWar(GetActor(), GetRecipient(), *war);
    CallAlliesToWar(GetRecipient(), GetActor(), *war);
  }
  if (state.IsGameStarted())
  {
    if (CInGameIdler* idler = state.GetInGameIdler())
      idler->RequestUpdate(256, 0);
    state.UpdateAll(-1, "declarewaraction.cpp", __LINE__);
  }
  // Comes last among the changes, so that both countries take in everyone who has joined by now.
  actor->UpdateKnowledge();
  recipient->UpdateKnowledge();
  // Those called in joined after their own refresh: their war allies would stay stale until the next daily refresh,
  // while a game loaded meanwhile works them out afresh.
  if (war != nullptr)
    for (const CList<CCountryTag>* side : {&war->GetAttackers(), &war->GetDefenders()})
      for (const CCountryTag& tag : CList<CCountryTag>(*side))
        if (CCountry* country = tag.GetCountry(); country != nullptr && country != actor && country != recipient)
          country->UpdateKnowledge();
}

void CDeclareWarAction::CallAlliesToWar(const CCountryTag& side, const CCountryTag& enemy, const CWar& war)
{
  const CCountry* caller = side.GetCountry();
  const CCountry* actor = GetActor().GetCountry();
  if (caller == nullptr || actor == nullptr)
    return;
  const CWar* pairWar = actor->GetRelation(GetRecipient()).GetWar();
  const bool value = pairWar == nullptr || pairWar->IsLimited();
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  for (int32_t index = 1; index < table.GetCountryCount(); ++index)
  {
    const CCountry* country = table.GetCountry(index);
    if (country == nullptr)
      continue;
    const CCountryTag tag = country->GetCountryTag();
    // Skips whoever an earlier step handled. The war is asked on each pass, so a country that
    // joined through a call made earlier in this loop is seen as well.
    if ((side == GetRecipient() && Holds(m_JoinedDefenders, tag)) ||
        (side == GetActor() && Holds(m_JoinedAttackers, tag)) || war.IsPartOfWar(tag))
      continue;
    // Only allies of the calling side are asked, and not one that already fights this enemy, for
    // instance in another war.
    if (caller->GetRelation(tag).GetAlliance() == nullptr || country->GetRelation(enemy).GetWar() != nullptr)
      continue;
    auto call = std::make_unique<CCallAllyAction>(side, tag, enemy, CCurrentGameState::GetInstance()->GetCurrentDate());
    call->SetType(PROPOSE);
    call->SetValue(value);
    CDiplomaticActionCommand(std::move(call)).ExecuteAtOnce();
  }
}

// The text variables of the local player's country, or an empty list when there is no such
// country. The callers append their own entries.
TextVariableList CDeclareWarAction::MessageVariables() const
{
  TextVariableList variables;
  if (CCountry* player = CCurrentGameState::GetInstance()->GetLocalCountry().GetCountry())
    variables = player->GetTextVariables();
  return variables;
}

void CDeclareWarAction::BringInFactions(const CCountryTag& first, const CCountryTag& second, CWar& war)
{
  const CCountryTag local = CCurrentGameState::GetInstance()->GetLocalCountry();
  const auto bring = [&](const CCountryTag& side, bool attackers)
  {
    const CCountry* country = side.GetCountry();
    if (country == nullptr || !HasValidFaction(*country))
      return;
    const CFaction& faction = *country->GetFaction();
    // A copy, because bringing a country into the war could touch the faction's own list while the
    // loop runs.
    const CList<CCountryTag> members = faction.GetMembers();
    for (const CCountryTag& member : members)
    {
      // The actor and the recipient took their sides in Execute, and members already on this side
      // are passed over, so nobody is added twice.
      if (member.GetIndex() == GetRecipient().GetIndex() || member.GetIndex() == GetActor().GetIndex() ||
          (attackers ? war.IsAttacker(member) : war.IsDefender(member)))
        continue;
      attackers ? war.AddAttacker(member, true) : war.AddDefender(member, true);
      // Every member joins, but only the local player's own country gets the message about it.
      if (!local.IsValid() || member.GetIndex() != local.GetIndex())
        continue;
      TextVariableList variables = MessageVariables();
      CString title;
      // The title stays empty when the player's variables hold none, as they do without a local
      // country.
      for (const STextVariable& variable : variables)
        if (variable.key == CString("MONARCHTITLE"))
          title = variable.value;
      variables.push_back({CString("ACTOR"), GetActor().GetName()});
      variables.push_back({CString("VICTIM"), GetRecipient().GetName()});
      variables.push_back({CString("MESSENGER"), Text("MESSAGE_HEAD_MARS")});
      variables.push_back({CString("BADWORD"), Text(BAD_WORDS[GetActor().GetIndex() % 4])});
      variables.push_back({CString("MONARCHTITLE"), title});
      variables.push_back({CString("FACTION"), faction.GetName()});
      variables.push_back({CString("COUNTRY"), member.GetAdjective()});
      const CCountry* recipient = GetRecipient().GetCountry();
      CMessageHandler& handler = CMessageHandler::Get();
      handler.HandleMessage(CMessage(handler.FindMessageType(CString(attackers ? "FACTIONWAROFF" : "FACTIONWARDEF")),
                                     variables, GetActor(),
                                     recipient != nullptr ? recipient->GetActingCapitalLocation() : nullptr,
                                     GetRecipient()));
    }
  };
  // A limited war of either form stays with the countries already in it. Execute calls this for
  // full wars only, and the test keeps the rule for any other caller.
  if (war.IsLimited() || war.IsDefensiveLimited())
    return;
  bring(first, true);
  bring(second, false);
}

void CDeclareWarAction::SendDeclarationMessage(const CWar& war, bool limitedDefensive) const
{
  const CCountryTag local = CCurrentGameState::GetInstance()->GetLocalCountry();
  TextVariableList variables = MessageVariables();
  variables.push_back({CString("AGGRESSOR"), GetActor().GetName()});
  CString defenders;
  // A limited defensive war lists all its defenders, since the recipient is not one of them; any
  // other form names the recipient alone.
  if (limitedDefensive)
    for (const CCountryTag& defender : war.GetDefenders())
      defenders += defender.GetName() + " ";
  else
    defenders = GetRecipient().GetName();
  variables.push_back({CString("DEFENDER"), defenders});
  variables.push_back({CString("MESSENGER"), Text("MESSAGE_HEAD_MARS")});
  variables.push_back({CString("BADWORD"), Text(BAD_WORDS[GetActor().GetIndex() % 4])});
  const CCountry* actor = GetActor().GetCountry();
  // The variable is added even when it is empty, so a text that uses LIM finds it in every case.
  // The words appear only for a limited war declared by a faction member.
  variables.push_back({CString("LIM"), war.IsLimited() && actor != nullptr && HasValidFaction(*actor)
                                           ? Text("DECLWAR_LIMITED")
                                           : CString()});
  // The same event is told from three views: by the one declaring, by the one attacked and by
  // everyone else. Without a valid local country both flags are false and the neutral DECLWAROTHER
  // is used.
  const bool weDeclare = local.IsValid() && local.GetIndex() == GetActor().GetIndex();
  const bool weAreAttacked = !weDeclare && local.IsValid() && local.GetIndex() == GetRecipient().GetIndex();
  const char* type = weDeclare ? "WEDECLWAR" : weAreAttacked ? "DECLWAR" : "DECLWAROTHER";
  if (weDeclare || weAreAttacked)
  {
    const CString sound(weDeclare ? "declarewar" : "declarewar_onus");
    // A sound already playing is not started again, so several declarations at once do not stack
    // it. Onlookers hear nothing, and a missing sound device is passed over.
    if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(sound))
      device->PlayDefaultByName(sound);
  }
  const CCountry* recipient = GetRecipient().GetCountry();
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, GetActor(),
                                 recipient != nullptr ? recipient->GetActingCapitalLocation() : nullptr,
                                 GetRecipient()));
}
