/*
 * Puts a null-checked layer over the achievement library's UI and keeps the definitions that are
 * tested for unlocking. CreateUI assembles the UI from a data store, a drawing provider, the title
 * and the locale; the constructor calls it, and Render calls it again after a lost device.
 * m_Definitions owns what ReadDefinitions loads, while m_Pending only points into it, filled by
 * RebuildPending or AddPending and drained by CheckPending. Definitions are therefore read first,
 * then the pending list is filled, then it is checked repeatedly.
 */
#include "app/achievementoverlay.h"

#include "app/application.h"
#include "core/log.h"
#include "core/md5.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "system/windowmessages.h"
#include "text/textdatabase.h"

#include <string>

namespace
{
constexpr const char* DEFAULT_FOLDER = "./achievements";

struct SKeyCode
{
  int32_t virtualKey;
  int32_t code;
};

constexpr SKeyCode KEY_CODES[] = {
    {VK_HOME, zorconnect::KEY_HOME},   {VK_END, zorconnect::KEY_END},         {VK_LEFT, zorconnect::KEY_LEFT},
    {VK_RIGHT, zorconnect::KEY_RIGHT}, {VK_DELETE, zorconnect::KEY_DELETE},   {VK_BACK, zorconnect::KEY_BACKSPACE},
    {VK_TAB, zorconnect::KEY_TAB},     {VK_RETURN, zorconnect::KEY_ENTER},
};

// Pages the integer form answers itself.
constexpr int32_t FIRST_UI_PAGE = 14;

// Picks the factory set in SFactories, or the library's own when none is set. Both arguments must
// have the same function type, since T is deduced from both.
template <typename T> T* Or(T* given, T* ours) { return given != nullptr ? given : ours; }

// Writes the MD5 of the text as hex digits. The buffer must have room for CHECKSUM_SIZE
// characters, 32 digits and the terminator; no length is passed to check it.
void WriteDigest(const std::string& text, char* buffer)
{
  MD5 digest;
  digest.update(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()));
  digest.finalize();
  digest.hex_digest(buffer);
}
} // namespace

void CAchievementDefinition::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NAME)
    reader.ReadString(m_Name);
  else
    reader.SkipBlockTokens();
}

void CAchievementChecksumReporter::GetChecksumText(char* buffer)
{
  // No separator goes between the numbers: 12 and 34 digest the text "1234". A minus sign is part
  // of the text.
  WriteDigest(std::to_string(m_First) + std::to_string(m_Second), buffer);
}

void CAchievementOwnerChecksumReporter::GetChecksumText(char* buffer)
{
  std::string text = std::to_string(m_Owner.GetFirstChecksumNumber()) + std::to_string(m_Owner.GetSecondChecksumNumber());
  if (m_Addition != nullptr && m_Addition->AddsChecksumText())
  {
    const CString addition = m_Addition->GetChecksumAddition();
    text.append(addition.GetCharPtr(), static_cast<size_t>(addition.GetLength()));
  }
  WriteDigest(text, buffer);
}

// The folder, reporter and language must be set before CreateUI runs, because it reads all three
// from the members.
CAchievementOverlay::CAchievementOverlay(const char* folder, int32_t language, zorconnect::IChecksumReporter* reporter)
    : m_Timer(GetSystem()->CreateClock()), m_DataFolder(folder != nullptr ? folder : DEFAULT_FOLDER),
      m_Reporter(reporter), m_Language(language)
{
  m_Timer->Start();
  CreateUI();
}

CAchievementOverlay::~CAchievementOverlay()
{
  delete m_UI;
  DeleteDefinitions();
  delete m_Timer;
}

