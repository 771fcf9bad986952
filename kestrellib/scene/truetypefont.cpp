/*
 * Turns text into pixels with the glyph coverage of one font face, and measures it with the same
 * advances. Load opens the face through OpenFace; widths then come from LineWidth and line breaks
 * from WrapLines, so measuring, truncating and rendering agree on the layout. RenderTextTexture
 * and DrawCentredText place the lines and hand each to DrawLine, which blends it into a texel
 * array in memory. The colour is kept twice, as a CColor and packed; drawing uses the packed form.
 */
#include "scene/truetypefont.h"

#include "core/exception.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gfx/primitivescontainer.h"
#include "scene/fontface.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cstring>

namespace
{
// What texels without text hold: clear, of a pale yellow.
constexpr uint32_t CLEAR_TEXEL = 0x00FFFF99u;
// GetTextWidth copies at most this much.
constexpr size_t MAX_MEASURED = 4095;

// Values below 1 become 1 first, since a negative one would be huge once unsigned.
int32_t PowerOfTwo(int32_t value) { return static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(std::max(value, 1)))); }

// The text colour over a texel, by the glyph's coverage.
uint32_t Blend(uint32_t under, uint32_t colour, uint32_t coverage)
{
  // Straight-alpha blending: the sum is divided by the resulting alpha, so clear texels lend none
  // of their own colour. Opaque red 0xFFFF0000 at coverage 128 over a clear texel gives alpha 128
  // and full red, 0x80FF0000.
  const float sa = static_cast<float>((colour >> 24) & 0xFF) / 255.0f * static_cast<float>(coverage) / 255.0f;
  const float da = static_cast<float>((under >> 24) & 0xFF) / 255.0f;
  const float oa = sa + da * (1.0f - sa);
  // Nothing is visible on either side, and oa is a divisor below.
  if (oa <= 0.0f)
    return under;
  uint32_t out = static_cast<uint32_t>(oa * 255.0f + 0.5f) << 24;
  for (int shift = 0; shift < 24; shift += 8)
  {
    const float s = static_cast<float>((colour >> shift) & 0xFF);
    const float d = static_cast<float>((under >> shift) & 0xFF);
    const float c = (s * sa + d * da * (1.0f - sa)) / oa;
    out |= static_cast<uint32_t>(std::clamp(c + 0.5f, 0.0f, 255.0f)) << shift;
  }
  return out;
}
} // namespace

CTrueTypeFont::CTrueTypeFont(CGraphics* graphics) : m_Graphics(graphics) {}

CTrueTypeFont::~CTrueTypeFont() = default;

void CTrueTypeFont::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_HEIGHT:
    reader.ReadUInt(m_Height, 0, 1000);
    break;
  case KEYWORD_FONTNAME:
    reader.ReadString(m_FontName);
    break;
  case KEYWORD_CUSTOM:
    if (reader.ReadString(m_CustomName))
      m_Custom = true;
    break;
  case KEYWORD_CHARSET:
    reader.ReadString(m_CharSet);
    break;
  case KEYWORD_COLOR:
    if (reader.ReadInt(m_Colour))
    {
      const auto argb = static_cast<uint32_t>(m_Colour);
      m_Color.SetArgb(argb);
    }
    break;
  case KEYWORD_NAME:
  case KEYWORD_EFFECT:
    CFont::ReadMember(reader, key);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

CString CTrueTypeFont::GetFacePath() const { return CString(FOLDER) + m_FontName + ".ttf"; }

void CTrueTypeFont::Load()
{
  const CString path = GetFacePath();
  if (!OpenFace(path, m_Height))
    KLOG(LOG_KESTREL_ERROR) << "Error creating font: " << GetName() << " from " << path << std::endl;
}

