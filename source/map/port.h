// CPort: the port of a coastal province with a naval base, toward the sea zone its naval base opens onto,
// and the fleets lying in it; selectable on the map through its fleets.
#pragma once

#include "core/list.h"
#include "map/selectable.h"
#include "script/id.h"

#include <cstdint>

class CProvince;
class CUnit;

class CPort : public CSelectable
{
public:
  CPort(CProvince* province, int32_t seaZoneId) : m_Province(province), m_SeaZone(seaZoneId) {}

  CProvince* GetProvince() const { return m_Province; }
  // The sea zone's province id.
  int32_t GetSeaZone() const { return m_SeaZone; }

  // The fleets in port, in the order they came; not owned.
  const CList<CUnit*>& GetUnits() const { return m_Units; }
  void AddUnit(CUnit* fleet) { m_Units.Append(fleet); }
  void RemoveUnit(CUnit* fleet) { m_Units.Remove(fleet); }
  void RemoveAllUnits() { m_Units.RemoveAll(); }

  int32_t GetSelectionKind() const override { return SELECTION_PORT; }
  // Only through a fleet lying here: the first one's answer.
  bool CanSelect() const override;
  // The first fleet's tooltip; without fleets "PORT" and the convoy room of the area and what the province's
  // controller used of it.
  CString GetTooltip() const override;
  // The port leaves the selection and one of its fleets joins it: the local player's, the next of them on each
  // click, or with none of theirs the next of the others'. The fleet picked last is this machine's alone: the
  // list, which convoys and blockades walk, keeps its order on every machine.
  void OnSelect(CSelection& selection) override;
  void OnDeselect() override {}
  void ReceiveOrder(CProvince*, bool, bool) override {}
  CString GetName() const override { return CString("port"); }

private:
  CProvince* m_Province;
  int32_t m_SeaZone;
  CList<CUnit*> m_Units;
  CID m_LastPicked;
};
