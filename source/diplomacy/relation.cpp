/*
 * Records ties between two countries and mirrors them into the CDiplomacyStatus objects the two
 * hold about each other. Apply puts a tie into force and Revoke takes it out of the statuses;
 * where a class defines Restore, it links the tie again without Apply's further effects. Several
 * statuses' setters take a bare pointer to the relation, so a relation must stay alive while a
 * status refers to it. IsExpired only reports, from the current date or the state of both
 * countries, and changes nothing. WriteMembers and ReadMember carry the records through script
 * files.
 */
#include "diplomacy/relation.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/declarewaraction.h"
#include "diplomacy/diplomacystatus.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "modifier/staticmodifier.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
// Gives a default date while no game state exists, so relations can be constructed before there is
// one.
CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// False without a game state as well as with an inactive one; CNap::Apply relies on this to skip
// its balance.
bool IsGameRunning()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && state->GetActiveFlag();
}

// The hours of a twenty-year guarantee.
constexpr int32_t GUARANTEE_HOURS = 175200;

// Adds in 64 bits and clamps to the 32-bit hour range, so a far end date stops at the limit
// instead of wrapping: 2147400000 + 175200 hours gives 2147483647.
CTorDate AfterHours(const CTorDate& start, int64_t hours)
{
  const int64_t end = std::clamp<int64_t>(int64_t{start.GetHours()} + hours, INT32_MIN, INT32_MAX);
  return CTorDate::FromHours(static_cast<int32_t>(end));
}

// start + D days with D the define's whole days; the defines' end date when D is negative.
CTorDate EndAfterDefineDays(const CTorDate& start, EDiplomacyDefine define)
{
  // Only whole days count: a define of 30.5 gives 30 days, or 720 hours. The product is taken in
  // 64 bits because 100000000 days already exceed 32 bits of hours.
  const int32_t days = GetDefine(define).GetTruncated();
  return days < 0 ? GetDefines()->GetEndDate() : AfterHours(start, int64_t{days} * 24);
}

// False for a negative define: such a relation never runs out by time.
bool HasRunOutDefineDays(const CTorDate& start, EDiplomacyDefine define)
{
  // With a define of 30 the end lies 720 hours after the start, and the strict comparison keeps
  // the relation through that hour itself.
  const int32_t days = GetDefine(define).GetTruncated();
  return GetDefine(define) >= CFixedPoint() && AfterHours(start, int64_t{days} * 24) < Today();
}

CString AlignTowardsKey(const CString& factionKey) { return CString("align_towards_") + factionKey; }

// The faction's "align_towards_" modifier pulling the country for DAYS_OF_INFLUENCE_RELATION_CHANGE days.
void AddAlignTowards(CCountry& country, const CString& factionKey)
{
  country.AddTimedModifier(AlignTowardsKey(factionKey),
                           GetDefine(DEFINE_DIPLOMACY_DAYS_OF_INFLUENCE_RELATION_CHANGE).GetTruncated(), CFixedPoint());
}

// Removes the modifier of the faction the key names; the null faction's when no faction has the key.
void RemoveAlignTowards(CCountry& country, const CString& factionKey)
{
  const CFaction* faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(factionKey);
  if (const CStaticModifier* modifier = FindStaticModifier(*GetStaticModifiers(), AlignTowardsKey(faction->GetKey())))
    country.RemoveTimedModifier(modifier);
}

// Compares the faction only and does not ask whether it is valid; CAlliance::IsExpired adds that
// test itself.
bool InSameFaction(const CCountry& first, const CCountry& second) { return first.GetFaction() == second.GetFaction(); }

bool OwnsNoProvince(const CCountry& country) { return country.GetNumberOfOwnedProvinces() <= 0; }

// The sub-units of the country's land units in the province.
int64_t CountLandSubUnits(const CProvince& province, const CCountryTag& owner)
{
  // Units of other owners standing in the same province are passed over, so allied or hostile
  // troops there do not add to the count.
  int64_t count = 0;
  for (const CUnit* unit : province.GetUnits())
    if (unit->IsArmy() && unit->GetOwner() == owner)
      count += unit->GetSubUnitCount();
  return count;
}
} // namespace

// Leaves the tag as it was when no string can be read; ReadMember passes in a fresh tag, so a
// failed read sets a default one.
void CRelation::ReadTag(ScriptReader& reader, CCountryTag& tag)
{
  CString text;
  if (reader.ReadString(text))
    tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetCharPtr());
}

// The end date is copied from the start date, so m_StartDate has to be declared before m_EndDate.
// Until an end date is read, both are the day of construction.
CRelation::CRelation() : m_StartDate(Today()), m_EndDate(m_StartDate) {}

