/*
 * Packs the flags of countries and organisations into a grid of equal cells in one Direct3D
 * texture. Load drops the old state, asks NeedsRebuild whether the cache still fits, then either
 * draws the single flags into a pixel buffer, uploads and saves it, or loads the saved atlas. Both
 * ways lay out the cells through GetLayout, so GetFlagUV serves either. Slot 0 is the null
 * country's and has no cell: slot n lies in cell n - 1, countries first, organisations after them,
 * and Load and GetFlagUV must keep to the same numbering.
 */
#include "graphics/flagtexturemap.h"

#include "config/directorysettings.h"
#include "core/exception.h"
#include "core/log.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "files/virtualfilesystem.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturefile.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

namespace
{
// Opaque white, which stays in a drawn atlas wherever a flag is missing or unreadable and in the
// spare cells at the grid's end.
constexpr uint32_t WHITE = 0xFFFFFFFF;

CString DataPath(const CString& file)
{
  const CDirectorySettings* folders = GetDirectorySettings();
  return folders != nullptr ? folders->GetPath(DATA_GFX, file) : CString("gfx/") + file;
}

CString FlagPath(const CString& name)
{
  const CString file = CString("flags/") + name;
  const CDirectorySettings* folders = GetDirectorySettings();
  return folders != nullptr ? folders->ResolvePath(DATA_GFX, file) : CString("gfx/") + file;
}

// The organisations in table order, the null one left out.
std::vector<const CDiplomaticOrganisationDefinition*> Organisations()
{
  std::vector<const CDiplomaticOrganisationDefinition*> result;
  for (const auto& [id, definition] : CDiplomaticOrganisationTable::Get()->GetDefinitions())
    if (id != 0)
      result.push_back(&definition);
  return result;
}

// -1 when no organisation has the orgtag.
int32_t OrganisationId(const CString& orgTag)
{
  for (const CDiplomaticOrganisationDefinition* organisation : Organisations())
    if (organisation->GetOrgTag() == orgTag)
      return static_cast<int32_t>(organisation->GetId());
  return -1;
}

// A file that is not there is no error: an organisation may have no flag.
bool ReadFileBytes(const CString& path, std::vector<uint8_t>& bytes)
{
  if (!VirtualFileSystem::Exists(path))
    return false;
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    const int32_t length = file.GetLength();
    if (length <= 0)
      return false;
    bytes.resize(static_cast<size_t>(length));
    file.Read(bytes.data(), length);
  }
  catch (const CException&)
  {
    return false;
  }
  return true;
}

// The file's own size, format and levels (all of them with full, only the first without), managed.
IDirect3DTexture9* LoadTexture(IDirect3DDevice9* device, const CString& path, bool fullChain)
{
  std::vector<uint8_t> bytes;
  if (device == nullptr || !ReadFileBytes(path, bytes))
    return nullptr;
  IDirect3DTexture9* texture = nullptr;
  // The managed pool lets DrawFlag lock a single flag and lets the atlas outlive a device reset.
  // One level is enough for the single flags, as DrawFlag reads level 0 alone.
  if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()),
                                                 D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2,
                                                 fullChain ? D3DX_DEFAULT : 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                 D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
    return nullptr;
  return texture;
}

uint32_t PowerOfTwoAtLeast(int32_t value) { return value < 2 ? 1 : NextPowerOfTwo(static_cast<uint32_t>(value)); }

// The flag stretched over the cell with point sampling: each pixel takes the texel under its centre. A flag
// whose level cannot be read as 32-bit pixels leaves the cell as it was.
void DrawFlag(IDirect3DTexture9* flag, uint32_t* atlas, int32_t atlasPitch, int32_t left, int32_t top, int32_t width,
              int32_t height)
{
  // Only these two formats can be copied as whole 32-bit texels, and an empty level would make the
  // limit desc.Height - 1 wrap around.
  D3DSURFACE_DESC desc{};
  if (FAILED(flag->GetLevelDesc(0, &desc)) || (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8) ||
      desc.Width == 0 || desc.Height == 0)
    return;
  D3DLOCKED_RECT locked{};
  if (FAILED(flag->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return;
  const bool opaque = desc.Format == D3DFMT_X8R8G8B8;
  for (int32_t y = 0; y < height; ++y)
  {
    // A flag 64 texels high in a cell of 32 gives row 1 for y = 0 (0.5 * 64 / 32) and row 63 for y
    // = 31. The limit keeps the result inside the flag.
    const UINT row = std::min(static_cast<UINT>((static_cast<double>(y) + 0.5) * desc.Height / height), desc.Height - 1);
    const auto* source =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + row * locked.Pitch);
    uint32_t* target = atlas + static_cast<ptrdiff_t>(top + y) * atlasPitch + left;
    for (int32_t x = 0; x < width; ++x)
    {
      const UINT column =
          std::min(static_cast<UINT>((static_cast<double>(x) + 0.5) * desc.Width / width), desc.Width - 1);
      // The top byte of an X8R8G8B8 texel is undefined, so alpha is set to full; other flags keep
      // their own alpha and are not blended with the white.
      target[x] = opaque ? source[column] | 0xFF000000u : source[column];
    }
  }
  flag->UnlockRect(0);
}
} // namespace

