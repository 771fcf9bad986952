// CProvinceModifier: a province's total modifier; breakdown texts put the province's name before its part.
#pragma once

#include "modifier/modifier.h"

class CProvince;

class CProvinceModifier : public CModifier
{
public:
  explicit CProvinceModifier(CProvince* province) : m_Province(province) {}

  CProvince* GetProvince() const { return m_Province; }
  bool IsProvinceModifier() const override { return true; }
  // The province's name and ": " (province/provincemodifiers.cpp).
  CString GetBreakdownLabel() const override;

private:
  CProvince* m_Province;
};