// Expects m_UI to be null on entry: the early return leaves the member as it was, so a stale
// pointer would survive a failure.
void CAchievementOverlay::CreateUI()
{
  const zorconnect::SFactories& factories = zorconnect::GetFactories();
  zorconnect::IConnectDataAPI* store =
      Or(factories.createStore, &zorconnect::CreateFolderBackedDataAPI)(m_DataFolder.GetCharPtr());
  IDirect3DDevice9* device = g_Graphics != nullptr ? g_Graphics->GetDevice() : nullptr;
  zorconnect::UIProvider* provider = Or(factories.createProvider, &zorconnect::CreateDX9Provider)(device);
  // Title and locale are kept in named locals so that the character pointers taken from them stay
  // valid during the factory call below.
  const CString title = GetApplication() != nullptr ? GetApplication()->GetTitle() : CString();
  const CString locale = GetLanguageLocaleCode(m_Language);
  if (store == nullptr || provider == nullptr)
  {
    // Only one of the two is named; when both are missing the line says "data store".
    KLOG(LOG_KESTREL_ERROR) << "Error: the achievement library made no " << (store == nullptr ? "data store" : "UI provider")
                            << "; no achievements are shown." << std::endl;
    // One of the two may have been made, and nothing else holds it yet. Deleting the null one does
    // nothing.
    delete store;
    delete provider;
    return;
  }
  m_UI = Or(factories.createUI, &zorconnect::CreateAchievementUI)(provider, title.GetCharPtr(), "", locale.GetCharPtr(),
                                                                   store, m_Reporter);
  if (m_UI == nullptr)
    KLOG(LOG_KESTREL_ERROR) << "Error: the achievement library made no achievement UI; no achievements are shown."
                            << std::endl;
}

void CAchievementOverlay::DeleteDefinitions()
{
  // The pending list holds the same pointers, so it is emptied before they are deleted.
  m_Pending.RemoveAll();
  for (CAchievementDefinition* definition : m_Definitions)
    delete definition;
  m_Definitions.RemoveAll();
}

void CAchievementOverlay::Update()
{
  // The time is read before the reset, so the UI gets the interval since the last call and not a
  // running total: calls at 0.5 and 0.75 seconds pass 0.5 and 0.25. The clock restarts even
  // without a UI, so time spent without one does not pile up.
  const double seconds = m_Timer->GetTime();
  m_Timer->Reset();
  m_Timer->Start();
  if (m_UI != nullptr)
    m_UI->Update(seconds);
}

void CAchievementOverlay::HandleKey(int32_t virtualKey)
{
  if (m_UI == nullptr)
    return;
  if (virtualKey == VK_ESCAPE)
  {
    m_UI->Close();
    return;
  }
  for (const SKeyCode& entry : KEY_CODES)
    if (entry.virtualKey == virtualKey)
    {
      m_UI->Key(entry.code);
      return;
    }
}

void CAchievementOverlay::HandleCharacter(int32_t code)
{
  // Backspace (8), Tab (9) and Enter (13) also arrive as characters, but HandleKey has already
  // passed them on as key codes; the limit keeps them from acting twice.
  if (m_UI != nullptr && code > 13)
    m_UI->Character(code);
}

void CAchievementOverlay::HandleMouseMove(int32_t x, int32_t y)
{
  if (m_UI != nullptr)
    m_UI->MouseMove(x, y);
}

void CAchievementOverlay::HandleMouseButton(bool down)
{
  if (m_UI != nullptr)
    m_UI->MouseButton(down);
}

void CAchievementOverlay::Render()
{
  if (m_UI != nullptr && !m_UI->IsDeviceValid())
  {
    delete m_UI;
    // Cleared before CreateUI, which may return without setting it. After such a failure m_UI
    // stays null and later calls neither draw nor try again.
    m_UI = nullptr;
    CreateUI();
  }
  if (m_UI != nullptr)
    m_UI->Draw();
}

