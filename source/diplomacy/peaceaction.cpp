/*
 * Holds the terms of a peace between two countries, prices them, checks them, describes them and
 * carries them out. The mode decides who gives: the recipient in a demand, the actor in an offer;
 * the sign of the term values, the giver and the gainer all follow from it. Executing a proposal
 * just stores its term values on the actor, while executing an acceptance transfers land, applies
 * the goals and takes countries out of the war; either answer clears the stored values. Provinces
 * and countries are kept as ids and tag texts and looked up at each use, so they may no longer
 * resolve.
 */
#include "diplomacy/peaceaction.h"

#include "audio/sound.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "diplomacy/aijudgement.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "effect/diplomaticeffects.h"
#include "events/eventscope.h"
#include "events/onactions.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/region.h"
#include "politics/faction.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

#include <iterator>
#include <utility>
#include <vector>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The key's text, then the name in yellow: "PEACE_NOT_LEADER (§YName§W)".
void NameReason(CString* reason, const char* key, const CCountryTag& named)
{
  // The reason is optional, for callers that want the level alone. The hex escapes below end
  // before Y and W because neither is a hex digit; a colour letter from A to F would be swallowed
  // by the escape.
  if (reason == nullptr)
    return;
  *reason = Localised(key);
  *reason += " (\xA7Y";
  *reason += named.GetName();
  *reason += "\xA7W)";
}

// A faction object that is not valid counts as none. IsAllowed relies on this test before it
// dereferences the faction.
bool InFaction(const CCountry& country)
{
  const CFaction* faction = country.GetFaction();
  return faction != nullptr && faction->IsValid();
}

// An id without a province is shown as its number, so the terms text still names something.
CString ProvinceName(int32_t id)
{
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id);
  return province != nullptr ? province->GetName() : CString(id);
}

// The heading, the items joined by ", ", and a newline; nothing for no items.
template <typename Items, typename Name> CString Block(const char* heading, const Items& items, Name name)
{
  // The empty result matters to GetTermsText, which takes a text with no blocks and no goals for a
  // white peace.
  if (items.IsEmpty())
    return CString();
  CString text = Localised(heading);
  bool first = true;
  for (const auto& item : items)
  {
    if (!first)
      text += ", ";
    text += name(item);
    first = false;
  }
  text += "\n";
  return text;
}

// An empty list leaves no key at all, unlike WriteTexts below, which writes an empty block;
// callers of that one test for emptiness themselves where they want none.
void WriteIds(ScriptWriter& writer, int32_t key, const CList<int32_t>& ids)
{
  if (ids.IsEmpty())
    return;
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const int32_t id : ids)
    writer.WriteElement(id);
  writer.EndBlock();
}

void WriteTexts(ScriptWriter& writer, int32_t key, const CList<CString>& texts)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const CString& text : texts)
  {
    writer.WriteIndent();
    writer.Write(text);
  }
  writer.EndBlock();
}

// Peers send these lists: no more entries are kept than the limit allows, the rest dropped with a line.
template <typename Item, typename ReadOne>
void ReadBounded(ScriptReader& reader, CList<Item>& items, int32_t limit, const char* what, const char* unit,
                 ReadOne readOne)
{
  // Reading goes on after the limit is reached so that the rest of the block is consumed, and the
  // flag keeps the log to one line. With a limit of 3 and five readable entries, the first three
  // are kept and the other two dropped.
  bool cut = false;
  ReadListElements(reader, [&](ScriptReader& in, int32_t)
  {
    // An entry that cannot be read is passed over and does not count towards the limit.
    Item item{};
    if (!readOne(in, item))
      return;
    // The size is that of the whole list, so a second block under the same key adds to the first
    // and shares its limit.
    if (items.GetSize() >= limit)
      cut = true;
    else
      items.Append(item);
  });
  if (cut)
    KLOG(LOG_ERROR) << "Peace terms: " << what << " cut at " << limit << " " << unit << std::endl;
}

void ReadIds(ScriptReader& reader, CList<int32_t>& ids, const char* what)
{
  // No list needs more entries than there are provinces. Whether an id names a province is not
  // tested here but in HasValidTerms.
  ReadBounded(reader, ids, CCurrentGameState::GetInstance()->GetProvinceCount(), what, "provinces",
              [](ScriptReader& in, int32_t& id) { return in.ReadInt(id); });
}

void ReadTexts(ScriptReader& reader, CList<CString>& texts, const char* what)
{
  ReadBounded(reader, texts, CCountryDataBase::GetInstance()->GetCountryCount(), what, "countries",
              [](ScriptReader& in, CString& text) { return in.ReadString(text); });
}

