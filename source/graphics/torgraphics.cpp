/*
 * Keeps the program's one graphics object behind a few free functions and draws the loading frame
 * that object can show without a scene. Construction registers a factory for each scripted object
 * type and loads the loading pictures; CreateElement later turns script keys into objects, with
 * bitmap fonts handled ahead of the base class. ShowLoadingScreen picks a picture and a quote,
 * draws both with the step's text, and presents the frame itself. The factories share the flag map
 * member by address, so the types they make depend on this object staying alive.
 */
#include "graphics/torgraphics.h"

#include "core/exception.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gfx/texturefile.h"
#include "gfx/vectormath.h"
#include "graphics/counter.h"
#include "graphics/maptexttype.h"
#include "graphics/masked3dflag.h"
#include "graphics/provinceobjects.h"
#include "graphics/shield.h"
#include "graphics/torbitmapfont.h"
#include "graphics/projection.h"
#include "graphics/unitarrow.h"
#include "graphics/weatherbillboard.h"
#include "scene/shadowmap.h"
#include "scene/font.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

namespace
{
// The holder is a function-local static, built on the first call, so its use does not depend on
// the order in which source files initialise their globals.
std::unique_ptr<CTorGraphics>& TheGraphics()
{
  static std::unique_ptr<CTorGraphics> graphics;
  return graphics;
}

TorGraphicsMaker& TheMaker()
{
  static TorGraphicsMaker maker;
  return maker;
}

// The game's object types whose classes come with their subsystems: their entries are passed over whole (none
// now).
bool IsPendingType(int32_t) { return false; }

// A texture from a file of the virtual file system with the loader's default options; null when the file
// cannot be read or is no picture.
IDirect3DTexture9* LoadTextureFile(IDirect3DDevice9* device, const CString& path)
{
  if (device == nullptr)
    return nullptr;
  std::vector<uint8_t> bytes;
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    // The length is checked before the resize: a negative value cast to size_t would ask for an
    // enormous buffer.
    const int32_t length = file.GetLength();
    if (length <= 0)
      return nullptr;
    bytes.resize(static_cast<size_t>(length));
    file.Read(bytes.data(), length);
  }
  catch (const CException&)
  {
    return nullptr;
  }
  IDirect3DTexture9* texture = nullptr;
  D3DXIMAGE_INFO info;
  // The managed pool lets Direct3D restore the picture after a device reset, so nothing here has
  // to reload it.
  if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()), D3DX_DEFAULT,
                                                 D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                 D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &texture)))
    return nullptr;
  return texture;
}

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

struct SLoadingVertex
{
  // The fields follow the order of D3DFVF_XYZ | D3DFVF_TEX1: three floats of position, then two of
  // texture coordinates, 12 + 8 = 20 bytes. ShowLoadingScreen passes this struct's size as the
  // stride, so a field added here must also change the FVF.
  float x, y, z;
  float u, v;
};
static_assert(sizeof(SLoadingVertex) == 20);

// The screen rectangle's left edge and width, as fractions of the back buffer's width.
constexpr float TEXT_LEFT = 0.3125f;
constexpr float TEXT_WIDTH = 0.359375f;
// The two tops are fractions of the screen's height. At 1280 x 720 the text starts at x 400, y 120
// and is 460 wide, and the quote starts at y 544.
constexpr float TEXT_TOP = 0.16666667f;
constexpr float QUOTE_TOP = 0.75555557f;
constexpr int32_t QUOTE_LINE_HEIGHT = 14;
constexpr int32_t QUOTE_HEIGHT_LIMIT = 100;
// The engine font's placement for a rectangle given in screen pixels from the top-left corner; the text-only
// call's empty rectangle leaves the placement to the font whatever this says.
constexpr int32_t LAYOUT_MODE = 0;
} // namespace