CFlagTextureMap::CFlagTextureMap(int32_t cellWidth, int32_t cellHeight)
    : m_CellWidth(cellWidth), m_CellHeight(cellHeight)
{
}

CFlagTextureMap::~CFlagTextureMap() { Release(); }

// Takes the whole root of the slot count and makes both grid sides powers of two. For 200 slots
// the root is 14, which gives 16 rows; (200 + 15) / 16 asks for 13 columns and gets 16.
CFlagTextureMap::SLayout CFlagTextureMap::GetLayout(int32_t total, int32_t cellWidth, int32_t cellHeight)
{
  SLayout layout;
  const int32_t root = std::max(1, static_cast<int32_t>(std::sqrt(static_cast<double>(std::max(total, 1)))));
  const auto power = static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(root)));
  if (power == root)
  {
    layout.rows = root;
    // With a root of 16, up to 256 slots fit 16 columns; 270 do not, and 17 is rounded up to 32.
    layout.columns = root * root >= total ? root : static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(root + 1)));
  }
  else
  {
    layout.rows = power;
    layout.columns = static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>((total + power - 1) / power)));
  }
  // Rounding up makes cells larger than asked: 20 pixels by 16 columns need 320, the texture gets
  // 512, and Load draws each cell 512 / 16 = 32 wide.
  layout.width = static_cast<int32_t>(PowerOfTwoAtLeast(cellWidth * layout.columns));
  layout.height = static_cast<int32_t>(PowerOfTwoAtLeast(cellHeight * layout.rows));
  return layout;
}

std::vector<CString> CFlagTextureMap::GetExpectedNames() const
{
  std::vector<CString> names;
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < countries->GetCountryCount(); ++index)
  {
    const CCountry* country = countries->GetCountry(index);
    if (country == nullptr)
      continue;
    const char* tag = country->GetCountryTag().GetTag();
    // The cast is needed because isalpha is undefined for most negative values. A country left out
    // here still keeps its cell, since cells follow the table index.
    if (std::isalpha(static_cast<unsigned char>(tag[0])) != 0)
      names.push_back(CString(tag) + ".tga");
  }
  for (const CDiplomaticOrganisationDefinition* organisation : Organisations())
    names.push_back(organisation->GetOrgTag() + ".tga");
  return names;
}

bool CFlagTextureMap::NeedsRebuild() const
{
  const std::vector<CString> expected = GetExpectedNames();
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    for (const CDiplomaticOrganisationDefinition* organisation : Organisations())
      KLOG(LOG_VAK_DEBUG) << "flagfile org " << organisation->GetOrgTag() << std::endl;
  const CString indexPath = DataPath(INDEX_FILE);
  if (!VirtualFileSystem::Exists(indexPath) || !VirtualFileSystem::Exists(DataPath(ATLAS_FILE)))
    return true;
  std::vector<CString> listed;
  try
  {
    ScriptReader reader(new TextLexer(indexPath), ScriptReader::FALLBACK_FILE_NAME, true);
    // An index with another first token counts as stale, so changing INDEX_HEADER is enough to
    // discard older caches.
    if (!reader.NextToken() || std::strcmp(reader.GetKeyToken().GetText(), INDEX_HEADER) != 0)
      return true;
    while (reader.NextToken())
      listed.emplace_back(reader.GetKeyToken().GetText());
  }
  catch (const CException&)
  {
    return true;
  }
  const int64_t indexTime = VirtualFileSystem::GetLastModTime(indexPath);
  // Equal counts and the search below together prove the same set of names in any order, as long
  // as no name occurs twice.
  if (indexTime < 0 || listed.size() != expected.size())
    return true;
  for (const CString& name : expected)
  {
    if (std::find(listed.begin(), listed.end(), name) == listed.end())
      return true;
    const int64_t time = VirtualFileSystem::GetLastModTime(FlagPath(name));
    if (time < 0 || time > indexTime)
      return true;
  }
  return false;
}