bool CTrueTypeFont::OpenFace(const CString& path, uint32_t height)
{
  // The old face and the cached width of "d" belong together and go before the file is tried, so a
  // failed open leaves no face rather than the previous one.
  m_Face.reset();
  m_WidthOfD = -1;
  m_Height = height;
  std::vector<uint8_t> bytes;
  try
  {
    if (VirtualFileSystem::Exists(path))
    {
      VirtualFile file(path, FileStream::TYPE_BINARY, false);
      const int32_t length = file.GetLength();
      if (length > 0)
      {
        bytes.resize(static_cast<size_t>(length));
        file.Read(bytes.data(), length);
      }
    }
  }
  catch (const CException&)
  {
    // A read that broke off may have filled part of the buffer; emptied, it goes on to Open like a
    // file that does not exist.
    bytes.clear();
  }
  m_Face = CFontFace::Open(bytes, m_Height);
  return m_Face != nullptr;
}

int32_t CTrueTypeFont::LineWidth(const std::string& line) const
{
  // The qualified call matters: the virtual GetTextWidth would come back here and never end.
  if (m_Face == nullptr)
    return CFont::GetTextWidth(line.c_str(), static_cast<int32_t>(line.size()));
  int32_t width = 0;
  // The cast keeps bytes from 128 up positive where char is signed.
  for (const char c : line)
    width += m_Face->GetGlyph(static_cast<uint8_t>(c)).advance;
  return width;
}

