/*
 * Writes screenshots, draws the map look and finds the file names for both. A screenshot goes from
 * a name search through a Direct3D surface copy to a PNG file, each device step running only if
 * the one before it succeeded. The map look needs no device: DrawMapLook walks the map's pixels,
 * asks ProvincePixel for the colour of a land province and returns the bitmap, while
 * FindMapLookName only supplies a name. Both name searches return an empty string when no number
 * is free, so the result must be tested before it is used as a path.
 */
#include "screens/screenshot.h"

#include "core/date.h"
#include "core/log.h"
#include "country/country.h"
#include "gfx/bitmap.h"
#include "gfx/color.h"
#include "files/virtualfilesystem.h"
#include "gfx/texturefile.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "state/gamestate.h"

#include <algorithm>
#include <array>
#include <string>

CString FindScreenshotName()
{
  // The lowest free number wins, so gaps are refilled: with Vak_1.png and Vak_3.png present, the
  // result is number 2.
  for (int32_t number = 1; number <= 9999; ++number)
  {
    const CString name = CString("Screenshots/Vak_") + CString(std::to_string(number).c_str()) + ".png";
    if (!VirtualFileSystem::Exists(name))
      return name;
  }
  return CString();
}

bool SaveScreenshot(CGraphics* graphics)
{
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return false;
  const CString name = FindScreenshotName();
  if (name.IsEmpty())
    return false;
  VirtualFileSystem::MakeDirectories(name);
  // The copy holds the game's picture: the back buffer's size.
  const D3DPRESENT_PARAMETERS& parameters = graphics->GetPresentParameters();
  IDirect3DSurface9* surface = nullptr;
  // Set anew before each step, so after a failure it names the call that result came from.
  const char* reason = "CreateOffscreenPlainSurface failed: ";
  // GetFrontBufferData delivers A8R8G8B8 whatever the display format is, so the surface must have
  // that format.
  HRESULT result = device->CreateOffscreenPlainSurface(parameters.BackBufferWidth, parameters.BackBufferHeight,
                                                       D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr);
  if (result == D3D_OK)
  {
    reason = "GetFrontBufferData failed: ";
    result = device->GetFrontBufferData(0, surface);
  }
  if (result == D3D_OK)
  {
    reason = "D3DXSaveSurfaceToFileA failed: ";
    result = D3DXSaveSurfaceToFileA(name.GetCharPtr(), D3DXIFF_PNG, surface, nullptr, nullptr);
  }
  if (surface != nullptr)
    surface->Release();
  if (result == D3D_OK)
    KLOG(LOG_KERNEL_RELEASE) << "Screenshot taken: " << name.GetCharPtr() << std::endl;
  else
  {
    KLOG(LOG_KERNEL_RELEASE) << "Failed taking screenshot: " << DXGetErrorString(result) << std::endl;
    KLOG(LOG_KESTREL_ERROR) << "Screenshot error.  " << reason << DXGetErrorString(result) << std::endl;
  }
  return true;
}

CString FindMapLookName(const CString& prefix, const CTorDate& date)
{
  const CString stem = CString("Screenshots/Vak_MAP_") + prefix + "_" + date.ToText() + "_";
  for (int32_t number = 1; number <= 9999; ++number)
  {
    const CString name = stem + CString(std::to_string(number).c_str()) + ".bmp";
    if (!VirtualFileSystem::Exists(name))
      return name;
  }
  return CString();
}

namespace
{
using CPixel = std::array<uint8_t, 3>;

// Blue, green, red, as a BMP stores them.
CPixel PixelOf(const CColor& colour, float factor = 1.0f)
{
  // Clamping first keeps the conversion to a byte in range. The fraction is dropped: 1.0 at factor
  // 0.75 gives 191.25 and is stored as 191.
  const auto byte = [factor](float component)
  { return static_cast<uint8_t>(std::clamp(component * factor, 0.0f, 1.0f) * 255.0f); };
  return {byte(colour.GetBlue()), byte(colour.GetGreen()), byte(colour.GetRed())};
}

constexpr CPixel WHITE{255, 255, 255};
constexpr CPixel BLACK{0, 0, 0};

CPixel ProvincePixel(const CProvince& province, const CGameState& state, bool humansOnly)
{
  const CCountry* owner = province.GetOwner().GetIndex() != 0 ? province.GetOwner().GetCountry() : nullptr;
  if (owner == nullptr)
    return BLACK;
  if (!humansOnly)
    return PixelOf(owner->GetColor());
  if (!state.IsAIControlled(owner->GetCountryTag()))
    return PixelOf(owner->GetColor());
  // Only one step up is followed: a puppet whose overlord is AI-controlled stays black, whoever
  // stands above that overlord.
  const CCountry* overlord = owner->IsPuppet() ? owner->GetOverlord().GetCountry() : nullptr;
  if (overlord != nullptr && !state.IsAIControlled(overlord->GetCountryTag()))
    return PixelOf(overlord->GetColor(), 0.75f);
  return BLACK;
}
} // namespace

CBitmap DrawMapLook(const CMap& map, const CGameState& state, bool humansOnly)
{
  CBitmap picture(map.GetWidth(), map.GetHeight(), 24);
  // One colour per province, worked out once: the map has millions of pixels and some thousand provinces.
  std::vector<CPixel> colours;
  // Kept apart from colours because white is also a finished result; without it, every sea pixel
  // would repeat the lookups.
  std::vector<bool> known;
  for (int32_t y = 0; y < map.GetHeight(); ++y)
    for (int32_t x = 0; x < map.GetWidth(); ++x)
    {
      const int32_t id = map.GetProvinceIdAt(x, y);
      CPixel pixel = WHITE;
      if (id > 0)
      {
        const size_t at = static_cast<size_t>(id);
        // Ids may turn up in any order: a first id of 500 makes both vectors 501 long, and lower
        // ids then fit.
        if (at >= known.size())
        {
          known.resize(at + 1, false);
          colours.resize(at + 1, WHITE);
        }
        if (!known[at])
        {
          const CProvinceTemplate* provinceTemplate = map.GetTemplate(id);
          const CProvince* province = state.GetProvince(id);
          // Sea provinces, and ids without a template or a province, keep the white given by
          // resize.
          if (provinceTemplate != nullptr && provinceTemplate->IsLand() && province != nullptr)
            colours[at] = ProvincePixel(*province, state, humansOnly);
          known[at] = true;
        }
        pixel = colours[at];
      }
      std::copy(pixel.begin(), pixel.end(), picture.GetPixelAddress(x, y));
    }
  return picture;
}