// Name, arguments and description of each member scripts can use. GetPeaceActionLuaClass takes the
// size from the array, so a new row needs no count changed. The goal numbers named here are
// indexes into m_Goals, so reordering the goals would change what existing scripts ask for.
const SLuaMember PEACE_LUA_MEMBERS[] = {
    {"GetMode", "(self)", "CPeaceAction::GetMode: PeaceMode._PEACEMODE_OFFER_ (0) or _PEACEMODE_DEMAND_ (1)"},
    {"SetMode", "(self, mode)", "CPeaceAction::SetMode"},
    {"GetDemandedProvinces", "(self)", "CPeaceAction::GetProvinceTerms: the province ids, by reference"},
    {"GetAbolishedProvinces", "(self)", "CPeaceAction::GetAbolishCoreTerms: the province ids, by reference"},
    {"GetReleasedNations", "(self)", "CPeaceAction::GetReleasePuppetTerms: the tags' texts, by reference"},
    {"GetLiberatedNations", "(self)", "CPeaceAction::GetLiberateCountryTerms: the tags' texts, by reference"},
    {"GetRegions", "(self)", "CPeaceAction::GetRegionTerms: the regions, by reference"},
    {"SetWarscore", "(self, score)", "CPeaceAction::SetWarscore"},
    {"GetGoal", "(self, goal)", "CPeaceAction::GetGoal: PeaceDemandGoals._GOAL_ANNEX_ (0) to _GOAL_ACCESS_ (4)"},
    {"SetGoal", "(self, goal, set)", "CPeaceAction::SetGoal"},
};
} // namespace

CPeaceAction::CPeaceAction() : CDiplomaticAction(KEYWORD_PEACE_ACTION) {}

CPeaceAction::CPeaceAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CDiplomaticAction(KEYWORD_PEACE_ACTION, actor, recipient)
{
}

// A goal number out of range reads as not set, and SetGoal ignores one, because scripts may pass
// any number.
bool CPeaceAction::GetGoal(int32_t goal) const
{
  return goal >= 0 && goal < GOAL_COUNT && m_Goals[static_cast<size_t>(goal)];
}

void CPeaceAction::SetGoal(int32_t goal, bool set)
{
  if (goal >= 0 && goal < GOAL_COUNT)
    m_Goals[static_cast<size_t>(goal)] = set;
}

// Empties the terms but keeps the mode and the war score. The actor's stored term values go too,
// since they were calculated from the terms that are being dropped.
void CPeaceAction::ClearTerms()
{
  m_Provinces.RemoveAll();
  m_AbolishedCores.RemoveAll();
  m_ReleasedPuppets.RemoveAll();
  m_Liberated.RemoveAll();
  m_Regions.RemoveAll();
  m_Goals.fill(false);
  m_Prestige = CFixedPoint();
  m_Infamy = CFixedPoint();
  if (CCountry* actor = GetActor().GetCountry())
    actor->ClearPeaceTermValues();
}

// A mode that is neither demand nor offer is treated as an offer here.
CCountryTag CPeaceAction::GetGivingCountry() const
{
  return m_Mode == PEACEMODE_DEMAND ? GetRecipient() : GetActor();
}

int32_t CPeaceAction::GetGoalCost(int32_t goal)
{
  // Indexed by goal number, so the order must stay annex, puppet, humiliate, disarm, access. The
  // same holds for the key tables in GetGoalText and GetTermsText.
  static constexpr EDiplomacyDefine DEFINES[GOAL_COUNT] = {
      DEFINE_DIPLOMACY_PEACEGOAL_ANNEX, DEFINE_DIPLOMACY_PEACEGOAL_PUPPET, DEFINE_DIPLOMACY_PEACEGOAL_HUMILIATE,
      DEFINE_DIPLOMACY_PEACEGOAL_DISARM, DEFINE_DIPLOMACY_PEACEGOAL_MIL_ACCESS};
  // The define's fraction is dropped: 12.7 would cost 12.
  return goal >= 0 && goal < GOAL_COUNT ? GetDefine(DEFINES[goal]).GetTruncated() : 0;
}

CString CPeaceAction::GetGoalText(int32_t goal)
{
  static const char* const KEYS[GOAL_COUNT] = {"PEACEGOAL_ANNEX", "PEACEGOAL_PUPPET", "PEACEGOAL_HUMILIATE",
                                               "PEACEGOAL_DISARM", "PEACEGOAL_MIL_ACCESS"};
  return goal >= 0 && goal < GOAL_COUNT ? Localised(KEYS[goal]) : CString();
}

std::array<float, CPeaceAction::TERM_KIND_COUNT> CPeaceAction::CalcTermValues() const
{
  std::array<float, TERM_KIND_COUNT> values{};
  // The values are signed from the actor's side. Two demanded provinces worth 3 and 4 give -7 in
  // the provinces slot; the same two in an offer give 7.
  const float sign = m_Mode == PEACEMODE_DEMAND ? -1.0f : 1.0f;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // An id without a province adds nothing to the value.
  for (const int32_t id : m_Provinces)
    if (const CProvince* province = state.GetProvince(id))
      values[TERMS_PROVINCES] += sign * GetProvinceTermCost(*province);
  for (const CRegion* region : m_Regions)
    values[TERMS_REGIONS] += sign * static_cast<float>(GetRegionTermCost(*region));
  for (const CString& letters : m_ReleasedPuppets)
    if (CCountry* vassal = CCountryDataBase::GetInstance()->GetCountryByTag(letters.GetCharPtr()).GetCountry())
      values[TERMS_RELEASE] += sign * GetReleaseTermCost(*vassal);
  // What a liberation is worth depends on the size of the country that gives up the land, so
  // without a giver it counts as nothing.
  const CCountry* giver = GetGivingCountry().GetCountry();
  for (const CString& letters : m_Liberated)
    if (const CCountry* nation = CCountryDataBase::GetInstance()->GetCountryByTag(letters.GetCharPtr()).GetCountry())
      if (giver != nullptr)
        values[TERMS_LIBERATE] += sign * GetLiberateTermCost(*giver, *nation);
  // A flat price for each entry, without looking the provinces up, so the list's size is enough.
  values[TERMS_ABOLISH_CORES] = sign * ABOLISH_CORE_COST * static_cast<float>(m_AbolishedCores.GetSize());
  for (int32_t goal = 0; goal < GOAL_COUNT; ++goal)
    if (m_Goals[static_cast<size_t>(goal)])
      values[TERMS_GOALS] += sign * static_cast<float>(GetGoalCost(goal));
  return values;
}

