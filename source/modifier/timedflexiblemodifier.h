// CTimedFlexibleModifier: a timed modifier that applies one flexible value until its end date. It owns the
// static modifier that carries the value, made from its key after construction or reading.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "modifier/timedmodifier.h"

#include <memory>

class CTimedFlexibleModifier : public CTimedModifier
{
public:
  // Empty, to be read; it has no modifier until AfterRead.
  CTimedFlexibleModifier();
  // Name and flexible key are the key; the own modifier carries the value under the key.
  CTimedFlexibleModifier(const CString& key, const CTorDate& date, CFixedPoint value);
  CTimedFlexibleModifier(const CTimedFlexibleModifier&) = delete;
  CTimedFlexibleModifier& operator=(const CTimedFlexibleModifier&) = delete;
  ~CTimedFlexibleModifier() override;

  // "name", "modifier" (the flexible key), "value" and "date".
  void WriteMembers(ScriptWriter& writer) const override;
  // The four members; any other is reported and skipped.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Makes the own modifier once: keyed by the name, or the flexible key when the name is empty. Later calls
  // change nothing. Without a flexible key no modifier is made, so an owner drops the entry.
  void AfterRead() override;

  CStaticModifier* GetModifier() const override { return m_Own.get(); }
  bool IsFlexible() const override { return true; }
  const CString& GetName() const { return m_Name; }
  const CString& GetFlexibleKey() const { return m_FlexibleKey; }
  CFixedPoint GetValue() const { return m_Value; }

private:
  CString m_Name;
  CString m_FlexibleKey;
  CFixedPoint m_Value;
  std::unique_ptr<CStaticModifier> m_Own;
};
