/*
 * Draws one text with a named font and answers size and mouse-pick queries for its box. The
 * constructor finds the font and then calls SetText, which stores the text either as given or
 * fitted to the box; Render and GetSize work from that stored result. GetAnchor turns position,
 * reference area and orientation into a point, which Render uses directly and GetScreenPosition
 * shifts by the world matrix for picking. Without a font, nothing is fitted or drawn.
 */
#include "gui/textobject.h"

#include "core/log.h"
#include "gui/guitype.h"
#include "scene/font.h"
#include "scene/graphics.h"

#include <algorithm>

namespace
{
// Height goes in the upper 16 bits and width in the lower: 1024 by 768 gives 0x03000400. With no
// graphics object the default-constructed point is packed.
uint32_t PackedScreenSize(CGraphics* graphics)
{
  CPoint<int32_t> size;
  if (graphics != nullptr)
    graphics->GetScreenSize(size);
  return static_cast<uint32_t>(size.y & 0xFFFF) << 16 | static_cast<uint32_t>(size.x & 0xFFFF);
}
} // namespace

CTextObject::CTextObject(CGraphics* graphics, const CString& fontName, const CPoint<int32_t>& position,
                         const CPoint<int32_t>& border, int32_t maxWidth, int32_t maxHeight, int32_t alignment,
                         int32_t orientation, const CPoint<int32_t>& referenceSize, bool wrap, bool transparent,
                         const CString& text, const CString& owner)
    : C2dObject(PackedScreenSize(graphics)), m_Graphics(graphics), m_Position(position), m_StartPosition(position),
      m_Border(border), m_MaxWidth(maxWidth != 0 ? maxWidth : DEFAULT_BOX_SIDE),
      m_MaxHeight(maxHeight != 0 ? maxHeight : DEFAULT_BOX_SIDE), m_Orientation(orientation), m_Alignment(alignment),
      m_ReferenceSize(referenceSize), m_Wrap(wrap), m_Transparent(transparent)
{
  if (graphics != nullptr)
    m_Font = graphics->FindFont(fontName);
  if (m_Font == nullptr)
    KLOG(LOG_KESTREL_ERROR) << "Unknown font " << fontName << " in " << owner << std::endl;
  else
    m_Colour = m_Font->GetColor();
  // Must follow the font lookup, because fitting needs m_Font; with a null font the text is stored
  // unfitted.
  SetText(text);
}

// Only the fitted text is kept, not the original, so a later SetMaxWidth or SetMaxHeight has no
// effect on the wording until SetText is called again with the full text.
void CTextObject::SetText(const CString& text, int32_t fit)
{
  m_Text = text;
  if (text.IsEmpty() || !m_Wrap || m_Font == nullptr)
    return;
  CString fitted;
  if (fit == FIT_WRAP)
    m_Font->WrapText(text.GetCharPtr(), fitted, m_MaxWidth, m_MaxHeight, m_Border, false, true);
  else
    m_Font->TruncateText(text.GetCharPtr(), fitted, m_MaxWidth, m_MaxHeight, m_Border);
  m_Text = fitted;
}

// A null font keeps the present one. The text is set last so that it is fitted with the new font,
// and with the default fit, truncation.
void CTextObject::SetFontAndText(const CString& text, CFont* font, int32_t alignment)
{
  if (font != nullptr)
    m_Font = font;
  m_Alignment = alignment;
  SetText(text);
}

CPoint<int32_t> CTextObject::GetAnchor() const
{
  const int32_t x = m_Position.x;
  const int32_t y = m_Position.y;
  const int32_t w = m_ReferenceSize.x;
  const int32_t h = m_ReferenceSize.y;
  switch (m_Orientation)
  {
  case ORIENTATION_UPPER_RIGHT:
    return {x + w, y};
  case ORIENTATION_LOWER_LEFT:
    return {x, y + h};
  case ORIENTATION_LOWER_RIGHT:
    return {x + w, y + h};
  case ORIENTATION_CENTER:
    // A centred text's box is centred on the middle of the area.
    return {x + w / 2 - (m_Alignment == TEXT_FORMAT_CENTRE ? m_MaxWidth / 2 : 0), y + h / 2};
  case ORIENTATION_CENTER_UP:
    return {x + w / 2, y};
  case ORIENTATION_CENTER_DOWN:
    return {x + w / 2, y + h};
  default:
    return {x, y};
  }
}

CPoint<int32_t> CTextObject::GetScreenPosition() const
{
  const CPoint<int32_t> anchor = GetAnchor();
  const Matrix4& world = GetWorldMatrix();
  // The world matrix counts y upwards and the screen downwards, hence the subtraction: an offset
  // of -50 moves the box 50 pixels down.
  return {anchor.x + static_cast<int32_t>(world.m[3][0]), anchor.y - static_cast<int32_t>(world.m[3][1])};
}

void CTextObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                         uint16_t frame, int32_t pass)
{
  if (m_Font == nullptr || m_Text.IsEmpty())
    return;
  const CPoint<int32_t> anchor = GetAnchor();
  const CColor fontColour = m_Font->GetColor();
  // The colour is lent to the font for this one draw and put back afterwards, so others drawing
  // with the same font object keep their colour.
  m_Font->SetColor(m_Colour);
  CPoint<int32_t> screen;
  m_Font->DrawString(m_Text.GetCharPtr(), m_Alignment, 0, anchor.x, anchor.y, m_MaxWidth, 0, m_Border.x, 0, screen);
  m_Font->SetColor(fontColour);
}

float CTextObject::PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ,
                                SPickRecord* record, bool probe)
{
  const CPoint<int32_t> at = GetScreenPosition();
  // The right and bottom edges are outside: a box at x 100 and 200 wide takes 100 up to, but not
  // including, 300. The result is a plain hit mark, 1 or 0, not a real distance.
  const bool inside = x >= static_cast<float>(at.x) && x < static_cast<float>(at.x + m_MaxWidth) &&
                      y >= static_cast<float>(at.y) && y < static_cast<float>(at.y + m_MaxHeight);
  return inside && !m_Transparent ? 1.0f : 0.0f;
}

void CTextObject::GetSize(uint16_t& width, uint16_t& height) const
{
  CPoint<int16_t> measured(0, 0);
  if (m_Font != nullptr)
    m_Font->MeasureText(m_Text.GetCharPtr(), m_MaxWidth, 0, m_Border, measured);
  else
    measured = CPoint<int16_t>(0, static_cast<int16_t>(m_MaxHeight));
  // The width is at least the box's, but the height follows the measured text; only without a font
  // does the box height stand in.
  width = static_cast<uint16_t>(std::max<int32_t>(measured.x, m_MaxWidth));
  height = static_cast<uint16_t>(std::max<int32_t>(measured.y, 0));
}
