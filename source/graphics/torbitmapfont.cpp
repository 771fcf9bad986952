// The game font's inline icons: the money and strength strips (loaded on the first icon drawn), the unit counters'
// pictures and the countries' flags from the flag atlas.
#include "graphics/torbitmapfont.h"

#include "country/country.h"
#include "gfx/device.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "graphics/flagtexturemap.h"
#include "graphics/torgraphics.h"
#include "scene/spritetype.h"

#include <algorithm>

namespace
{
constexpr const char* MONEY_SPRITE = "GFX_tooltip_money";
constexpr const char* STRENGTH_SPRITE = "GFX_tooltip_strength";
// The counter's name is appended to this, so the name "x" looks up the sprite type
// "GFX_counter_x".
constexpr const char* COUNTER_SPRITE = "GFX_counter_";
// Pixel centres: every quad starts half a pixel up and to the left.
constexpr float EDGE = 0.5f;
constexpr float FLAG_WIDTH = 23.0f;
constexpr float FLAG_HEIGHT = 11.0f;
// Taken off y before the flag's quad is built: a flag at y = 100 spans 96.5 to 85.5.
constexpr float FLAG_DROP = 3.0f;
// Must describe SIconVertex exactly: a position of three floats, then one pair of texture
// coordinates.
constexpr DWORD ICON_FVF = D3DFVF_XYZ | D3DFVF_TEX1;

// Handed to the device as raw memory with its size as the stride, so a new or reordered field
// needs ICON_FVF changed with it.
struct SIconVertex
{
  float x, y, z;
  float u, v;
};
} // namespace

CTorBitmapFont::CTorBitmapFont(CTorGraphics* graphics) : CBitmapFont(graphics), m_TorGraphics(graphics) {}

// Gives back the texture handles the font found, so the graphics object must outlive the font. A
// negative handle stands for no texture and is skipped.
CTorBitmapFont::~CTorBitmapFont()
{
  if (m_TorGraphics == nullptr)
    return;
  if (m_Icons)
    for (const SIconRecord& record : *m_Icons)
      if (record.texture >= 0)
        m_TorGraphics->GetTextureHandler().Release(record.texture);
  // The map holds one handle for each file name, however often the picture was drawn, so each is
  // released once.
  for (const auto& [file, texture] : m_CounterTextures)
    if (texture >= 0)
      m_TorGraphics->GetTextureHandler().Release(texture);
}

const CTorBitmapFont::SIconRecord* CTorBitmapFont::GetIconRecord(int32_t index) const
{
  // Null before LoadIcons has run and for an index outside 0 to 3. Records 1 and 2 are returned
  // like the others, but their texture stays -1, so callers must test that too.
  return m_Icons && index >= 0 && index < 4 ? &(*m_Icons)[static_cast<size_t>(index)] : nullptr;
}

void CTorBitmapFont::LoadIcons()
{
  if (m_IconsLoaded)
    return;
  // Set before anything can fail, so the load is tried only once. Without graphics or sprite types
  // the records keep their defaults, and texture -1 makes DrawIconFrame draw nothing.
  m_IconsLoaded = true;
  m_Icons = std::make_unique<std::array<SIconRecord, 4>>();
  if (m_TorGraphics == nullptr)
    return;
  TextureHandler& textures = m_TorGraphics->GetTextureHandler();
  const auto fill = [&](SIconRecord& record, const char* name)
  {
    // The cast yields null both for an unknown name and for a sprite type of another class; the
    // record then keeps its defaults.
    const auto* type = dynamic_cast<const CSpriteType*>(m_TorGraphics->FindSpriteType(name));
    if (type == nullptr)
      return;
    record.texture = textures.Find(type->GetTextureFile(), true, false);
    // At least 1, because the frame width below is divided by it.
    record.frames = std::max<int32_t>(1, static_cast<int32_t>(type->GetFrameCount()));
    uint32_t width = 0;
    uint32_t height = 0;
    textures.GetTextureSize(record.texture, width, height);
    // The extents are the part of a power-of-two texture that the picture fills: a width of 100 in
    // a texture of 128 gives uExtent 0.78125. The lower limit of 1 keeps the divisions valid.
    const uint32_t paddedWidth = std::max<uint32_t>(1, NextPowerOfTwo(width));
    const uint32_t paddedHeight = std::max<uint32_t>(1, NextPowerOfTwo(height));
    record.uExtent = static_cast<float>(width) / static_cast<float>(paddedWidth);
    record.vExtent = static_cast<float>(height) / static_cast<float>(paddedHeight);
    // Whole pixels, with the remainder dropped: 100 pixels in 3 frames give 33 each.
    record.frameWidth = static_cast<int32_t>(width) / record.frames;
    record.height = static_cast<int32_t>(height);
  };
  fill((*m_Icons)[MONEY_ICON], MONEY_SPRITE);
  fill((*m_Icons)[STRENGTH_ICON], STRENGTH_SPRITE);
}

