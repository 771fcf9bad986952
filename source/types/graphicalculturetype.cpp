#include "types/graphicalculturetype.h"

#include <cstring>

const CGraphicalCultureType& CGraphicalCultureType::GetGeneric()
{
  static const CGraphicalCultureType generic(GENERIC_NAME);
  return generic;
}

const CGraphicalCultureType* CGraphicalCultureType::Find(const char* name)
{
  if (name != nullptr && std::strcmp(name, GENERIC_NAME) == 0)
    return &GetGeneric();
  return nullptr;
}
