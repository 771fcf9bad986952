// CDiplomacyStatus: what one country keeps about one other: relation value, threat, the agreements, claims,
// embargoes, debts, war and trade routes between the pair, with its block in the country's save.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/luaclass.h"
#include "diplomacy/relationflags.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>

class CAlign;
class CAlliance;
class CCasusBelli;
class CDependency;
class CGuarantee;
class CInfluence;
class CNap;
class CRecognise;
class COccupationPolicy;
class CTradeRoute;
class CWar;

// Aligned to a cache line, so that its first line is one line.
class alignas(64) CDiplomacyStatus : public CPersistent
{
public:
  static constexpr CFixedPoint MAX_VALUE = CFixedPoint(200);
  // A claim lasts a year of the game's calendar.
  static constexpr int32_t CASUS_BELLI_HOURS = 8760;

  // Cleared on the game's date (1.1.1 without a game).
  CDiplomacyStatus() : CDiplomacyStatus(NULL_COUNTRY_TAG) {}
  explicit CDiplomacyStatus(const CCountryTag& target);

  const CCountryTag& GetTarget() const { return m_Target; }

  // --- Relation value and threat ---
  // -200 to +200; setting it marks the status changed.
  CFixedPoint GetValue() const { return m_Value; }
  float GetFloatValue() const { return static_cast<float>(m_Value.GetRaw()) / 1000.0f; }
  void SetValue(CFixedPoint value);
  bool IsChanged() const { return m_Changed; }
  void SetChanged(bool changed) { m_Changed = changed; }
  CFixedPoint GetThreat() const { return m_Threat; }
  void SetThreat(CFixedPoint threat)
  {
    m_Threat = threat;
    NoteRelationFlags();
  }

  // --- War ---
  // The two fight each other in the war.
  bool HasWar() const { return m_War != nullptr; }
  // Not owned; null for none.
  CWar* GetWar() const { return m_War; }
  // Stores the war and, war or peace, ends the influence this status holds and every trade route of the pair.
  void SetWar(CWar* war);
  bool IsFightingWarTogether() const { return m_FightingTogether; }
  void SetFightingWarTogether(bool together)
  {
    m_FightingTogether = together;
    NoteRelationFlags();
  }
  // The last day the pair was at war; the day the status was cleared until then.
  const CTorDate& GetLastWarDate() const { return m_LastWarDate; }
  void SetLastWarDate(const CTorDate& date) { m_LastWarDate = date; }
  // False at war and while the last war date lies ahead; then true for TRUCE_DURATION days after it.
  bool HasTruce() const;
  // At war, or holding a claim on the target.
  bool HasHostileAgreement() const { return HasWar() || HasCasusBelli(); }

  // --- Military access and embargoes, each with the organisation that set it (0 for none) ---
  bool HasMilitaryAccess() const { return m_MilitaryAccess; }
  int32_t GetMilitaryAccessOrganisation() const { return m_MilitaryAccessOrganisation; }
  // In a running game the derived state and the screens follow at once.
  void SetMilitaryAccess(bool access, int32_t organisation = 0);
  bool HasEmbargo() const { return m_Embargo; }
  int32_t GetEmbargoOrganisation() const { return m_EmbargoOrganisation; }
  void SetEmbargo(bool embargo, int32_t organisation)
  {
    m_Embargo = embargo;
    m_EmbargoOrganisation = organisation;
    NoteTrade();
  }
  bool HasArmsEmbargo() const { return m_ArmsEmbargo; }
  int32_t GetArmsEmbargoOrganisation() const { return m_ArmsEmbargoOrganisation; }
  void SetArmsEmbargo(bool embargo, int32_t organisation)
  {
    m_ArmsEmbargo = embargo;
    m_ArmsEmbargoOrganisation = organisation;
  }

  // --- Claims: the relations this country holds against the target, not owned ---
  const CList<CCasusBelli*>& GetCasusBelliList() const { return m_CasusBelli; }
  bool HasCasusBelli() const { return !m_CasusBelli.IsEmpty(); }
  void AddCasusBelli(CCasusBelli* claim)
  {
    m_CasusBelli.Append(claim);
    NoteRelationFlags();
  }
  void RemoveCasusBelli(CCasusBelli* claim)
  {
    m_CasusBelli.Remove(claim);
    NoteRelationFlags();
  }
  void ClearCasusBelli()
  {
    m_CasusBelli.RemoveAll();
    NoteRelationFlags();
  }
  // The latest of today and the end of every claim held.
  CTorDate GetCasusBelliExpiry() const;

