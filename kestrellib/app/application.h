// CApplication: the engine's application frame. It owns the main window, the keyboard and mouse, the current
// screen controller and the one main loop: each pass drains the window messages, applies the volumes,
// updates the sound fades, sets the mouse speed, gives the controller a frame and, between frames only,
// switches to a controller that was asked for. The game derives its application and implements Init.
#pragma once

#include "app/idler.h"
#include "app/windowinterface.h"
#include "core/point.h"
#include "core/string.h"
#include "script/persistent.h"
#include "script/version.h"

#include <cstdint>

class CAchievementOverlay;
class CGraphicsSettings;
class CKeyboard;
class CLanguageSetting;
class CMouse;
class CSystemSettings;
class SystemInterface;
namespace zorconnect
{
class IChecksumReporter;
}

class CApplication : public CPersistent
{
public:
  // Neither the system object (null: the installed one) nor the settings are owned. Makes the main window (hidden until InitDevices
  // when windowed), a CNullIdler and null devices. dataVersion: the program's data version record, which
  // InitDevices puts in force.
  CApplication(SystemInterface* system, CSystemSettings* settings, const CString& title, const CString& buildText,
               const CVersion& dataVersion);
  CApplication(const CApplication&) = delete;
  CApplication& operator=(const CApplication&) = delete;
  ~CApplication() override;

  // An application is never written out.
  void Write(ScriptWriter&) const override {}
  // "name" is the title; other members are ignored.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The window takes the title read; the first read of an application without a window makes it.
  void AfterRead() override;

  // The program's start-up; it calls InitDevices at its step "App Init".
  virtual void Init() = 0;
  // Once, before the first pass of the loop.
  virtual void PreRun() {}
  // The data version record.
  virtual const CVersion& GetVersion() const { return m_DataVersion; }
  // Lets the program's sessions execute their due commands; every screen controller calls it once a frame.
  virtual void UpdateSessions() {}

  // Shows the window, makes the keyboard and mouse and sets the data version record given at construction.
  void InitDevices();
  // The application takes the controller; it becomes current after the frame that runs (or the next one).
  // A second request before the switch deletes the first controller unstarted.
  void SetIdler(CIdler* idler);
  // Pins the main thread, runs passes until WM_QUIT and ends the process with status 0.
  [[noreturn]] void Run();
  // Run without the end of the process: returns when the loop ends.
  void RunLoop();
  // One pass of the loop; false when it took WM_QUIT or the loop had ended already.
  bool RunPass();

  // The window procedure: input becomes device updates and controller events.
  int64_t HandleWindowMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

  WindowHandle GetWindow() const { return m_Window; }
  CMouse* GetMouse() const { return m_Mouse; }
  CKeyboard* GetKeyboard() const { return m_Keyboard; }
  CSystemSettings* GetSettings() const { return m_Settings; }
  CGraphicsSettings& GetGraphicsSettings() const;
  CLanguageSetting& GetGuiSettings() const;
  CPoint<int32_t> GetScreenSize() const;
  bool IsFullScreen() const;
  bool IsActive() const { return m_Active; }
  // Around a load that holds the main loop (a tutorial chapter's save game): while it is set, presses reach no
  // device or controller, and when it is cleared the presses that came meanwhile are dropped, so that a click
  // made while the game loaded does not land on the screen that follows. Releases still arrive.
  void SetInputLoading(bool loading);
  bool IsInputLoading() const { return m_InputLoading; }
  const CString& GetTitle() const { return m_Title; }
  // The engine's record: the build's name and the data checksum, which sessions compare.
  CVersion& GetBuildVersion() { return m_BuildVersion; }
  const CVersion& GetBuildVersion() const { return m_BuildVersion; }
  CIdler* GetIdler() const { return m_CurrentIdler; }
  CIdler* GetPendingIdler() const { return m_PendingIdler; }
  bool IsIdlerSwitchPending() const { return m_SwitchPending; }

  // Deletes the overlay there is and makes one for the language and the data folder (null: "./achievements"
  // under the per-user folder), with the application's checksum reporter. Nothing in the game calls it. When
  // the achievement library makes no UI, its Error line stays the only trace and there is no overlay.
  void CreateAchievementUI(int32_t language, const char* folder);
  CAchievementOverlay* GetAchievementUI() const { return m_AchievementOverlay; }
  void DeleteAchievementUI();

protected:
  // The current controller stopped and deleted, and the waiting one deleted: while what they show still
  // exists (the derived application's GUI and graphics).
  void DestroyIdlers();
  void CreateMainWindow();

  CVersion m_BuildVersion;
  CVersion m_DataVersion;

private:
  void ChooseProcessor();
  void ApplyVolumes();
  void SwitchIdler();
  int64_t HandleKey(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
  void SendKey(int32_t key, uint32_t message);
  // client: the button message's own place in the client area; null when the message gives none.
  void SendMouseButton(int32_t action, int32_t button, const CPoint<int32_t>* client);
  // While it is shown, the overlay takes the left button, the pointer's moves, key presses and characters.
  bool IsOverlayVisible() const;

  CVersion m_InitDataVersion;
  CIdler* m_CurrentIdler;
  bool m_SwitchPending = false;
  CString m_Title;
  WindowHandle m_Window = nullptr;
  SystemInterface* m_System;
  CIdler* m_PendingIdler = nullptr;
  CMouse* m_Mouse;
  CKeyboard* m_Keyboard;
  CSystemSettings* m_Settings;
  bool m_Quit = false;
  bool m_Active = true;
  bool m_InputLoading = false;
  SWindowMessage m_LastMessage;
  // The volumes last given to the devices; -1 until the first pass applies both.
  float m_AppliedEffectsVolume = -1.0f;
  float m_AppliedMusicVolume = -1.0f;
  CAchievementOverlay* m_AchievementOverlay = nullptr;
  // Nothing sets it: the overlay gets null.
  zorconnect::IChecksumReporter* m_ChecksumReporter = nullptr;
};

// The application whose window was made last; null before.
CApplication* GetApplication();

// The procedure of the main window: the application's HandleWindowMessage.
int64_t ApplicationWindowProcedure(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// The one processor the main thread is pinned to, as a mask with one bit: of the n processors of the
// process mask, the (n / 2 + 1)-th from bit 0. 0 (no pinning) for one processor or none.
uint32_t ChooseMainProcessor(uint32_t processMask);

// The volumes of one pass from the settings' percentages: the single-precision factor 0.01, products in
// double precision, results stored as floats.
struct SVolumeLevels
{
  float master = 0.0f;
  float effects = 0.0f;
  float music = 0.0f;
};
SVolumeLevels ComputeVolumeLevels(float masterPercent, float effectsPercent, float musicPercent);
// The mouse device's speed (1 to 4) for the settings' mouse speed (0 to 100).
int32_t ComputeMouseSpeed(float mouseSpeedPercent);
