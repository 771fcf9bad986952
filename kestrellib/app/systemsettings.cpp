/*
 * Moves the settings between memory and a keyword-based text file, and logs the machine's
 * description on loading. Load remembers the path, reads the file over the values already held,
 * falls back to SetDefaults when the reader counted errors, and only then logs the system and has
 * the graphics settings detect the adapter. Save writes to the remembered path through
 * WriteMembers, whose keywords match the cases in ReadMember, so a new setting needs an entry in
 * both.
 */
#include "app/systemsettings.h"

#include "core/exception.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "system/systeminformation.h"
#include "system/systeminterface.h"

#include <algorithm>

namespace
{
// A value outside the three listed gives "Unknown", so the log line always has a text.
const char* ArchitectureName(int32_t architecture)
{
  switch (architecture)
  {
  case SSystemInformation::ARCHITECTURE_X86:
    return "x86";
  case SSystemInformation::ARCHITECTURE_X64:
    return "x64";
  case SSystemInformation::ARCHITECTURE_ITANIUM:
    return "Intel Itanium";
  default:
    return "Unknown";
  }
}
} // namespace

CSystemSettings::CSystemSettings() = default;

void CSystemSettings::Load(const CString& path)
{
  // Kept before the existence check, so that a later Save has its target even when no file was
  // found. m_Loaded likewise means that Load was called, not that a file was read.
  m_FileName = path;
  m_Loaded = true;
  if (!path.IsEmpty() && VirtualFileSystem::Exists(path))
  {
    try
    {
      ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
      ReadFile(reader);
      // The reader's own report has cleared its list; its total still counts.
      if (reader.GetTotalErrorCount() > 0)
        SetDefaults();
    }
    catch (const CFileException& exception)
    {
      // Unreadable is treated as missing: the defaults stay.
      KLOG(LOG_KESTREL_ERROR) << exception.GetText() << std::endl;
    }
  }
  LogSystemInformation();
  // This follows the read, so the detection works on the graphics values from the file; done
  // earlier, the file's block would be read over its result.
  m_Graphics.DetectAdapter();
}

// Being const, it changes no setting; the path is the one from the last Load, or "settings.txt"
// before that.
void CSystemSettings::Save() const
{
  VirtualFile file(m_FileName, FileStream::TYPE_TEXT, true);
  ScriptWriter writer(&file, false);
  WriteMembers(writer);
}

// Load calls this virtually, so an override in a derived class also runs after a damaged read.
void CSystemSettings::SetDefaults()
{
  m_MasterVolume = 100.0f;
  m_SoundEffectsVolume = 100.0f;
  m_MusicVolume = 100.0f;
  m_ScrollSpeed = 50.0f;
  m_CameraRotationSpeed = 50.0f;
  m_ZoomSpeed = 50.0f;
  m_MouseSpeed = 50.0f;
  m_PauseOnEvent = true;
  m_CombatLog = false;
  m_DebugLog = false;
  m_IncomeLog = false;
  m_ImportantAssert = false;
}

void CSystemSettings::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_GUI, m_Gui);
  writer.WriteMember(KEYWORD_GRAPHICS, m_Graphics);
  writer.WriteMember(KEYWORD_MASTER_VOLUME, m_MasterVolume);
  writer.WriteMember(KEYWORD_SOUND_FX_VOLUME, m_SoundEffectsVolume);
  writer.WriteMember(KEYWORD_MUSIC_VOLUME, m_MusicVolume);
  writer.WriteMember(KEYWORD_SCROLL_SPEED, m_ScrollSpeed);
  writer.WriteMember(KEYWORD_CAMERA_ROTATION_SPEED, m_CameraRotationSpeed);
  writer.WriteMember(KEYWORD_ZOOM_SPEED, m_ZoomSpeed);
  writer.WriteMember(KEYWORD_MOUSE_SPEED, m_MouseSpeed);
  // Written only when off. A file without the key leaves the member at its initial true, so the
  // setting survives a save and a load into a new object either way.
  if (!m_PauseOnEvent)
    writer.WriteMember(KEYWORD_PAUSE_ON_EVENT, false);
  writer.WriteMember(KEYWORD_DEBUG_LOG, m_DebugLog);
  writer.WriteMember(KEYWORD_COMBAT_LOG, m_CombatLog);
  writer.WriteMember(KEYWORD_INCOME_LOG, m_IncomeLog);
  writer.WriteMember(KEYWORD_LOGISTICS_LOG, m_LogisticsLog);
  writer.WriteMember(KEYWORD_AI_LOG, m_AiLog);
  writer.WriteMember(KEYWORD_IMPORTANT_ASSERT, m_ImportantAssert);
  writer.WriteMember(KEYWORD_REVOLT_LOG, m_RevoltLog);
}