int32_t CFlagTextureMap::Load(const CCountryDataBase& countries, CTorGraphics* graphics)
{
  Release();
  const std::vector<CString> expected = GetExpectedNames();
  // Asked before the index is rewritten: the new one would list the expected names and be newer
  // than a changed flag, which would then go unnoticed.
  const bool rebuild = NeedsRebuild();
  if (graphics != nullptr)
    graphics->ShowLoadingScreen(GetText(TEXT_TAG, rebuild ? "PROC_FLAGS" : "LOAD_FLAGS").ToString(GetDisplayGrammar()),
                                true, false);
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  const CString indexPath = DataPath(INDEX_FILE);
  const CString atlasPath = DataPath(ATLAS_FILE);
  if (rebuild)
  {
    try
    {
      ScriptWriter writer(new VirtualFile(indexPath, FileStream::TYPE_TEXT, true), true);
      writer.WriteToken(ScriptToken(TOKEN_STRING, INDEX_HEADER));
      for (const CString& name : expected)
      {
        writer.WriteToken(ScriptToken(TOKEN_STRING, " "));
        writer.WriteToken(ScriptToken(TOKEN_STRING, name));
      }
    }
    catch (const CException& exception)
    {
      KLOG(LOG_ERROR) << "Could not write " << indexPath << ": " << exception.GetDescription() << std::endl;
    }
  }

  m_CountryCount = countries.GetCountryCount();
  const int32_t organisationCount = static_cast<int32_t>(Organisations().size());
  // With 200 countries, the null one included, and 10 organisations there are 210 slots:
  // organisation 1 gets slot 200 and organisation 10 the last, 209.
  const int32_t total = m_CountryCount + organisationCount;
  // By flag index; of two files for one index the first in the expected order is drawn.
  std::map<int32_t, IDirect3DTexture9*> flags;
  for (const CString& name : expected)
  {
    // When nothing is drawn, because the cache serves or there is no device, the null texture is
    // still entered in flags, so the cell loop does not report the flag as missing. Only a file
    // that fails to load for drawing is skipped.
    IDirect3DTexture9* texture = rebuild ? LoadTexture(device, FlagPath(name), false) : nullptr;
    if (rebuild && texture == nullptr && device != nullptr)
      continue;
    const std::string& text = name.GetStdString();
    const size_t dot = text.find('.');
    if (dot == std::string::npos || text.substr(dot) != ".tga")
    {
      if (texture != nullptr)
        texture->Release();
      continue;
    }
    const std::string base = text.substr(0, dot);
    int32_t index = 0;
    if (!base.empty() && base[0] == 'x')
    {
      const int32_t id = OrganisationId(CString(base.c_str()));
      // An organisation has a cell only if its id is within the count. With ids 1, 2 and 5 the
      // count is 3, so 5 is refused.
      if (id > organisationCount)
      {
        KLOG(LOG_ERROR) << "Organisation " << base << " has the id " << id << " beyond the " << organisationCount
                        << " organisations: its flag has no cell" << std::endl;
        if (texture != nullptr)
          texture->Release();
        continue;
      }
      if (id >= 1)
        index = id + m_CountryCount - 1;
    }
    else
      index = countries.GetCountryByTag(base.c_str()).GetIndex();
    // Index 0 (also left by an unknown orgtag), a base of more than three characters and an index
    // already taken all end in the message below. The map takes over the texture's reference on
    // entry; a refused texture must be released here.
    if (index > 0 && base.size() <= 3 && flags.find(index) == flags.end())
      flags.emplace(index, texture);
    else
    {
      KLOG(LOG_ERROR) << "Flag for none existant country " << base << " found!" << std::endl;
      if (texture != nullptr)
        texture->Release();
    }
  }

  const SLayout layout = GetLayout(total, m_CellWidth, m_CellHeight);
  m_Rows = layout.rows;
  m_Columns = layout.columns;
  m_UsedCells = std::max(total - 1, 0);
  m_Cells.assign(static_cast<size_t>(m_Rows) * static_cast<size_t>(m_Columns), {0.0f, 0.0f});
  const int32_t cellWidth = layout.width / m_Columns;
  const int32_t cellHeight = layout.height / m_Rows;

  // The cells are drawn on the processor from the flags' own pixels, point sampled as the device would.
  std::vector<uint32_t> pixels;
  if (rebuild && device != nullptr)
    pixels.assign(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height), WHITE);
  int32_t column = 0;
  int32_t row = 0;
  for (int32_t index = 1; index < total; ++index)
  {
    const auto found = flags.find(index);
    if (found != flags.end())
    {
      if (found->second != nullptr && !pixels.empty())
        DrawFlag(found->second, pixels.data(), layout.width, column * cellWidth, row * cellHeight, cellWidth,
                 cellHeight);
    }
    else if (index < m_CountryCount)
      KLOG(LOG_ERROR) << "Missing flag for " << countries.GetCountry(index)->GetCountryTag().GetTag() << std::endl;
    // Fractions of the grid, not pixels. Texture and grid sides are powers of two, so a cell
    // divides the texture exactly and the same values hold for a drawn and a loaded atlas.
    m_Cells[static_cast<size_t>(row * m_Columns + column)] = {static_cast<float>(column) / static_cast<float>(m_Columns),
                                                             static_cast<float>(row) / static_cast<float>(m_Rows)};
    if (++column == m_Columns)
    {
      column = 0;
      ++row;
    }
  }
  for (const auto& [index, texture] : flags)
    if (texture != nullptr)
      texture->Release();

  if (device == nullptr)
    return 0;
  if (!rebuild)
  {
    // The cache is saved with one level and the smaller ones are made on loading; an atlas drawn
    // in this run has level 0 alone.
    m_Texture = LoadTexture(device, atlasPath, true);
    if (m_Texture == nullptr)
      KLOG(LOG_ERROR) << "Could not load the flag cache " << atlasPath << std::endl;
    return 0;
  }
  if (FAILED(device->CreateTexture(static_cast<UINT>(layout.width), static_cast<UINT>(layout.height), 1, 0,
                                   D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_Texture, nullptr)))
  {
    m_Texture = nullptr;
    KLOG(LOG_ERROR) << "Could not make the flag atlas of " << layout.width << " x " << layout.height << std::endl;
    return 0;
  }
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(m_Texture->LockRect(0, &locked, nullptr, 0)))
  {
    // Copied row by row because the locked pitch counts bytes and may be wider than a packed row
    // of pixels.
    for (int32_t y = 0; y < layout.height; ++y)
      std::copy_n(pixels.data() + static_cast<ptrdiff_t>(y) * layout.width, layout.width,
                  reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch));
    m_Texture->UnlockRect(0);
  }
  // The file is for later starts; if saving fails, the texture just built stays in use.
  if (FAILED(D3DXSaveTextureToFileA(atlasPath.GetCharPtr(), D3DXIFF_TGA, m_Texture, nullptr)))
    KLOG(LOG_ERROR) << "Could not write the flag cache " << atlasPath << std::endl;
  return 0;
}

