// Drawing with a bitmap font: screen text with its cache of vertex buffers, text in 3D space, glyph quads
// for a caller's buffer, and the points of a line along which labels are laid.
#include "scene/bitmapfont.h"

#include "scene/bitmapfont_local.h"

#include "core/log.h"
#include "scene/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace bitmapfont;

namespace
{
// DrawString cuts a longer text here before it builds the key, so two texts that differ only
// beyond this length share one cache entry and look the same.
constexpr int32_t MAX_TEXT_LENGTH = 2047;
constexpr int32_t MAX_WORD_LENGTH = 255;
constexpr int32_t MAX_ICON_NAME_LENGTH = 127;
// Glyphs drawn from memory at once; what is pending at the end fits a cache buffer.
constexpr int32_t GLYPH_BATCH = 194;
// A full batch takes 194 * 6 = 1164 vertices, which leaves 36 to spare. PendingVertices has this
// size too, so a GLYPH_BATCH above 200 would write past both buffers.
constexpr int32_t CACHE_BUFFER_VERTICES = 1200;
// DrawText3d keeps its vertices on the stack, 100 * 6 * 24 = 14400 bytes, and drops the glyphs
// beyond this count.
constexpr int32_t MAX_3D_GLYPHS = 100;
constexpr float SCREEN_Z = 1.0f;
constexpr float PIXELS_TO_WORLD = 0.05f;
// The order position, diffuse colour, texture coordinates must match SColouredVertex member by
// member, since Direct3D reads the vertices by this format.
constexpr DWORD COLOURED_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Screen and 3D text.
struct SColouredVertex
{
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(SColouredVertex) == 24);

// LayoutText writes this type through a void pointer, so the caller's buffer depends on the size
// staying 20 bytes.
static_assert(sizeof(STexturedVertex) == 20);

// An empty text counts as blank, because the loop then finds nothing to object to.
bool IsBlankText(const char* text, int32_t length)
{
  for (int32_t i = 0; i < length; ++i)
    if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
      return false;
  return true;
}

// The quad's two triangles: (left-bottom, right-bottom, left-top) and (right-top, right-bottom, left-top).
template <typename Emit> void EmitTriangles(const SGlyphQuad& q, Emit emit)
{
  // The two triangles share the diagonal from right-bottom to left-top but wind in opposite
  // directions, so back-face culling would drop one half of each glyph.
  emit(q.left, q.bottom, q.u0, q.v1);
  emit(q.right, q.bottom, q.u1, q.v1);
  emit(q.left, q.top, q.u0, q.v0);
  emit(q.right, q.top, q.u1, q.v0);
  emit(q.right, q.bottom, q.u1, q.v1);
  emit(q.left, q.top, q.u0, q.v0);
}

// The glyph pages are sampled clamped: a glyph rectangle reaching past its page repeats the page's edge
// texels instead of wrapping round to the other side.
void SetGlyphStates(IDirect3DDevice9* device, IDirect3DBaseTexture9* page)
{
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  // SELECTARG1 takes alpha from the first argument alone; the diffuse colour set above is the
  // second argument of the colour operation and tints the glyph without fading it.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetTexture(0, page);
  device->SetFVF(COLOURED_FVF);
}

// Puts back fixed values, not the ones found before SetGlyphStates. Blending, the texture and the
// vertex format stay as the text left them.
void RestoreGlyphStates(IDirect3DDevice9* device)
{
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

// The hash of the text and its layout arguments, in 32-bit wrap-around arithmetic.
uint32_t HashText(const char* text, int32_t length, int32_t border, int32_t maxWidth, int32_t anchor, int32_t extraKey,
                  int32_t x, int32_t y, int32_t verticalOffset, int32_t alignment)
{
  // The cast to signed char makes bytes above 127 negative whatever the compiler's plain char is.
  // With all layout arguments 0, "A" gives 65 * 61 = 3965 and "AB" gives (3965 + 66) * 61 =
  // 245891. The colour is not hashed, so texts that differ only in colour are told apart by the
  // key comparison.
  uint32_t key = 0;
  for (int32_t i = 0; i < length; ++i)
    key = (key + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])))) * 61u;
  key += 7u * static_cast<uint32_t>(border) + 4911u * static_cast<uint32_t>(maxWidth) +
         3u * static_cast<uint32_t>(anchor) + 31u * static_cast<uint32_t>(extraKey) + 34u * static_cast<uint32_t>(y) +
         4924u * static_cast<uint32_t>(x) + 11u * static_cast<uint32_t>(verticalOffset) +
         5u * static_cast<uint32_t>(alignment);
  return key;
}