// Each factory captures this, so none may be called once the object is gone. The two flag types
// get the address of the still empty flag map, which LoadFlags fills later. The pictures come last
// because they need the device that the base constructor was given a window for.
CTorGraphics::CTorGraphics(HWND window, CGraphicsSettings* settings) : CGraphics(window, settings)
{
  RegisterElement(KEYWORD_PROVINCETYPE, [this] { return new CProvinceType(this); });
  RegisterElement(KEYWORD_PROVINCEWATERTYPE, [this] { return new CProvinceWaterType(this); });
  RegisterElement(KEYWORD_COUNTERTYPE, [this] { return new CCounterType(this); });
  RegisterElement(KEYWORD_MASKEDSHIELDTYPE, [this] { return new CMaskedSpriteType(this, &m_FlagTextureMap); });
  RegisterElement(KEYWORD_ARROWTYPE, [this] { return new CArrowType(this); });
  RegisterElement(KEYWORD_PROJECTIONTYPE, [this] { return new CProjectionType(this); });
  RegisterElement(KEYWORD_MASKED3DFLAG, [this] { return new CMasked3dFlagType(this, &m_FlagTextureMap); });
  RegisterElement(KEYWORD_WEATHERBILLBOARDTYPE, [this] { return new CWeatherBillboardType(this); });
  RegisterElement(KEYWORD_MAPTEXTTYPE, [this] { return new CMapTextType(this); });
  LoadLoadingScreens();
}

// The textures and the declaration are raw COM pointers, so clearing the vector would drop them
// without giving up their references. ReleaseLoadingScreens leaves slot 0 alone, which is why that
// slot is released here by hand before the vectors are emptied.
CTorGraphics::~CTorGraphics()
{
  m_ShadowMap.reset();
  m_FlagTextureMap.Release();
  if (m_HierarchyDeclaration != nullptr)
    m_HierarchyDeclaration->Release();
  m_HierarchyDeclaration = nullptr;
  ReleaseLoadingScreens();
  if (!m_LoadingTextures.empty() && m_LoadingTextures[0] != nullptr)
    m_LoadingTextures[0]->Release();
  m_LoadingTextures.clear();
  m_LoadingFiles.clear();
}

CPersistent* CTorGraphics::CreateElement(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_BITMAPFONT)
  {
    auto* font = new CTorBitmapFont(this);
    font->SetKeyword(key);
    return font;
  }
  if (IsPendingType(key))
  {
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    return nullptr;
  }
  return CGraphics::CreateElement(reader, key);
}

void CTorGraphics::RenderQueuedObjects()
{
  // Right after the engine's billboards.
  DrawWeatherBillboards(this);
  DrawQueuedCounters(this);
}

C3dObject* CTorGraphics::CreateProjection(const CString& typeName, CScene* parent, C3dObject*)
{
  return CreateObject(typeName, parent);
}

CShadowMap* CTorGraphics::GetShadowMap()
{
  if (m_ShadowMap == nullptr)
    m_ShadowMap = std::make_unique<CShadowMap>(this);
  return m_ShadowMap.get();
}

void CTorGraphics::LoadFlags() { m_FlagTextureMap.Load(*CCountryDataBase::GetInstance(), this); }

void CTorGraphics::LoadLoadingScreens()
{
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(LOADING_FOLDER, names, ".dds");
  m_LoadingFiles.assign(names.begin(), names.end());
  m_LoadingTextures.resize(m_LoadingFiles.size(), nullptr);
  // A slot that still holds a texture is passed over, so a call after ReleaseLoadingScreens
  // reloads slots 1 and up and keeps the picture in slot 0.
  for (size_t index = 0; index < m_LoadingFiles.size(); ++index)
    if (m_LoadingTextures[index] == nullptr)
      m_LoadingTextures[index] = LoadTextureFile(GetDevice(), CString(LOADING_FOLDER) + "/" + m_LoadingFiles[index]);
}

void CTorGraphics::ReleaseLoadingScreens()
{
  // Released slots become null but stay in the vector, so the slot count and the picture indices
  // do not shift.
  for (size_t index = 1; index < m_LoadingTextures.size(); ++index)
    if (m_LoadingTextures[index] != nullptr)
    {
      m_LoadingTextures[index]->Release();
      m_LoadingTextures[index] = nullptr;
    }
}