// Each key fills one member, so their order in the file is free and a member whose key is absent
// keeps its value.
void CSystemSettings::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_GUI:
    reader.ReadObject(m_Gui);
    break;
  case KEYWORD_GRAPHICS:
    reader.ReadObject(m_Graphics);
    break;
  case KEYWORD_MASTER_VOLUME:
    reader.ReadFloat(m_MasterVolume);
    break;
  case KEYWORD_SOUND_FX_VOLUME:
    reader.ReadFloat(m_SoundEffectsVolume);
    break;
  case KEYWORD_MUSIC_VOLUME:
    reader.ReadFloat(m_MusicVolume);
    break;
  case KEYWORD_SCROLL_SPEED:
    reader.ReadFloat(m_ScrollSpeed);
    break;
  case KEYWORD_CAMERA_ROTATION_SPEED:
    reader.ReadFloat(m_CameraRotationSpeed);
    break;
  case KEYWORD_ZOOM_SPEED:
    reader.ReadFloat(m_ZoomSpeed);
    break;
  case KEYWORD_MOUSE_SPEED:
    reader.ReadFloat(m_MouseSpeed);
    break;
  case KEYWORD_PAUSE_ON_EVENT:
    reader.ReadBool(m_PauseOnEvent);
    break;
  case KEYWORD_COMBAT_LOG:
    reader.ReadBool(m_CombatLog);
    break;
  case KEYWORD_DEBUG_LOG:
    reader.ReadBool(m_DebugLog);
    break;
  case KEYWORD_INCOME_LOG:
    reader.ReadBool(m_IncomeLog);
    break;
  case KEYWORD_LOGISTICS_LOG:
    reader.ReadBool(m_LogisticsLog);
    break;
  case KEYWORD_AI_LOG:
    reader.ReadBool(m_AiLog);
    break;
  case KEYWORD_IMPORTANT_ASSERT:
    reader.ReadBool(m_ImportantAssert);
    break;
  case KEYWORD_REVOLT_LOG:
    reader.ReadBool(m_RevoltLog);
    break;
  default:
    // Passed whole, a block to its matching brace, and not recorded.
    reader.SkipBlockTokens();
    break;
  }
}

// For example, 0.25 is stored as 1.0, while 40.0 is stored unchanged.
void CSystemSettings::SetZoomSpeed(float value) { m_ZoomSpeed = std::max(value, 1.0f); }

void CSystemSettings::SetScrollSpeed(float value) { m_ScrollSpeed = std::max(value, 5.0f); }

// After loading with a graphics size of 1280 by 720, the corner is (1310, 750).
CPoint<int32_t> CSystemSettings::GetWindowCorner() const
{
  if (!m_Loaded)
    return {1024, 768};
  return {m_Graphics.GetWidth() + 30, m_Graphics.GetHeight() + 30};
}

uint32_t CSystemSettings::MeasureCpuSpeed() { return GetSystem()->MeasureCpuSpeed(); }

uint64_t CSystemSettings::GetMemoryMegabytes(uint64_t bytes)
{
  constexpr uint64_t MEGABYTE = 1024 * 1024;
  // Adding 16 MB less one byte and then clearing the low four bits rounds up without passing an
  // exact multiple: 1000 MB becomes 1015 and then 1008, 1024 MB becomes 1039 and then 1024, and 0
  // bytes stays 0.
  return ((bytes + 16 * MEGABYTE - 1) / MEGABYTE) & ~uint64_t{15};
}

void CSystemSettings::LogSystemInformation() const
{
  SSystemInformation information;
  GetSystem()->GetSystemInformation(information);
  KLOG(LOG_KERNEL_RELEASE) << "System memory:   " << GetMemoryMegabytes(information.totalMemory) << "MB" << std::endl;
  // The speed is measured anew for this line, so each Load waits for the measurement.
  KLOG(LOG_KERNEL_RELEASE) << "CPU speed:       " << MeasureCpuSpeed() << "MHz" << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "Number of processors: " << information.processorCount << std::endl;
  KLOG(LOG_KERNEL_RELEASE) << "CPU type: " << ArchitectureName(information.architecture) << std::endl;
  // Only the low 16 bits of the build are printed: 0x12345 appears as 9029. The line is left out
  // when the system object supplies no operating system data.
  if (information.hasOperatingSystem)
    KLOG(LOG_KERNEL_RELEASE) << "OS: " << information.operatingSystem << " " << information.operatingSystemRelease
                             << "    Build: " << (information.build & 0xFFFF) << std::endl;
}
