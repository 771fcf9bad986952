// The achievement library's interfaces as the overlay calls them, and our own least back end behind them: a
// store of one text file per profile in a folder of the virtual file system's write folder, a UI provider on
// the device layer, and an achievement UI that draws its achievements' state in a plain panel. Another back
// end replaces the three factories.
#pragma once

#include <cstdint>
#include <set>
#include <string>

class IDirect3DDevice9;

namespace zorconnect
{
// Where unlocked achievements are kept, profile by profile.
class IConnectDataAPI
{
public:
  virtual ~IConnectDataAPI() = default;
  virtual bool IsUnlocked(const char* profile, const char* name) = 0;
  // False when the store could not write it.
  virtual bool Unlock(const char* profile, const char* name) = 0;
  // The unlocked names of the profile, sorted.
  virtual std::set<std::string> GetUnlocked(const char* profile) = 0;
};

// What the achievement UI draws with.
class UIProvider
{
public:
  virtual ~UIProvider() = default;
  virtual IDirect3DDevice9* GetDevice() = 0;
};

// Digests data the library asks to have checked.
class IChecksumReporter
{
public:
  virtual ~IChecksumReporter() = default;
  // 32 lower-case hexadecimal digits and a terminating zero into a buffer of GetChecksumSize bytes.
  virtual void GetChecksumText(char* buffer) = 0;
  virtual int32_t GetChecksumSize() = 0;
};

// The overlay's window onto the library, in the order of the library's virtual operations.
class AchievementUI
{
public:
  static constexpr int32_t STATE_ACTIVE = 1;

  // The provider and the store are the UI's and go with it.
  virtual ~AchievementUI() = default;
  virtual int32_t GetState() = 0;
  virtual void Draw() = 0;
  // Shows the list.
  virtual void Open() = 0;
  virtual void Unlock(const char* name) = 0;
  // False once the device was lost since the UI was made: it must be made again.
  virtual bool IsDeviceValid() = 0;
  virtual void Update(double seconds) = 0;
  // Before each test of the pending list.
  virtual void BeginTest() = 0;
  // Reads the store again.
  virtual void Refresh() = 0;
  // Forgets every notice waiting to be shown.
  virtual void ClearNotices() = 0;
  // Answers the page shown.
  virtual int32_t SetPage(int32_t page) = 0;
  virtual void Key(int32_t code) = 0;
  // True while the achievement may still be unlocked.
  virtual bool IsLocked(const char* name) = 0;
  virtual bool TakesInput() = 0;
  virtual void Hide() = 0;
  // A line shown at the panel's head.
  virtual void Notify(const char* text) = 0;
  // Writes what the store holds.
  virtual void Flush() = 0;
  virtual void Close() = 0;
  // The window's pointer and characters while the UI is shown.
  virtual void MouseMove(int32_t x, int32_t y) = 0;
  virtual void MouseButton(bool down) = 0;
  virtual void Character(int32_t code) = 0;
};

// Codes of Key.
enum EKeyCode : int32_t
{
  KEY_HOME = 0,
  KEY_END = 1,
  KEY_LEFT = 2,
  KEY_RIGHT = 3,
  KEY_DELETE = 4,
  KEY_BACKSPACE = 5,
  KEY_TAB = 6,
  KEY_ENTER = 7,
};

// The store: "<folder>/<profile>.txt" in the write folder, one unlocked name a line (a leading "./" of the
// folder is dropped).
IConnectDataAPI* CreateFolderBackedDataAPI(const char* folder);
// Null for a null device.
UIProvider* CreateDX9Provider(IDirect3DDevice9* device);
// Takes the provider and the store (null for either makes nothing and deletes the other). The reporter is
// not owned and may be null.
AchievementUI* CreateAchievementUI(UIProvider* provider, const char* title, const char* second, const char* locale,
                                   IConnectDataAPI* store, IChecksumReporter* reporter);

// The three factories the overlay calls; unset members use ours.
struct SFactories
{
  IConnectDataAPI* (*createStore)(const char* folder) = nullptr;
  UIProvider* (*createProvider)(IDirect3DDevice9* device) = nullptr;
  AchievementUI* (*createUI)(UIProvider* provider, const char* title, const char* second, const char* locale,
                             IConnectDataAPI* store, IChecksumReporter* reporter) = nullptr;
};
// Installs other factories (tests, another back end); {} puts ours back.
void SetFactories(const SFactories& factories);
const SFactories& GetFactories();
} // namespace zorconnect