int32_t CTorGraphics::ChooseQuote()
{
  // A key that is missing or no number reads 0. With fewer than two there is no quote to choose: the divisor
  // below would be 0, or only quote 0 would be left, whose key is never written.
  const int32_t count = std::atoi(Localised("quotes_max").GetCharPtr());
  if (count < 2)
    return -1;
  CSimpleRandom random;
  // The seed function is asked again for each draw, so one that returns a constant gives the same
  // quote every time.
  if (m_QuoteSeed)
    random.Seed(m_QuoteSeed());
  else
    random.SeedFromTime();
  // The cast to unsigned keeps the remainder from being negative. With a quotes_max of 10 the
  // divisor is 9 and the result runs from 0 to 8, which DrawQuote turns into the keys
  // loading_quote_1 to loading_quote_9.
  const uint32_t value = static_cast<uint32_t>(random.GetInteger());
  return static_cast<int32_t>(value % static_cast<uint32_t>(count - 1));
}

void CTorGraphics::DrawQuote(int32_t width, int32_t height)
{
  // The value -1 comes from ChooseQuote when there is no quote to choose.
  if (m_CurrentQuote < 0)
    return;
  CFont* font = FindFont("Quotes_Font");
  if (font == nullptr)
    return;
  const CString quote = Localised("loading_quote_" + CString(std::to_string(m_CurrentQuote + 1).c_str()));
  const int32_t x = static_cast<int32_t>(static_cast<float>(width) * TEXT_LEFT);
  const int32_t lineWidth = static_cast<int32_t>(static_cast<float>(width) * TEXT_WIDTH);
  CString wrapped;
  font->WrapText(quote.GetCharPtr(), wrapped, lineWidth, QUOTE_HEIGHT_LIMIT, CPoint<int32_t>(0, 0), true, true);
  // The wrapped text ends each line in a newline; what follows the last one is the unfinished last line.
  float y = static_cast<float>(height) * QUOTE_TOP;
  const std::string& text = wrapped.GetStdString();
  size_t start = 0;
  // The test is <= so that the text after the last newline gets its turn. When no newline is left,
  // end becomes the size and start the size plus one, which ends the loop; an empty text makes one
  // pass and draws nothing.
  while (start <= text.size())
  {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty())
    {
      CPoint<int32_t> size;
      font->DrawString(line.c_str(), 0, LAYOUT_MODE, x, static_cast<int32_t>(y), lineWidth, QUOTE_LINE_HEIGHT, 0, 0,
                       size);
    }
    // An empty line is not drawn but still takes its 14 pixels, so a blank line between two others
    // leaves them 28 apart.
    y += static_cast<float>(QUOTE_LINE_HEIGHT);
    start = end + 1;
  }
}

