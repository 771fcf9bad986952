// Effects that steer a script rather than change the world directly: children run by chance, one of several
// weighted blocks, a switch of the scope, and the named flags and variables that conditions test later. The
// draws come only from the scope's own random stream, so a chain of effects is the same for the same seed.
#pragma once

#include "effect/effect.h"

#include <vector>

// "country_event" and "province_event" = number: the event fires now in a fresh scope seeded by one draw of
// the scope's stream, for this scope's country or province, from the root's country (else its province), when
// the event exists and its own condition holds there.
class CCountryEventEffect : public CIntEffect
{
public:
  // "SPAWN_EVENT" with WHICH the event's title as the fired event sees it: FROM is the scope's country.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};
class CProvinceEventEffect : public CIntEffect
{
public:
  // "SPAWN_EVENT" with WHICH the event's title in the scope.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "random" = { chance = percent ... }: the children run when a draw of the scope's stream, modulo 100, lies
// below the chance.
class CRandomEffect : public CIntEffect
{
public:
  // "chance" (whole percent); every other member is a child effect.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Execute(CEventScope& scope, int32_t value) const override;
  // "RANDOM_EFFECT" with the chance, the children in parentheses when there are two or more. The draw of the
  // execution is taken too, so the picks described after it are those the execution makes.
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;
};

// "random_list" = { weight = { ... } ... }: one block, each with the chance of its weight in the total.
class CRandomListEffect : public CEffect
{
public:
  // An integer key is a weight with its block; any other key is reported and passed over whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Nothing for a total of 0 or less; else one draw modulo the total picks the block.
  void Execute(CEventScope& scope, int32_t value) const override;
  // "RANDOM_LIST_EFFECT" with the number of blocks, then each block's chance in whole percent and its tree (or
  // "NO_EFFECT"). The draw of the execution is taken too.
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;

  int32_t GetTotal() const { return m_Total; }
  const std::vector<int32_t>& GetWeights() const { return m_Weights; }

private:
  int32_t m_Total = 0;
  std::vector<int32_t> m_Weights;
};

// A key that names a country, a province or a scope word, with a block: the children run in the scope the
// target derives, whose text slot holds the letters of the FROM country.
class CContextEffect : public CEffect
{
public:
  explicit CContextEffect(const ScriptToken& key);
  // Nothing when the switch finds no target; the children get 0.
  void Execute(CEventScope& scope, int32_t value) const override;
  // "(" name "):\n" for a country other than the null one and the local player's, then the children, all in
  // the one scope derived (a pick of an ally draws once, as the execution does); nothing without a target.
  CString& FormatDescription(CString& out, CEventScope& scope, int32_t depth, const CString& pending,
                             int32_t index) const override;
  const SScopeTarget& GetTarget() const { return m_Target; }

private:
  SScopeTarget m_Target;
};

// The flags: set creates an absent flag, clear keeps the entry at 0. The null country and provinces outside
// the map are left alone.
class CSetCountryFlagEffect : public CFlagEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};
class CClrCountryFlagEffect : public CFlagEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};
class CSetProvinceFlagEffect : public CFlagEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};
class CClrProvinceFlagEffect : public CFlagEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};
class CSetGlobalFlagEffect : public CFlagEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};
class CClrGlobalFlagEffect : public CFlagEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "set_variable": the scope's own country's variable takes the value; nothing without a country.
class CSetVariableEffect : public CVariableEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "change_variable": the value is added (an absent variable counts 0), held within the 32-bit bounds; nothing
// without a country.
class CChangeVariableEffect : public CVariableEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "clr_global_var": the game state's variable of the name is set to 0 (a flag of that name is left alone).
class CClrGlobalVariable : public CFlagEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// A block of "name" and "value" that changes a variable of the game state; no line of its own.
class CGlobalVariableEffect : public CEffect
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetName() const { return m_Name; }
  CFixedPoint GetAmount() const { return m_Amount; }

protected:
  CFixedPoint m_Amount;
  CString m_Name;
};

// "set_global_var": the variable takes the value, made when absent.
class CSetGlobalVariable : public CGlobalVariableEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "chg_global_var": the value is added (an absent variable counts 0), held within the 32-bit bounds.
class CChangeGlobalVariable : public CGlobalVariableEffect
{
public:
  void Execute(CEventScope& scope, int32_t value) const override;
};