int32_t CTrueTypeFont::GetTextWidth(const char* text, int32_t length) const
{
  if (text == nullptr)
    return 0;
  // A negative length means up to the terminator. Any other is taken at its word, so the text must
  // hold that many bytes, up to MAX_MEASURED.
  const size_t count = std::min(length < 0 ? std::strlen(text) : static_cast<size_t>(length), MAX_MEASURED);
  std::string measured(text, count);
  // The widest line, as the calculated rectangle of a single line.
  int32_t widest = 0;
  size_t start = 0;
  while (true)
  {
    const size_t end = measured.find('\n', start);
    // With advances of 10, "ab" and "abc" on two lines measure 30 and 40 here with the added "d",
    // and 30 is returned.
    widest = std::max(widest, LineWidth(measured.substr(start, end == std::string::npos ? std::string::npos : end - start) + "d"));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  if (m_WidthOfD < 0)
    m_WidthOfD = LineWidth("d");
  return std::max(widest - m_WidthOfD, 0);
}

int32_t CTrueTypeFont::GetLineHeight() const
{
  return m_Face != nullptr ? m_Face->GetLineHeight() : static_cast<int32_t>(m_Height);
}

int32_t CTrueTypeFont::GetTextHeight(const char* text) const
{
  return text == nullptr || text[0] == '\0' ? 0 : GetLineHeight();
}

std::vector<std::string> CTrueTypeFont::WrapLines(const std::string& text, int32_t width) const
{
  std::vector<std::string> lines;
  size_t start = 0;
  // The bound includes the end of the text, so an empty text gives one empty line and a closing
  // line end adds one more.
  while (start <= text.size())
  {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    size_t at = 0;
    while (at < paragraph.size())
    {
      const size_t space = paragraph.find(' ', at);
      const size_t wordEnd = space == std::string::npos ? paragraph.size() : space;
      const std::string word = paragraph.substr(at, wordEnd - at);
      // An empty line takes its word without a space, which drops spaces at a paragraph's start.
      // Two spaces within a line give an empty word and so survive, unless the break falls there.
      const std::string joined = line.empty() ? word : line + " " + word;
      if (!line.empty() && LineWidth(joined) > width)
      {
        lines.push_back(line);
        line = word;
      }
      else
        line = joined;
      at = wordEnd + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void CTrueTypeFont::MeasureText(const char* text, int32_t maxWidth, int32_t, const CPoint<int32_t>& border,
                                CPoint<int16_t>& outSize) const
{
  // Without this an empty text would count as the one empty line WrapLines returns.
  if (text == nullptr || text[0] == '\0')
    return;
  // Three borders come off, as in RenderTextTexture, so both wrap alike: 100 with a border of 4
  // leaves 88.
  const int32_t width = maxWidth - 2 * border.x - border.x;
  const std::vector<std::string> lines = WrapLines(text, width);
  int32_t widest = 0;
  for (const std::string& line : lines)
    widest = std::max(widest, LineWidth(line));
  outSize = CPoint<int16_t>(static_cast<int16_t>(widest),
                            static_cast<int16_t>(static_cast<int32_t>(lines.size()) * GetLineHeight()));
}

void CTrueTypeFont::TruncateText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight,
                                 const CPoint<int32_t>& border) const
{
  if (text == nullptr)
    return;
  const auto fits = [&](const std::string& candidate)
  {
    CPoint<int16_t> size(0, 0);
    MeasureText(candidate.c_str(), maxWidth, maxHeight, border, size);
    return border.y + size.y <= maxHeight - border.y;
  };
  const std::string whole(text);
  if (fits(whole))
    return;
  // Each step wraps and measures the whole candidate again, from the longest down, so the first
  // that fits keeps the most text. Texts under four characters never enter the loop.
  for (int32_t n = static_cast<int32_t>(whole.size()) - 2; n >= 2; --n)
  {
    const std::string candidate = whole.substr(0, static_cast<size_t>(n)) + "...";
    if (fits(candidate))
    {
      out = CString(candidate.c_str());
      return;
    }
  }
}

void CTrueTypeFont::SetColor(const CColor& colour)
{
  m_Color = colour;
  m_Colour = static_cast<int32_t>(colour.ToArgb());
}

CColor CTrueTypeFont::GetColor() const
{
  CColor colour;
  colour.SetArgb(static_cast<uint32_t>(m_Colour));
  return colour;
}

void CTrueTypeFont::PushColor(const CColor& colour)
{
  // A second push before a pop overwrites the first saved colour. PopColor does not clear the
  // pair, so popping twice gives the same colour.
  m_SavedColour = m_Colour;
  m_SavedColor = m_Color;
  SetColor(colour);
}

void CTrueTypeFont::PopColor()
{
  m_Colour = m_SavedColour;
  m_Color = m_SavedColor;
}

IDirect3DTexture9* CTrueTypeFont::RenderTextTexture(IDirect3DTexture9* texture, CPoint<int32_t>& textureSize,
                                                    CPoint<int32_t>& contentSize, const char* text, int32_t,
                                                    int32_t boxWidth, int32_t boxHeight,
                                                    const CPoint<int32_t>& border, int32_t alignment, bool fixedBox,
                                                    int32_t frames, int32_t)
{
  // Without a device the caller's texture comes back untouched and neither size is set.
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return texture;
  if (text == nullptr)
    text = "";
  frames = std::max(frames, 1);
  // One given side alone does not fix the box: a width then only sets the wrap, and the box still
  // grows from the text.
  const bool fixed = fixedBox || (boxWidth != 0 && boxHeight != 0);
  const int32_t width = boxWidth != 0 ? boxWidth : border.x + 1;
  const int32_t height = boxHeight != 0 ? boxHeight : border.y + 1;
  // Without a width the text is not wrapped.
  const int32_t wrap = boxWidth != 0 ? width - 3 * border.x : INT32_MAX;
  const std::vector<std::string> lines = text[0] != '\0' ? WrapLines(text, wrap) : std::vector<std::string>{};
  int32_t textWidth = 0;
  for (const std::string& line : lines)
    textWidth = std::max(textWidth, LineWidth(line));
  const int32_t textHeight = static_cast<int32_t>(lines.size()) * GetLineHeight();
  CPoint<int32_t> box;
  // A border of 4 and a text of 50 by 16 give a box of 62 by 28 when not fixed; with three frames
  // the texture is 256 by 32.
  if (!fixed)
    box = CPoint<int32_t>(border.x + textWidth + 2 * border.x, border.y + textHeight + 2 * border.y);
  else
    box = CPoint<int32_t>(width - border.x, std::max(height - border.y, border.y + border.y + textHeight));
  contentSize = box;
  textureSize = CPoint<int32_t>(PowerOfTwo(frames * box.x), PowerOfTwo(box.y));

  if (texture != nullptr)
  {
    D3DSURFACE_DESC desc{};
    if (FAILED(texture->GetLevelDesc(0, &desc)) || static_cast<int32_t>(desc.Width) != textureSize.x ||
        static_cast<int32_t>(desc.Height) != textureSize.y)
    {
      // The caller's reference ends here, even when the creation below fails and null is returned,
      // so the caller must replace its pointer with the returned one.
      texture->Release();
      texture = nullptr;
    }
  }
  if (texture == nullptr && FAILED(device->CreateTexture(static_cast<UINT>(textureSize.x), static_cast<UINT>(textureSize.y),
                                                         1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
    return nullptr;

  std::vector<uint32_t> texels(static_cast<size_t>(textureSize.x) * static_cast<size_t>(textureSize.y), CLEAR_TEXEL);
  const auto colour = static_cast<uint32_t>(m_Colour);
  // Fixed boxes centre the block of lines between the borders; others start at the border.
  const int32_t top = fixed ? border.y + std::max((box.y - 2 * border.y - textHeight) / 2, 0) : border.y;
  const int32_t left = border.x;
  // In a fixed box with a given width, the span from left to right equals the wrap width. For
  // boxWidth 100 and border 4 the box is 96, left 4 and right 92; a line of 40 starts at 4,
  // right-aligned at 52, centred at 28.
  const int32_t right = fixed ? box.x - border.x : border.x + textWidth;
  for (int32_t frame = 0; frame < frames && m_Face != nullptr; ++frame)
    for (size_t l = 0; l < lines.size(); ++l)
    {
      const int32_t lineWidth = LineWidth(lines[l]);
      int32_t pen = left;
      if (alignment == 1)
        pen = right - lineWidth;
      else if (alignment == 2)
        pen = left + (right - left - lineWidth) / 2;
      // Every frame gets the same text, one box further right.
      pen += frame * box.x;
      const int32_t baseline = top + static_cast<int32_t>(l) * GetLineHeight() + m_Face->GetAscent();
      DrawLine(texels.data(), textureSize.x, textureSize.y, lines[l], pen, baseline, colour);
    }
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0)))
  {
    // The copy goes row by row because the locked pitch may be wider than a row of texels.
    for (int32_t y = 0; y < textureSize.y; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * static_cast<size_t>(locked.Pitch),
                  texels.data() + static_cast<size_t>(y) * static_cast<size_t>(textureSize.x),
                  static_cast<size_t>(textureSize.x) * 4);
    texture->UnlockRect(0);
  }
  return texture;
}

void CTrueTypeFont::DrawLine(uint32_t* texels, int32_t width, int32_t height, const std::string& line, int32_t pen,
                             int32_t baseline, uint32_t colour) const
{
  for (const char c : line)
  {
    const CFontFace::SGlyph& glyph = m_Face->GetGlyph(static_cast<uint8_t>(c));
    for (int32_t y = 0; y < glyph.height; ++y)
      for (int32_t x = 0; x < glyph.width; ++x)
      {
        const int32_t tx = pen + glyph.left + x;
        const int32_t ty = baseline - glyph.top + y;
        // The cut is at the edges of the whole array, not at a frame's, so pen and baseline may
        // lie outside it.
        if (tx < 0 || ty < 0 || tx >= width || ty >= height)
          continue;
        const uint8_t coverage = glyph.coverage[static_cast<size_t>(y * glyph.width + x)];
        if (coverage == 0)
          continue;
        uint32_t& texel = texels[static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)];
        texel = Blend(texel, colour, coverage);
      }
    pen += glyph.advance;
  }
}

void CTrueTypeFont::DrawCentredText(uint32_t* texels, int32_t width, int32_t height, const char* text,
                                    uint32_t colour) const
{
  if (m_Face == nullptr || texels == nullptr || text == nullptr || text[0] == '\0')
    return;
  const std::vector<std::string> lines = WrapLines(text, width);
  // A block taller than the area gets a negative top, and DrawLine cuts it at both ends.
  const int32_t top = (height - static_cast<int32_t>(lines.size()) * GetLineHeight()) / 2;
  for (size_t l = 0; l < lines.size(); ++l)
    DrawLine(texels, width, height, lines[l], (width - LineWidth(lines[l])) / 2,
             top + static_cast<int32_t>(l) * GetLineHeight() + m_Face->GetAscent(), colour);
}