// One buffer serves all bitmap fonts and is allocated at first use. DrawString keeps unfinished
// batches in it while it calls the icon hooks, so text drawn with DrawString from inside such a
// hook would overwrite the waiting glyphs.
std::vector<SColouredVertex>& PendingVertices()
{
  static std::vector<SColouredVertex> vertices(CACHE_BUFFER_VERTICES);
  return vertices;
}
} // namespace

// The result of WrapForDrawing. lineWidths has at least one entry, which DrawString relies on when
// it takes the front, and at most MAX_LINES + 1, since the last width is added after the limit
// check.
struct CBitmapFont::SWrappedText
{
  std::string text;
  std::vector<int32_t> lineWidths;
  int32_t widest = 0;
};

const CString* CBitmapFont::GetCachedText(int32_t entry) const
{
  if (entry < 0 || entry >= TEXT_CACHE_SIZE || !m_TextCache[static_cast<size_t>(entry)].used)
    return nullptr;
  // The pointer refers into the cache entry itself, so a later hit, store or release can change
  // the text behind it.
  return &m_TextCache[static_cast<size_t>(entry)].key.text;
}

void CBitmapFont::ReleaseTextCache()
{
  for (STextCacheEntry& entry : m_TextCache)
  {
    if (entry.buffer != nullptr)
      entry.buffer->Release();
    // The fresh entry has a null buffer, so a second call releases nothing twice. Buffers in the
    // default pool must be gone before the device can be reset.
    entry = STextCacheEntry();
  }
}