// Tells the watcher last: the derived part of the relation is already destroyed here, so the
// watcher must not use it as an alliance, pact or other derived kind.
CRelation::~CRelation()
{
  if (m_Watcher != nullptr)
    m_Watcher->RelationDeleted();
}

// What the first country holds about the second. GetFirstStatus and GetSecondStatus return null
// under the same conditions: equal or null tags, or either country missing. A non-null result from
// one therefore proves that both countries exist, which is why callers dereference GetCountry()
// after testing a single status.
CDiplomacyStatus* CRelation::GetFirstStatus() const
{
  if (m_First == m_Second || m_First.IsNull() || m_Second.IsNull() || m_Second.GetCountry() == nullptr)
    return nullptr;
  CCountry* first = m_First.GetCountry();
  return first != nullptr ? &first->GetRelation(m_Second) : nullptr;
}

CDiplomacyStatus* CRelation::GetSecondStatus() const
{
  if (m_First == m_Second || m_First.IsNull() || m_Second.IsNull() || m_First.GetCountry() == nullptr)
    return nullptr;
  CCountry* second = m_Second.GetCountry();
  return second != nullptr ? &second->GetRelation(m_First) : nullptr;
}

void CRelation::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_FIRST, CString(m_First.GetTag()));
  writer.WriteMember(KEYWORD_SECOND, CString(m_Second.GetTag()));
  // Cancel takes the place of the start date, so a cancelled relation that is read back keeps the
  // start date its constructor gave it.
  if (m_Cancelled)
    writer.WriteMember(KEYWORD_CANCEL, true);
  else
    writer.WriteMember(KEYWORD_START_DATE, m_StartDate);
}

void CRelation::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FIRST:
  {
    CCountryTag tag;
    ReadTag(reader, tag);
    SetFirst(tag);
    return;
  }
  case KEYWORD_SECOND:
  {
    CCountryTag tag;
    ReadTag(reader, tag);
    SetSecond(tag);
    return;
  }
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  // The base reads an end date but does not write one; CRecognise::WriteMembers writes its own.
  case KEYWORD_END_DATE: reader.ReadDate(m_EndDate); return;
  case KEYWORD_CANCEL: reader.ReadBool(m_Cancelled); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- Alliance ---

bool CAlliance::IsExpired() const
{
  const CCountry* first = GetFirst().GetCountry();
  const CCountry* second = GetSecond().GetCountry();
  if (first == nullptr || second == nullptr)
    return false;
  // Membership of one valid faction makes the alliance run out, unless a dependency ties the two.
  // A missing status counts as no dependency, while a missing country has already returned false.
  const CDiplomacyStatus* status = GetFirstStatus();
  return (status == nullptr || !status->HasDependency()) && first->GetFaction()->IsValid() &&
         InSameFaction(*first, *second);
}

int32_t CAlliance::GetRelationType() const { return KEYWORD_ALLIANCE; }

void CAlliance::Apply()
{
  if (ChangeBothStatuses([this](CDiplomacyStatus& status) { status.SetAlliance(this); }))
    UpdateAfterDiplomaticChange(__FILE__, __LINE__);
}

// Sets the same pointers as Apply but leaves out the update after a diplomatic change.
void CAlliance::Restore()
{
  ChangeBothStatuses([this](CDiplomacyStatus& status) { status.SetAlliance(this); });
}

void CAlliance::Revoke()
{
  if (ChangeBothStatuses([](CDiplomacyStatus& status) { status.SetAlliance(nullptr); }))
    UpdateAfterDiplomaticChange(__FILE__, __LINE__);
}

// --- Guarantee ---

bool CGuarantee::IsExpired() const { return AfterHours(GetStartDate(), GUARANTEE_HOURS) < Today(); }

int32_t CGuarantee::GetRelationType() const { return KEYWORD_GUARANTEE; }

void CGuarantee::Apply()
{
  ChangeBothStatuses([this](CDiplomacyStatus& status) { status.SetGuarantee(this); });
}

void CGuarantee::Revoke()
{
  ChangeBothStatuses([](CDiplomacyStatus& status) { status.SetGuarantee(nullptr); });
}

// --- Withheld recognition ---

bool CRecognise::IsExpired() const { return GetEndDate() < Today(); }

int32_t CRecognise::GetRelationType() const { return KEYWORD_RECOGNITION; }

// A set recognition pointer means recognition is withheld, so Apply withholds it and Revoke, by
// clearing the pointer, grants it.
void CRecognise::Apply()
{
  ChangeBothStatuses([this](CDiplomacyStatus& status) { status.SetRecognition(this); });
}

