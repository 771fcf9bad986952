// Effects of scripts: CEffect is a statement of an effect block and at the same time the list of its child
// statements, which it owns. A tree read from a block executes on an event scope, changing the game, and
// describes itself as tooltip text before the player chooses. The families hold the value written after an
// effect's keyword and resolve the countries they name when they run.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "events/eventscope.h"
#include "script/persistent.h"
#include "script/scripttoken.h"
#include "trigger/grouptrigger.h"
#include "types/countrytag.h"

#include <cstdint>

class CCountry;
class CProvince;
class CRegion;
class CSpyCardData;
class CStaticModifier;

class CEffect : public CPersistent
{
public:
  CEffect() = default;
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;
  // Every child through its own destructor.
  ~CEffect() override;

  // The effect factory: the child of the keyword appended and its value or block read.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The keyword the statement was read under (the factory stores it after the value).
  virtual int32_t GetKeyword() const { return m_EffectKeyword; }
  // The value token after the keyword; the base ignores it.
  virtual void ReadValue(const ScriptToken& value) {}
  // The tooltip of the effect and its children: the own line, three blanks a level, then the children, a run of
  // children of one keyword described in one line by its last. The random picks draw from the scope as their
  // execution does, so a tooltip built on a copy of a scope names what the scope will run.
  virtual CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                                     int32_t index) const;
  // The effect's own line; the base has none.
  virtual CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const
  {
    return out;
  }
  // The value a run of statements of one keyword lists; the base has none.
  virtual CString& GetValueText(CString& out, const CEventScope& scope) const { return out; }
  // Runs the children in order with the same scope and integer; a child sees what the ones before it changed.
  virtual void Execute(CEventScope& scope, int32_t value) const;
  virtual bool IsForOrganisation() const { return m_ForOrganisation; }
  virtual void SetForOrganisation(bool forOrganisation) { m_ForOrganisation = forOrganisation; }
  virtual void SetOrganisationId(int32_t id) { m_OrganisationId = id; }
  virtual int32_t GetOrganisationId() const { return m_OrganisationId; }

  const CList<CEffect*>& GetChildren() const { return m_Children; }
  // Appends a child at the tail; the effect owns it.
  CEffect& AddChild(CEffect* child);
  // The value was the keyword "this" or "from".
  bool IsThis() const { return m_This; }
  bool IsFrom() const { return m_From; }

  // The country of the tag, or the province of the id, that an effect may change: null for the null country,
  // province 0 and what lies outside the tables. Those entries stand for "none" in every scope and are never
  // saved, so a change there would part a running game from a loaded one.
  static CCountry* GetChangeableCountry(const CCountryTag& tag);
  static CProvince* GetChangeableProvince(int32_t id);

protected:
  // The text of a localisation key in the display language.
  static CString Localise(const char* key);
  // Three blanks a level.
  static CString Indent(int32_t depth);
  // The own text after the indent when it is longer than one character, then the children in the scope given.
  CString& FormatTree(CString& out, const CString& own, CEventScope& childScope, int32_t depth, int32_t index) const;
  // A scope switch: the children are described in the scope the target derives. The target is the class's own.
  void SetScopeTarget(const SScopeTarget& target)
  {
    m_ScopeSwitch = true;
    m_ScopeTarget = &target;
  }
  // Sets the flag of the bare keyword "this" or "from"; true when it was one of them.
  bool ReadScopeWord(const ScriptToken& value);

  CList<CEffect*> m_Children;
  bool m_ForOrganisation = false;
  int32_t m_OrganisationId = 0;
  int32_t m_EffectKeyword = DEFAULT_KEYWORD;
  bool m_This = false;
  bool m_From = false;
  bool m_ScopeSwitch = false;

private:
  const SScopeTarget* m_ScopeTarget = nullptr;
};

// An amount in thousandths, or "this" or "from".
class CValueEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  CFixedPoint GetAmount() const { return m_Amount; }
  // The key's text with VALUE (the absolute amount with two decimals, yellow for 0, green when positive, red
  // when negative), DIRECTION, PERC (the amount read as a multiplier, in percent) and WHERE (the scope's province).
  virtual CString& DescribeWithKey(CString& out, const CEventScope& scope, const char* key) const;

protected:
  CFixedPoint m_Amount;
};