// Collects bytes in a word until a blank glyph, a line break or the width decides on which line it
// goes. lineWidth already includes the unfinished word and wordWidth is that word alone, so
// lineWidth - wordWidth is the width of the line without it.
void CBitmapFont::WrapForDrawing(const char* text, int32_t length, int32_t maxWidth, int32_t border,
                                 SWrappedText& out) const
{
  const int32_t limit = maxWidth != 0 ? maxWidth : DEFAULT_WRAP_WIDTH;
  const int32_t borders = 2 * border;
  int32_t lineWidth = 0;
  int32_t wordWidth = 0;
  std::string word;
  std::string& wrapped = out.text;
  auto addToWord = [&](char c) {
    // An overlong word is cut by moving its first part into the text: no character is lost.
    if (static_cast<int32_t>(word.size()) >= MAX_WORD_LENGTH)
    {
      wrapped += word;
      word.clear();
    }
    word += c;
  };
  // Answers true once MAX_LINES widths are stored; the loop then stops and the rest of the text is
  // dropped.
  auto endLine = [&](int32_t width) {
    out.lineWidths.push_back(width);
    return static_cast<int32_t>(out.lineWidths.size()) >= MAX_LINES;
  };
  for (int32_t i = 0; i < length; ++i)
  {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (m_Formatted)
    {
      if (c == '$' || c == CODE_COLOUR)
      {
        // Whatever byte follows the marker is taken as its letter, even a space or a line break,
        // and neither byte adds width.
        addToWord(text[i]);
        if (i + 1 < length)
          addToWord(text[++i]);
        continue;
      }
      if (c == '@')
      {
        for (int32_t k = 0; k < 4 && i < length; ++k)
          addToWord(text[i++]);
        // The copying loop ends one past the last byte taken, so the index steps back to make up
        // for the increment of the outer loop.
        --i;
        lineWidth += GetTagIconWidth();
        continue;
      }
      if (c == CODE_NAMED_ICON)
      {
        addToWord(text[i]);
        // The name ends at the first byte that is neither a letter nor an underscore, so a digit
        // right after it is ordinary text again.
        while (i + 1 < length && IsNameLetter(text[i + 1]))
          addToWord(text[++i]);
        lineWidth += GetNamedIconWidth();
        continue;
      }
      if (c == CODE_MONEY_ICON)
      {
        addToWord(text[i]);
        lineWidth += MONEY_ICON_WIDTH;
        continue;
      }
      if (c == '{')
      {
        for (int32_t k = 0; k < 3 && i < length; ++k)
          addToWord(text[i++]);
        --i;
        lineWidth += SMALL_ICON_WIDTH;
        continue;
      }
    }
    const BitmapGlyph* glyph = m_Glyphs[c].get();
    if (glyph == nullptr)
    {
      addToWord(text[i]);
      // A byte without a glyph stays in the text but takes no width. The line break itself is
      // already in the word, so none is added here. "\r\n" stores two widths, the second 0, and
      // DrawString counts its lines the same way.
      if (c != '\n' && c != '\r')
        continue;
      wrapped += word;
      word.clear();
      out.widest = std::max(out.widest, lineWidth);
      const bool full = endLine(lineWidth);
      lineWidth = wordWidth = 0;
      if (full)
        break;
      continue;
    }
    const int32_t advance = Advance(text, i, length);
    lineWidth += advance;
    wordWidth += advance;
    addToWord(text[i]);
    if (glyph->height != 0)
    {
      // A word wider than LONG_WORD_WIDTH does not wait for its end to be moved. With limit 200,
      // no border, 150 on the line and 52 of the word so far, 202 >= 200 closes the line at 150
      // and the new line starts at 52. Without the check for earlier text, a long first word would
      // leave an empty line above it.
      if (!wrapped.empty() && lineWidth + borders >= limit && wordWidth > LONG_WORD_WIDTH)
      {
        wrapped += '\n';
        wrapped += word;
        word.clear();
        const bool full = endLine(lineWidth - wordWidth);
        lineWidth = wordWidth;
        // The part of the word read so far now stands in the text, so what follows is measured as
        // a new word, while lineWidth keeps the part's width.
        wordWidth = 0;
        out.widest = limit - borders;
        if (full)
          break;
      }
      continue;
    }
    bool full = false;
    // A blank ends the word, and its own advance counts. With limit 100, no border, 60 on the line
    // and a word of 45 with its blank, 105 > 100 puts the break before the word: the closed line
    // is 60 wide and the new one starts at 45.
    if (lineWidth + borders > limit)
    {
      wrapped += '\n';
      full = endLine(lineWidth - wordWidth);
      lineWidth = wordWidth;
    }
    wrapped += word;
    word.clear();
    wordWidth = 0;
    out.widest = std::max(out.widest, lineWidth);
    if (full)
      break;
  }
  // The last word has no blank after it, so it is placed here, unless the line limit has already
  // stopped the loop.
  if (static_cast<int32_t>(out.lineWidths.size()) < MAX_LINES)
  {
    if (wordWidth > limit)
      lineWidth = wordWidth;
    else if (lineWidth + borders > limit && !wrapped.empty())
    {
      wrapped += '\n';
      out.lineWidths.push_back(lineWidth - wordWidth);
      lineWidth = wordWidth;
    }
    wrapped += word;
  }
  out.widest = std::max(out.widest, lineWidth);
  // Runs for an empty text too, which gives it one line of width 0.
  out.lineWidths.push_back(lineWidth);
}

// Copies the vertices into the entry's buffer and fills in the key only when that has worked. The
// buffer is created once at full size and reused for later texts of the entry, so any batch fits
// without a new allocation. The discard lock needs the dynamic usage flag given at creation.
bool CBitmapFont::StoreInCache(STextCacheEntry& entry, const STextKey& key, uint32_t hash, const void* vertices,
                               int32_t glyphs)
{
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  if (entry.buffer == nullptr &&
      FAILED(device->CreateVertexBuffer(CACHE_BUFFER_VERTICES * sizeof(SColouredVertex),
                                        D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, COLOURED_FVF, D3DPOOL_DEFAULT,
                                        &entry.buffer, nullptr)))
  {
    entry.buffer = nullptr;
    return false;
  }
  const UINT bytes = static_cast<UINT>(glyphs) * 6 * sizeof(SColouredVertex);
  void* data = nullptr;
  if (FAILED(entry.buffer->Lock(0, bytes, &data, D3DLOCK_DISCARD)) || data == nullptr)
    return false;
  std::memcpy(data, vertices, bytes);
  entry.buffer->Unlock();
  entry.used = true;
  entry.hash = hash;
  entry.key = key;
  entry.triangles = glyphs * 2;
  return true;
}

