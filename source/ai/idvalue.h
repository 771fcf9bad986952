// CIDValue: a typed id and the AI's value for it, as the military AI scores units.
#pragma once

#include "core/fixedpoint.h"
#include "script/id.h"
#include "script/persistent.h"

#include <cstdint>

class CIDValue : public CPersistent
{
public:
  CIDValue() = default;
  // The whole number as the value: 3 holds 3.000.
  CIDValue(const CID& id, int32_t whole) : m_Id(id), m_Value(whole) {}

  const CID& GetId() const { return m_Id; }
  CFixedPoint GetValue() const { return m_Value; }

  // "id" (the id's block), then "value".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CID m_Id;
  CFixedPoint m_Value;
};
