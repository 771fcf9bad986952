// The achievement overlay: keeps the achievement library's UI, feeds it time and input, and tests the
// achievement definitions read from a file. Nothing in the game makes one; the application holds at most one.
#pragma once

#include "app/achievementlibrary.h"
#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>

class CClock;
class ScriptReader;

// What a definition is tested against; the engine knows nothing of it.
using AchievementArgument = const void*;

// An achievement as the library knows it by "name"; kinds derive from it. The member reader takes "name"
// and skips everything else.
class CAchievementDefinition : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }

  // Whether the achievement can be had at all for the argument (the pending list is rebuilt from these).
  virtual bool IsAvailable(AchievementArgument) const { return true; }
  // Whether its condition holds now.
  virtual bool IsFulfilled(AchievementArgument) const { return false; }
  virtual CString GetDescription() const { return {}; }

private:
  CString m_Name;
};

// Makes the definition for an entry of a definitions file (the entry's key token is the reader's current
// member); null skips the entry.
class CAchievementDefinitionFactory
{
public:
  virtual ~CAchievementDefinitionFactory() = default;
  virtual CAchievementDefinition* CreateDefinition(ScriptReader& reader) = 0;
};

// The checksum text handed to the library: the digest of two numbers' decimal texts, one after the other.
class CAchievementChecksumReporter : public zorconnect::IChecksumReporter
{
public:
  static constexpr int32_t CHECKSUM_SIZE = 33;

  CAchievementChecksumReporter(int32_t first, int32_t second) : m_First(first), m_Second(second) {}
  void GetChecksumText(char* buffer) override;
  int32_t GetChecksumSize() override { return CHECKSUM_SIZE; }

private:
  int32_t m_First;
  int32_t m_Second;
};

// What the second kind of checksum text asks of its owner, each time the text is made.
class CAchievementChecksumOwner
{
public:
  virtual ~CAchievementChecksumOwner() = default;
  virtual int32_t GetFirstChecksumNumber() const = 0;
  virtual int32_t GetSecondChecksumNumber() const = 0;
};

// An object whose text the second kind digests after the numbers, when it says so.
class CAchievementChecksumAddition
{
public:
  virtual ~CAchievementChecksumAddition() = default;
  virtual bool AddsChecksumText() const = 0;
  virtual CString GetChecksumAddition() const = 0;
};

// The second kind: the digest of the owner's two numbers' decimal texts and, when the addition says so, its
// text. Neither is owned; the addition may be null. Nothing in the game makes one.
class CAchievementOwnerChecksumReporter : public zorconnect::IChecksumReporter
{
public:
  CAchievementOwnerChecksumReporter(const CAchievementChecksumOwner& owner, const CAchievementChecksumAddition* addition)
      : m_Owner(owner), m_Addition(addition)
  {
  }
  void GetChecksumText(char* buffer) override;
  int32_t GetChecksumSize() override { return CAchievementChecksumReporter::CHECKSUM_SIZE; }

private:
  const CAchievementChecksumOwner& m_Owner;
  const CAchievementChecksumAddition* m_Addition;
};

class CAchievementOverlay
{
public:
  // A null folder is "./achievements" (the per-user folder's). The reporter is not owned. The library's UI is
  // made at once; when a factory fails there is none (HasUI), and an Error line says which.
  CAchievementOverlay(const char* folder, int32_t language, zorconnect::IChecksumReporter* reporter);
  CAchievementOverlay(const CAchievementOverlay&) = delete;
  CAchievementOverlay& operator=(const CAchievementOverlay&) = delete;
  // Deletes the definitions and the UI.
  ~CAchievementOverlay();

  bool HasUI() const { return m_UI != nullptr; }
  // The time since the last update, handed to the UI.
  void Update();
  // Home, End, Left, Right, Delete, Backspace, Tab and Enter go to the UI as its key codes, Escape closes it;
  // every other key is ignored.
  void HandleKey(int32_t virtualKey);
  // The window's characters above 13, the pointer's position and the left button, while the UI is shown.
  void HandleCharacter(int32_t code);
  void HandleMouseMove(int32_t x, int32_t y);
  void HandleMouseButton(bool down);
  // Makes the UI again when it reports a lost device, then draws it.
  void Render();

  // Until the end of the input: the next member's key text names a definition the factory makes, which reads
  // its block. The old definitions go first.
  void ReadDefinitions(CAchievementDefinitionFactory& factory, ScriptReader& reader);
  // The definitions available for the argument, in file order.
  void RebuildPending(AchievementArgument argument);
  void ClearPending() { m_Pending.RemoveAll(); }
  // The first definition of that exact name, unless it is pending already.
  void AddPending(const CString& name);
  // Unlocks the first pending definition that the UI still has locked and whose condition holds, and takes
  // it off the list: at most one a call.
  void CheckPending(AchievementArgument argument);
  // "No achievement with that name" when no definition has it.
  CString GetDescription(const CString& name) const;
  CAchievementOverlay& SetEnabled(bool enabled)
  {
    m_Enabled = enabled;
    return *this;
  }
  // The UI is shown and the overlay enabled.
  bool IsActive() const;
  const CList<CAchievementDefinition*>& GetPending() const { return m_Pending; }
  const CList<CAchievementDefinition*>& GetDefinitions() const { return m_Definitions; }
  const CString& GetDataFolder() const { return m_DataFolder; }
  const CString& GetProfile() const { return m_Profile; }

  // Handed to the UI unchanged (false, or nothing, without one).
  void Open();
  void Unlock(const CString& name);
  bool IsDeviceValid();
  void BeginTest();
  void Refresh();
  void ClearNotices();
  bool TakesInput() const;
  void Hide();
  void Notify(const CString& text);
  void Flush();
  // Pages below 14 are only answered; the UI is not asked.
  int32_t SetPage(int32_t page);

private:
  void CreateUI();
  void DeleteDefinitions();

  zorconnect::AchievementUI* m_UI = nullptr;
  CClock* m_Timer;
  CString m_Profile = "Default";
  CString m_DataFolder;
  CList<CAchievementDefinition*> m_Definitions;
  CList<CAchievementDefinition*> m_Pending;
  zorconnect::IChecksumReporter* m_Reporter;
  int32_t m_Language;
  bool m_Enabled = true;
};