void CAchievementOverlay::ReadDefinitions(CAchievementDefinitionFactory& factory, ScriptReader& reader)
{
  DeleteDefinitions();
  while (reader.NextToken())
  {
    // Copied now, because the factory and the block reading below may move the reader past the key
    // token.
    const CString name = reader.GetKeyToken().GetText();
    CAchievementDefinition* definition = factory.CreateDefinition(reader);
    if (definition == nullptr)
    {
      // The entry's value has to be passed over, or the next turn would take its tokens for a new
      // entry.
      reader.SkipValue();
      continue;
    }
    reader.ReadObject(*definition);
    // Set after the block is read, so the entry's key wins over a "name" member inside it.
    // Duplicate names are kept; the lookups by name find the first.
    definition->SetName(name);
    m_Definitions.Append(definition);
  }
  reader.ReportErrors();
}

void CAchievementOverlay::RebuildPending(AchievementArgument argument)
{
  m_Pending.RemoveAll();
  for (CAchievementDefinition* definition : m_Definitions)
    if (definition->IsAvailable(argument))
      m_Pending.Append(definition);
}

void CAchievementOverlay::AddPending(const CString& name)
{
  for (CAchievementDefinition* definition : m_Definitions)
    if (definition->GetName() == name)
    {
      // A definition stays at most once in the list, so a repeated call for the same name changes
      // nothing.
      if (m_Pending.Find(definition) == nullptr)
        m_Pending.Append(definition);
      return;
    }
}

void CAchievementOverlay::CheckPending(AchievementArgument argument)
{
  if (m_UI == nullptr)
    return;
  m_UI->BeginTest();
  for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
  {
    CAchievementDefinition* definition = *it;
    // The locked test comes first, so IsFulfilled is not run for an achievement the UI already has
    // unlocked; such a definition is passed over but stays pending.
    if (m_UI->IsLocked(definition->GetName().GetCharPtr()) && definition->IsFulfilled(argument))
    {
      m_UI->Unlock(definition->GetName().GetCharPtr());
      // Only the list entry goes; m_Definitions still owns the object. The return must follow at
      // once, because the iterator stands on the removed node. Three fulfilled definitions
      // therefore take three calls.
      m_Pending.RemoveAt(it.GetNode());
      return;
    }
  }
}

CString CAchievementOverlay::GetDescription(const CString& name) const
{
  for (const CAchievementDefinition* definition : m_Definitions)
    if (definition->GetName() == name)
      return definition->GetDescription();
  return "No achievement with that name";
}

// CApplication routes input by this, so SetEnabled(false) sends keys and clicks back to the game
// even while the UI is shown.
bool CAchievementOverlay::IsActive() const
{
  return m_UI != nullptr && m_UI->GetState() == zorconnect::AchievementUI::STATE_ACTIVE && m_Enabled;
}

void CAchievementOverlay::Open()
{
  if (m_UI != nullptr)
    m_UI->Open();
}

void CAchievementOverlay::Unlock(const CString& name)
{
  if (m_UI != nullptr)
    m_UI->Unlock(name.GetCharPtr());
}

bool CAchievementOverlay::IsDeviceValid() { return m_UI != nullptr && m_UI->IsDeviceValid(); }

void CAchievementOverlay::BeginTest()
{
  if (m_UI != nullptr)
    m_UI->BeginTest();
}

void CAchievementOverlay::Refresh()
{
  if (m_UI != nullptr)
    m_UI->Refresh();
}

void CAchievementOverlay::ClearNotices()
{
  if (m_UI != nullptr)
    m_UI->ClearNotices();
}

bool CAchievementOverlay::TakesInput() const { return m_UI != nullptr && m_UI->TakesInput(); }

void CAchievementOverlay::Hide()
{
  if (m_UI != nullptr)
    m_UI->Hide();
}

void CAchievementOverlay::Notify(const CString& text)
{
  if (m_UI != nullptr)
    m_UI->Notify(text.GetCharPtr());
}

void CAchievementOverlay::Flush()
{
  if (m_UI != nullptr)
    m_UI->Flush();
}

int32_t CAchievementOverlay::SetPage(int32_t page)
{
  // Page 13 comes straight back as 13, while 14 is the first one passed on. Without a UI each page
  // is returned as given.
  if (page < FIRST_UI_PAGE || m_UI == nullptr)
    return page;
  return m_UI->SetPage(page);
}