void CTorGraphics::ShowLoadingScreen(const CString& text, bool fullScreen, bool advance)
{
  KLOG(LOG_KERNEL_RELEASE) << "Load text  " << text << std::endl;
  // The font is looked up until it is found and then kept, so a call made before the fonts are
  // read does not settle the matter.
  if (m_LoadingFont == nullptr)
    m_LoadingFont = FindFont("Loading_Font");
  CPoint<int32_t> outSize;
  // The text-only call neither begins a scene nor presents one; it leaves the picture, the quote
  // and the device's state as they were.
  if (!fullScreen)
  {
    if (m_LoadingFont != nullptr)
      m_LoadingFont->DrawString(text.GetCharPtr(), 2, LAYOUT_MODE, 0, 0, 0, 0, 0, 0, outSize);
    return;
  }
  const int32_t slots = static_cast<int32_t>(m_LoadingTextures.size());
  if (advance)
  {
    // Advancing stops at the last slot instead of starting over. With no slots this gives -1,
    // which the later check for a negative index puts right once there are pictures.
    ++m_CurrentPicture;
    if (m_CurrentPicture >= slots)
      m_CurrentPicture = slots - 1;
  }
  IDirect3DDevice9* device = GetDevice();
  CPoint<int32_t> screen;
  GetScreenSize(screen);
  const Matrix4 identity = Matrix4::Identity();
  Matrix4 projection;
  // The projection maps one unit to one pixel with the origin in the middle of the screen, and
  // accepts depths from 0 to 1; the quad lies at 0.5.
  D3DXMatrixOrthoLH(&projection, static_cast<float>(screen.x), static_cast<float>(screen.y), 0.0f, 1.0f);
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  BeginScene(false);
  Clear();
  // The frame is flat, as a 2D pass: no lighting, and the texts are not hidden behind the picture's depth.
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  if (!m_HalfSizeKnown)
  {
    m_HalfWidth = static_cast<float>(screen.x / 2);
    m_HalfHeight = static_cast<float>(screen.y / 2);
    m_HalfSizeKnown = true;
  }
  if (slots > 0)
  {
    if (m_CurrentPicture < 0)
      m_CurrentPicture = 0;
    // Looks for a slot that holds a texture, going round at most once. With three slots, slot 2
    // current and null, it tries slot 0 next. If all are null the index comes back to where it
    // began and a null texture is set.
    for (int32_t tried = 0; tried < static_cast<int32_t>(m_LoadingFiles.size()); ++tried)
    {
      if (m_LoadingTextures[static_cast<size_t>(m_CurrentPicture)] != nullptr)
        break;
      m_CurrentPicture = (m_CurrentPicture + 1) % slots;
    }
    device->SetTexture(0, m_LoadingTextures[static_cast<size_t>(m_CurrentPicture)]);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  }
  const float hw = m_HalfWidth;
  const float hh = m_HalfHeight;
  // The corners run round the rectangle, as a two-triangle fan needs. Since y points up here and v
  // points down in the texture, the lower corners carry v = 1.
  const SLoadingVertex quad[4] = {
      {-hw, -hh, 0.5f, 0.0f, 1.0f}, {hw, -hh, 0.5f, 1.0f, 1.0f}, {hw, hh, 0.5f, 1.0f, 0.0f}, {-hw, hh, 0.5f, 0.0f, 0.0f}};
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(SLoadingVertex));

  const int32_t x = static_cast<int32_t>(static_cast<float>(screen.x) * TEXT_LEFT);
  const int32_t width = static_cast<int32_t>(static_cast<float>(screen.x) * TEXT_WIDTH);
  if (m_LoadingFont != nullptr)
    m_LoadingFont->DrawString(text.GetCharPtr(), 2, LAYOUT_MODE, x,
                              static_cast<int32_t>(static_cast<float>(screen.y) * TEXT_TOP), width, 40, 0, 0, outSize);
  // A repeated call without advance keeps the quote on the screen, so it does not change while
  // only the step's text does.
  if (advance || m_CurrentQuote < 0)
    m_CurrentQuote = ChooseQuote();
  DrawQuote(screen.x, screen.y);
  EndScene();
  Present();
}

// The old object is destroyed before the new one is made, so two never share the window. The
// holder is set after construction has finished, so GetTorGraphics returns null to code that runs
// during it. The holder keeps ownership of what the maker returns; callers must not delete it.
CTorGraphics* CreateTorGraphics(HWND window, CGraphicsSettings& settings)
{
  std::unique_ptr<CTorGraphics>& graphics = TheGraphics();
  graphics.reset();
  if (!HasDirect3DFactory())
    return nullptr;
  if (const TorGraphicsMaker& maker = TheMaker())
    graphics.reset(maker(window, settings));
  else
    graphics = std::make_unique<CTorGraphics>(window, &settings);
  return graphics.get();
}

void SetTorGraphicsMaker(TorGraphicsMaker maker) { TheMaker() = std::move(maker); }

CTorGraphics* GetTorGraphics() { return TheGraphics().get(); }

void DestroyTorGraphics() { TheGraphics().reset(); }
