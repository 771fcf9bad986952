/*
 * Saves and reads the map drawing switches and keeps the layer bits in step with them. Reading
 * fills the members one key at a time, and AfterRead then carries the result into the layer flags.
 * The counter scale also has a copy shared by the whole program, which making an options object
 * resets and reading "counter_scale" sets.
 */
#include "config/maprenderingoptions.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
float g_CounterScale = 1.0f;
} // namespace

float GetCounterScale() { return g_CounterScale; }

CMapRenderingOptions::CMapRenderingOptions() { g_CounterScale = 1.0f; }

// A key written here needs its case in ReadMember, or the saved value is skipped on the next read.
void CMapRenderingOptions::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_RENDERTREES, m_RenderTrees);
  writer.WriteMember(KEYWORD_ONMAP, m_OnMap);
  writer.WriteMember(KEYWORD_SIMPLEWATER, m_SimpleWater);
  writer.WriteMember(KEYWORD_ALWAYSCOUNTERS, m_AlwaysCounters);
  writer.WriteMember(KEYWORD_COUNTER_DISTANCE, m_CounterDistance);
  writer.WriteMember(KEYWORD_WAVES, m_Waves);
  writer.WriteMember(KEYWORD_COUNTER_SCALE, m_CounterScale);
  writer.WriteMember(KEYWORD_RENDER_HIERARCHY, m_RenderHierarchy);
  writer.WriteMember(KEYWORD_SHOW_UNIT_NAMES, m_ShowUnitNames);
  writer.WriteMember(KEYWORD_SIMPLEWEATHER, m_SimpleWeather);
}

void CMapRenderingOptions::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_RENDERTREES:
    reader.ReadBool(m_RenderTrees);
    break;
  case KEYWORD_ONMAP:
    reader.ReadBool(m_OnMap);
    break;
  case KEYWORD_SIMPLEWATER:
    reader.ReadBool(m_SimpleWater);
    break;
  case KEYWORD_ALWAYSCOUNTERS:
    reader.ReadBool(m_AlwaysCounters);
    break;
  case KEYWORD_COUNTER_DISTANCE:
    reader.ReadFloat(m_CounterDistance);
    break;
  case KEYWORD_WAVES:
    reader.ReadBool(m_Waves);
    break;
  case KEYWORD_COUNTER_SCALE:
    // The shared scale changes only after a successful read, so a malformed value does not reach
    // it.
    if (reader.ReadFloat(m_CounterScale))
      g_CounterScale = m_CounterScale;
    break;
  case KEYWORD_RENDER_HIERARCHY:
    reader.ReadBool(m_RenderHierarchy);
    break;
  case KEYWORD_SHOW_UNIT_NAMES:
    reader.ReadBool(m_ShowUnitNames);
    break;
  case KEYWORD_SIMPLEWEATHER:
    reader.ReadBool(m_SimpleWeather);
    break;
  default:
    reader.SkipBlockTokens();
    break;
  }
}

void CMapRenderingOptions::AfterRead()
{
  // The other layer bits are kept. From 0xFFFF, with both switches read as off, the flags become
  // 0xFFFE and then 0xFFBE.
  m_LayerFlags = m_RenderTrees ? m_LayerFlags | LAYER_TREES : m_LayerFlags & ~LAYER_TREES;
  m_LayerFlags = m_OnMap ? m_LayerFlags | LAYER_ON_MAP : m_LayerFlags & ~LAYER_ON_MAP;
}

void CMapRenderingOptions::SetRenderTrees(bool on)
{
  m_RenderTrees = on;
  m_LayerFlags = on ? m_LayerFlags | LAYER_TREES : m_LayerFlags & ~LAYER_TREES;
}

void CMapRenderingOptions::ToggleLayerFlags(uint32_t bits)
{
  m_LayerFlags ^= bits;
  // The switch is what gets saved, so it has to follow the bit: flipping 0x1 in 0xFFFF gives
  // 0xFFFE and turns it off.
  m_RenderTrees = (m_LayerFlags & LAYER_TREES) != 0;
}

bool CMapRenderingOptions::IsModeInFirstGroup() const
{
  return m_Mode == 0 || m_Mode == 2 || m_Mode == 14 || m_Mode == 16 || m_Mode == 17;
}

void CMapRenderingOptions::SetShowUnitNames(bool on)
{
  // Setting the same value again must not report a change.
  if (on == m_ShowUnitNames)
    return;
  m_ShowUnitNames = on;
  m_UnitNamesChanged = true;
}

bool CMapRenderingOptions::WereUnitNamesChanged()
{
  const bool changed = m_UnitNamesChanged;
  // The change is reported once; a second caller gets false until the next change.
  m_UnitNamesChanged = false;
  return changed;
}
