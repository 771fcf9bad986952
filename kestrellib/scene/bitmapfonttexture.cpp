// Text drawn into a texture once, on an optional nine-slice background and repeated for every frame of a
// strip, so that a control draws its whole text as one sprite.
#include "scene/bitmapfont.h"

#include "scene/bitmapfont_local.h"

#include "gfx/primitivescontainer.h"
#include "scene/graphics.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace bitmapfont;

namespace
{
// With alpha at zero, texels that nothing is drawn over stay invisible when the finished texture
// is alpha-blended.
constexpr D3DCOLOR TRANSPARENT_CLEAR = 0x00FFFF99;
constexpr DWORD TEXTURED_FVF = D3DFVF_XYZ | D3DFVF_TEX1;
// Both depths lie within the 0 to 1 range of the projection used here. No depth surface is bound
// while drawing, so the text covers the background because it is drawn later, not because of these
// values.
constexpr float TEXT_Z = 1.0f;
constexpr float BACKGROUND_Z = 0.5f;

// Clamped to 1 before the cast, since a negative value would become a huge unsigned one.
int32_t PowerOfTwo(int32_t value) { return static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(std::max(value, 1)))); }

// The "§[n]" colour: the number read as the description file's values are.
uint32_t ParseColourNumber(const std::string& digits)
{
  // Reading 64 bits lets both spellings of a colour through: 4294901760 and -65536 each become
  // 0xFFFF0000. Without digits the result is 0.
  return static_cast<uint32_t>(std::strtoll(digits.c_str(), nullptr, 10));
}
} // namespace

// The wrapped text with its measurements. Entry n of lineWidths is the width of line n of text,
// without borders, and the drawing loop relies on the two staying in step.
struct CBitmapFont::STextureLayout
{
  std::string text;
  std::vector<int32_t> lineWidths;
  int32_t widest = 0;
};

void CBitmapFont::OnLostDevice()
{
  ReleaseTextCache();
  // Must be noted before the quad is dropped: OnResetDevice rebuilds it only for a font that had
  // one.
  m_HadGlyphQuad = m_GlyphQuad != nullptr;
  m_GlyphQuad.reset();
}

void CBitmapFont::OnResetDevice()
{
  // The result can be ignored, because RenderTextTexture calls MakeGlyphQuad again before it
  // draws.
  if (m_HadGlyphQuad)
    MakeGlyphQuad();
}

bool CBitmapFont::MakeGlyphQuad()
{
  if (m_GlyphQuad != nullptr)
    return true;
  auto quad = std::make_unique<CPrimitivesContainer>(false, CPrimitivesContainer::PRIMITIVE_STRIP);
  if (!quad->CreateVertices(m_Graphics->GetDevice(), 4, sizeof(STexturedVertex), TEXTURED_FVF, true))
    return false;
  // Stored only once its vertices exist, so a failed attempt leaves the member null and the next
  // call tries again.
  m_GlyphQuad = std::move(quad);
  return true;
}

// Spans a 4 by 4 grid whose corner cells keep the border's size while the middle ones stretch.
// With content 100x30, border 4x4 and a texture 64 high, x runs 0, 4, 94, 98 and y runs 64, 60,
// 40, 36, since y points up and row 0 is the top. A 16-wide image in a 32-wide texture gives u 0,
// 0.125, 0.375, 0.5.
std::array<STexturedVertex, 54> CBitmapFont::BuildBackgroundMesh(const CPoint<int32_t>& content,
                                                                 const CPoint<int32_t>& border, int32_t textureHeight,
                                                                 const CPoint<int32_t>& imageSize,
                                                                 const CPoint<int32_t>& textureSize)
{
  const int32_t width = border.x != 0 ? content.x - 2 : content.x;
  const int32_t bottom = textureHeight - content.y + (border.y != 0 ? 2 : 0);
  const float xs[4] = {0.0f, static_cast<float>(border.x), static_cast<float>(width - border.x),
                       static_cast<float>(width)};
  const float ys[4] = {static_cast<float>(textureHeight), static_cast<float>(textureHeight - border.y),
                       static_cast<float>(bottom + border.y), static_cast<float>(bottom)};
  const float textureWidth = static_cast<float>(std::max(textureSize.x, 1));
  const float textureHigh = static_cast<float>(std::max(textureSize.y, 1));
  const float us[4] = {0.0f, static_cast<float>(border.x) / textureWidth,
                       static_cast<float>(imageSize.x - border.x) / textureWidth,
                       static_cast<float>(imageSize.x) / textureWidth};
  const float vs[4] = {0.0f, static_cast<float>(border.y) / textureHigh,
                       static_cast<float>(imageSize.y - border.y) / textureHigh,
                       static_cast<float>(imageSize.y) / textureHigh};
  std::array<STexturedVertex, 54> mesh{};
  size_t n = 0;
  auto vertex = [&](int column, int row) {
    mesh[n++] = {xs[column] - GLYPH_EDGE, ys[row] - GLYPH_EDGE, BACKGROUND_Z, us[column], vs[row]};
  };
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
    {
      // Two triangles per cell, sharing the diagonal from lower right to upper left; 9 cells of 6
      // vertices fill the 54 entries. They wind in opposite directions, so whole cells appear only
      // with culling off.
      vertex(column, row + 1);
      vertex(column + 1, row + 1);
      vertex(column, row);
      vertex(column + 1, row);
      vertex(column + 1, row + 1);
      vertex(column, row);
    }
  return mesh;
}