void CBitmapFont::DrawString(const char* text, int32_t alignment, int32_t anchor, int32_t x, int32_t y,
                             int32_t maxWidth, int32_t extraKey, int32_t border, int32_t verticalOffset,
                             CPoint<int32_t>& outSize)
{
  // The caller gets the screen size, not the size of the text, and gets it even when nothing is
  // drawn.
  outSize = m_ScreenSize;
  if (m_Graphics == nullptr || text == nullptr)
    return;
  const uint32_t startColour = m_Colour;
  const int32_t length = static_cast<int32_t>(std::min<size_t>(std::strlen(text), MAX_TEXT_LENGTH));
  // Only texts of up to two bytes are tested. A longer blank text goes through the layout, yields
  // no vertices and takes no cache entry.
  if (length < 3 && IsBlankText(text, length))
    return;
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  // Without its page the font has nothing to draw with.
  IDirect3DBaseTexture9* page = m_Graphics->GetTextureHandler().GetTexture(m_PageTexture);
  if (page == nullptr)
    return;

  // The start colour belongs to the key because the vertices carry their colours; a cached text
  // cannot be tinted again when it is drawn.
  STextKey key{CString(std::string(text, static_cast<size_t>(length)).c_str()), startColour, alignment, anchor, x, y,
               maxWidth, extraKey, border, verticalOffset};
  const uint32_t hash = HashText(text, length, border, maxWidth, anchor, extraKey, x, y, verticalOffset, alignment);
  STextCacheEntry* freeEntry = nullptr;
  for (size_t j = 0; j < m_TextCache.size(); ++j)
  {
    STextCacheEntry& entry = m_TextCache[j];
    if (!entry.used)
    {
      if (freeEntry == nullptr)
        freeEntry = &entry;
      continue;
    }
    // Equal hashes alone prove nothing; the full comparison keeps a collision from showing another
    // text.
    if (entry.hash != hash || !(entry.key == key))
      continue;
    // A hit at entry 7 moves to entry 0 and the former entry 0 goes to 7, while the others stay.
    // Texts drawn often thus gather at the front, away from the last entry, which is the one
    // overwritten when the cache is full.
    std::swap(m_TextCache[j], m_TextCache[0]);
    STextCacheEntry& hit = m_TextCache[0];
    if (hit.buffer == nullptr)
    {
      KLOG_AT("bitmapfont", __LINE__, LOG_KESTREL_ERROR) << "bitmapped font buffer error " << text << std::endl;
      device->TestCooperativeLevel();
      return;
    }
    SetGlyphStates(device, page);
    device->SetStreamSource(0, hit.buffer, 0, sizeof(SColouredVertex));
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(hit.triangles));
    RestoreGlyphStates(device);
    return;
  }

  SWrappedText wrapped;
  WrapForDrawing(text, length, maxWidth, border, wrapped);
  const int32_t lineHeight = m_LineHeight;
  const int32_t lines = static_cast<int32_t>(wrapped.lineWidths.size());
  const int32_t firstWidth = wrapped.lineWidths.front();
  const int32_t width = m_ScreenSize.x;
  const int32_t height = m_ScreenSize.y;
  const int32_t d = maxWidth;
  const int32_t b = border;
  int32_t penX = 0;
  int32_t penY = 0;
  // The x from which lines after a line break are placed: their left edge for alignment 0, the
  // left edge of a box maxWidth wide for alignment 2, and their right edge for the other
  // alignments.
  int32_t start = 0;
  if (d == 0)
  {
    // Without a box width the block of lines is centred. On a 1920 by 1080 screen, two lines of
    // height 20, the first 100 wide, with no offset put the pen at x 960 - 50 = 910 and y 540 - 20
    // = 520.
    penY = Half(height) - Half(lines * lineHeight + 2 * verticalOffset);
    start = Half(width);
    penX = Half(width) - Half(firstWidth);
  }
  else
  {
    // y counts downward in the arguments and upward for the pen, hence the subtraction. With
    // height 1080, y 100 and no offset, these anchors give 540 - 100 = 440, anchors 2, 3 and 6
    // give -640, and anchor 4 gives -100.
    const bool upper = anchor == 0 || anchor == 1 || anchor == 5;
    if (upper)
      penY = Half(height) - y - verticalOffset;
    else if (anchor == 2 || anchor == 3 || anchor == 6)
      penY = -y - Half(height) - verticalOffset;
    else if (anchor == 4)
      penY = -(y + verticalOffset);
    if (anchor == 0 || anchor == 1 || anchor == 2 || anchor == 3)
    {
      const int32_t base = anchor == 0 ? x - Half(width)
                           : anchor == 2 ? x - Half(width) + b
                                         : x + Half(width) + b;
      if (anchor <= 1)
      {
        if (alignment == 0)
          start = penX = base + b;
        else if (alignment == 1)
        {
          start = base + d;
          penX = start - firstWidth;
        }
        else if (alignment == 2)
        {
          // With screen width 1920, anchor 0, x 100, border 10, box width 300 and a first line of
          // 120, base is -860, start is -850 and the pen begins at -850 + 150 - 60 = -760.
          start = base + b;
          penX = start + Half(d) - Half(firstWidth);
        }
        else
          start = penX = base;
      }
      else if (alignment == 2)
      {
        start = base + Half(d);
        penX = start + Half(d) - Half(firstWidth);
      }
      else
        start = penX = base;
    }
    else if (anchor == 4 || anchor == 5 || anchor == 6)
    {
      const int32_t middle = anchor == 4 ? 0 : x - Half(width) + Half(d);
      if (alignment == 2)
      {
        start = x + b - Half(wrapped.widest);
        penX = start + Half(d) - Half(firstWidth);
      }
      else if (alignment == 0)
      {
        penX = x + b;
        start = middle;
      }
      else if (alignment == 1)
      {
        start = x + b;
        penX = middle;
      }
      else
        start = penX = middle;
    }
  }

  std::vector<SColouredVertex>& pending = PendingVertices();
  int32_t pendingGlyphs = 0;
  bool cacheable = true;
  uint32_t colour = startColour;
  SetGlyphStates(device, page);
  // Does not reset the count; a caller that goes on filling the buffer has to do that itself.
  auto flush = [&] {
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(pendingGlyphs * 2), pending.data(),
                            sizeof(SColouredVertex));
  };
  // An icon hook may set its own texture and vertex format, so the glyph page is set again. A text
  // with icons is not cached, because a hit draws the stored glyphs alone and the icons would be
  // missing.
  auto afterIcon = [&] {
    cacheable = false;
    device->SetFVF(COLOURED_FVF);
    device->SetTexture(0, page);
  };
  const std::string& drawn = wrapped.text;
  const int32_t drawnLength = static_cast<int32_t>(drawn.size());
  int32_t line = 0;
  for (int32_t i = 0; i < drawnLength; ++i)
  {
    const uint8_t c = static_cast<uint8_t>(drawn[i]);
    if (m_Formatted)
    {
      if (c == '@')
      {
        // Three letters at most go into four zeroed bytes, so the tag stays terminated even when
        // the text ends early.
        char tag[4] = {};
        for (int32_t k = 0; k < 3 && i + 1 < drawnLength; ++k)
          tag[k] = drawn[++i];
        DrawTagIcon(tag, penX, penY);
        afterIcon();
        penX += GetTagIconWidth();
        continue;
      }
      if (c == '{')
      {
        // Two digits are read as a decimal number: "12" gives 1 and then 1 * 10 + 2 = 12.
        int32_t number = 0;
        for (int32_t k = 0; k < 2 && i + 1 < drawnLength; ++k)
          number = number * 10 + (drawn[++i] - '0');
        device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
        DrawIcon(3, penX, penY, number, m_Base);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
        afterIcon();
        penX += SMALL_ICON_WIDTH;
        continue;
      }
      if (c == CODE_NAMED_ICON)
      {
        std::string name;
        while (i + 1 < drawnLength && IsNameLetter(drawn[i + 1]))
        {
          ++i;
          // Letters beyond the limit are left out of the name but still consumed, so they do not
          // appear as text.
          if (static_cast<int32_t>(name.size()) < MAX_ICON_NAME_LENGTH)
            name += drawn[i];
        }
        DrawNamedIcon(CString(name.c_str()), penX, penY);
        afterIcon();
        penX += GetNamedIconWidth();
        continue;
      }
      if (c == CODE_MONEY_ICON)
      {
        device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
        DrawIcon(0, penX, penY, 0, m_Base);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
        afterIcon();
        penX += MONEY_ICON_WIDTH;
        continue;
      }
      if (c == CODE_COLOUR)
      {
        if (i + 1 < drawnLength)
        {
          const uint8_t code = static_cast<uint8_t>(drawn[++i]);
          // The reset code returns to the colour the font had when the call began, not to its
          // default colour.
          if (code == CODE_RESET_COLOUR)
            colour = startColour;
          else
            ColorCodeTable::Find(code, colour);
        }
        continue;
      }
    }
    if (c == '\n')
    {
      penY -= lineHeight;
      ++line;
      // The widths come from the layout, so line has to advance exactly as WrapForDrawing stored
      // them. For alignment 2 with start -850, box width 300 and a line of 80, the pen goes to
      // -850 + 150 - 40 = -740.
      const int32_t lineWidth = line < static_cast<int32_t>(wrapped.lineWidths.size()) ? wrapped.lineWidths[line] : 0;
      if (alignment == 2)
        penX = start + Half(d) - Half(lineWidth);
      else if (alignment == 0)
        penX = start;
      else
        penX = start - lineWidth;
      continue;
    }
    const BitmapGlyph* glyph = m_Glyphs[c].get();
    if (glyph == nullptr)
    {
      // A "\r" moves nothing, but the layout gave it a line of its own.
      if (c == '\r')
        ++line;
      continue;
    }
    if (glyph->height != 0)
    {
      const SGlyphQuad quad = MakeQuad(*glyph, static_cast<float>(penX) + GLYPH_EDGE,
                                       static_cast<float>(penY) + GLYPH_EDGE, m_PageSize);
      SColouredVertex* out = pending.data() + pendingGlyphs * 6;
      EmitTriangles(quad, [&](float vx, float vy, float u, float v) { *out++ = {vx, vy, SCREEN_Z, colour, u, v}; });
      // After a full batch the buffer would hold just the rest of the text, so a text of 194 or
      // more visible glyphs is not cached and is laid out anew at each draw.
      if (++pendingGlyphs == GLYPH_BATCH)
      {
        flush();
        cacheable = false;
        pendingGlyphs = 0;
      }
    }
    penX += Advance(drawn.c_str(), i, drawnLength);
  }
  if (pendingGlyphs > 0)
  {
    if (cacheable)
    {
      // The first free entry is preferred; otherwise the last one is overwritten and its buffer
      // reused. If storing fails the entry is marked free, and the text still appears, since the
      // flush below draws from memory.
      STextCacheEntry& entry = freeEntry != nullptr ? *freeEntry : m_TextCache[TEXT_CACHE_SIZE - 1];
      if (!StoreInCache(entry, key, hash, pending.data(), pendingGlyphs))
        entry.used = false;
    }
    flush();
  }
  RestoreGlyphStates(device);
}

