#include "province/unitbaseprovince.h"

#include "province/province.h"

CString CUnitBaseProvince::GetName() const { return m_Province != nullptr ? m_Province->GetName() : CString(); }