// Greedy word wrap. Characters gather in word and move to out.text when the word ends; lineWidth
// already includes wordWidth. With a box of 100 and borders of 5, a line of 50 followed by a word
// of 45 reaches 95 + 10, so the line closes at 50 and the next starts at 45. A word too wide for
// the box stays whole on its own line.
void CBitmapFont::WrapForTexture(const char* text, int32_t length, int32_t boxWidth, int32_t border,
                                 STextureLayout& out) const
{
  const int32_t borders = 2 * border;
  int32_t lineWidth = 0;
  int32_t wordWidth = 0;
  std::string word;
  std::string& wrapped = out.text;
  auto full = [&] { return static_cast<int32_t>(out.lineWidths.size()) >= MAX_LINES; };
  // The current word starts the next line.
  auto breakBeforeWord = [&] {
    wrapped += '\n';
    out.lineWidths.push_back(lineWidth - wordWidth);
    lineWidth = wordWidth;
  };
  // Once MAX_LINES widths are recorded, the rest of the text is no longer read.
  for (int32_t i = 0; i < length && !full(); ++i)
  {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    int32_t codeWidth = -1;
    // A formatting code is skipped as a unit and measured by what it shows: nothing for a colour,
    // the icon's width for an icon. The limits at length - 1 keep i inside a text that ends in the
    // middle of a code.
    if (m_Formatted)
    {
      const int32_t start = i;
      if (c == CODE_COLOUR && i + 1 < length && text[i + 1] == '[')
      {
        while (i + 1 < length && text[i] != ']')
          ++i;
        codeWidth = 0;
      }
      else if (c == CODE_COLOUR || c == '$')
      {
        i = std::min(i + 1, length - 1);
        codeWidth = 0;
      }
      else if (c == '@')
      {
        i = std::min(i + 3, length - 1);
        codeWidth = GetTagIconWidth();
      }
      else if (c == CODE_NAMED_ICON)
      {
        while (i + 1 < length && IsNameLetter(text[i + 1]))
          ++i;
        codeWidth = GetNamedIconWidth();
      }
      else if (c == CODE_MONEY_ICON)
        codeWidth = MONEY_ICON_WIDTH;
      else if (c == '{')
      {
        i = std::min(i + 2, length - 1);
        codeWidth = SMALL_ICON_WIDTH;
      }
      if (codeWidth >= 0)
      {
        // The code joins the current word with all its characters, so a line break can't fall
        // inside it.
        word.append(text + start, static_cast<size_t>(i - start + 1));
        lineWidth += codeWidth;
        wordWidth += codeWidth;
        // Breaks only if something precedes the word on this line; otherwise a word wider than the
        // box would leave an empty line before it.
        if (!wrapped.empty() && lineWidth + borders >= boxWidth && lineWidth > wordWidth)
          breakBeforeWord();
        continue;
      }
    }
    const BitmapGlyph* glyph = m_Glyphs[c].get();
    word += text[i];
    // A character without a glyph stays in the text but adds no width, just as the drawing loop
    // skips it. Carriage return and line feed each end a line, so the pair makes two.
    if (glyph == nullptr)
    {
      if (c != '\n' && c != '\r')
        continue;
      // A line already too wide ends before its last word, and the word makes a line of its own.
      if (!wrapped.empty() && lineWidth + borders >= boxWidth && lineWidth > wordWidth)
        breakBeforeWord();
      wrapped += word;
      word.clear();
      out.lineWidths.push_back(lineWidth);
      lineWidth = wordWidth = 0;
      continue;
    }
    const int32_t advance = Advance(text, i, length);
    lineWidth += advance;
    wordWidth += advance;
    // A glyph without height ends the word. Its own advance has been added by now, so trailing
    // blank space counts towards the limit.
    if (glyph->height != 0)
      continue;
    if (!wrapped.empty() && lineWidth + borders >= boxWidth && lineWidth > wordWidth)
      breakBeforeWord();
    wrapped += word;
    word.clear();
    wordWidth = 0;
  }
  // The last line has no break to close it. Empty text still yields one line of width 0, and so
  // one line of height. The test is > here, so a last line that fills the box exactly stays whole,
  // while the tests in the loop would break it.
  if (!full())
  {
    if (!wrapped.empty() && lineWidth + borders > boxWidth && lineWidth > wordWidth)
      breakBeforeWord();
    wrapped += word;
    out.lineWidths.push_back(lineWidth);
  }
  for (int32_t width : out.lineWidths)
    out.widest = std::max(out.widest, width);
}