std::pair<float, float> CTorBitmapFont::FrameSpan(const SIconRecord& record, int32_t frame)
{
  // With uExtent 0.75 and 3 frames a frame is 0.25 wide, so frame 1 spans 0.25 to 0.5. Only the
  // right edge is limited; callers pass a frame from 0 to frames - 1.
  const float width = record.uExtent / static_cast<float>(std::max(record.frames, 1));
  const float left = static_cast<float>(frame) * width;
  return {left, std::min(static_cast<float>(frame + 1) * width, record.uExtent)};
}

void CTorBitmapFont::DrawQuad(IDirect3DBaseTexture9* texture, float left, float top, float right, float bottom,
                              float u0, float v0, float u1, float v1) const
{
  IDirect3DDevice9* device = m_TorGraphics != nullptr ? m_TorGraphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  // The corners go round the rectangle, as the fan needs: its triangles are corners 0, 1, 2 and 0,
  // 2, 3.
  const SIconVertex quad[4] = {
      {left, top, 0.0f, u0, v0}, {right, top, 0.0f, u1, v0}, {right, bottom, 0.0f, u1, v1}, {left, bottom, 0.0f, u0, v1}};
  // A null texture is allowed and leaves the stage without one. The texture and vertex format set
  // here stay on the device afterwards.
  device->SetTexture(0, texture);
  device->SetFVF(ICON_FVF);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(SIconVertex));
}

void CTorBitmapFont::DrawIconFrame(int32_t index, int32_t x, int32_t y, int32_t frame)
{
  LoadIcons();
  const SIconRecord* record = GetIconRecord(index);
  // A texture of 0 or more also proves that m_TorGraphics is set, since LoadIcons fills the
  // records only with it.
  if (record == nullptr || record->texture < 0)
    return;
  const auto [u0, u1] = FrameSpan(*record, frame);
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  // The quad runs from y towards smaller y, with the texture's first row at y and vExtent at y -
  // height.
  DrawQuad(m_TorGraphics->GetTextureHandler().GetTexture(record->texture), px - EDGE, py - EDGE,
           px + static_cast<float>(record->frameWidth) - EDGE, py - static_cast<float>(record->height) - EDGE, u0, 0.0f,
           u1, record->vExtent);
}

void CTorBitmapFont::DrawCounterIcon(const CString& name, int32_t x, int32_t y)
{
  LoadIcons();
  if (m_TorGraphics == nullptr)
    return;
  const auto* type = dynamic_cast<const CSpriteType*>(m_TorGraphics->FindSpriteType(CString(COUNTER_SPRITE) + name));
  if (type == nullptr)
    return;
  // The picture's texture, found once for each counter picture the texts show.
  TextureHandler& textures = m_TorGraphics->GetTextureHandler();
  // Keyed by texture file, not by name, so sprite types sharing a file share the handle. A failed
  // search is kept as well and not repeated on every draw.
  auto found = m_CounterTextures.find(type->GetTextureFile().GetCharPtr());
  if (found == m_CounterTextures.end())
    found = m_CounterTextures.emplace(type->GetTextureFile().GetCharPtr(), textures.Find(type->GetTextureFile(), true, false))
                .first;
  IDirect3DBaseTexture9* texture = found->second >= 0 ? textures.GetTexture(found->second) : nullptr;
  IDirect3DDevice9* device = m_TorGraphics->GetDevice();
  if (device == nullptr)
    return;
  // The filter is changed for this one quad and put back after it, so the glyphs that follow keep
  // theirs. Point filtering is what gets restored if the device does not report a value.
  DWORD filter = D3DTEXF_POINT;
  device->GetSamplerState(0, D3DSAMP_MINFILTER, &filter);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  // Only a fixed window of the texture is shown, about 49% of its width and 32% of its height,
  // stretched to 30 by 16 whatever the texture's size.
  DrawQuad(texture, px - EDGE, py - EDGE, px + static_cast<float>(COUNTER_ICON_WIDTH) - EDGE,
           py - static_cast<float>(COUNTER_ICON_HEIGHT) - EDGE, 0.26f, 0.23f, 0.75f, 0.55f);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
}

void CTorBitmapFont::DrawFlagIcon(const CString& tag, int32_t x, int32_t y)
{
  LoadIcons();
  if (m_TorGraphics == nullptr)
    return;
  const CCountryTag country = CCountryDataBase::GetInstance()->GetCountryByTag(tag.GetCharPtr());
  if (!country.IsValid())
    return;
  const CFlagTextureMap& flags = m_TorGraphics->GetFlagTextureMap();
  // The grid size is the divisor for one flag's cell below: 16 columns make a cell 0.0625 wide. An
  // empty grid therefore draws nothing.
  const auto [columns, rows] = flags.GetGridSize();
  if (columns <= 0 || rows <= 0 || flags.GetTexture() == nullptr)
    return;
  const auto [fu, fv] = flags.GetFlagUV(country.GetIndex(), false);
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y) - FLAG_DROP;
  DrawQuad(flags.GetTexture(), px - EDGE, py - EDGE, px + FLAG_WIDTH - EDGE, py - FLAG_HEIGHT - EDGE, fu, fv,
           fu + 1.0f / static_cast<float>(columns), fv + 1.0f / static_cast<float>(rows));
}