  // --- Trade routes between the pair, not owned; both statuses list a route ---
  const CList<CTradeRoute*>& GetTradeRoutes() const { return m_TradeRoutes; }
  void AddTradeRoute(CTradeRoute* route) { m_TradeRoutes.Append(route); }
  void RemoveTradeRoute(CTradeRoute* route) { m_TradeRoutes.Remove(route); }

  // --- Diplomats ---
  // The date up to which a diplomat sent to the target is under way.
  const CTorDate& GetLastSendDiplomatDate() const { return m_DiplomatDate; }
  void SetLastSendDiplomatDate(const CTorDate& date) { m_DiplomatDate = date; }

  // --- Debts: what the target owes this country ---
  CFixedPoint GetDebt() const { return m_Debt; }
  void AddDebt(CFixedPoint amount) { m_Debt += amount; }
  // Worked out once from the debt (spread over YEARS_TO_REPAY_DEBT years of days) and kept.
  CFixedPoint GetDailyRepay();
  void ClearDailyRepay() { m_DailyRepay = CFixedPoint(); }
  bool AllowDebts() const { return m_AllowDebts; }
  void SetAllowDebts(bool allow) { m_AllowDebts = allow; }

  // --- Defence pledges ---
  // This country defends the target.
  bool IsDefending() const { return m_Defending; }
  void SetDefending(bool defending) { m_Defending = defending; }
  // The target defends this country.
  bool IsDefended() const { return m_Defended; }
  void SetDefended(bool defended) { m_Defended = defended; }

  // --- Occupation ---
  // How this country rules the target's provinces it occupies; the null policy for none.
  const COccupationPolicy* GetOccupationPolicy() const;
  void SetOccupationPolicy(const COccupationPolicy* policy) { m_OccupationPolicy = policy; }

  // --- Influence and alignment, not owned (the game state's diplomacy holds them); null for none ---
  // The target's influence on this country.
  CInfluence* GetInfluence() const { return m_Influence; }
  void SetInfluence(CInfluence* influence)
  {
    m_Influence = influence;
    NoteRelationFlags();
  }
  bool IsBeingInfluenced() const { return m_Influence != nullptr; }
  // This country's alignment toward the target's faction.
  CAlign* GetAlign() const { return m_Align; }
  void SetAlign(CAlign* align)
  {
    m_Align = align;
    NoteRelationFlags();
  }
  bool HasAlign() const { return m_Align != nullptr; }

  // --- Agreements between the pair, not owned: both statuses point to the relation, or neither ---
  CAlliance* GetAlliance() const { return m_Alliance; }
  void SetAlliance(CAlliance* alliance)
  {
    m_Alliance = alliance;
    NoteRelationFlags();
  }
  bool HasAlliance() const { return m_Alliance != nullptr; }
  // The vassal bond either way.
  CDependency* GetDependency() const { return m_Dependency; }
  void SetDependency(CDependency* dependency)
  {
    m_Dependency = dependency;
    NoteRelationFlags();
  }
  bool HasDependency() const { return m_Dependency != nullptr; }
  // The target is this country's vassal.
  bool IsTargetDependencySecond() const;
  // The target is this country's overlord.
  bool IsTargetDependencyFirst() const;
  // The guarantee either way.
  CGuarantee* GetGuarantee() const { return m_Guarantee; }
  void SetGuarantee(CGuarantee* guarantee)
  {
    m_Guarantee = guarantee;
    NoteRelationFlags();
  }
  // This country guarantees the target.
  bool IsGuaranting() const;
  // The target guarantees this country.
  bool IsGuaranteed() const;
  // The guarantee stands in for an alliance with a faction member.
  bool IsAllianceGuarantee() const;
  CNap* GetNap() const { return m_Nap; }
  void SetNap(CNap* nap)
  {
    m_Nap = nap;
    NoteRelationFlags();
  }
  bool HasNap() const { return m_Nap != nullptr; }
  // A withheld recognition either way.
  CRecognise* GetRecognition() const { return m_Recognition; }
  void SetRecognition(CRecognise* recognition)
  {
    m_Recognition = recognition;
    NoteRelationFlags();
  }
  // This country does not withhold its recognition of the target.
  bool RecognisesTarget() const;
  // The target does not withhold its recognition of this country.
  bool IsRecognisedByTarget() const;
  // An alliance, military access, a vassal bond, a guarantee either way, or a war.
  bool HasAnyAgreement() const { return HasFriendlyAgreement() || HasWar(); }
  // The same without the war.
  bool HasFriendlyAgreement() const;