void CRecognise::Revoke()
{
  ChangeBothStatuses([](CDiplomacyStatus& status) { status.SetRecognition(nullptr); });
}

void CRecognise::WriteMembers(ScriptWriter& writer) const
{
  CRelation::WriteMembers(writer);
  // The withholding expires by its end date, which only a history file sets: a loaded game keeps it too.
  writer.WriteMember(KEYWORD_END_DATE, GetEndDate());
  // Asks what the status really holds, since a later relation may have taken the slot. If A
  // withholds from B but the slot now holds B's relation towards A, the first countries differ and
  // A's record is saved as recognized. An empty slot is saved as recognized too.
  const CDiplomacyStatus* status = GetSecondStatus();
  const CRecognise* held = status != nullptr ? status->GetRecognition() : nullptr;
  writer.WriteMember(KEYWORD_RECOGNIZED, held == nullptr || held->GetFirst() != GetFirst());
}

void CRecognise::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_RECOGNIZED)
  {
    CRelation::ReadMember(reader, key);
    return;
  }
  bool recognized = true;
  if (!reader.ReadBool(recognized))
    return;
  // Changing the statuses needs both tags, so this key has to follow first and second in the file.
  // WriteMembers keeps that order by writing the base members first.
  ChangeBothStatuses([this, recognized](CDiplomacyStatus& status)
                     { status.SetRecognition(recognized ? nullptr : this); });
}

// --- Non-aggression pact ---

bool CNap::IsExpired() const
{
  // With a define of 24, a pact of 1 January 1936 ends on 1 January 1938 and runs out only once
  // today is past that date.
  CTorDate end = GetStartDate();
  end.AddMonths(GetDefine(DEFINE_DIPLOMACY_NAP_EXPIRY_MONTHS).GetTruncated());
  return end < Today();
}

int32_t CNap::GetRelationType() const { return KEYWORD_NAP; }

namespace
{
// The first country's daily pact refresh visits the countries its index lists.
void ListPact(const CNap& nap) { nap.GetFirst().GetCountry()->GetRelationIndex().AddPact(nap.GetSecond().GetIndex()); }
} // namespace

void CNap::Apply()
{
  // ListPact dereferences the first country, so it may run only after the statuses were changed.
  if (!ChangeBothStatuses([this](CDiplomacyStatus& status) { status.SetNap(this); }))
    return;
  ListPact(*this);
  if (IsGameRunning())
    ComputeBalance();
}

// Leaves the balance and both powers as they are, so values read from a save are kept and not
// counted anew.
void CNap::Restore()
{
  if (ChangeBothStatuses([this](CDiplomacyStatus& status) { status.SetNap(this); }))
    ListPact(*this);
}

void CNap::Revoke()
{
  ChangeBothStatuses([](CDiplomacyStatus& status) { status.SetNap(nullptr); });
}

// Weighs the land sub-units along the border, seen from the first country: its own in provinces of
// its AI theatres that touch the second country's land, against the second's in those neighbouring
// provinces. Without a first country, a game state or a second tag both sums stay 0, which gives a
// balance of 1000.
void CNap::ComputeBalance()
{
  int64_t our = 0;
  int64_t their = 0;
  const CCountry* first = GetFirst().GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (first != nullptr && state != nullptr && !GetSecond().IsNull())
    for (const CTheatre* theatre : first->GetAIStrategy().GetTheatres())
      for (const COwnerArea* area : theatre->GetAreas())
        for (const CProvince* province : area->GetProvinces())
        {
          const CProvinceTemplate* shape = province->GetTemplate();
          if (shape == nullptr)
            continue;
          bool borders = false;
          for (const CAdjacency& adjacency : shape->GetAdjacencies())
          {
            if (adjacency.kind == ADJACENCY_IMPASSABLE)
              continue;
            const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
            // The controller decides and not the owner, so occupied land counts as the border of
            // whoever holds it.
            if (neighbour == nullptr || neighbour->GetController() != GetSecond())
              continue;
            borders = true;
            their += CountLandSubUnits(*neighbour, GetSecond());
          }
          // Counted after all adjacencies were visited, so a province that touches several of the
          // second country's provinces adds its own units once.
          if (borders)
            our += CountLandSubUnits(*province, GetFirst());
        }
  m_OurPower = static_cast<int32_t>(std::min<int64_t>(our, INT32_MAX));
  m_TheirPower = static_cast<int32_t>(std::min<int64_t>(their, INT32_MAX));
  // The raw value is the ratio in thousandths, rounded down: 30 against 20 gives raw 1500, 10
  // against 3 gives raw 3333. The test for 0 also prevents a division by zero.
  m_Balance = their <= 0 ? CFixedPoint(1000) : CFixedPoint::FromSaturatedRaw(our * 1000 / their);
}