float GetProvinceTermCost(const CProvince& province) { return static_cast<float>(CalcWarValue(province)); }

// Sums the war value of the region's provinces whoever owns them. The sum is kept in double, and
// CalcTermValues narrows the total once instead of once for each province.
double GetRegionTermCost(const CRegion& region)
{
  double cost = 0.0;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const int32_t id : region.GetProvinces())
    if (const CProvince* province = state.GetProvince(id))
      cost += CalcWarValue(*province);
  return cost;
}

float GetReleaseTermCost(CCountry& vassal) { return static_cast<float>(vassal.CalcEconomyRating()); }

float GetLiberateTermCost(const CCountry& giver, const CCountry& nation)
{
  // The division comes before the cast, so whole counts lose their fraction: 50 owned provinces
  // over 8 cores cost 6, not 6.25. The fewer cores the nation has, the more it costs; one without
  // cores costs 0, which also avoids dividing by zero.
  const int32_t cores = nation.GetCoreProvinces().GetSize();
  return cores > 0 ? static_cast<float>(giver.GetNumberOfOwnedProvinces() / cores) : 0.0f;
}

// Taking back a province the taker has a core on is free of infamy; any other costs 5.
CFixedPoint GetPeaceInfamyFor(const CProvince& province, const CCountryTag& taker)
{
  return province.IsCoreOf(taker) ? CFixedPoint() : CFixedPoint(5);
}

CFixedPoint GetPeacePrestigeFor(const CProvince& province, const CCountryTag& taker)
{
  if (province.IsCoreOf(taker))
    return CFixedPoint();
  const CCountry* owner = province.GetOwner().GetCountry();
  // The owner's capital costs the taker 6 prestige and any other province 5, a province without an
  // owner included. Land with the taker's core was already answered with 0 above.
  return owner != nullptr && owner->GetCapitalId() == province.GetId() ? CFixedPoint(-6) : CFixedPoint(-5);
}

std::unique_ptr<CDiplomaticAction> CPeaceAction::Clone() const
{
  // CopyTo carries over the base class's part, and the fields of this class follow one by one. A
  // new term field has to be added here too, or copies lose it. The regions are copied as
  // pointers, so both actions refer to the same region objects.
  auto clone = std::make_unique<CPeaceAction>();
  CopyTo(*clone);
  clone->m_Provinces = m_Provinces;
  clone->m_AbolishedCores = m_AbolishedCores;
  clone->m_ReleasedPuppets = m_ReleasedPuppets;
  clone->m_Liberated = m_Liberated;
  clone->m_Regions = m_Regions;
  clone->m_Goals = m_Goals;
  clone->m_Mode = m_Mode;
  clone->m_Prestige = m_Prestige;
  clone->m_Infamy = m_Infamy;
  clone->m_Warscore = m_Warscore;
  return clone;
}

const CWar* CPeaceAction::FindWar() const
{
  const CCountry* actor = GetActor().GetCountry();
  // Both countries must exist before the relation is asked for. A non-null result therefore proves
  // that actor and recipient have countries, which ExecuteAccept and IsAllowed rely on when they
  // dereference them.
  return actor != nullptr && GetRecipient().GetCountry() != nullptr ? actor->GetRelation(GetRecipient()).GetWar()
                                                                     : nullptr;
}

void CPeaceAction::Execute()
{
  const CCountryTag local = CCurrentGameState::GetInstance()->GetLocalCountry();
  // Made before the terms are carried out, so the message variables come from the situation before
  // the peace.
  const TextVariableList variables = MakeMessageVariables();
  // A proposal changes nothing but the actor's stored values, one for each kind of term, and these
  // stay until an answer or ClearTerms removes them.
  if (GetType() == PROPOSE)
  {
    if (CCountry* actor = GetActor().GetCountry())
    {
      const std::array<float, TERM_KIND_COUNT> values = CalcTermValues();
      for (int32_t kind = 0; kind < TERM_KIND_COUNT; ++kind)
        actor->SetPeaceTermValue(kind, values[static_cast<size_t>(kind)]);
    }
    return;
  }
  // The war may have ended since the proposal was made; an acceptance then carries out nothing but
  // still clears the actor's values below. The message for an acceptance is sent by ExecuteAccept,
  // the one for a refusal here, and that one just to the player who proposed.
  if (GetType() == ACCEPT)
  {
    if (CWar* war = const_cast<CWar*>(FindWar()))
      ExecuteAccept(*war, variables);
  }
  else if (GetType() == DECLINE && local.IsValid() && local == GetActor())
    SendMessage(false, variables);
  // The answer's own terms stay: the actor is handed a copy of it.
  if (GetType() == ACCEPT || GetType() == DECLINE)
    if (CCountry* actor = GetActor().GetCountry())
      actor->ClearPeaceTermValues();
}