  // The daily pass that ends the expired relations this status holds: claims, influence, alignment, the
  // guarantee (from the guaranteed country's status only, so once a day), recognition, pact and alliance, in
  // that order; the local player hears of an ended alignment of their own and of every ended alliance.
  void CheckExpiry();

  // Back to no relation at the date: the trade routes end, the claims are dropped (their relations stay the
  // register's), both dates become the date. The defence pledge flags stay: their relations keep them.
  void Clear(const CTorDate& date);

  // --- The status' block in its country's save ---
  // Whether a load that left the block out would act otherwise: a member off its cleared value, a war, or a truce
  // or a diplomat under way by a date the block would carry (a load clears the dates to 1.1.1, which only these
  // read).
  bool HasSavedState() const;
  // The relation value with its decimals; the dates only past year 1; the relations, the war and the flags
  // their owners set come back with those owners.
  void WriteMembers(ScriptWriter& writer) const override;
  // A value outside -200 .. +200 is kept within them; an unknown occupation policy keeps the current one.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // --- The flags its country's row keeps (CRelationFlags) ---
  uint8_t GetRelationFlags() const
  {
    const bool expiring = !m_CasusBelli.IsEmpty() || m_Influence != nullptr || m_Align != nullptr ||
                          m_Recognition != nullptr || m_Nap != nullptr;
    return static_cast<uint8_t>((m_War != nullptr ? CRelationFlags::FLAG_WAR : 0) |
                                (m_Alliance != nullptr ? CRelationFlags::FLAG_ALLIANCE : 0) |
                                (m_MilitaryAccess ? CRelationFlags::FLAG_MILITARY_ACCESS : 0) |
                                (m_FightingTogether ? CRelationFlags::FLAG_FIGHTING_TOGETHER : 0) |
                                (m_Guarantee != nullptr ? CRelationFlags::FLAG_GUARANTEE : 0) |
                                (m_Dependency != nullptr ? CRelationFlags::FLAG_DEPENDENCY : 0) |
                                (m_Threat != CFixedPoint() ? CRelationFlags::FLAG_THREAT : 0) |
                                (expiring ? CRelationFlags::FLAG_EXPIRING : 0));
  }
  // From now on every change of those flags reaches the row's byte of the index.
  void AttachRelationFlags(CRelationFlags* row, int32_t index) { m_FlagsSlot.Attach(row, index); }

private:
  // Right after each member the flags read is set, before anything else runs.
  void NoteRelationFlags() const { m_FlagsSlot.Note(GetRelationFlags()); }
  void NoteTrade() const { m_FlagsSlot.NoteTrade(m_Value.GetRaw(), m_Embargo); }

  // The day's walks over every country's table read the first line (threat, the pair's agreements and war,
  // fighting together) or the first two (the expiry pass); the rest is read where one pair is looked at.
  CFixedPoint m_Threat;
  CAlliance* m_Alliance = nullptr;
  CDependency* m_Dependency = nullptr;
  CGuarantee* m_Guarantee = nullptr;
  CWar* m_War = nullptr;
  CNap* m_Nap = nullptr;
  bool m_FightingTogether = false;
  bool m_MilitaryAccess = false;
  bool m_Changed = false;
  CFixedPoint m_Value;
  // Second line.
  CInfluence* m_Influence = nullptr;
  CAlign* m_Align = nullptr;
  CRecognise* m_Recognition = nullptr;
  CList<CCasusBelli*> m_CasusBelli;
  CCountryTag m_Target;
  // The rest.
  const COccupationPolicy* m_OccupationPolicy = nullptr;
  bool m_Embargo = false;
  int32_t m_EmbargoOrganisation = 0;
  bool m_ArmsEmbargo = false;
  int32_t m_ArmsEmbargoOrganisation = 0;
  int32_t m_MilitaryAccessOrganisation = 0;
  CTorDate m_DiplomatDate;
  CTorDate m_LastWarDate;
  CList<CTradeRoute*> m_TradeRoutes;
  CFixedPoint m_Debt;
  CFixedPoint m_DailyRepay;
  bool m_AllowDebts = false;
  bool m_Defending = false;
  bool m_Defended = false;
  CRelationFlagsSlot m_FlagsSlot;
};

const SLuaClass& GetDiplomacyStatusLuaClass();

// In a running game, the full update of derived state and a refresh of the in-game screens after a diplomatic
// change; the file and line name the caller in the update's log.
void UpdateAfterDiplomaticChange(const char* file, int32_t line);
