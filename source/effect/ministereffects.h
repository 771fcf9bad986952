// Effects on a country's ministers.
#pragma once

#include "effect/effect.h"

// "remove_minister" = number: the minister of that id dies for the scope's country, when it exists and its
// start date has come; the country then fills the positions it left by its own rule.
class CRemoveMinisterEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// A government position's key = number: the minister of that id takes the position in the scope's country when
// it exists and may hold it; nothing when it holds it already.
class CReplaceMinisterEffect : public CIntEffect
{
public:
  explicit CReplaceMinisterEffect(int32_t position) : m_Position(position) {}
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
  int32_t GetPosition() const { return m_Position; }

private:
  int32_t m_Position;
};
