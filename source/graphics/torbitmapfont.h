// CTorBitmapFont: the game's bitmap font. Between the glyphs of a formatted text it draws the inline icons the
// engine font finds: a country's flag ("@" and a tag), the strength strip ("{" and two digits), a unit counter's
// picture (0xA3 and a name) and the money sign (0xA4).
#pragma once

#include "core/string.h"
#include "scene/bitmapfont.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

class CTorGraphics;
class IDirect3DBaseTexture9;

class CTorBitmapFont : public CBitmapFont
{
public:
  static constexpr int32_t COUNTER_ICON_WIDTH = 30;
  static constexpr int32_t COUNTER_ICON_HEIGHT = 16;
  static constexpr int32_t FLAG_ICON_ADVANCE = 24;
  // The icon records: the money sign and the strength strip; 1 and 2 stay empty.
  static constexpr int32_t MONEY_ICON = 0;
  static constexpr int32_t STRENGTH_ICON = 3;

  explicit CTorBitmapFont(CTorGraphics* graphics);
  ~CTorBitmapFont() override;

  // The engine font's icon hooks.
  void DrawTagIcon(const char* tag, int32_t x, int32_t y) override { DrawFlagIcon(CString(tag), x, y); }
  void DrawIconFrame(int32_t index, int32_t x, int32_t y, int32_t frame) override;
  void DrawIcon(int32_t index, int32_t x, int32_t y, int32_t frame, int32_t extra) override
  {
    DrawIconEx(index, x, y, frame, extra);
  }
  void DrawNamedIcon(const CString& name, int32_t x, int32_t y) override { DrawCounterIcon(name, x, y); }
  int32_t GetNamedIconWidth() const override { return GetCounterIconWidth(); }
  int32_t GetTagIconWidth() const override { return GetFlagIconAdvance(); }

  // The flag of the tag's country from the flag atlas; nothing for a tag without a country.
  void DrawFlagIcon(const CString& tag, int32_t x, int32_t y);
  // Frame of the icon record at the pen; extra is not read.
  void DrawIconEx(int32_t index, int32_t x, int32_t y, int32_t frame, int32_t extra) { DrawIconFrame(index, x, y, frame); }
  // The middle of the picture of "GFX_counter_" + name; nothing when there is no such sprite type.
  void DrawCounterIcon(const CString& name, int32_t x, int32_t y);
  int32_t GetCounterIconWidth() const { return COUNTER_ICON_WIDTH; }
  int32_t GetFlagIconAdvance() const { return FLAG_ICON_ADVANCE; }
  bool AreIconsLoaded() const { return m_IconsLoaded; }

  struct SIconRecord
  {
    int32_t texture = -1;
    int32_t frames = 1;
    float uExtent = 1.0f;
    float vExtent = 1.0f;
    int32_t frameWidth = 0;
    int32_t height = 0;
  };
  // Null until the first icon is drawn.
  const SIconRecord* GetIconRecord(int32_t index) const;
  // The texture rectangle of the frame of a strip of that many frames within the extents: the left u, the
  // right u (never past the extent).
  static std::pair<float, float> FrameSpan(const SIconRecord& record, int32_t frame);

private:
  void LoadIcons();
  // A quad from (left, top) to (right, bottom) in the pen's coordinates over the texture, as a fan of two triangles.
  void DrawQuad(IDirect3DBaseTexture9* texture, float left, float top, float right, float bottom, float u0, float v0,
                float u1, float v1) const;

  CTorGraphics* m_TorGraphics;
  std::unique_ptr<std::array<SIconRecord, 4>> m_Icons;
  // The counter pictures' textures by file.
  std::map<std::string, int32_t> m_CounterTextures;
  bool m_IconsLoaded = false;
};
