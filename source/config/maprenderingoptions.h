// CMapRenderingOptions: the map drawing choices of settings.txt ("mapRenderingOptions"), and the layers and map mode
// the map screens choose, which are not saved.
#pragma once

#include "script/persistent.h"

#include <cstdint>

class CMapRenderingOptions : public CPersistent
{
public:
  // Bits of the layer flags that mirror saved switches.
  static constexpr uint32_t LAYER_TREES = 0x1;
  static constexpr uint32_t LAYER_ON_MAP = 0x40;

  // Sets the counter scale that counters are drawn with back to 1.
  CMapRenderingOptions();

  void WriteMembers(ScriptWriter& writer) const override;
  // Keys it does not know are passed over without a line, as the settings' own are.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The layer bits of "renderTrees" and "onmap" follow what was read.
  void AfterRead() override;

  bool IsRenderTrees() const { return m_RenderTrees; }
  // The switch and its layer bit.
  void SetRenderTrees(bool on);
  // The layer flags flipped where bits are set; "renderTrees" follows bit 0.
  void ToggleLayerFlags(uint32_t bits);
  uint32_t GetLayerFlags() const { return m_LayerFlags; }
  void SetLayerMask(uint32_t mask) { m_LayerMask = mask; }
  uint32_t GetLayerMask() const { return m_LayerMask; }
  // The layers drawn: the flags inside the map mode's mask.
  uint32_t GetVisibleLayers() const { return m_LayerFlags & m_LayerMask; }
  void SetMode(int32_t mode) { m_Mode = mode; }
  int32_t GetMode() const { return m_Mode; }
  // The map modes 0, 2, 14, 16 and 17.
  bool IsModeInFirstGroup() const;
  bool IsSimpleWater() const { return m_SimpleWater; }
  void SetSimpleWater(bool on) { m_SimpleWater = on; }
  bool IsWaves() const { return m_Waves; }
  void SetWaves(bool on) { m_Waves = on; }
  bool IsMapModeFlag() const { return m_MapModeFlag; }
  void SetMapModeFlag(bool on) { m_MapModeFlag = on; }
  bool IsRenderHierarchy() const { return m_RenderHierarchy; }
  void SetRenderHierarchy(bool on) { m_RenderHierarchy = on; }
  bool IsShowUnitNames() const { return m_ShowUnitNames; }
  // A change raises the unit-names-changed flag.
  void SetShowUnitNames(bool on);
  // The flag, cleared by reading it.
  bool WereUnitNamesChanged();
  bool IsOnMap() const { return m_OnMap; }
  void SetOnMap(bool on) { m_OnMap = on; }
  bool IsAlwaysCounters() const { return m_AlwaysCounters; }
  void SetAlwaysCounters(bool on) { m_AlwaysCounters = on; }
  bool IsSimpleWeather() const { return m_SimpleWeather; }
  void SetSimpleWeather(bool on) { m_SimpleWeather = on; }
  // The camera height below which the map view tilts towards the horizon.
  float GetCounterDistance() const { return m_CounterDistance; }
  void SetCounterDistance(float distance) { m_CounterDistance = distance; }
  float GetCounterScale() const { return m_CounterScale; }
  void SetCounterScale(float scale) { m_CounterScale = scale; }

private:
  bool m_RenderTrees = true;
  bool m_SimpleWater = false;
  bool m_Waves = true;
  bool m_MapModeFlag = false;
  bool m_RenderHierarchy = true;
  bool m_ShowUnitNames = false;
  bool m_UnitNamesChanged = false;
  uint32_t m_LayerFlags = 0xFFFF;
  uint32_t m_LayerMask = 0xFFFF;
  int32_t m_Mode = 0;
  bool m_OnMap = true;
  bool m_AlwaysCounters = false;
  bool m_SimpleWeather = false;
  float m_CounterDistance = 100.0f;
  float m_CounterScale = 1.0f;
};

// The scale unit counters are drawn with: the last "counter_scale" read, 1 again whenever options are made.
float GetCounterScale();
