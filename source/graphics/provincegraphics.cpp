#include "graphics/provincegraphics.h"

#include "graphics/provinceobjects.h"

CProvinceGraphics::CProvinceGraphics(CProvinceTemplate* provinceTemplate, CProvince* province,
                                     CProvinceCollisionObject* object)
    : m_Template(provinceTemplate), m_Province(province), m_Object(object), m_UpdateCounter(s_LiveCount % 15)
{
  ++s_LiveCount;
}

CProvinceGraphics::~CProvinceGraphics()
{
  delete m_Object;
  --s_LiveCount;
}

int32_t CProvinceGraphics::GetProvinceId() const { return m_Object->GetProvinceId(); }
