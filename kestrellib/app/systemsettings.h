// CSystemSettings: the engine's part of the player's settings file "settings.txt" (graphics, language,
// volumes, camera and mouse speeds, diagnostic switches), and the machine's description in the start-up log.
// The game's settings class derives from it and adds its own keys.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gfx/graphicssettings.h"
#include "gui/languagesetting.h"
#include "script/persistent.h"

#include <cstdint>

class CSystemSettings : public CPersistent
{
public:
  CSystemSettings();

  // Reads the file when it is on the search path (a missing one keeps the defaults, a damaged one is read as
  // far as it goes and then partly reset by SetDefaults), logs the machine as the system object (GetSystem)
  // describes it and lets the graphics settings check themselves against the hardware. The path is kept
  // for Save.
  void Load(const CString& path);
  // Writes every member to the kept path in the write folder, at the top level. Throws CFileException when
  // the file cannot be written.
  void Save() const;
  // Restores the volumes, the speeds, pause on event and the combat, debug and income logs; important
  // assert becomes off. The other switches, the graphics and language blocks and the path stay.
  virtual void SetDefaults();

  void WriteMembers(ScriptWriter& writer) const override;
  // Keys of neither this class nor a derived one are passed over without a read error: settings written by
  // another version never reset the player's choices.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // At least 1.0.
  void SetZoomSpeed(float value);
  // At least 5.0.
  void SetScrollSpeed(float value);

  float GetMasterVolume() const { return m_MasterVolume; }
  float GetSoundEffectsVolume() const { return m_SoundEffectsVolume; }
  float GetMusicVolume() const { return m_MusicVolume; }
  void SetMasterVolume(float volume) { m_MasterVolume = volume; }
  void SetSoundEffectsVolume(float volume) { m_SoundEffectsVolume = volume; }
  void SetMusicVolume(float volume) { m_MusicVolume = volume; }
  float GetScrollSpeed() const { return m_ScrollSpeed; }
  float GetCameraRotationSpeed() const { return m_CameraRotationSpeed; }
  float GetZoomSpeed() const { return m_ZoomSpeed; }
  float GetMouseSpeed() const { return m_MouseSpeed; }
  bool IsPauseOnEvent() const { return m_PauseOnEvent; }
  bool IsCombatLog() const { return m_CombatLog; }
  bool IsDebugLog() const { return m_DebugLog; }
  bool IsIncomeLog() const { return m_IncomeLog; }
  bool IsLogisticsLog() const { return m_LogisticsLog; }
  bool IsAiLog() const { return m_AiLog; }
  bool IsImportantAssert() const { return m_ImportantAssert; }
  bool IsRevoltLog() const { return m_RevoltLog; }
  CGraphicsSettings& GetGraphics() { return m_Graphics; }
  const CGraphicsSettings& GetGraphics() const { return m_Graphics; }
  CLanguageSetting& GetGui() { return m_Gui; }
  const CLanguageSetting& GetGui() const { return m_Gui; }
  bool IsLoaded() const { return m_Loaded; }
  const CString& GetFileName() const { return m_FileName; }
  const CString& GetModName() const { return m_ModName; }
  void SetModName(const CString& name) { m_ModName = name; }
  // The lower-right corner of the windowed main window: (1024, 768) until loaded, then the graphics size
  // plus 30 each way.
  CPoint<int32_t> GetWindowCorner() const;

  // The processor's clock in MHz, counted over one second by the system object (GetSystem).
  static uint32_t MeasureCpuSpeed();

  // The megabytes of the memory line: rounded up to a multiple of 16.
  static uint64_t GetMemoryMegabytes(uint64_t bytes);

private:
  void LogSystemInformation() const;

  CGraphicsSettings m_Graphics;
  CLanguageSetting m_Gui;
  float m_MasterVolume = 100.0f;
  float m_SoundEffectsVolume = 100.0f;
  float m_MusicVolume = 100.0f;
  float m_ScrollSpeed = 50.0f;
  float m_CameraRotationSpeed = 50.0f;
  float m_ZoomSpeed = 50.0f;
  float m_MouseSpeed = 50.0f;
  bool m_Loaded = false;
  bool m_PauseOnEvent = true;
  CString m_ModName;
  CString m_FileName = "settings.txt";
  bool m_CombatLog = false;
  bool m_DebugLog = false;
  bool m_IncomeLog = false;
  bool m_LogisticsLog = false;
  bool m_AiLog = false;
  bool m_ImportantAssert = true;
  bool m_RevoltLog = false;
};