// Measures first and then builds the quads, without any cache. Line breaks affect the measured
// width but are not drawn: the glyphs all stand on one row at top. Colour codes are read whether
// or not the font is formatted.
void CBitmapFont::DrawText3d(const char* text, int32_t alignment, float wrapWidth, const Vector3& origin,
                             const Vector3& up, const Vector3& right, float scale, float alpha, int32_t unused,
                             int32_t top)
{
  if (m_Graphics == nullptr || text == nullptr || text[0] == '\0')
    return;
  IDirect3DBaseTexture9* page = m_Graphics->GetTextureHandler().GetTexture(m_PageTexture);
  if (page == nullptr)
    return;
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  const int32_t wrap = wrapWidth != 0.0f ? static_cast<int32_t>(wrapWidth) : DEFAULT_WRAP_WIDTH;
  // Only the width of the last line places the text.
  int32_t lineWidth = 0;
  int32_t wordWidth = 0;
  for (int32_t i = 0; i < length; ++i)
  {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == CODE_COLOUR)
    {
      ++i;
      continue;
    }
    const BitmapGlyph* glyph = m_Glyphs[c].get();
    if (glyph == nullptr)
    {
      if (c == '\n' || c == '\r')
        lineWidth = wordWidth = 0;
      continue;
    }
    const int32_t advance = Advance(text, i, length);
    lineWidth += advance;
    wordWidth += advance;
    if (glyph->height == 0)
    {
      // With wrap 100, a word of 60 and then one of 50 make 110, so the width becomes 50, and
      // alignment 2 starts the pen at -25.
      if (lineWidth > wrap)
        lineWidth = wordWidth;
      wordWidth = 0;
    }
  }
  int32_t penX = alignment == 2 ? -(lineWidth / 2) : 0;
  // The clamp keeps the product within one byte, so that the shift below cannot spoil the colour:
  // an alpha of 0.5 becomes 127. It replaces the alpha of the font's colour.
  const uint32_t alphaByte = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
  const uint32_t startColour = (m_Colour & 0x00FFFFFF) | (alphaByte << 24);
  uint32_t colour = startColour;

  SColouredVertex vertices[MAX_3D_GLYPHS * 6];
  int32_t glyphs = 0;
  const float unit = PIXELS_TO_WORLD * scale;
  for (int32_t i = 0; i < length && glyphs < MAX_3D_GLYPHS; ++i)
  {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == CODE_COLOUR)
    {
      if (i + 1 < length)
      {
        const uint8_t code = static_cast<uint8_t>(text[++i]);
        uint32_t found = 0;
        if (code == CODE_RESET_COLOUR)
          colour = startColour;
        else if (ColorCodeTable::Find(code, found))
          colour = (found & 0x00FFFFFF) | (alphaByte << 24);
      }
      continue;
    }
    const BitmapGlyph* glyph = m_Glyphs[c].get();
    if (glyph == nullptr)
      continue;
    if (glyph->height != 0)
    {
      const SGlyphQuad quad = MakeQuad(*glyph, static_cast<float>(penX), static_cast<float>(top), m_PageSize);
      SColouredVertex* out = vertices + glyphs * 6;
      EmitTriangles(quad, [&](float px, float py, float u, float v) {
        // Turns pixels into world units along the two given directions. At scale 2 the unit is
        // 0.1, so a corner 40 pixels to the right lies 4 times the right vector from the origin;
        // vectors longer than 1 enlarge the text.
        const Vector3 at = origin + right * (px * unit) + up * (py * unit);
        *out++ = {at.x, at.y, at.z, colour, u, v};
      });
      ++glyphs;
    }
    penX += Advance(text, i, length);
  }
  if (glyphs == 0)
    return;
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  // Lighting is read so that it can be put back at the end. It has to be off while drawing,
  // because these vertices have no normals and take their colour from the diffuse member.
  DWORD lighting = FALSE;
  device->GetRenderState(D3DRS_LIGHTING, &lighting);
  device->SetTexture(0, page);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  // With the alpha operation at MODULATE, as RestoreGlyphStates leaves it, this lets the vertex
  // alpha fade the glyphs.
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetFVF(COLOURED_FVF);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(glyphs * 2), vertices, sizeof(SColouredVertex));
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_LIGHTING, lighting);
}

