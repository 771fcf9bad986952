/*
 * Keeps the names of unlocked achievements in a text file per profile and shows them as bars in a
 * panel on the Direct3D 9 device. The panel owns its provider and store: Unlock writes through the
 * store, then Refresh reads the names back into the list that drawing, keys and mouse work on,
 * while IsLocked asks the store itself. The factories set at the end are merely held for the
 * callers; the creation functions here do not consult them.
 */
#include "app/achievementlibrary.h"

#include "core/exception.h"
#include "core/string.h"
#include "files/virtualfilesystem.h"
#include "gfx/device.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zorconnect
{
namespace
{
SFactories s_Factories;

// A store with no file open between calls: every unlock writes the profile's whole file again.
class CFolderStore : public IConnectDataAPI
{
public:
  explicit CFolderStore(std::string folder) : m_Folder(std::move(folder)) {}

  bool IsUnlocked(const char* profile, const char* name) override { return GetUnlocked(profile).contains(name); }

  bool Unlock(const char* profile, const char* name) override
  {
    std::set<std::string> names = GetUnlocked(profile);
    // A name already in the file counts as success and saves the rewrite.
    if (!names.insert(name).second)
      return true;
    try
    {
      VirtualFile file(PathOf(profile), FileStream::TYPE_TEXT, true);
      for (const std::string& each : names)
        file.WriteString(CString(each + "\n"));
      return file.Flush();
    }
    catch (const CFileException&)
    {
      return false;
    }
  }

  std::set<std::string> GetUnlocked(const char* profile) override
  {
    std::set<std::string> names;
    const CString path = PathOf(profile);
    // No file yet means nothing unlocked, not a failure.
    if (!VirtualFileSystem::Exists(path))
      return names;
    std::string bytes;
    try
    {
      VirtualFile file(path, FileStream::TYPE_BINARY, false);
      // A negative length would turn into a huge size_t.
      bytes.resize(static_cast<size_t>(std::max(file.GetLength(), 0)));
      if (!bytes.empty())
        file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    catch (const CFileException&)
    {
      return names;
    }
    std::string_view rest(bytes);
    while (!rest.empty())
    {
      // For "A\nB" the first pass takes "A" and drops two characters. The second finds no line
      // end, so both limits fall back to the size, "B" is taken whole and the loop ends.
      const size_t end = std::min(rest.find('\n'), rest.size());
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(std::min(end + 1, rest.size()));
      // The file is written as text but read as bytes, so a line may end in "\r\n"; a kept '\r'
      // would make the name differ from the one asked for.
      if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
      if (!line.empty())
        names.emplace(line);
    }
    return names;
  }

private:
  CString PathOf(const char* profile) const { return CString(m_Folder + "/" + profile + ".txt"); }

  std::string m_Folder;
};

class CDeviceProvider : public UIProvider
{
public:
  // Holds its own reference until the destructor releases it. Copying is ruled out because a copy
  // would release without having added one.
  explicit CDeviceProvider(IDirect3DDevice9* device) : m_Device(device) { m_Device->AddRef(); }
  ~CDeviceProvider() override { m_Device->Release(); }
  CDeviceProvider(const CDeviceProvider&) = delete;
  CDeviceProvider& operator=(const CDeviceProvider&) = delete;
  IDirect3DDevice9* GetDevice() override { return m_Device; }

private:
  IDirect3DDevice9* m_Device;
};

// The member order must match the vertex format set in Draw: position with rhw, then the diffuse
// colour. The positions are screen pixels already, with rhw at 1.
struct SPanelVertex
{
  float x, y, z, rhw;
  D3DCOLOR colour;
};

// The profile every store call names: the library keeps one player's achievements.
constexpr const char* PROFILE = "Default";

// A panel at the top left: one bar per unlocked achievement, the selected one lighter.
class CPanelUI : public AchievementUI
{
public:
  CPanelUI(UIProvider* provider, IConnectDataAPI* store) : m_Provider(provider), m_Store(store) { Refresh(); }
  ~CPanelUI() override
  {
    delete m_Store;
    delete m_Provider;
  }
  CPanelUI(const CPanelUI&) = delete;
  CPanelUI& operator=(const CPanelUI&) = delete;

  int32_t GetState() override { return m_Shown ? STATE_ACTIVE : 0; }

  void Draw() override
  {
    if (!m_Shown || !IsDeviceValid())
      return;
    IDirect3DDevice9* device = m_Provider->GetDevice();
    std::vector<SPanelVertex> vertices;
    const float width = 240.0f;
    const float rows = static_cast<float>(m_Names.size());
    // The extra row leaves half a row above and below the bars. Two names give a panel from y = 16
    // to 88, with bars at 30 to 50 and 54 to 74.
    AddQuad(vertices, PANEL_LEFT, PANEL_TOP, width, ROW_HEIGHT * (rows + 1.0f), PANEL_COLOUR);
    for (size_t row = 0; row < m_Names.size(); ++row)
      AddQuad(vertices, PANEL_LEFT + 8.0f, PANEL_TOP + ROW_HEIGHT * (static_cast<float>(row) + 0.5f) + 2.0f,
              width - 16.0f, ROW_HEIGHT - 4.0f, static_cast<int32_t>(row) == m_Selected ? SELECTED_COLOUR : ROW_COLOUR);
    // The texture and vertex format are not put back afterwards, so later drawing has to set its
    // own.
    device->SetTexture(0, nullptr);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                            sizeof(SPanelVertex));
  }

  void Open() override
  {
    Refresh();
    m_Shown = true;
  }

  void Unlock(const char* name) override
  {
    m_Store->Unlock(PROFILE, name);
    // Reading back, rather than adding the name here, keeps the list to what the store really
    // holds.
    Refresh();
  }

  // The answer latches: after one failed test it stays false even when the device recovers. A loss
  // is noticed only if a call falls within it, and Draw makes that call only while the panel is
  // shown.
  bool IsDeviceValid() override
  {
    // A device that was lost dropped what a real back end would hold in its default pool.
    if (m_Provider->GetDevice()->TestCooperativeLevel() != D3D_OK)
      m_Lost = true;
    return !m_Lost;
  }

  void Update(double seconds) override { m_Seconds += seconds; }
  void BeginTest() override {}
  void Refresh() override
  {
    const std::set<std::string> names = m_Store->GetUnlocked(PROFILE);
    m_Names.assign(names.begin(), names.end());
    // An empty list gives -1, no selection. The selection is an index, not a name: with B and D
    // listed and 1 selected, unlocking A moves it from D to B.
    m_Selected = std::min(m_Selected, static_cast<int32_t>(m_Names.size()) - 1);
  }
  void ClearNotices() override { m_Notice.clear(); }
  int32_t SetPage(int32_t page) override { return m_Page = page; }

  void Key(int32_t code) override
  {
    // -1 for an empty list, where min(0, last) also yields -1, so the keys cannot select a row
    // that does not exist. From -1 with names present, left and right both go to row 0.
    const int32_t last = static_cast<int32_t>(m_Names.size()) - 1;
    switch (code)
    {
    case KEY_HOME:
      m_Selected = std::min(0, last);
      break;
    case KEY_END:
      m_Selected = last;
      break;
    case KEY_LEFT:
      m_Selected = std::max(std::min(0, last), m_Selected - 1);
      break;
    case KEY_RIGHT:
    case KEY_TAB:
      m_Selected = std::min(last, m_Selected + 1);
      break;
    default:
      break;
    }
  }

  bool IsLocked(const char* name) override { return !m_Store->IsUnlocked(PROFILE, name); }
  bool TakesInput() override { return m_Shown; }
  void Hide() override { m_Shown = false; }
  void Notify(const char* text) override { m_Notice = text; }
  void Flush() override {}
  void Close() override { m_Shown = false; }
  void MouseMove(int32_t x, int32_t y) override
  {
    // The inverse of the row placement in Draw: y = 54 gives 38 / 24 - 0.5, about 1.08, so row 1.
    // Changing the layout there means changing this too.
    const int32_t row = static_cast<int32_t>((static_cast<float>(y) - PANEL_TOP) / ROW_HEIGHT - 0.5f);
    if (x >= PANEL_LEFT && row >= 0 && row < static_cast<int32_t>(m_Names.size()))
      m_Selected = row;
  }
  void MouseButton(bool) override {}
  void Character(int32_t) override {}

private:
  static constexpr float PANEL_LEFT = 16.0f;
  static constexpr float PANEL_TOP = 16.0f;
  static constexpr float ROW_HEIGHT = 24.0f;
  static constexpr D3DCOLOR PANEL_COLOUR = 0xFF202830;
  static constexpr D3DCOLOR ROW_COLOUR = 0xFF50607A;
  static constexpr D3DCOLOR SELECTED_COLOUR = 0xFFA0B8E0;

  static void AddQuad(std::vector<SPanelVertex>& out, float x, float y, float w, float h, D3DCOLOR colour)
  {
    const SPanelVertex a{x, y, 0.0f, 1.0f, colour};
    const SPanelVertex b{x + w, y, 0.0f, 1.0f, colour};
    const SPanelVertex c{x + w, y + h, 0.0f, 1.0f, colour};
    const SPanelVertex d{x, y + h, 0.0f, 1.0f, colour};
    // Two triangles sharing the diagonal a to c, both clockwise on screen, the winding Direct3D 9
    // keeps under its default culling.
    out.insert(out.end(), {a, b, c, a, c, d});
  }

  UIProvider* m_Provider;
  IConnectDataAPI* m_Store;
  std::vector<std::string> m_Names;
  std::string m_Notice;
  double m_Seconds = 0.0;
  int32_t m_Selected = -1;
  int32_t m_Page = 0;
  bool m_Shown = false;
  bool m_Lost = false;
};
} // namespace

IConnectDataAPI* CreateFolderBackedDataAPI(const char* folder)
{
  std::string_view path(folder != nullptr ? folder : "");
  // "./data/unlocked/" becomes "data/unlocked"; PathOf puts in the slash before the profile.
  while (path.starts_with("./"))
    path.remove_prefix(2);
  while (path.ends_with('/'))
    path.remove_suffix(1);
  return new CFolderStore(std::string(path));
}

UIProvider* CreateDX9Provider(IDirect3DDevice9* device) { return device != nullptr ? new CDeviceProvider(device) : nullptr; }

AchievementUI* CreateAchievementUI(UIProvider* provider, const char*, const char*, const char*, IConnectDataAPI* store,
                                   IChecksumReporter*)
{
  // Ownership passes in even on failure, so whichever of the two was given is deleted here;
  // deleting the null one does nothing.
  if (provider == nullptr || store == nullptr)
  {
    delete provider;
    delete store;
    return nullptr;
  }
  return new CPanelUI(provider, store);
}

void SetFactories(const SFactories& factories) { s_Factories = factories; }
// Refers to the one shared record, so a reference kept by a caller shows later SetFactories calls
// as well.
const SFactories& GetFactories() { return s_Factories; }
} // namespace zorconnect
