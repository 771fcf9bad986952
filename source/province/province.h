// CProvince: the province of the running game, so far its id and its name.
#pragma once

#include "core/string.h"

#include <cstdint>

class CProvince
{
public:
  CProvince(int32_t id, const CString& name) : m_Id(id), m_Name(name) {}
  virtual ~CProvince() = default;

  int32_t GetId() const { return m_Id; }
  // The display name.
  virtual CString GetName() const { return m_Name; }

private:
  int32_t m_Id;
  CString m_Name;
};
