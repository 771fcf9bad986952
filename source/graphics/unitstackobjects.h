// CUnitStackObjects: the shields and counter stacks the provinces' unit stacks ask for, made as the map's own
// objects and hung under the province's map object. The province manager owns it, and with it every object it
// made. They stand in no map layer: nothing draws them yet (the counters shown are the entries' own stacks).
#pragma once

#include "map/provinceunitstacks.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CGraphicalObject;
class CProvinceManager;
class CTorGraphics;

class CUnitStackObjects : public IUnitStackObjects
{
public:
  // The shield's size, as the province's stacks make them.
  static constexpr float SHIELD_WIDTH = 1.0f;
  static constexpr float SHIELD_HEIGHT = 0.7f;

  CUnitStackObjects(CTorGraphics* graphics, CProvinceManager* manager);
  ~CUnitStackObjects() override;
  CUnitStackObjects(const CUnitStackObjects&) = delete;
  CUnitStackObjects& operator=(const CUnitStackObjects&) = delete;

  IUnitStackObject* CreateShield(const CProvinceTemplate& provinceTemplate, const CUnit& unit) override;
  IUnitStackObject* CreateCounterStack(const CProvinceTemplate& provinceTemplate) override;
  void DeleteObject(IUnitStackObject* object) override;
  // A counter type exists for the unit's kind.
  bool HasCounter(const CUnit& unit) override;

  // The registered objects: each one's scene object.
  size_t GetCount() const { return m_Objects.size(); }
  CGraphicalObject* FindSceneObject(const IUnitStackObject* object) const;

private:
  IUnitStackObject* Register(std::unique_ptr<IUnitStackObject> object, const CProvinceTemplate& provinceTemplate);

  CTorGraphics* m_Graphics;
  CProvinceManager* m_Manager;
  std::map<const IUnitStackObject*, std::unique_ptr<IUnitStackObject>> m_Objects;
  std::vector<std::unique_ptr<IUnitStackObject>> m_FreeShields;
};
