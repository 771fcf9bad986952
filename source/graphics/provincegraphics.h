// CProvinceGraphics: the map's entry for one province. It owns the province's 3D object, under which
// everything shown on the province hangs, and holds the province's two colours in the current map mode.
// The models and icons it shows, and its per-frame work, come with the map objects.
#pragma once

#include "graphics/provinceobjects.h"

#include <cstdint>

class CGraphicalObject;
class CProvince;
class CProvinceTemplate;

class CProvinceGraphics
{
public:
  // The entry takes over the object.
  CProvinceGraphics(CProvinceTemplate* provinceTemplate, CProvince* province, CProvinceCollisionObject* object);
  ~CProvinceGraphics();
  CProvinceGraphics(const CProvinceGraphics&) = delete;
  CProvinceGraphics& operator=(const CProvinceGraphics&) = delete;

  int32_t GetProvinceId() const;
  CProvinceTemplate* GetTemplate() const { return m_Template; }
  CProvince* GetProvince() const { return m_Province; }
  CProvinceCollisionObject& GetProvinceObject() { return *m_Object; }
  const CProvinceCollisionObject& GetProvinceObject() const { return *m_Object; }

  // A8R8G8B8.
  uint32_t GetMapColor() const { return m_MapColor; }
  void SetMapColor(uint32_t colour) { m_MapColor = colour; }
  uint32_t GetSecondColor() const { return m_SecondColor; }
  void SetSecondColor(uint32_t colour) { m_SecondColor = colour; }
  // Spreads the entries' periodic work over fifteen updates.
  int32_t GetUpdateCounter() const { return m_UpdateCounter; }

  // The province's "supply_depot" model, which its layer's scene owns; null while it has none.
  CGraphicalObject* GetSupplyDepotModel() const { return m_SupplyDepotModel; }
  void SetSupplyDepotModel(CGraphicalObject* model) { m_SupplyDepotModel = model; }

  // The frame's work of the province's models and icons; nothing until they are built.
  void Update() { m_Changed = 0; }

  static int32_t GetLiveCount() { return s_LiveCount; }

private:
  static inline int32_t s_LiveCount = 0;

  uint8_t m_Changed = 0;
  uint32_t m_MapColor = 0;
  uint32_t m_SecondColor = 0;
  CProvinceTemplate* m_Template;
  CProvince* m_Province;
  CProvinceCollisionObject* m_Object;
  CGraphicalObject* m_SupplyDepotModel = nullptr;
  int32_t m_UpdateCounter;
};
