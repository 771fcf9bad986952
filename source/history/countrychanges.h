// The changes of a country's history to its politics and state: government, ruling ideology, ministers and
// their dated portraits, laws, national ideas, policies, occupation policies, factions, alignment, party
// organisation and popularity, national unity, dissent, threat, neutrality, exile, decisions, flags and timed
// modifiers; its capital, prestige, technology levels, leaders, units file, historical friends, nuclear
// weapons, officers, default population template and tax rates, and its diplomatic organisations. Forwards a change remembers the country's value and sets its own; backwards it sets the
// remembered one. Flags, decisions and modifiers remember nothing: backwards does the opposite. A change
// whose definition is missing (no ideology, no modifier) changes nothing.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/point.h"
#include "core/string.h"
#include "history/countryhistory.h"
#include "types/countrytag.h"

#include <cstdint>

class CDiplomaticOrganisation;
class CFaction;
class CIdeology;
class CLeader;
class CTechnology;
class CMinister;
class COccupationPolicy;
class CGovernment;
class CGovernmentPosition;
class CPoliticsChoice;
class CPoliticsGroup;
class CStaticModifier;

// A change that sets one value of the country: Get reads it, Set gives it.
template <typename T>
class CCountryValueChange : public CCountryHistoryEntry
{
public:
  const T& GetValue() const { return m_Value; }
  void SetValue(const T& value) { m_Value = value; }
  const T& GetOldValue() const { return m_Old; }

  void Apply(bool forward) override
  {
    if (!forward)
    {
      Set(m_Old);
      return;
    }
    m_Old = Get();
    Set(m_Value);
  }

protected:
  CCountryValueChange(CCountry* country, int32_t keyword, T empty)
      : CCountryHistoryEntry(country, keyword), m_Value(empty), m_Old(empty)
  {
  }
  virtual T Get() const = 0;
  virtual void Set(const T& value) = 0;

private:
  T m_Value;
  T m_Old;
};

// "government": the null government until set.
class CGovernmentChange : public CCountryValueChange<const CGovernment*>
{
public:
  explicit CGovernmentChange(CCountry* country);
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  const CGovernment* Get() const override;
  void Set(const CGovernment* const& government) override;
};

// "ideology": the ruling ideology; without one the change does nothing.
class CIdeologyChange : public CCountryHistoryEntry
{
public:
  explicit CIdeologyChange(CCountry* country) : CCountryHistoryEntry(country, KEYWORD_IDEOLOGY) {}
  const CIdeology* GetIdeology() const { return m_Ideology; }
  void SetIdeology(const CIdeology* ideology) { m_Ideology = ideology; }
  void Apply(bool forward) override;
  bool IsWritten() const override { return m_Ideology != nullptr; }
  void WriteMembers(ScriptWriter& writer) const override;

private:
  const CIdeology* m_Ideology = nullptr;
  const CIdeology* m_Old = nullptr;
};

// The minister of a government position, written under the position's key.
class CMinisterChange : public CCountryValueChange<const CMinister*>
{
public:
  CMinisterChange(CCountry* country, const CGovernmentPosition& position);
  const CGovernmentPosition& GetPosition() const { return m_Position; }
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  const CMinister* Get() const override;
  void Set(const CMinister* const& minister) override;

private:
  const CGovernmentPosition& m_Position;
};