bool CPeaceAction::IsWhitePeace() const
{
  // Mode, prestige, infamy and war score play no part: a peace is white when no term list has an
  // entry and no goal is set.
  if (!m_Provinces.IsEmpty() || !m_AbolishedCores.IsEmpty() || !m_ReleasedPuppets.IsEmpty() || !m_Liberated.IsEmpty() ||
      !m_Regions.IsEmpty())
    return false;
  for (const bool goal : m_Goals)
    if (goal)
      return false;
  return true;
}

namespace
{
// With the countries' province lists kept in step: a change of owner that skipped them would leave the province
// listed by its former owner alone.
void TakeProvince(CProvince& province, const CCountryTag& gainer, const CTorDate& today)
{
  province.ChangeController(gainer, today, true, false, false);
  province.ChangeOwner(gainer, today, true, false);
}

// The puppet leaves its overlord's bond, alliance, faction, wars, access and guarantee, resents it and votes.
void ReleasePuppet(CCountry& overlord, CCountry& puppet)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CDiplomacyStatus& toward = overlord.GetRelation(puppet.GetCountryTag());
  state.GetDiplomacy().EndRelation(toward.GetDependency());
  state.GetDiplomacy().EndRelation(toward.GetAlliance());
  puppet.LeaveFaction(false);
  // Looped over as a copy, so that a removal may change the state's own list of wars.
  const CList<CWar*> wars = state.GetActiveWars();
  for (CWar* war : wars)
    if (war->IsAttacker(puppet.GetCountryTag()))
      war->RemoveAttacker(puppet.GetCountryTag(), false);
    else if (war->IsDefender(puppet.GetCountryTag()))
      war->RemoveDefender(puppet.GetCountryTag(), false);
  toward.SetMilitaryAccess(false);
  toward.SetGuarantee(nullptr);
  // The lost relation is the puppet's opinion of its overlord, whereas the access and the
  // guarantee above are cleared in the overlord's relation towards the puppet.
  puppet.AddRelationValue(overlord.GetCountryTag(), CFixedPoint(-75));
  puppet.HoldElection(IsLocalPlayersCountry(puppet.GetCountryTag()));
}

// The occupied cored provinces each country of the side cedes in a peace with the enemy, in the side's order.
std::vector<std::pair<CCountryTag, std::vector<int32_t>>> CollectPeaceCessions(const CList<CCountryTag>& side,
                                                                               const CCountryTag& enemy)
{
  std::vector<std::pair<CCountryTag, std::vector<int32_t>>> cessions;
  // Countries with nothing to cede are left out, so no entry in the result has an empty province
  // list.
  for (const CCountryTag& tag : side)
    if (const CCountry* country = tag.GetCountry())
      if (std::vector<int32_t> ceded = country->GetPeaceCessions(enemy); !ceded.empty())
        cessions.emplace_back(tag, std::move(ceded));
  return cessions;
}

// The loser becomes the winner's puppet through the effect a script would run: the loser is the scope's country
// and the target, the winner its FROM country.
void MakePuppet(const CCountryTag& puppet, const CCountryTag& overlord)
{
  CCreateVassalEffect effect;
  effect.SetTarget(puppet);
  CEventScope scope;
  scope.country = puppet;
  scope.fromCountry = overlord;
  effect.Execute(scope, 0);
}

// The country is released from the loser's land through the effect the peace alone makes, the loser its scope.
void Liberate(const CCountryTag& liberated, const CCountryTag& loser)
{
  // A tag that does not resolve would leave the effect without a target, so nothing is run.
  if (!liberated.IsValid())
    return;
  CReleaseCountryEffect effect;
  effect.SetTarget(liberated);
  CEventScope scope;
  scope.country = loser;
  effect.Execute(scope, 0);
}

// The first units of each list go while their place (from 0) is at most half the army count.
void Disarm(CCountry& country)
{
  // Units are sorted into lists first and deleted afterwards, so the country's own list is not
  // changed while it is walked. Units that are not top-level are not collected.
  std::vector<CUnit*> armies;
  std::vector<CUnit*> air;
  std::vector<CUnit*> navies;
  for (CUnit* unit : country.GetUnits())
    if (unit->IsTopLevel())
      (unit->IsArmy() ? armies : unit->IsAir() ? air : navies).push_back(unit);
  // With 5 armies the bound is 2, so places 0, 1 and 2 go from each list: 3 armies, both of 2 air
  // units, 3 of 7 navies. With no armies the bound is 0, and the first air unit and the first navy
  // still go.
  const size_t bound = armies.size() / 2;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const std::vector<CUnit*>* list : {&armies, &air, &navies})
    for (size_t i = 0; i < list->size() && i <= bound; ++i)
      state.DeleteUnit((*list)[i], false, 0);
}
} // namespace

