/*
 * Draws a text once into a texture and shows it on a flat quad. The free CreateMapText finds the
 * type by name, the type hands its texture registry to a new CMapText, and the constructor looks
 * for a texture under the text's name before it creates, registers and fills one. Render only
 * draws the finished quad, so a different text needs a new object.
 */
#include "graphics/maptexttype.h"

#include "gfx/texturehandler.h"
#include "graphics/patharrow.h"
#include "scene/graphicalobject.h"
#include "scene/graphics.h"
#include "scene/strip.h"
#include "scene/truetypefont.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The system face the map texts ask for stands in as this file of the game's fonts folder.
constexpr const char* FACE_FILE = "gfx/fonts/DejaVuSerif.ttf";
constexpr size_t LONG_TEXT = 12;
} // namespace

void CMapTextType::Load(CGraphics* graphics)
{
  // The argument wins over the constructor's graphics, which serves when null is passed.
  CGraphics* owner = graphics != nullptr ? graphics : m_Graphics;
  m_Textures = owner != nullptr ? &owner->GetTextureHandler() : nullptr;
}

CMapText* CMapTextType::CreateMapText(const Matrix4& world, const CString& text, uint32_t colour, float size)
{
  // Covers a text asked for before Load has run.
  if (m_Textures == nullptr && m_Graphics != nullptr)
    m_Textures = &m_Graphics->GetTextureHandler();
  return new CMapText(this, m_Graphics, m_Textures, world, text, colour, size);
}

int32_t MapTextFontHeight(const char* text, int32_t width)
{
  // A width of 128 gives 25. One word of more than 12 characters makes it 2500 / 102 = 24 and a
  // second 2400 / 102 = 23, each step dropping the fraction.
  int32_t height = width * 100 / 512;
  if (text == nullptr || std::strlen(text) <= LONG_TEXT)
    return height;
  std::istringstream words{std::string(text)};
  std::string word;
  // A long text made of short words keeps the full height.
  while (words >> word)
    if (word.size() > LONG_TEXT)
      height = height * 100 / 102;
  return height;
}

bool RenderTextToTexture(IDirect3DTexture9* texture, const CString& text, int32_t width, int32_t height,
                         uint32_t colour)
{
  if (texture == nullptr || width <= 0 || height <= 0)
    return false;
  // Zero is transparent black, so when the face does not open the texture is still written,
  // without any letters.
  std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  CTrueTypeFont font(nullptr);
  if (font.OpenFace(CString(FACE_FILE), static_cast<uint32_t>(MapTextFontHeight(text.GetCharPtr(), width))))
    font.DrawCentredText(texels.data(), width, height, text.GetCharPtr(), colour);
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0)))
    return false;
  // Copied row by row, as Pitch may be larger than the row's own bytes, 512 for a width of 128.
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * static_cast<size_t>(locked.Pitch),
                texels.data() + static_cast<size_t>(y) * static_cast<size_t>(width), static_cast<size_t>(width) * 4);
  texture->UnlockRect(0);
  return true;
}

CMapText::CMapText(CMapTextType* type, CGraphics* graphics, TextureHandler* textures, const Matrix4& world,
                   const CString& text, uint32_t colour, float size)
    : C3dVisibleObject(type), m_Graphics(graphics), m_Textures(textures), m_TextureName(text + "_MapText")
{
  SetWorldMatrix(world);
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr || textures == nullptr)
    return;
  // The name holds only the words, so the colour of the first text drawn with them stays for later
  // ones. The size goes into the quad and is each text's own.
  if (textures->FindLoaded(m_TextureName) == nullptr)
  {
    IDirect3DTexture9* texture = nullptr;
    // A managed texture can be locked and keeps its contents over a device reset.
    if (SUCCEEDED(device->CreateTexture(TEXTURE_WIDTH, TEXTURE_HEIGHT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        &texture, nullptr)))
    {
      // Registered before it is written, as the handler owns it from here.
      if (textures->AddTexture(m_TextureName, texture, TEXTURE_WIDTH, TEXTURE_HEIGHT) >= 0)
        RenderTextToTexture(texture, text, TEXTURE_WIDTH, TEXTURE_HEIGHT, colour);
    }
  }
  // Half the width and half the depth, in the 2 to 1 shape of the texture so that letters are not
  // stretched: size 10 gives a quad of 12 × 6.
  const float x = 0.6f * size;
  const float z = 0.3f * size;
  // Seen from above with +Z up the screen: the texture's top row at +Z.
  const std::vector<Vector3> points = {{-x, 0.0f, z}, {x, 0.0f, z}, {-x, 0.0f, -z},
                                       {-x, 0.0f, -z}, {x, 0.0f, z}, {x, 0.0f, -z}};
  const std::vector<std::vector<float>> coordinates = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f},
                                                       {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
  const std::vector<Vector3> normals(points.size(), Vector3{0.0f, 1.0f, 0.0f});
  m_Quad = graphics->CreateTexturedStrip(points, normals, coordinates, 0, m_TextureName, CString(), world);
}

// Defaulted here, where CStrip is a complete type, as the unique_ptr needs that to delete it.
CMapText::~CMapText() = default;

void CMapText::Render(CGraphics*, IDirect3DDevice9* device, const Matrix4*, float, uint16_t, int32_t)
{
  if (m_Quad == nullptr || device == nullptr)
    return;
  DWORD zTest = TRUE;
  DWORD zWrite = TRUE;
  device->GetRenderState(D3DRS_ZENABLE, &zTest);
  device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
  // Without the depth test, ground at or above the quad's height cannot hide the text.
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  DrawPrimitiveRecord(*m_Quad, m_Textures);
  device->SetRenderState(D3DRS_ZENABLE, zTest);
  device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
}

CMapText* CreateMapText(CGraphics& graphics, const CString& typeName, const Matrix4& world, const CString& text,
                        uint32_t colour, float size, CGraphicalObject* parent)
{
  auto* type = dynamic_cast<CMapTextType*>(graphics.FindObjectType(typeName));
  // Catches both an unknown name and a type of another class.
  if (type == nullptr)
    return nullptr;
  CMapText* text3d = type->CreateMapText(world, text, colour, size);
  if (parent != nullptr)
    text3d->AttachTo(parent);
  return text3d;
}
