// CFaction: an alliance bloc of countries, one per ideology group that has one. So far what the game state
// and the relation queries ask of it: its name and key, its members, the neutrality bonus for war of its
// members and its reset. CNullFaction stands for "no faction".
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "modifier/modifier.h"
#include "types/countrytag.h"

class CStaticModifier;

class CFaction
{
public:
  explicit CFaction(const CString& name) : m_Name(name), m_Key(name) {}
  CFaction(const CFaction&) = delete;
  CFaction& operator=(const CFaction&) = delete;
  virtual ~CFaction() = default;

  // False only for the null faction.
  virtual bool IsValid() const { return true; }
  const CString& GetName() const { return m_Name; }
  // The key that names the faction's own static modifiers ("align_towards_" + key); the name until set.
  const CString& GetKey() const { return m_Key; }
  void SetKey(const CString& key) { m_Key = key; }
  const CList<CCountryTag>& GetMembers() const { return m_Members; }
  int32_t GetNumberOfMembers() const { return m_Members.GetSize(); }
  void AddMember(const CCountryTag& tag)
  {
    if (!m_Members.Contains(tag))
      m_Members.Append(tag);
  }
  // As the leader: at the head of the members, unless already listed.
  void AddMember(const CCountryTag& tag, bool asLeader)
  {
    if (!asLeader)
      AddMember(tag);
    else if (!m_Members.Contains(tag))
      m_Members.AddHead(tag);
  }
  void RemoveMember(const CCountryTag& tag) { m_Members.Remove(tag); }
  // The first member; the null tag without members.
  CCountryTag GetFactionLeader() const { return m_Members.IsEmpty() ? NULL_COUNTRY_TAG : m_Members.GetHeadData(); }
  // Added to the highest neutrality at which a member may declare war; 0 until the faction definitions
  // give one, always 0 for the null faction.
  virtual CFixedPoint GetNeutralityForWarBonus() const { return m_NeutralityForWarBonus; }
  void SetNeutralityForWarBonus(CFixedPoint bonus) { m_NeutralityForWarBonus = bonus; }
  // The faction's own modifier, which its members add to their totals.
  CModifier& GetFactionModifier() { return m_FactionModifier; }
  const CModifier& GetFactionModifier() const { return m_FactionModifier; }
  // The static modifier the faction names for the subjects of its members; null for none.
  CStaticModifier* GetModifier() const { return m_Modifier; }
  void SetModifier(CStaticModifier* modifier) { m_Modifier = modifier; }
  // Marks the faction as handled for the day; the game state's daily update clears it.
  bool IsMarked() const { return m_Marked; }
  void SetMarked(bool marked) { m_Marked = marked; }
  // Back to the start of a game: no members, not marked.
  virtual void Reset()
  {
    m_Members.RemoveAll();
    m_Marked = false;
  }

private:
  CString m_Name;
  CString m_Key;
  CList<CCountryTag> m_Members;
  bool m_Marked = false;
  CFixedPoint m_NeutralityForWarBonus;
  CModifier m_FactionModifier;
  CStaticModifier* m_Modifier = nullptr;
};

class CNullFaction : public CFaction
{
public:
  // The one null faction.
  static CNullFaction* GetInstance();
  bool IsValid() const override { return false; }
  CFixedPoint GetNeutralityForWarBonus() const override { return CFixedPoint(); }

private:
  CNullFaction() : CFaction(CString()) {}
};