void CNap::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_BALANCE, m_Balance);
  writer.WriteMember(KEYWORD_OUR_POWER, m_OurPower);
  writer.WriteMember(KEYWORD_THEIR_POWER, m_TheirPower);
  CRelation::WriteMembers(writer);
}

void CNap::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_BALANCE: reader.ReadFixedPoint(m_Balance); return;
  case KEYWORD_OUR_POWER: reader.ReadInt(m_OurPower); return;
  case KEYWORD_THEIR_POWER: reader.ReadInt(m_TheirPower); return;
  default: CRelation::ReadMember(reader, key); return;
  }
}

// --- Dependency ---

void CDependency::Apply()
{
  // Both countries update their overlord only after the statuses have changed; when nothing was
  // changed, neither is touched.
  if (!ChangeBothStatuses([this](CDiplomacyStatus& status) { status.SetDependency(this); }))
    return;
  GetFirst().GetCountry()->UpdateOverlord();
  GetSecond().GetCountry()->UpdateOverlord();
}

void CDependency::Revoke()
{
  if (!ChangeBothStatuses([](CDiplomacyStatus& status) { status.SetDependency(nullptr); }))
    return;
  GetFirst().GetCountry()->UpdateOverlord();
  GetSecond().GetCountry()->UpdateOverlord();
}

int32_t CVassal::GetRelationType() const { return KEYWORD_VASSAL; }

// --- Casus belli ---

CTorDate CCasusBelli::GetEndDate() const { return AfterHours(GetStartDate(), CDiplomacyStatus::CASUS_BELLI_HOURS); }

// The last hour still counts: the casus belli runs out only once today is later than its end date.
bool CCasusBelli::IsExpired() const { return GetEndDate() < Today(); }

int32_t CCasusBelli::GetRelationType() const { return KEYWORD_CASUS_BELLI; }

// One-sided: only the first country's status receives it. Adding and removing go by this very
// object, so revoking one casus belli names which one to take out.
void CCasusBelli::Apply()
{
  if (CDiplomacyStatus* first = GetFirstStatus())
    first->AddCasusBelli(this);
}

void CCasusBelli::Revoke()
{
  if (CDiplomacyStatus* first = GetFirstStatus())
    first->RemoveCasusBelli(this);
}

// --- Embargo ---

int32_t CEmbargo::GetRelationType() const { return KEYWORD_EMBARGO; }

void CEmbargo::Apply()
{
  // The status takes a flag here and no pointer, so it does not refer back to this relation.
  ChangeBothStatuses([](CDiplomacyStatus& status) { status.SetEmbargo(true, 0); });
}

void CEmbargo::Revoke()
{
  ChangeBothStatuses([](CDiplomacyStatus& status) { status.SetEmbargo(false, 0); });
}

// --- Defence pledge ---

int32_t CDefend::GetRelationType() const { return KEYWORD_DEFEND; }

void CDefend::Apply()
{
  CDiplomacyStatus* first = GetFirstStatus();
  CDiplomacyStatus* second = GetSecondStatus();
  if (first == nullptr || second == nullptr)
    return;
  // The flags have a direction, the first country defending and the second defended. They are set
  // before the wars are looked at, so a pledge made in peacetime holds as well.
  first->SetDefending(true);
  second->SetDefended(true);
  const CCountry* defender = GetFirst().GetCountry();
  const CCountry* defended = GetSecond().GetCountry();
  // One enemy the defender is not fighting is enough. If the defended country fights A and B and
  // the defender only A, a single declaration follows. It is executed after the loop, so the list
  // of enemies is not changed while it is being walked.
  bool unfought = false;
  for (const CCountryTag& enemy : defended->GetCurrentAtWarWith())
    unfought = unfought || defender->GetRelation(enemy).GetWar() == nullptr;
  if (!unfought)
    return;
  // The defender enters the defended country's wars it is not in yet. One limited defensive war in support of
  // the defended country takes on every such enemy: a declaration aimed at an enemy itself would side against
  // the country defended. A pledge read from a save only sets its flags (the register's reader): its wars came
  // back with the save.
  CDeclareWarAction declaration(GetFirst(), GetSecond(), Today(), true);
  declaration.SetValue(true);
  declaration.Execute();
}