// A whole number kept in thousandths, or "this" or "from".
class CIntEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  int32_t GetAmount() const { return m_Amount; }
  // As the value family's, the amount a whole number (truncated) and without PERC.
  virtual CString& DescribeWithKey(CString& out, const CEventScope& scope, const char* key) const;

protected:
  int32_t m_Amount = 0;
};

// True exactly for the keyword "yes".
class CBoolEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  bool GetValue() const { return m_Value; }
  // The key's text with DIRECTION ("GAIN" or "LOSE" by the value) and WHERE (the scope's province).
  virtual CString& DescribeWithKey(CString& out, const CEventScope& scope, const char* key) const;

protected:
  bool m_Value = false;
};

// A text, copied as written ("this" too, beside its flag).
class CStringEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  const CString& GetText() const { return m_Text; }
  // The classes of the family describe themselves without it.
  virtual CString& DescribeWithKey(CString& out, const CEventScope& scope, const char* key) const;

protected:
  CString m_Text;
};

// A country tag ("---" for one no country has), or "this" or "from".
class CCountryTargetEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  // "this": the root's country, else the owner of the root's province; "from": the root's from-country, else
  // the owner of its from-province; else the tag read.
  CCountryTag GetTarget(const CEventScope& scope) const;
  // A maker that builds the effect in code names its target as a script would.
  void SetTarget(const CCountryTag& tag) { m_Target = tag; }

protected:
  CCountryTag m_Target;
};

// A country tag, "this", "from" or "yes" (the scope's own country).
class CDiplomaticEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  CCountryTag GetTarget(const CEventScope& scope) const;

protected:
  CCountryTag m_Target;
  bool m_Yes = false;
};

// A block of a "limit", a "distance", an organisation tag and child effects.
class CMultipleTargetEffect : public CEffect
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CAndTrigger& GetLimit() const { return m_Limit; }
  // The limit on the scope a target sets; an empty limit holds.
  bool LimitHolds(const CEventScope& scope) const { return m_Limit.IsTrue(scope); }
  int32_t GetDistance() const { return m_Distance; }
  const CString& GetOrganisationTag() const { return m_OrganisationTag; }

protected:
  CAndTrigger m_Limit;
  int32_t m_Distance = 0;
  CString m_OrganisationTag;
};

// A flag's name; no line of its own.
class CFlagEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override { m_Flag = value.GetString(); }
  const CString& GetFlag() const { return m_Flag; }
  CString& Describe(CString& out, const CEventScope&, const CString&, int32_t) const override { return out; }

protected:
  CString m_Flag;
};

// A spy action's target: a country tag, "this" or "from", else an amount.
class CSpyEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  // The factory's setup: the text of the keyword that made the effect, and no acting card yet.
  virtual void SetUpSpy(const CString& keyText)
  {
    m_KeyText = keyText;
    m_ActingCard = nullptr;
  }
  // The factory hands sabotage_building its own keyword once more; a kind without a reader of its own ignores
  // it. Any other key is a child effect.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetKeyText() const { return m_KeyText; }
  CFixedPoint GetAmount() const { return m_Amount; }
  // "this" and "from" are the scope's own countries; else the tag read.
  CCountryTag GetTarget(const CEventScope& scope) const;

protected:
  CString m_Action;
  CString m_Result;
  CString m_KeyText;
  // Not owned; filled at each execution.
  const CSpyCardData* m_ActingCard = nullptr;
  CFixedPoint m_Amount;
  CCountryTag m_Target;
};

// A block of "which" (the variable's name) and "value".
class CVariableEffect : public CEffect
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetName() const { return m_Name; }
  CFixedPoint GetAmount() const { return m_Amount; }

protected:
  CString m_Name;
  CFixedPoint m_Amount;
};

// A block of "name" (a static modifier) and "duration".
class CAddModifierEffect : public CEffect
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  int32_t GetDuration() const { return m_Duration; }
  // Null for a name no static modifier has.
  const CStaticModifier* GetModifier() const { return m_Modifier; }

protected:
  int32_t m_Duration = 0;
  const CStaticModifier* m_Modifier = nullptr;
};

// A static modifier's name.
class CRemoveModifierEffect : public CEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  const CStaticModifier* GetModifier() const { return m_Modifier; }

protected:
  const CStaticModifier* m_Modifier = nullptr;
};
