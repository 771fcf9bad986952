// CGraphicalCultureType: the look a country gives its units, found by name. Until the types' file is read
// only "Generic", which always exists, is known.
#pragma once

#include "core/string.h"

class CGraphicalCultureType
{
public:
  static constexpr const char* GENERIC_NAME = "Generic";

  explicit CGraphicalCultureType(const char* name) : m_Name(name) {}
  const CString& GetName() const { return m_Name; }

  // The type of the name (exact letters); null when there is none.
  static const CGraphicalCultureType* Find(const char* name);
  static const CGraphicalCultureType& GetGeneric();

private:
  CString m_Name;
};