// Wraps the text first and then writes the quads, touching neither the device nor the font's
// state. Inline codes get no special treatment here: their bytes are looked up as glyphs like any
// others.
int32_t CBitmapFont::LayoutText(void* vertices, int32_t maxVertices, const char* text, const Vector3& origin,
                                const Vector3& up, const Vector3& right, float scale, float wrapWidth) const
{
  if (text == nullptr || text[0] == '\0' || vertices == nullptr)
    return 0;
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  // Words end at blank glyphs; a word that would make its line wider than the wrap width starts a new line,
  // except the last word.
  std::string wrapped;
  std::vector<int32_t> widths;
  std::string word;
  // Unlike in WrapForDrawing, this excludes the unfinished word, so the two widths are added
  // wherever a whole line is meant.
  int32_t lineWidth = 0;
  int32_t wordWidth = 0;
  bool full = false;
  for (int32_t i = 0; i < length && !full; ++i)
  {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    const BitmapGlyph* glyph = m_Glyphs[c].get();
    if (glyph == nullptr)
    {
      if (c != '\n' && c != '\r')
        continue;
      wrapped += word;
      wrapped += '\n';
      word.clear();
      widths.push_back(lineWidth + wordWidth);
      lineWidth = wordWidth = 0;
      full = static_cast<int32_t>(widths.size()) >= MAX_LINES;
      continue;
    }
    word += text[i];
    wordWidth += Advance(text, i, length);
    if (glyph->height != 0)
      continue;
    // With wrap width 100, 60 on the line and a word of 45, 105 > 100 stores 60 and the word opens
    // the next line. The first test keeps a too wide word from leaving an empty line before it. A
    // wrap width of 0 has no default here and puts each word on its own line.
    if (lineWidth > 0 && static_cast<float>(lineWidth + wordWidth) > wrapWidth)
    {
      wrapped += '\n';
      widths.push_back(lineWidth);
      lineWidth = 0;
      full = static_cast<int32_t>(widths.size()) >= MAX_LINES;
    }
    wrapped += word;
    word.clear();
    lineWidth += wordWidth;
    wordWidth = 0;
  }
  if (!full)
  {
    wrapped += word;
    // Together with the line limit, which needs stored widths, this ensures that widths[0] exists
    // below.
    widths.push_back(lineWidth + wordWidth);
  }

  auto* out = static_cast<STexturedVertex*>(vertices);
  int32_t written = 0;
  const float unit = PIXELS_TO_WORLD * scale;
  int32_t line = 0;
  int32_t penX = -(widths[0] / 2);
  // The block stands above the origin: two lines of height 20 have their tops at 40 and 20.
  int32_t top = static_cast<int32_t>(widths.size()) * m_LineHeight;
  const int32_t wrappedLength = static_cast<int32_t>(wrapped.size());
  for (int32_t i = 0; i < wrappedLength; ++i)
  {
    const uint8_t c = static_cast<uint8_t>(wrapped[i]);
    if (c == '\n')
    {
      ++line;
      // When a wrapped word reaches the line limit, it still follows the last break but has no
      // stored width, so it starts at the origin.
      penX = line < static_cast<int32_t>(widths.size()) ? -(widths[line] / 2) : 0;
      top -= m_LineHeight;
      continue;
    }
    const BitmapGlyph* glyph = m_Glyphs[c].get();
    if (glyph == nullptr)
      continue;
    if (glyph->height == 0)
    {
      penX += glyph->xAdvance;
      continue;
    }
    // Only whole quads are written: room for 20 vertices takes three glyphs, 18 vertices.
    if (written + 6 > maxVertices)
      break;
    const SGlyphQuad quad = MakeQuad(*glyph, static_cast<float>(penX), static_cast<float>(top), m_PageSize);
    EmitTriangles(quad, [&](float px, float py, float u, float v) {
      const Vector3 at = origin + right * (px * unit) + up * (py * unit);
      out[written++] = {at.x, at.y, at.z, u, v};
    });
    penX += Advance(wrapped.c_str(), i, wrappedLength);
  }
  return written;
}