void CPeaceAction::ExecuteAccept(CWar& war, const TextVariableList& variables)
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate today = state.GetCurrentDate();
  // The two sides are named after the actor's place in the war: an actor that is not a defender is
  // taken for the attacker, and the recipient gets the other side.
  const bool actorDefends = war.IsDefender(GetActor());
  const CCountryTag attacking = actorDefends ? GetRecipient() : GetActor();
  const CCountryTag defending = actorDefends ? GetActor() : GetRecipient();
  // Occupied provinces that carry an enemy's core change hands first, the defenders' before the attackers'.
  auto cessions = CollectPeaceCessions(war.GetDefenders(), attacking);
  for (auto& entry : CollectPeaceCessions(war.GetAttackers(), defending))
    cessions.push_back(std::move(entry));
  // The cessions of both sides are complete before the first province changes hands, so one
  // conquest cannot alter what another country was going to cede.
  for (const auto& [country, provinces] : cessions)
    for (const int32_t id : provinces)
      if (CProvince* province = state.GetProvince(id))
        province->Conquer(province->GetHandoverTag(), today, true, false, false);
  // Worked on as they were before anyone leaves.
  const CList<CCountryTag> attackers = war.GetAttackers();
  const CList<CCountryTag> defenders = war.GetDefenders();

  // In a white peace each attacker and each defender give back what they occupy of the other. Two
  // attackers and three defenders make six pairs, handled in both directions.
  if (IsWhitePeace())
  {
    for (const CCountryTag& attacker : attackers)
      for (const CCountryTag& defender : defenders)
      {
        if (CCountry* country = attacker.GetCountry())
          country->ReturnOccupiedProvinces(defender);
        if (CCountry* country = defender.GetCountry())
          country->ReturnOccupiedProvinces(attacker);
      }
  }
  else
  {
    // The gainer is the opposite of the giver from GetGivingCountry. With a mode that is neither
    // demand nor offer no land changes hands, as the flag below stays false.
    const CCountryTag gainer = m_Mode == PEACEMODE_DEMAND ? GetActor() : GetRecipient();
    const bool gains = m_Mode == PEACEMODE_DEMAND || m_Mode == PEACEMODE_OFFER;
    if (gains)
      for (const int32_t id : m_Provinces)
        if (CProvince* province = state.GetProvince(id))
          TakeProvince(*province, gainer, today);
    for (const int32_t id : m_AbolishedCores)
      if (CProvince* province = state.GetProvince(id))
        province->RemoveCore(GetRecipient(), true);
    // A region is taken whole, without asking who owns its provinces. One that is also in the
    // province list has already gone to the same gainer.
    if (gains)
      for (const CRegion* region : m_Regions)
        for (const int32_t id : region->GetProvinces())
          if (CProvince* province = state.GetProvince(id))
            TakeProvince(*province, gainer, today);
    // The losing side is the recipient in a demand and the actor otherwise. Its puppets are
    // released, and liberated countries are cut from its land.
    CCountry& overlord = m_Mode == PEACEMODE_DEMAND ? *recipient : *actor;
    for (const CString& letters : m_ReleasedPuppets)
      if (CCountry* puppet = CCountryDataBase::GetInstance()->GetCountryByTag(letters.GetCharPtr()).GetCountry())
        ReleasePuppet(overlord, *puppet);
    for (const CString& letters : m_Liberated)
      Liberate(CCountryDataBase::GetInstance()->GetCountryByTag(letters.GetCharPtr()), overlord.GetCountryTag());
    if (m_Goals[GOAL_ANNEX])
      actor->Annex(GetRecipient(), false);
    if (m_Goals[GOAL_ACCESS])
      actor->GetRelation(GetRecipient()).SetMilitaryAccess(true);
    if (m_Goals[GOAL_PUPPET])
      MakePuppet(GetRecipient(), GetActor());
    if (m_Goals[GOAL_DISARM])
      Disarm(*recipient);
    // The areas are rebuilt once, after the last term, rather than after each province that
    // changed hands.
    COwnerArea::BuildAllAreas();
    COwnerArea::RebuildAlliedAreas();
    COwnerArea::RebuildSupplierAreas();
  }

  // Both sides of several leave whole; otherwise only a side of one leaves, the attacker first. A country that
  // has left already (a released puppet, an annexed country) is not removed twice.
  const auto leaveAsAttacker = [&war](const CCountryTag& tag)
  {
    if (war.IsAttacker(tag))
      war.RemoveAttacker(tag, true);
  };
  const auto leaveAsDefender = [&war](const CCountryTag& tag)
  {
    if (war.IsDefender(tag))
      war.RemoveDefender(tag, true);
  };
  // The sizes are those from before anyone left. Two against three: everybody leaves, defenders
  // first. One against three: the lone attacker leaves and the defenders stay, in a war without an
  // enemy that the call further down then ends. One against one: the attacker leaves, then the
  // defender.
  if (attackers.GetSize() > 1 && defenders.GetSize() > 1)
  {
    for (const CCountryTag& defender : defenders)
      leaveAsDefender(defender);
    for (const CCountryTag& attacker : attackers)
      leaveAsAttacker(attacker);
  }
  else
  {
    if (attackers.GetSize() == 1)
      leaveAsAttacker(attackers.GetHeadData());
    if (defenders.GetSize() == 1)
      leaveAsDefender(defenders.GetHeadData());
  }
  // This war, and any that a released puppet or an annexed country left without a side, is over.
  state.EndWarsWithoutEnemies();
  for (const CCountryTag& attacker : attackers)
    if (CCountry* country = attacker.GetCountry())
    {
      country->ResolveAfterPeace();
      country->GetAIStrategy().Recalculate();
      country->GetAIStrategy().RebuildTheatres(1);
    }

  // The prestige is added with its sign, so a gainer that took land without cores usually loses
  // some: -16 lowers it by 16. The infamy becomes threat towards the other countries and, by
  // HasValidTerms, is never negative.
  if (m_Mode == PEACEMODE_DEMAND || m_Mode == PEACEMODE_OFFER)
  {
    CCountry& gainer = m_Mode == PEACEMODE_DEMAND ? *actor : *recipient;
    gainer.AddPrestige(m_Prestige);
    gainer.ChangeThreatTowardsAll(m_Infamy);
  }

  // The events are fired last, so their scripts see the new owners and the finished war. The actor
  // is the country of the scope.
  CEventScope scope;
  scope.country = GetActor();
  COnActionTable::Get()->Fire("on_peace_first", scope);
  COnActionTable::Get()->FireAll("on_peace", scope);

  const CCountryTag local = state.GetLocalCountry();
  if (local.IsValid() && (local == GetActor() || war.IsAttacker(local)))
    SendMessage(true, variables);
}

