// CFaction: the alliance bloc of one ideology group, read from the group's "faction" block: its key, members
// (the first leads), icon, modifier, stored progress and neutrality. CNullFaction stands for "no faction".
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "config/rule.h"
#include "core/string.h"
#include "modifier/modifier.h"
#include "script/persistent.h"
#include "types/countrytag.h"

class CFaction;
class CIdeologyGroup;
class CStaticModifier;

// The modifier a faction gives its members: their breakdowns name it after the faction.
class CFactionModifier : public CModifier
{
public:
  explicit CFactionModifier(const CFaction& faction) : m_Faction(&faction) {}
  CString GetName() const override;

private:
  const CFaction* m_Faction;
};

class CFaction : public CPersistent
{
public:
  // The faction of a group, keyed when its block names its "tag".
  explicit CFaction(const CIdeologyGroup* group) : m_Group(group) {}
  // A faction of the key alone, outside any group.
  explicit CFaction(const CString& key) : m_Key(key) {}
  CFaction(const CFaction&) = delete;
  CFaction& operator=(const CFaction&) = delete;

  // False only for the null faction.
  virtual bool IsValid() const { return true; }
  // The localised key.
  virtual CString GetName() const;
  // The key, which also names the faction's own static modifiers ("align_towards_" + key).
  const CString& GetKey() const { return m_Key; }
  const CString& GetTag() const { return m_Key; }
  void SetKey(const CString& key) { m_Key = key; }
  // The key's keyword id; -1 until the key is read.
  int32_t GetKeyToken() const { return m_KeyToken; }
  // Null for a faction outside any group.
  const CIdeologyGroup* GetIdeologyGroup() const { return m_Group; }
  int32_t GetIcon() const { return m_Icon; }
  CFixedPoint GetStoredProgress() const { return m_Progress; }
  void SetStoredProgress(CFixedPoint progress) { m_Progress = progress; }
  // The name of the static modifier the faction exerts.
  const CString& GetInfluence() const { return m_Influence; }
  // The modifier definition "suseptibility_" + key; -1 until the ideology database makes it.
  int32_t GetSusceptibilityModifierIndex() const { return m_SusceptibilityIndex; }
  void SetSusceptibilityModifierIndex(int32_t index) { m_SusceptibilityIndex = index; }

  const CList<CCountryTag>& GetMembers() const { return m_Members; }
  int32_t GetNumberOfMembers() const { return m_Members.GetSize(); }
  // At the end of the members, or as the leader at their head, unless already listed; the diplomatic
  // organisation named as the faction's key, when the game has one, counts the country among its members too.
  void AddMember(const CCountryTag& tag, bool asLeader = false);
  // Out of the members and out of the organisation of the faction's key.
  void RemoveMember(const CCountryTag& tag);
  // The first member; the null tag without members.
  CCountryTag GetFactionLeader() const { return m_Members.IsEmpty() ? NULL_COUNTRY_TAG : m_Members.GetHeadData(); }
  // The definition's "neutrality": added to the highest neutrality at which a member may declare war; always
  // 0 for the null faction.
  virtual CFixedPoint GetNeutralityForWarBonus() const { return m_NeutralityForWarBonus; }
  void SetNeutralityForWarBonus(CFixedPoint bonus) { m_NeutralityForWarBonus = bonus; }
  // The rules the faction grants its members, from its definition; it lives as long as the faction, so the
  // members' sets may name it as their source.
  const CRule& GetRules() const { return m_Rules; }
  CRule& GetRules() { return m_Rules; }
  // The faction's own modifier, which its members add to their totals.
  CFactionModifier& GetFactionModifier() { return m_FactionModifier; }
  const CFactionModifier& GetFactionModifier() const { return m_FactionModifier; }
  // The static modifier the faction exerts: the one named as its "influence"; null for none.
  CStaticModifier* GetModifier() const;
  // "align_towards_" and the key: the static modifier a country aligning toward the faction carries.
  CString GetAlignTowardsKey() const { return CString("align_towards_") + m_Key; }
  // The rules' description, a line break, then the modifier's.
  CString GetDescription() const;

  // The strength of the members (each the sum of its major rating's parts cut to one decimal); never below 0.
  CFixedPoint GetProgress() const;
  // GetProgress over the strength of every country of the world: 1.000 is all of it; -0.001 when the world has
  // none.
  CFixedPoint GetNormalizedProgress() const;
  // The stored progress as a percentage of the victory points of every province (the stored progress itself
  // over 100 when there are none).
  CFixedPoint GetProgressPercent() const;
  // "FACTION_PROGRESS_DESC" with the percentage, the stored progress, the provinces' total and the name.
  CString GetProgressText() const;
  // Marks the faction as handled for the day; the game state's daily update clears it.
  bool IsMarked() const { return m_Marked; }
  void SetMarked(bool marked) { m_Marked = marked; }
  // The points of the provinces the members control, summed by the provinces' second daily pass after the
  // game state's daily update set it to 0; not saved: a loaded game sums it afresh before its first hour.
  CFixedPoint GetProvincePoints() const { return m_ProvincePoints; }
  void SetProvincePoints(CFixedPoint points) { m_ProvincePoints = points; }
  void AddProvincePoints(CFixedPoint points) { m_ProvincePoints = m_ProvincePoints + points; }
  // Back to the start of a game: no members, no stored progress, not marked, no points.
  virtual void Reset()
  {
    m_Members.RemoveAll();
    m_Progress = CFixedPoint();
    m_Marked = false;
    m_ProvincePoints = CFixedPoint();
  }

  // The definition's keys: "tag", "icon", "modifier", "progress", "neutrality", "influence"; a "country" is
  // skipped, since no country exists while the definitions load. "rule" fills the rule set.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // What a save keeps: "progress", then "country" per member in order.
  void WriteMembers(ScriptWriter& writer) const override;

private:
  const CIdeologyGroup* m_Group = nullptr;
  CString m_Key;
  int32_t m_KeyToken = -1;
  CList<CCountryTag> m_Members;
  int32_t m_Icon = 0;
  bool m_Marked = false;
  CFixedPoint m_Progress;
  CFixedPoint m_ProvincePoints;
  CFixedPoint m_NeutralityForWarBonus;
  CFactionModifier m_FactionModifier{*this};
  CRule m_Rules;
  CString m_Influence;
  int32_t m_SusceptibilityIndex = -1;
};

class CNullFaction : public CFaction
{
public:
  // The one null faction, keyed "NO_FACTION".
  static CNullFaction* GetInstance();
  bool IsValid() const override { return false; }
  CFixedPoint GetNeutralityForWarBonus() const override { return CFixedPoint(); }

private:
  CNullFaction() : CFaction(CString("NO_FACTION")) {}
};
