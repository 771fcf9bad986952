// CMapWidget: a flat picture of the world map in a rectangle of the screen, one colour per province from the
// owner's table, drawn into a 256 x 256 texture when the picture changes and shown zoomed about its centre; it
// also tells which province lies under a screen point.
#pragma once

#include "gfx/primitivescontainer.h"
#include "scene/lostdevice.h"

#include <cstdint>
#include <vector>

class CGraphics;
class CMap;
class CProvinceTemplate;
class ID3DXEffect;
class IDirect3DTexture9;

class CMapWidget : public CLostDeviceInterface
{
public:
  static constexpr int32_t TEXTURE_SIZE = 256;
  // Map pixels without a province, and rows above or below the map.
  static constexpr uint32_t NO_PROVINCE_COLOR = 0xFF0000FFu;

  // At (x, y) on screen, width × height pixels showing as many map pixels from (mapX, mapY) on (rows going down
  // the widget go to smaller map rows); colours by province id, one for every id of the map. Zoom 2.
  CMapWidget(CGraphics* graphics, int32_t x, int32_t y, int32_t width, int32_t height, int32_t mapX, int32_t mapY,
             const std::vector<uint32_t>& colours);
  virtual ~CMapWidget();
  CMapWidget(const CMapWidget&) = delete;
  CMapWidget& operator=(const CMapWidget&) = delete;

  void OnLostDevice() override;
  void OnResetDevice() override;

  void SetPosition(int32_t x, int32_t y);
  // Redraws only for a new corner.
  void SetScroll(int32_t mapX, int32_t mapY);
  void SetColors(const std::vector<uint32_t>& colours);
  // Shows at the next Render; nothing is redrawn.
  void SetZoom(float zoom) { m_Zoom = zoom; }
  float GetZoom() const { return m_Zoom; }
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  int32_t GetMapX() const { return m_MapX; }
  int32_t GetMapY() const { return m_MapY; }
  // Centres the map rectangle of w × h pixels at (x, y), zoomed to fit it just inside (never below 1).
  void FitRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void Render();
  // Null outside the widget, off the map's rows or over a pixel of no province.
  CProvinceTemplate* PickProvince(int32_t x, int32_t y) const;
  // The colour the picture gives map column i, row r of the widget.
  uint32_t GetCellColor(int32_t column, int32_t row) const;
  int32_t GetRedrawCount() const { return m_RedrawCount; }
  IDirect3DTexture9* GetTexture() const { return m_Texture; }

private:
  void CreateTexture();
  void Redraw();
  int32_t BackBufferHeight() const;

  CGraphics* m_Graphics;
  int32_t m_Width;
  int32_t m_Height;
  int32_t m_ScreenX;
  // The back buffer's height less the top edge: y grows upwards in the widget's drawing.
  int32_t m_ScreenY;
  int32_t m_MapX;
  int32_t m_MapY;
  float m_Zoom = 2.0f;
  IDirect3DTexture9* m_Texture = nullptr;
  CPrimitivesContainer m_Quad;
  std::vector<uint32_t> m_Colours;
  CMap* m_Map;
  int32_t m_Effect = -1;
  int32_t m_RedrawCount = 0;
};