void CPeaceAction::SendMessage(bool accepted, const TextVariableList& variables) const
{
  const CString sound(accepted ? "diplomaticsuccess" : "diplomaticfailure");
  // Several peaces may be answered close together; the sound is not started again while it is
  // still playing. Without a sound device the message goes out silently.
  if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(sound))
    device->PlayDefaultByName(sound);
  const CCountry* recipient = GetRecipient().GetCountry();
  CMessageHandler& handler = CMessageHandler::Get();
  // The message points at the recipient's acting capital, or at no place if the recipient has no
  // country.
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(accepted ? "PEACEACCEPT" : "PEACEDECLINE")), variables,
                                 GetActor(), recipient != nullptr ? recipient->GetActingCapitalLocation() : nullptr,
                                 GetRecipient()));
}

bool CPeaceAction::HasValidTerms() const
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // This loop has to come first: the one over the demanded provinces below dereferences what it
  // looks up without testing it again.
  for (const CList<int32_t>* ids : {&m_Provinces, &m_AbolishedCores})
    for (const int32_t id : *ids)
      if (state.GetProvince(id) == nullptr)
        return false;
  // A province that changed hands since the terms were written is no longer the giver's to give, unless the
  // giver holds a core on it (the dialog lets the giver's cores be picked wherever they lie).
  const CCountryTag giver = GetGivingCountry();
  for (const int32_t id : m_Provinces)
  {
    const CProvince* province = state.GetProvince(id);
    if (!(province->GetOwner() == giver) && !province->IsCoreOf(giver))
      return false;
  }
  // One tag text that names no valid country makes the whole set of terms invalid.
  for (const CList<CString>* tags : {&m_ReleasedPuppets, &m_Liberated})
    for (const CString& letters : *tags)
      if (!CCountryDataBase::GetInstance()->GetCountryByTag(letters.GetCharPtr()).IsValid())
        return false;
  // The prestige may fall: taking land without a core on it costs the taker prestige. Infamy may not, or a demand
  // would wash the actor's threat away.
  return m_Infamy >= CFixedPoint();
}