// "minister_image_change": gives the minister the portrait dated with the entry's date when the file is
// there. The picture depends on local files: display state only, never saved or checked.
class CMinisterImageChange : public CCountryHistoryEntry
{
public:
  CMinisterImageChange(CCountry* country, const CTorDate& date);
  // The null minister until set.
  const CMinister& GetMinister() const;
  void SetMinister(CMinister& minister) { m_Minister = &minister; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  // Null for the null minister, whose picture is shared and stays as it is.
  CMinister* m_Minister = nullptr;
  CString m_OldPicture;
};

// The law, national idea or policy of one group (kind: an EPoliticsKind), written under the
// group's key.
class CPoliticsChoiceChange : public CCountryValueChange<const CPoliticsChoice*>
{
public:
  const CPoliticsGroup& GetGroup() const { return m_Group; }
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  CPoliticsChoiceChange(CCountry* country, int32_t keyword, int32_t kind, const CPoliticsGroup& group);
  const CPoliticsChoice* Get() const override;
  void Set(const CPoliticsChoice* const& choice) override;

private:
  int32_t m_Kind;
  const CPoliticsGroup& m_Group;
};

class CLawChange : public CPoliticsChoiceChange
{
public:
  CLawChange(CCountry* country, const CPoliticsGroup& group);
};

class CNIdeaChange : public CPoliticsChoiceChange
{
public:
  CNIdeaChange(CCountry* country, const CPoliticsGroup& group);
};

// Answers "policy": no file key names it, the group's key does.
class CPolicyChange : public CPoliticsChoiceChange
{
public:
  CPolicyChange(CCountry* country, const CPoliticsGroup& group);
};

// "occupation_policy": how the country rules the provinces it occupies of the tag's country, written as the
// policy's name = the tag.
class COccupationChange : public CCountryHistoryEntry
{
public:
  COccupationChange(CCountry* country, const COccupationPolicy& policy);
  const CCountryTag& GetTag() const { return m_Tag; }
  void SetTag(const CCountryTag& tag) { m_Tag = tag; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  const COccupationPolicy& m_Policy;
  CCountryTag m_Tag;
  const COccupationPolicy* m_Old;
};

// "join_faction": joins only a real faction, yet remembers the faction the country was in; backwards it
// rejoins that one as it is (the null faction leaves).
class CFactionJoin : public CCountryHistoryEntry
{
public:
  CFactionJoin(CCountry* country, CFaction* faction);
  CFaction* GetFaction() const { return m_Faction; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CFaction* m_Faction;
  CFaction* m_Old = nullptr;
};

// "leave_faction": leaves whatever faction the country is in; backwards it rejoins the one it left when that
// was a real one. The faction named is kept for writing only.
class CFactionLeave : public CCountryHistoryEntry
{
public:
  CFactionLeave(CCountry* country, CFaction* faction);
  CFaction* GetFaction() const { return m_Faction; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CFaction* m_Faction;
  CFaction* m_Old = nullptr;
};

class CAlignmentPosition : public CCountryValueChange<CPoint<CFixedPoint>>
{
public:
  explicit CAlignmentPosition(CCountry* country);
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  CPoint<CFixedPoint> Get() const override;
  void Set(const CPoint<CFixedPoint>& cord) override;
};

// One ideology's value of the country's party organisation ("organization") or popularity ("popularity"),
// booked in statistics column 2; without an ideology the change does nothing.
class CIdeologyValueChange : public CCountryHistoryEntry
{
public:
  const CIdeology* GetIdeology() const { return m_Ideology; }
  CFixedPoint GetValue() const { return m_Value; }
  void SetValue(CFixedPoint value) { m_Value = value; }
  void Apply(bool forward) override;
  bool IsWritten() const override { return m_Ideology != nullptr; }
  // Inside the block of its keyword: several changes of one date share one block when read.
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  CIdeologyValueChange(CCountry* country, int32_t keyword, const CIdeology* ideology);

private:
  const CIdeology* m_Ideology;
  CFixedPoint m_Value;
  CFixedPoint m_Old;
};

class COrganizationChange : public CIdeologyValueChange
{
public:
  COrganizationChange(CCountry* country, const CIdeology* ideology)
      : CIdeologyValueChange(country, KEYWORD_ORGANIZATION, ideology)
  {
  }
};

class CPopularityChange : public CIdeologyValueChange
{
public:
  CPopularityChange(CCountry* country, const CIdeology* ideology)
      : CIdeologyValueChange(country, KEYWORD_POPULARITY, ideology)
  {
  }
};

// A fixed-point value of the country, the one its keyword names: national unity, dissent, threat, neutrality,
// officers, officer ratio, nuclear weapons (kept below the country's cap) or the default tax rate.
class CFixedPointChange : public CCountryValueChange<CFixedPoint>
{
public:
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  CFixedPointChange(CCountry* country, int32_t keyword) : CCountryValueChange(country, keyword, CFixedPoint()) {}
  CFixedPoint Get() const override;
  void Set(const CFixedPoint& value) override;
};

class COfficersChange : public CFixedPointChange
{
public:
  explicit COfficersChange(CCountry* country) : CFixedPointChange(country, KEYWORD_OFFICERS) {}
};

class COfficerRatioChange : public CFixedPointChange
{
public:
  explicit COfficerRatioChange(CCountry* country) : CFixedPointChange(country, KEYWORD_OFFICERS_RATIO) {}
};

class CNukeChange : public CFixedPointChange
{
public:
  explicit CNukeChange(CCountry* country) : CFixedPointChange(country, KEYWORD_NUKES) {}
};

class CDefaultTaxRateChange : public CFixedPointChange
{
public:
  explicit CDefaultTaxRateChange(CCountry* country) : CFixedPointChange(country, KEYWORD_DEFAULT_TAX_PCT) {}
};

class CNationalUnityChange : public CFixedPointChange
{
public:
  explicit CNationalUnityChange(CCountry* country) : CFixedPointChange(country, KEYWORD_NATIONAL_UNITY) {}
};

class CDissentChange : public CFixedPointChange
{
public:
  explicit CDissentChange(CCountry* country) : CFixedPointChange(country, KEYWORD_DISSENT) {}
};

class CThreatChange : public CFixedPointChange
{
public:
  explicit CThreatChange(CCountry* country) : CFixedPointChange(country, KEYWORD_THREAT) {}
};

// "neutrality", recorded holding the neutrality a change gave. Forwards it moves the country by the
// difference to its value, backwards by the difference back to the remembered one: where the country's
// limits cut the forward step, going back still lands on the value the country had.
class CNeutralityChange : public CFixedPointChange
{
public:
  explicit CNeutralityChange(CCountry* country) : CFixedPointChange(country, KEYWORD_NEUTRALITY) {}
  void Apply(bool forward) override;
};

class CExileStatusChange : public CCountryValueChange<bool>
{
public:
  explicit CExileStatusChange(CCountry* country) : CCountryValueChange(country, KEYWORD_GOVERNMENT_IN_EXILE, false) {}
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  bool Get() const override;
  void Set(const bool& exile) override;
};

// A name the change adds or removes, or sets or clears; backwards the opposite.
class CNamedChange : public CCountryHistoryEntry
{
public:
  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  void Apply(bool forward) override { Do(forward == m_Adds); }
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  CNamedChange(CCountry* country, int32_t keyword, bool adds) : CCountryHistoryEntry(country, keyword), m_Adds(adds) {}
  virtual void Do(bool add) = 0;

private:
  CString m_Name;
  bool m_Adds;
};

// "decision" and "remove_decision": the country's taken decisions.
class CDecisionChange : public CNamedChange
{
protected:
  using CNamedChange::CNamedChange;
  void Do(bool add) override;
};

class CCountryDecisionChange : public CDecisionChange
{
public:
  explicit CCountryDecisionChange(CCountry* country) : CDecisionChange(country, KEYWORD_DECISION, true) {}
};

class CCountryRemoveDecisionChange : public CDecisionChange
{
public:
  explicit CCountryRemoveDecisionChange(CCountry* country) : CDecisionChange(country, KEYWORD_REMOVE_DECISION, false) {}
};

// The country's flags, or the game state's global ones.
class CFlagChange : public CNamedChange
{
protected:
  CFlagChange(CCountry* country, int32_t keyword, bool sets, bool global)
      : CNamedChange(country, keyword, sets), m_Global(global)
  {
  }
  void Do(bool set) override;

private:
  bool m_Global;
};

class CAddCountryFlagChange : public CFlagChange
{
public:
  explicit CAddCountryFlagChange(CCountry* country) : CFlagChange(country, KEYWORD_SET_COUNTRY_FLAG, true, false) {}
};

class CRemoveCountryFlagChange : public CFlagChange
{
public:
  explicit CRemoveCountryFlagChange(CCountry* country) : CFlagChange(country, KEYWORD_CLR_COUNTRY_FLAG, false, false) {}
};

class CAddGlobalFlagChange : public CFlagChange
{
public:
  explicit CAddGlobalFlagChange(CCountry* country) : CFlagChange(country, KEYWORD_SET_GLOBAL_FLAG, true, true) {}
};

class CRemoveGlobalFlagChange : public CFlagChange
{
public:
  explicit CRemoveGlobalFlagChange(CCountry* country) : CFlagChange(country, KEYWORD_CLR_GLOBAL_FLAG, false, true) {}
};

// "add_country_modifier" = { name = ... duration = ... }: a timed modifier of a static modifier for a number
// of days (0 without "duration": it ends at once). Backwards it removes the modifier's timed modifiers only
// when the country holds one.
class CModifierChange : public CCountryHistoryEntry
{
public:
  explicit CModifierChange(CCountry* country) : CCountryHistoryEntry(country, KEYWORD_ADD_COUNTRY_MODIFIER) {}
  const CStaticModifier* GetModifier() const { return m_Modifier; }
  void SetModifier(const CStaticModifier* modifier) { m_Modifier = modifier; }
  int32_t GetDuration() const { return m_Duration; }
  void SetDuration(int32_t days) { m_Duration = days; }
  void Apply(bool forward) override;
  bool IsWritten() const override { return m_Modifier != nullptr; }
  void WriteMembers(ScriptWriter& writer) const override;
  // "name" (an unknown one is reported) and "duration"; other members are skipped.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  const CStaticModifier* m_Modifier = nullptr;
  int32_t m_Duration = 0;
};

// "capital": the capital and the acting capital alike; an id outside the map gives 0.
class CCountryCapitalChange : public CCountryValueChange<int32_t>
{
public:
  explicit CCountryCapitalChange(CCountry* country) : CCountryValueChange(country, KEYWORD_CAPITAL, 0) {}
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  int32_t Get() const override;
  void Set(const int32_t& province) override;
};

// "prestige": read and kept; forwards it only remembers the country's prestige, which the country's own key
// gives.
class CCountryPrestigeChange : public CCountryHistoryEntry
{
public:
  explicit CCountryPrestigeChange(CCountry* country) : CCountryHistoryEntry(country, KEYWORD_PRESTIGE) {}
  CFixedPoint GetValue() const { return m_Value; }
  void SetValue(CFixedPoint value) { m_Value = value; }
  CFixedPoint GetOldValue() const { return m_Old; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CFixedPoint m_Value;
  CFixedPoint m_Old;
};

// The researched level of one technology, written under the technology's key. A level above the
// technology's highest is reported and set all the same.
class CTechnologyChange : public CCountryValueChange<int32_t>
{
public:
  CTechnologyChange(CCountry* country, const CTechnology& technology);
  const CTechnology& GetTechnology() const { return m_Technology; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  int32_t Get() const override;
  void Set(const int32_t& level) override;

private:
  const CTechnology& m_Technology;
};

// "leader": the leader joins the country's available leaders, backwards it leaves them. The leader is not
// owned, and the change is not written: its country keeps the leader, which read back would come twice.
class CLeaderChange : public CCountryHistoryEntry
{
public:
  explicit CLeaderChange(CCountry* country);
  CLeader* GetLeader() const { return m_Leader; }
  void SetLeader(CLeader* leader) { m_Leader = leader; }
  void Apply(bool forward) override;
  bool IsWritten() const override { return false; }
  void WriteMembers(ScriptWriter&) const override {}

private:
  CLeader* m_Leader;
};

// "oob": the name of the country's starting units file below "units/".
class COOBChange : public CCountryValueChange<CString>
{
public:
  explicit COOBChange(CCountry* country) : CCountryValueChange(country, KEYWORD_OOB, CString()) {}
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  CString Get() const override;
  void Set(const CString& name) override;
};

// "historical_friend": appended to the country's friends, repeats kept; backwards the first entry of the
// tag goes. An unknown tag is the null tag, added all the same.
class CHistoricalFriendChange : public CCountryHistoryEntry
{
public:
  explicit CHistoricalFriendChange(CCountry* country) : CCountryHistoryEntry(country, KEYWORD_HISTORICAL_FRIEND) {}
  const CCountryTag& GetTag() const { return m_Tag; }
  void SetTag(const CCountryTag& tag) { m_Tag = tag; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CCountryTag m_Tag;
};

class CDefaultPopTemplateChange : public CCountryValueChange<int32_t>
{
public:
  explicit CDefaultPopTemplateChange(CCountry* country)
      : CCountryValueChange(country, KEYWORD_DEFAULT_POPULATION_TEMPLATE, 0)
  {
  }
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  int32_t Get() const override;
  void Set(const int32_t& populationTemplate) override;
};

// One of the GDP's three stored tax rates ("production_tax", "services_tax", "consumption_tax"). The rate is
// remembered as stored, not as the country's modifiers make it: otherwise every round trip would multiply the
// stored rate by the modifier.
class CTaxRateChange : public CCountryValueChange<CFixedPoint>
{
public:
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  CTaxRateChange(CCountry* country, int32_t keyword, int32_t sector)
      : CCountryValueChange(country, keyword, CFixedPoint()), m_Sector(sector)
  {
  }
  CFixedPoint Get() const override;
  void Set(const CFixedPoint& rate) override;

private:
  int32_t m_Sector;
};

class CDefaultProductionTaxRateChange : public CTaxRateChange
{
public:
  explicit CDefaultProductionTaxRateChange(CCountry* country);
};

class CDefaultServicesTaxRateChange : public CTaxRateChange
{
public:
  explicit CDefaultServicesTaxRateChange(CCountry* country);
};

class CDefaultConsumptionTaxRateChange : public CTaxRateChange
{
public:
  explicit CDefaultConsumptionTaxRateChange(CCountry* country);
};

// A change of the game's diplomatic organisation that the name finds (its first three letters, case
// ignored); without one the change does nothing either way.
class COrganisationChange : public CCountryHistoryEntry
{
public:
  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  using CCountryHistoryEntry::CCountryHistoryEntry;
  // Null when no organisation has the name.
  CDiplomaticOrganisation* Find() const;

private:
  CString m_Name;
};

// "leader_organisation": the country leads the organisation, elected in the year of the entry's date;
// backwards the old leader (by its letters, the null tag when none) and the old election year come back.
class COrganisationLeaderChange : public COrganisationChange
{
public:
  explicit COrganisationLeaderChange(CCountry* country) : COrganisationChange(country, KEYWORD_LEADER_ORGANISATION) {}
  void Apply(bool forward) override;

private:
  CString m_OldLeader{"---"};
  int32_t m_OldElection = 0;
};

// "join_organisation" and "leave_organisation": membership; backwards the opposite.
class COrganisationJoinChange : public COrganisationChange
{
public:
  explicit COrganisationJoinChange(CCountry* country) : COrganisationChange(country, KEYWORD_JOIN_ORGANISATION) {}
  void Apply(bool forward) override;
};

class COrganisationLeaveChange : public COrganisationChange
{
public:
  explicit COrganisationLeaveChange(CCountry* country) : COrganisationChange(country, KEYWORD_LEAVE_ORGANISATION) {}
  void Apply(bool forward) override;
};