// With 200 countries, country 1 gives cell 0, country 199 cell 198 and organisation 1 cell 1 - 2 +
// 200 = 199. Numbers below 1 are raised to 1, so organisation 0 gets the cell of organisation 1.
// The count is read from the global database and must equal the one Load laid the cells out with.
std::pair<float, float> CFlagTextureMap::GetFlagUV(int32_t index, bool organisation) const
{
  const int32_t cell = organisation
                           ? std::max(index, 1) - 2 + CCountryDataBase::GetInstance()->GetCountryCount()
                           : std::max(index, 1) - 1;
  if (cell < 0 || cell >= m_UsedCells || static_cast<size_t>(cell) >= m_Cells.size())
    return m_Cells.empty() ? std::pair<float, float>{0.0f, 0.0f} : m_Cells.front();
  return m_Cells[static_cast<size_t>(cell)];
}

// GetTexture hands out the pointer without adding a reference, so a holder must fetch it again
// after Release or Load. Until the next Load, GetFlagUV answers (0, 0).
void CFlagTextureMap::Release()
{
  if (m_Texture != nullptr)
    m_Texture->Release();
  m_Texture = nullptr;
  m_Cells.clear();
  m_Rows = 0;
  m_Columns = 0;
  m_UsedCells = 0;
}
