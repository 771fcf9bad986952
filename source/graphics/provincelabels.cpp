// The province name labels: at most LABEL_SLOTS of the visible quads' labels hold a slot with their laid-out text,
// fading in as they take it.
#include "graphics/provincemanager.h"

#include "gfx/device.h"
#include "gfx/primitivescontainer.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "scene/bitmapfont.h"
#include "system/clock.h"

#include <algorithm>

namespace
{
// Alpha steps per unit of the clock's time: from 0 to 255 takes 255 / 170 = 1.5 units.
constexpr double FADE_RATE = 170.0;
constexpr int32_t OPAQUE = 255;
constexpr float LABEL_HEIGHT = 0.1f;
} // namespace

void CProvinceManager::ClearLabelSlots()
{
  for (SLabelSlot& slot : m_LabelSlots)
  {
    slot.inUse = false;
    slot.alpha = 0;
  }
}

// Cuts the link from both ends. UpdateLabels passes over a label whose Slot is 0 or more, so a
// label that kept its number would go on pointing at an emptied slot and get no new text. All
// quads are walked, not just the visible ones.
void CProvinceManager::ReleaseLabelSlots()
{
  for (SLabelSlot& slot : m_LabelSlots)
  {
    slot.inUse = false;
    if (slot.mesh.glyphs)
      slot.mesh.glyphs.reset();
  }
  for (int32_t k = 0; k < m_QuadCount; ++k)
    for (CProvinceLabel& label : m_Quads[static_cast<size_t>(k)].Labels)
      label.Slot = -1;
}

// First moves the running fades on, then hands free slots to enabled labels that have none, in the
// order of the visible quads. UpdateVisibleQuads calls it while the camera is below
// LABEL_UPDATE_HEIGHT; above that, fades stand still and no slots are given out.
void CProvinceManager::UpdateLabels()
{
  const double now = m_Clock ? m_Clock->GetTime() : 0.0;
  // Alpha comes from the time since the slot was taken, not from a step per frame, so the frame
  // rate doesn't change the fade: 0.5 units after the start it is 85. The cap at 255 matters
  // because DrawLabels shifts the value into the top byte of a colour.
  for (SLabelSlot& slot : m_LabelSlots)
    if (slot.inUse && slot.alpha < OPAQUE)
      slot.alpha = std::min(OPAQUE, static_cast<int32_t>((now - static_cast<double>(slot.startTime)) * FADE_RATE));
  // No slot is freed during this loop, so the search can carry on from where the last label
  // stopped instead of starting at 0 again.
  size_t next = 0;
  for (int32_t k : m_VisibleQuads)
    for (CProvinceLabel& label : m_Quads[static_cast<size_t>(k)].Labels)
    {
      if (label.Slot >= 0 || !label.Enabled)
        continue;
      while (next < m_LabelSlots.size() && m_LabelSlots[next].inUse)
        ++next;
      // All slots are taken: the remaining labels wait for a later call, once a slot has been
      // given back.
      if (next == m_LabelSlots.size())
        return;
      SLabelSlot& slot = m_LabelSlots[next];
      label.Slot = static_cast<int32_t>(next);
      slot.inUse = true;
      // The flag serves one label: the first to take a slot after it was set appears at full
      // alpha, and the following ones fade in.
      slot.alpha = m_ShowTextsAtOnce ? OPAQUE : 0;
      m_ShowTextsAtOnce = false;
      slot.startTime = static_cast<float>(m_Clock ? m_Clock->GetTime() : 0.0);
      // A freed slot keeps the glyphs of its former label until here, so they are released before
      // the new text is laid out in the same mesh.
      if (slot.mesh.glyphs)
        slot.mesh.glyphs->Release();
      if (m_GraphicalMap != nullptr)
        m_GraphicalMap->PlaceProvinceLabel(label.ProvinceId, label.Text, slot.mesh);
      else
        slot.mesh = CMapName();
    }
}