// Steps along the longer axis and moves the other coordinate when the error reaches half a step.
// From (0, 0) to (4, 2) the points are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
int32_t CBitmapFont::RasterizeLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CPoint<int32_t>* points,
                                   int32_t capacity)
{
  if (points == nullptr || capacity <= 0)
    return 0;
  const bool steep = std::abs(x1 - x0) < std::abs(y1 - y0);
  if (steep)
  {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1)
  {
    // The points run upward along the longer axis, so a line given from right to left comes out in
    // reverse order, and a small capacity keeps the low end.
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  if (steep)
  {
    // In a steep line the swapped x holds the real y. Limiting it before the loop shortens the
    // line: from y 2100 to 2200 it ends at 2159, after 60 points, instead of repeating the limit.
    x0 = std::min(x0, MAX_LINE_Y);
    x1 = std::min(x1, MAX_LINE_Y);
  }
  else
  {
    y0 = std::min(y0, MAX_LINE_Y);
    y1 = std::min(y1, MAX_LINE_Y);
  }
  const int32_t dx = x1 - x0;
  const int32_t dy = std::abs(y1 - y0);
  // For equal y the direction does not matter: the error stays 0, and a line of a single point
  // ends before the moved y is used.
  const int32_t step = y0 < y1 ? 1 : -1;
  int32_t error = 0;
  int32_t y = y0;
  int32_t count = 0;
  for (int32_t x = x0; x <= x1 && count < capacity; ++x)
  {
    // Swaps the axes of a steep line back.
    points[count++] = steep ? CPoint<int32_t>(y, std::min(x, MAX_LINE_Y)) : CPoint<int32_t>(x, std::min(y, MAX_LINE_Y));
    error += dy;
    if (2 * error >= dx)
    {
      y += step;
      error -= dx;
    }
  }
  return count;
}