// Returns the texture drawn into, which is the one passed in if its size still fits. Whenever null
// comes back, the passed texture has been released, so the caller must replace its pointer with
// the result. On entry contentSize holds the size of the background image; on success it holds the
// size of the drawn content.
IDirect3DTexture9* CBitmapFont::RenderTextTexture(IDirect3DTexture9* texture, CPoint<int32_t>& textureSize,
                                                  CPoint<int32_t>& contentSize, const char* text,
                                                  int32_t backgroundTexture, int32_t boxWidth, int32_t boxHeight,
                                                  const CPoint<int32_t>& border, int32_t alignment, bool fixedBox,
                                                  int32_t frames, int32_t unused)
{
  if (text == nullptr)
    text = "";
  IDirect3DBaseTexture9* background = nullptr;
  if (m_Graphics != nullptr && backgroundTexture >= 0)
    background = m_Graphics->GetTextureHandler().GetTexture(backgroundTexture);
  if (m_Graphics == nullptr || (text[0] == '\0' && background == nullptr))
  {
    if (texture != nullptr)
      texture->Release();
    return nullptr;
  }
  // Without its page the text is left out; a background is still drawn.
  IDirect3DBaseTexture9* page = m_Graphics->GetTextureHandler().GetTexture(m_PageTexture);
  if (page == nullptr)
    text = "";
  frames = std::max(frames, 1);
  // Decided before the default width is filled in, so that a missing boxWidth does not count as a
  // given one.
  const bool fixed = fixedBox || (boxWidth != 0 && boxHeight != 0);
  if (boxWidth == 0)
    boxWidth = DEFAULT_WRAP_WIDTH;

  STextureLayout layout;
  WrapForTexture(text, static_cast<int32_t>(std::strlen(text)), boxWidth, border.x, layout);
  const int32_t textHeight = static_cast<int32_t>(layout.lineWidths.size()) * m_LineHeight;
  // Kept because contentSize is overwritten just below, while the background mesh still needs the
  // image's size.
  const CPoint<int32_t> imageSize = contentSize;
  int32_t width = 0;
  int32_t height = 0;
  if (fixed)
  {
    width = boxWidth;
    height = boxHeight != 0 ? boxHeight : textHeight + 2 * border.y;
    // A box of 100x40 with a border of 5x4 and 2 frames gives a content size of 190x36. The
    // texture is sized from the full 200x40 instead and becomes 256x64.
    contentSize = CPoint<int32_t>((width - border.x) * frames, boxHeight != 0 ? boxHeight - border.y : height);
  }
  else
  {
    width = layout.widest + 2 * border.x;
    height = textHeight + 2 * border.y;
    contentSize = CPoint<int32_t>(width, height);
  }
  textureSize = CPoint<int32_t>(PowerOfTwo(width * frames), PowerOfTwo(height));

  IDirect3DDevice9* device = m_Graphics->GetDevice();
  if (texture != nullptr)
  {
    // Any difference in size, or a failed query, gives up the old texture and creates a new one.
    D3DSURFACE_DESC desc{};
    if (FAILED(texture->GetLevelDesc(0, &desc)) || static_cast<int32_t>(desc.Width) != textureSize.x ||
        static_cast<int32_t>(desc.Height) != textureSize.y)
    {
      texture->Release();
      texture = nullptr;
    }
  }
  // Direct3D 9 render targets must live in the default pool, so these textures have to be released
  // before the device is reset.
  if (texture == nullptr &&
      FAILED(device->CreateTexture(static_cast<UINT>(textureSize.x), static_cast<UINT>(textureSize.y), 1,
                                   D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr)))
    return nullptr;
  IDirect3DSurface9* surface = nullptr;
  // Everything that can fail is done before device state is changed, so this exit has only
  // references to give back.
  if (FAILED(texture->GetSurfaceLevel(0, &surface)) || !MakeGlyphQuad())
  {
    if (surface != nullptr)
      surface->Release();
    texture->Release();
    return nullptr;
  }

  // What the caller drew with comes back afterwards: target, viewport and transforms.
  IDirect3DSurface9* savedTarget = nullptr;
  // Adds a reference to the target, which is released after it has been set again.
  device->GetRenderTarget(0, &savedTarget);
  D3DVIEWPORT9 savedViewport{};
  device->GetViewport(&savedViewport);
  Matrix4 savedWorld;
  Matrix4 savedView;
  Matrix4 savedProjection;
  device->GetTransform(D3DTS_WORLD, &savedWorld);
  device->GetTransform(D3DTS_VIEW, &savedView);
  device->GetTransform(D3DTS_PROJECTION, &savedProjection);

  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetDepthStencilSurface(nullptr);
  device->SetRenderTarget(0, surface);
  // Inside a frame the scene is already begun.
  const bool ownScene = SUCCEEDED(device->BeginScene());
  device->Clear(0, nullptr, D3DCLEAR_TARGET, TRANSPARENT_CLEAR, 1.0f, 0);
  const Matrix4 identity = Matrix4::Identity();
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  Matrix4 projection;
  // One unit is one pixel with the origin at the lower left, so y grows upwards and each new text
  // line lowers penY.
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(textureSize.x), 0.0f,
                             static_cast<float>(textureSize.y), 0.0f, 1.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetFVF(TEXTURED_FVF);

  if (background != nullptr)
  {
    // Used when the texture can't report its size: the image is then taken to fill it, and u and v
    // run to 1.
    CPoint<int32_t> backgroundSize = imageSize;
    if (auto* image = dynamic_cast<IDirect3DTexture9*>(background))
    {
      D3DSURFACE_DESC desc{};
      if (SUCCEEDED(image->GetLevelDesc(0, &desc)))
        backgroundSize = CPoint<int32_t>(static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height));
    }
    // The mesh covers the whole content size, so a strip gets one background across its frames
    // rather than one for each.
    const std::array<STexturedVertex, 54> mesh =
        BuildBackgroundMesh(contentSize, border, textureSize.y, imageSize, backgroundSize);
    // Without blending the background replaces the cleared texels, alpha included, instead of
    // mixing with them.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTexture(0, background);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 18, mesh.data(), sizeof(STexturedVertex));
  }

  // Colour is the page texel times the texture factor, while alpha comes from the page alone.
  // Changing the text colour therefore takes one render state, and the alpha byte of a colour has
  // no effect: 255, or 0x000000FF, still draws opaque blue where the page is opaque.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_TEXTUREFACTOR, m_Colour);
  device->SetTexture(0, page);

  // In a fixed box with a background the text is centred vertically: a height of 40, text of 20
  // and a texture of 64 put the top at 54. Otherwise it starts one border below the texture's top.
  const int32_t top = fixed && background != nullptr ? textureSize.y - (height - textHeight) / 2
                                                     : textureSize.y - border.y;
  // Only a fixed box is aligned. For a box of 100, a border of 5 and a line of 40, centring starts
  // at 30 and right alignment at 54. A line beyond the recorded widths, possible when wrapping
  // stopped at MAX_LINES, counts as width 0.
  auto lineStart = [&](size_t line) {
    if (!fixed)
      return border.x;
    const int32_t lineWidth = line < layout.lineWidths.size() ? layout.lineWidths[line] : 0;
    if (alignment == 2)
      return Half(boxWidth) - Half(lineWidth);
    if (alignment == 1)
      return boxWidth - border.x - 1 - lineWidth;
    return border.x;
  };
  const std::string& drawn = layout.text;
  const int32_t length = static_cast<int32_t>(drawn.size());
  for (int32_t frame = 0; frame < frames; ++frame)
  {
    const int32_t shift = frame * boxWidth;
    // Each frame starts again from the font's colour, so a colour code late in the text doesn't
    // tint the next copy.
    uint32_t colour = m_Colour;
    device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
    size_t line = 0;
    int32_t penX = shift + lineStart(line);
    int32_t penY = top;
    // Icons are drawn with a white factor to keep their own colours. Afterwards the text colour,
    // vertex format and page are set again, because the following glyphs depend on them.
    auto icon = [&](auto draw) {
      device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
      draw();
      device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
      device->SetFVF(TEXTURED_FVF);
      device->SetTexture(0, page);
    };
    for (int32_t i = 0; i < length; ++i)
    {
      const uint8_t c = static_cast<uint8_t>(drawn[i]);
      if (m_Formatted)
      {
        if (c == CODE_COLOUR && i + 1 < length)
        {
          const uint8_t code = static_cast<uint8_t>(drawn[++i]);
          if (code == '[')
          {
            std::string digits;
            // Stops in front of the closing bracket, which the increment below then skips. If the
            // bracket is missing, i reaches length and the frame ends.
            while (i + 1 < length && drawn[i + 1] != ']')
              digits += drawn[++i];
            ++i;
            colour = ParseColourNumber(digits);
          }
          else if (code == CODE_RESET_COLOUR)
            colour = m_Colour;
          else
            ColorCodeTable::Find(code, colour);
          device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
          continue;
        }
        if (c == '@')
        {
          // Zero-filled, so the tag stays terminated even when the text ends before three letters.
          char tag[4] = {};
          for (int32_t k = 0; k < 3 && i + 1 < length; ++k)
            tag[k] = drawn[++i];
          icon([&] { DrawTagIcon(tag, penX, penY); });
          penX += GetTagIconWidth();
          continue;
        }
        if (c == '{')
        {
          int32_t number = 0;
          // Two decimal digits follow: '1' and '2' give 12.
          for (int32_t k = 0; k < 2 && i + 1 < length; ++k)
            number = number * 10 + (drawn[++i] - '0');
          icon([&] { DrawIcon(3, penX, penY, number, m_Base); });
          penX += SMALL_ICON_WIDTH;
          continue;
        }
        if (c == CODE_NAMED_ICON)
        {
          std::string name;
          while (i + 1 < length && IsNameLetter(drawn[i + 1]))
            name += drawn[++i];
          icon([&] { DrawNamedIcon(CString(name.c_str()), penX, penY); });
          penX += GetNamedIconWidth();
          continue;
        }
        if (c == CODE_MONEY_ICON)
        {
          icon([&] { DrawIcon(0, penX, penY, 0, m_Base); });
          penX += MONEY_ICON_WIDTH;
          continue;
        }
      }
      if (c == '\n' || c == '\r')
      {
        penY -= m_LineHeight;
        // Breaks added by the wrapping and those of the original text both come through here,
        // which keeps line in step with lineWidths.
        penX = shift + lineStart(++line);
        continue;
      }
      const BitmapGlyph* glyph = m_Glyphs[c].get();
      if (glyph == nullptr)
        continue;
      if (glyph->height != 0)
      {
        const SGlyphQuad quad = MakeQuad(*glyph, static_cast<float>(penX) + GLYPH_EDGE,
                                         static_cast<float>(penY) + GLYPH_EDGE, m_PageSize);
        if (auto* vertices = static_cast<STexturedVertex*>(m_GlyphQuad->LockVertices()))
        {
          // Strip order is lower left, lower right, upper left, upper right. The lower corners
          // take v1 because v grows downwards while y grows upwards. The same four vertices serve
          // every glyph, so each must be drawn before the next lock.
          vertices[0] = {quad.left, quad.bottom, TEXT_Z, quad.u0, quad.v1};
          vertices[1] = {quad.right, quad.bottom, TEXT_Z, quad.u1, quad.v1};
          vertices[2] = {quad.left, quad.top, TEXT_Z, quad.u0, quad.v0};
          vertices[3] = {quad.right, quad.top, TEXT_Z, quad.u1, quad.v0};
          m_GlyphQuad->UnlockVertices();
          m_GlyphQuad->Draw(device);
        }
      }
      // Must remain the same measure that WrapForTexture uses, or lines would no longer match
      // their recorded widths. It also applies to glyphs without height, which draw nothing.
      penX += Advance(drawn.c_str(), i, length);
    }
  }

  if (ownScene)
    device->EndScene();
  device->SetRenderTarget(0, savedTarget);
  if (savedTarget != nullptr)
    savedTarget->Release();
  IDirect3DSurface9* depth = nullptr;
  if (SUCCEEDED(device->GetDepthStencilSurface(&depth)))
  {
    device->SetDepthStencilSurface(depth);
    depth->Release();
  }
  surface->Release();
  // Has to follow SetRenderTarget, which resets the viewport to the whole target.
  device->SetViewport(&savedViewport);
  device->SetTransform(D3DTS_WORLD, &savedWorld);
  device->SetTransform(D3DTS_VIEW, &savedView);
  device->SetTransform(D3DTS_PROJECTION, &savedProjection);
  // Filters, stage 0 and the texture factor go to fixed values, not to saved ones; a caller that
  // works with others must set them again.
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
  return texture;
}