int32_t CPeaceAction::IsAllowed(CString* reason) const
{
  // The result is 0 when no peace is possible between the two, 1 when somebody else has to
  // negotiate, with the reason naming that country, and 3 when the action is allowed. The two
  // shared checks below may set a level of their own.
  int32_t level = 3;
  const CWar* war = FindWar();
  // Participants on both sides are required before the first of each side is read below, so
  // neither list is empty there.
  if (war == nullptr || !war->HasParticipantsOnBothSides() || !HasValidTerms())
    return 0;
  const CCountryTag firstAttacker = war->GetAttackers().GetHeadData();
  const CCountryTag firstDefender = war->GetDefenders().GetHeadData();
  const auto leads = [&](const CCountryTag& tag) { return tag == firstAttacker || tag == firstDefender; };
  // At least one of the two has to head a side of the war. The faction tests further down do not
  // ask for this themselves.
  if (!leads(GetActor()) && !leads(GetRecipient()))
    return 0;
  // Both checks return true when they stop the action. The second is not run after the first has
  // done so, which keeps the first one's level and reason.
  if (CheckNotSelf(&level, reason) || CheckDiplomatNotEnroute(&level, reason))
    return level;
  const CCountry& actor = *GetActor().GetCountry();
  const CCountry& recipient = *GetRecipient().GetCountry();
  // Members of a faction leave peace to its leader, on the actor's side and on the recipient's
  // alike.
  if (InFaction(actor) && !actor.IsFactionLeader())
  {
    NameReason(reason, "PEACE_NOT_LEADER2", actor.GetFaction()->GetFactionLeader());
    return 1;
  }
  if (InFaction(recipient) && !recipient.IsFactionLeader())
  {
    NameReason(reason, "PEACE_NOT_LEADER", recipient.GetFaction()->GetFactionLeader());
    return 1;
  }
  // A country outside any faction must be the first of its own side. If A and B attack and B,
  // without a faction, asks for peace, it is refused and the reason names A.
  if (!InFaction(actor))
  {
    if (war->IsAttacker(GetActor()) && GetActor() != firstAttacker)
    {
      NameReason(reason, "PEACE_NOT_LEADER2", firstAttacker);
      return 1;
    }
    if (!war->IsAttacker(GetActor()) && GetActor() != firstDefender)
    {
      NameReason(reason, "PEACE_NOT_LEADER", firstDefender);
      return 1;
    }
  }
  // A recipient in a faction is its leader by now, as any other member was turned away above, so
  // it need not head its side.
  if (InFaction(recipient))
    return 3;
  if (war->IsAttacker(GetRecipient()) && GetRecipient() != firstAttacker)
  {
    NameReason(reason, "PEACE_NOT_LEADER", firstAttacker);
    return 1;
  }
  if (!war->IsAttacker(GetRecipient()) && GetRecipient() != firstDefender)
  {
    NameReason(reason, "PEACE_NOT_LEADER", firstDefender);
    return 1;
  }
  return 3;
}

int32_t CPeaceAction::BoundScore(int32_t score)
{
  // A score below 50 becomes a plain refusal and one above 100 is capped: 49 gives 0, 50 stays 50,
  // and 130 gives 100.
  if (score < 50)
    return 0;
  return score > 100 ? 100 : score;
}

int32_t CPeaceAction::GetAIAcceptance() const
{
  const CCountryTag actor = GetActor();
  const CCountryTag recipient = GetRecipient();
  // The recipient's AI is the one asked, since the recipient has to accept.
  return BoundScore(CallCountryAI(recipient, "DiploScore_PeaceAction", &actor, &recipient, nullptr));
}

CString CPeaceAction::GetDescription() const { return Localised("PEACEDESC"); }

CString CPeaceAction::GetTermsText() const
{
  static const char* const GOAL_KEYS[GOAL_COUNT] = {"NEW_PEACE_ANNEX", "NEW_PEACE_PUPPET", "NEW_PEACE_HUMILIATION",
                                                    "NEW_PEACE_DISARMAMENT", "NEW_PEACE_MA"};
  CString terms;
  for (int32_t goal = 0; goal < GOAL_COUNT; ++goal)
    if (m_Goals[static_cast<size_t>(goal)])
      terms += Localised(GOAL_KEYS[goal]);
  const auto text = [](const CString& item) { return item; };
  // Liberated countries and released puppets share one heading, so it appears twice when both
  // lists have entries.
  terms += Block("NEW_PEACE_LIBERATE", m_Liberated, text);
  terms += Block("NEW_PEACE_LIBERATE", m_ReleasedPuppets, text);
  terms += Block("NEW_PEACE_PROVINCES", m_Provinces, ProvinceName);
  terms += Block("NEW_PEACE_REGIONS", m_Regions, [](const CRegion* region) { return region->GetName(); });
  terms += Block("NEW_PEACE_CORES", m_AbolishedCores, ProvinceName);
  if (terms.IsEmpty())
    return Localised("NEW_PEACE_WHITE");
  // The heading is put in front last, because the terms had to be complete to tell a white peace
  // from the rest.
  return Localised(m_Mode != PEACEMODE_OFFER ? "NEW_PEACE_DEMAND" : "NEW_PEACE_OFFER") + terms;
}

CString CPeaceAction::GetRequestText() const
{
  if (!GetValue())
    return CString();
  // Without a war between them the peace speaks for the recipient alone.
  const CWar* war = FindWar();
  // The heads are read after the test for participants on both sides, so neither list is empty.
  // Heading either side is enough.
  const bool leads = war != nullptr && war->HasParticipantsOnBothSides() &&
                     (war->GetAttackers().GetHeadData() == GetRecipient() ||
                      war->GetDefenders().GetHeadData() == GetRecipient());
  LocalisedText request = GetText(TEXT_TAG, "PEACENEWDESC");
  request.SetArgument(CString("COUNTRY"), GetRecipient().GetName());
  request.SetArgument(CString("RESULT"), GetTermsText());
  request.SetArgument(CString("SELF"), Localised(leads ? "PEACENEWALLY" : "PEACESELF"));
  return request.ToString(GetDisplayGrammar());
}

void CPeaceAction::AskRecipient(CInGameIdler* idler)
{
  // Answers are not put to the recipient, just proposals whose value is set, and none can be asked
  // without an idler to queue the dialog.
  if (GetType() != PROPOSE || !GetValue() || idler == nullptr)
    return;
  idler->QueueRequestDialog(std::make_unique<CAskPeace>(idler, *this), CAskPeace::DIALOG_CODE, GetActor());
}

