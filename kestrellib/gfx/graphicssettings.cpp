#include "gfx/graphicssettings.h"

#include "core/log.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
// Below 1 gives 256, above 4096 gives 4096, and the result is raised to a power of two.
int32_t CheckedShadowSize(int32_t size)
{
  if (size < 1)
    size = 256;
  if (size > 4096)
    size = 4096;
  int32_t power = 1;
  while (power < size)
    power *= 2;
  return power;
}
} // namespace

CGraphicsSettings::CGraphicsSettings(int32_t desktopWidth, int32_t desktopHeight)
{
  SetCheckedSize(desktopWidth, desktopHeight);
}

void CGraphicsSettings::SetCheckedSize(int32_t newWidth, int32_t newHeight)
{
  width = newWidth;
  height = newHeight;
  if (width < MIN_WIDTH)
  {
    KLOG(LOG_KESTREL_ERROR) << "Resolution width to low. Setting it to 1024." << std::endl;
    width = MIN_WIDTH;
  }
  if (height < MIN_HEIGHT)
  {
    KLOG(LOG_KESTREL_ERROR) << "Resolution height to low. Setting it to 768." << std::endl;
    height = MIN_HEIGHT;
  }
}

void CGraphicsSettings::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_SIZE:
  {
    CPoint<int32_t> size(width, height);
    reader.ReadIntPoint(size);
    SetCheckedSize(size.x, size.y);
    break;
  }
  case KEYWORD_REFRESHRATE:
    reader.ReadInt(refreshRate);
    break;
  case KEYWORD_FULLSCREEN:
    reader.ReadBool(fullScreen);
    break;
  case KEYWORD_SHADOWS:
    reader.ReadBool(shadows);
    break;
  case KEYWORD_SHADOWSIZE:
    if (reader.ReadInt(shadowSize))
      shadowSize = CheckedShadowSize(shadowSize);
    break;
  case KEYWORD_MULTI_SAMPLING:
    reader.ReadInt(multiSampling, 0, MAX_MULTI_SAMPLING);
    break;
  case KEYWORD_ANISOTROPIC_FILTERING:
    reader.ReadInt(anisotropicFiltering, 0, MAX_ANISOTROPY);
    break;
  case KEYWORD_GAMMA:
    reader.ReadFloat(gamma);
    break;
  case KEYWORD_ADAPTER:
    reader.ReadInt(adapter, 0, MAX_ADAPTER);
    break;
  case KEYWORD_VSYNC:
    reader.ReadBool(vsync);
    break;
  case KEYWORD_DEBUGMONITOR:
    reader.ReadBool(debugmonitor);
    break;
  // Options of earlier versions: read and forgotten.
  case KEYWORD_FIRSTRUN:
  case KEYWORD_ANTI_ALIAS_GEOMETRY:
  case KEYWORD_DYNAMIC_LIGHTS:
  {
    bool ignored = false;
    reader.ReadBool(ignored);
    break;
  }
  case KEYWORD_USERANISOTROPY:
  case KEYWORD_MULTISAMPLING:
  case KEYWORD_ANISOTROPICFILTERING:
  {
    int32_t ignored = 0;
    reader.ReadInt(ignored);
    break;
  }
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

void CGraphicsSettings::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteSize(CPoint<int32_t>(width, height));
  writer.WriteMember(KEYWORD_REFRESHRATE, refreshRate);
  writer.WriteMember(KEYWORD_FULLSCREEN, fullScreen);
  writer.WriteMember(KEYWORD_SHADOWS, shadows);
  writer.WriteMember(KEYWORD_SHADOWSIZE, shadowSize);
  writer.WriteMember(KEYWORD_MULTI_SAMPLING, multiSampling);
  writer.WriteMember(KEYWORD_ANISOTROPIC_FILTERING, anisotropicFiltering);
  writer.WriteMember(KEYWORD_GAMMA, gamma);
  if (adapter != 0)
    writer.WriteMember(KEYWORD_ADAPTER, adapter);
  if (!vsync)
    writer.WriteMember(KEYWORD_VSYNC, false);
  if (debugmonitor && adapter == 0)
    writer.WriteMember(KEYWORD_DEBUGMONITOR, true);
}