// Takes back only the two flags; a war entered through Apply is not ended here.
void CDefend::Revoke()
{
  CDiplomacyStatus* first = GetFirstStatus();
  CDiplomacyStatus* second = GetSecondStatus();
  if (first == nullptr || second == nullptr)
    return;
  first->SetDefending(false);
  second->SetDefended(false);
}

// --- Influence ---

CTorDate CInfluence::GetEndDate() const
{
  return EndAfterDefineDays(GetStartDate(), DEFINE_DIPLOMACY_DAYS_OF_INFLUENCE_RELATION_CHANGE);
}

bool CInfluence::IsExpired() const
{
  const CCountry* first = GetFirst().GetCountry();
  const CCountry* second = GetSecond().GetCountry();
  if (first == nullptr || second == nullptr)
    return false;
  // Influence ends early once its target shares the influencer's faction, joins a valid one or
  // becomes a puppet, or once either country owns no province. Only then do the days matter.
  if (InSameFaction(*first, *second) || second->GetFaction()->IsValid() || second->IsPuppet() ||
      OwnsNoProvince(*first) || OwnsNoProvince(*second))
    return true;
  return HasRunOutDefineDays(GetStartDate(), DEFINE_DIPLOMACY_DAYS_OF_INFLUENCE_RELATION_CHANGE);
}

int32_t CInfluence::GetRelationType() const { return KEYWORD_INFLUENCE; }

CDiplomacyStatus* CInfluence::Link()
{
  // The influence sits in the status the influenced country holds about the influencer, the
  // reverse of CAlign.
  CDiplomacyStatus* status = GetSecondStatus();
  if (status == nullptr)
    return nullptr;
  CCountry& influencer = *GetFirst().GetCountry();
  // Remembers the faction as it is at linking, so Revoke removes the modifier that Apply added
  // even if the influencer has changed faction since.
  m_FactionKey = influencer.GetFaction()->GetKey();
  status->SetInfluence(this);
  influencer.GetRelationIndex().AddInfluenced(GetSecond().GetIndex());
  GetSecond().GetCountry()->SetInfluenced(true);
  return status;
}

void CInfluence::Apply()
{
  if (Link() != nullptr)
    AddAlignTowards(*GetSecond().GetCountry(), m_FactionKey);
}

// Links without adding the timed modifier, which only Apply does.
void CInfluence::Restore() { Link(); }

void CInfluence::Revoke()
{
  CDiplomacyStatus* status = GetSecondStatus();
  // Leaves before the influenced country is dereferenced, as it may not exist when there is no
  // status.
  if (status == nullptr)
    return;
  CCountry& influenced = *GetSecond().GetCountry();
  status->SetInfluence(nullptr);
  influenced.SetInfluenced(false);
  RemoveAlignTowards(influenced, m_FactionKey);
}

// --- Alignment ---

CTorDate CAlign::GetEndDate() const
{
  return EndAfterDefineDays(GetStartDate(), DEFINE_DIPLOMACY_DAYS_OF_ALIGN_RELATION_CHANGE);
}

bool CAlign::IsExpired() const
{
  const CCountry* first = GetFirst().GetCountry();
  const CCountry* second = GetSecond().GetCountry();
  if (first == nullptr || second == nullptr)
    return false;
  // Unlike influence, a valid faction of the second country does not end the alignment: that
  // faction is the one the first country is pulled towards.
  if (InSameFaction(*first, *second) || OwnsNoProvince(*first) || OwnsNoProvince(*second))
    return true;
  return HasRunOutDefineDays(GetStartDate(), DEFINE_DIPLOMACY_DAYS_OF_ALIGN_RELATION_CHANGE);
}

int32_t CAlign::GetRelationType() const { return KEYWORD_ALIGN; }

CDiplomacyStatus* CAlign::Link()
{
  // Here the first country is the one being pulled, so its own status holds the alignment and its
  // own modifiers change.
  CDiplomacyStatus* status = GetFirstStatus();
  if (status == nullptr)
    return nullptr;
  m_FactionKey = GetSecond().GetCountry()->GetFaction()->GetKey();
  status->SetAlign(this);
  return status;
}

void CAlign::Apply()
{
  // The modifier lasts the influence's days, as the influence it answers.
  if (Link() != nullptr)
    AddAlignTowards(*GetFirst().GetCountry(), m_FactionKey);
}

void CAlign::Restore() { Link(); }

void CAlign::Revoke()
{
  CDiplomacyStatus* status = GetFirstStatus();
  if (status == nullptr)
    return;
  status->SetAlign(nullptr);
  // Uses the key stored by Link, not the second country's present faction, so it matches the
  // modifier Apply added.
  RemoveAlignTowards(*GetFirst().GetCountry(), m_FactionKey);
}