// --- Blocks ---

void CPeaceAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  // A mode that is neither offer nor demand is not written, and a reader then keeps the mode it
  // starts with.
  if (m_Mode == PEACEMODE_OFFER || m_Mode == PEACEMODE_DEMAND)
    writer.WriteMemberToken(KEYWORD_PEACEMODE,
                            m_Mode == PEACEMODE_DEMAND ? KEYWORD_PEACEMODE_DEMAND : KEYWORD_PEACEMODE_OFFER);
  WriteIds(writer, KEYWORD_PROVINCE_TERMS, m_Provinces);
  WriteIds(writer, KEYWORD_ABOLISH_CORE_TERMS, m_AbolishedCores);
  // Tested here because WriteTexts would write an empty block. The region terms below are written
  // without such a test, so their block appears even when it is empty.
  if (!m_ReleasedPuppets.IsEmpty())
    WriteTexts(writer, KEYWORD_RELEASE_PUPPET_TERMS, m_ReleasedPuppets);
  if (!m_Liberated.IsEmpty())
    WriteTexts(writer, KEYWORD_LIBERATE_COUNTRY_TERMS, m_Liberated);
  writer.WriteMember(KEYWORD_PEACE_PRESTIGE, m_Prestige);
  writer.WriteMember(KEYWORD_WARSCORE, m_Warscore);
  writer.WriteMember(KEYWORD_PEACE_INFAMY, m_Infamy);
  // Regions are held as pointers, which mean nothing in a save or on another machine, so their
  // keys are written and ReadMember looks them up in the map.
  CList<CString> regions;
  for (const CRegion* region : m_Regions)
    regions.Append(region->GetKey());
  WriteTexts(writer, KEYWORD_REGION_TERMS, regions);
  writer.WriteKey(KEYWORD_OVERALL_GOAL_TERMS);
  writer.BeginBlock();
  // The goals have no names in the block: the position alone tells them apart, so the order
  // written here must match the one ReadMember fills in.
  for (const bool goal : m_Goals)
  {
    writer.WriteIndent();
    writer.WriteToken(ScriptToken::FromBool(goal));
    writer.WriteSpacing("\n");
  }
  writer.EndBlock();
}

void CPeaceAction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_PEACEMODE:
  {
    // A token that is neither of the two modes leaves the mode as it was.
    const ScriptToken& value = reader.GetValueToken();
    if (value.GetType() == KEYWORD_PEACEMODE_OFFER)
      m_Mode = PEACEMODE_OFFER;
    else if (value.GetType() == KEYWORD_PEACEMODE_DEMAND)
      m_Mode = PEACEMODE_DEMAND;
    return;
  }
  case KEYWORD_PROVINCE_TERMS: ReadIds(reader, m_Provinces, "province_terms"); return;
  case KEYWORD_ABOLISH_CORE_TERMS: ReadIds(reader, m_AbolishedCores, "abolish_core_terms"); return;
  case KEYWORD_RELEASE_PUPPET_TERMS: ReadTexts(reader, m_ReleasedPuppets, "release_puppet_terms"); return;
  case KEYWORD_LIBERATE_COUNTRY_TERMS: ReadTexts(reader, m_Liberated, "liberate_country_terms"); return;
  case KEYWORD_PEACE_PRESTIGE: reader.ReadFixedPoint(m_Prestige); return;
  case KEYWORD_PEACE_INFAMY: reader.ReadFixedPoint(m_Infamy); return;
  case KEYWORD_WARSCORE: reader.ReadInt(m_Warscore); return;
  case KEYWORD_REGION_TERMS:
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      CString name;
      const CMap* map = GetMap();
      // The name is read before the map is tested, so the entry is consumed even when there is no
      // map. A region the map does not know is dropped without a log line.
      if (!in.ReadString(name) || map == nullptr)
        return;
      if (CRegion* region = map->GetRegion(name))
        m_Regions.Append(region);
    });
    return;
  case KEYWORD_OVERALL_GOAL_TERMS:
  {
    // Counts the values that could be read: true, false, false, true, false sets goals 0 and 3,
    // annex and disarm. A shorter block leaves the remaining goals as they were, and a sixth value
    // is dropped and logged.
    size_t goal = 0;
    bool cut = false;
    ReadListElements(reader, [&](ScriptReader& in, int32_t)
    {
      bool set = false;
      if (!in.ReadBool(set))
        return;
      if (goal < m_Goals.size())
        m_Goals[goal++] = set;
      else
        cut = true;
    });
    if (cut)
      KLOG(LOG_ERROR) << "Peace terms: overall_goal_terms beyond the five goals dropped" << std::endl;
    return;
  }
  default: CDiplomaticAction::ReadMember(reader, key); return;
  }
}

const SLuaClass& GetPeaceActionLuaClass()
{
  // Built on the first call and kept for the rest of the program, so callers may hold on to the
  // reference.
  static const SLuaClass luaClass = {"CPeaceAction", PEACE_LUA_MEMBERS, std::size(PEACE_LUA_MEMBERS)};
  return luaClass;
}