// Draws the labels that hold a slot, relative to the camera, and changes neither slots nor fades.
// depthTest switches depth testing and depth writing together; without it the labels are drawn
// over whatever is already there.
void CProvinceManager::DrawLabels(bool depthTest)
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr || m_Camera == nullptr || m_Map == nullptr)
    return;
  const CPoint<float> camera = m_Camera->GetPosition();
  const auto cameraX = static_cast<float>(static_cast<int32_t>(camera.x));
  const auto cameraZ = static_cast<float>(static_cast<int32_t>(camera.y));
  const auto mapWidth = static_cast<float>(m_Map->GetWidth());
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ZWRITEENABLE, depthTest ? TRUE : FALSE);
  device->SetRenderState(D3DRS_ZENABLE, depthTest ? TRUE : FALSE);
  // Stage 0 multiplies the font's page by the texture factor. The factor is white with the slot's
  // alpha, so the glyphs keep their colour and the fade acts through alpha alone.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // A name font that is null or not a CBitmapFont gives a null cast, and no texture is bound.
  const CBitmapFont* pageFont = dynamic_cast<const CBitmapFont*>(m_NameFont);
  device->SetTexture(0, pageFont != nullptr ? m_Graphics->GetTextureHandler().GetTexture(pageFont->GetTextureIndex())
                                            : nullptr);
  for (int32_t k : m_VisibleQuads)
    for (const CProvinceLabel& label : m_Quads[static_cast<size_t>(k)].Labels)
    {
      if (!label.Enabled || label.Slot < 0)
        continue;
      const SLabelSlot& slot = m_LabelSlots[static_cast<size_t>(label.Slot)];
      // Skips slots whose fade has not left 0 yet and texts that produced no vertices.
      if (slot.alpha == 0 || !slot.mesh.glyphs || slot.mesh.glyphs->GetVertexCount() == 0)
        continue;
      // The map wraps: a label is drawn on the side of the camera it lies nearest.
      float dx = slot.mesh.x - cameraX;
      // On a map 1000 wide with the camera at 20, a label at 980 has dx = 960, more than 500, and
      // is drawn at -40, just left of the camera.
      if (dx > mapWidth * 0.5f)
        dx -= mapWidth;
      else if (dx < -mapWidth * 0.5f)
        dx += mapWidth;
      Matrix4 world;
      D3DXMatrixTranslation(&world, dx, LABEL_HEIGHT, slot.mesh.z - cameraZ);
      device->SetTransform(D3DTS_WORLD, &world);
      // The factor in force is read before each label and put back after it, so the fade of one
      // label doesn't leak into other drawing.
      DWORD factor = 0;
      device->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
      // Alpha 128 gives 0x80FFFFFF.
      device->SetRenderState(D3DRS_TEXTUREFACTOR, static_cast<DWORD>(slot.alpha) << 24 | 0xFFFFFFu);
      slot.mesh.glyphs->Draw(device);
      device->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    }
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

// Gives the label's slot back, so that UpdateLabels lays it out anew; the flag set first lets it
// reappear without a fade.
void CProvinceManager::SetLabelPosition(int32_t id, const CPoint<int32_t>& point, float rotation, float scale)
{
  m_ShowTextsAtOnce = true;
  for (int32_t k = 0; k < m_QuadCount; ++k)
    for (CProvinceLabel& label : m_Quads[static_cast<size_t>(k)].Labels)
    {
      if (label.ProvinceId != id || label.Slot < 0)
        continue;
      m_LabelSlots[static_cast<size_t>(label.Slot)].inUse = false;
      label.Slot = -1;
      // Label positions are kept relative to the centre of their quad. If QUAD_SIZE were 100 with
      // 10 quads across, quad 23 would be column 3, row 2 with its centre at (350, 250), and the
      // point (360, 240) would be stored as (10, -10).
      const int32_t column = k % m_QuadsAcross;
      const int32_t row = k / m_QuadsAcross;
      const float height = m_Map != nullptr ? m_Map->GetSurfaceHeight(point.x, point.y) : 0.0f;
      label.Position = {static_cast<float>(point.x - (column * QUAD_SIZE + QUAD_SIZE / 2)), height,
                        static_cast<float>(point.y - (row * QUAD_SIZE + QUAD_SIZE / 2))};
      label.Rotation = rotation;
      label.Scale = scale;
    }
}

// Ends at the first label with the id; CreateProvinceTexts makes one label per entry, and an entry
// sits in one quad. An unchanged text returns early and so keeps its slot and its laid-out mesh.
void CProvinceManager::SetProvinceName(int32_t id, const CString& name)
{
  for (int32_t k = 0; k < m_QuadCount; ++k)
    for (CProvinceLabel& label : m_Quads[static_cast<size_t>(k)].Labels)
      if (label.ProvinceId == id)
      {
        if (label.Text == name)
          return;
        label.Text = name;
        // The slot's mesh holds the old text: the label takes a slot again, with its new text, in the next frame.
        if (label.Slot >= 0)
        {
          m_LabelSlots[static_cast<size_t>(label.Slot)].inUse = false;
          label.Slot = -1;
          m_ShowTextsAtOnce = true;
        }
        return;
      }
}

// SetProvinceName changes texts and slots but adds or removes no labels, so the loop over them
// stays valid. Each call searches the quads again from the start. Labels whose id has no template
// keep their text.
void CProvinceManager::RefreshProvinceNames()
{
  if (m_Map == nullptr)
    return;
  for (int32_t k = 0; k < m_QuadCount; ++k)
    for (const CProvinceLabel& label : m_Quads[static_cast<size_t>(k)].Labels)
      if (const CProvinceTemplate* place = m_Map->GetTemplate(label.ProvinceId))
        SetProvinceName(label.ProvinceId, place->GetName());
}

// An id without a label gives an empty string.
CString CProvinceManager::GetProvinceLabelText(int32_t id) const
{
  for (int32_t k = 0; k < m_QuadCount; ++k)
    for (const CProvinceLabel& label : m_Quads[static_cast<size_t>(k)].Labels)
      if (label.ProvinceId == id)
        return label.Text;
  return CString();
}
