/*
 * Holds the loaded map: reads default.map into a definition, clears the tables built for it, and
 * answers look-ups by id, name, colour and pixel. CreateMap constructs the map, which registers
 * itself for GetMap, and then reads the file; ReadMember stores the keys, and AfterRead starts
 * Initialise unless only keys are wanted or a reload is running. Reload reads into a separate
 * definition through m_ReadTarget and takes over just two values. Pixel look-ups turn a bitmap
 * position into an id or palette index and use that to index the tables.
 */
#include "map/map.h"

#include "config/directorysettings.h"
#include "core/exception.h"
#include "core/log.h"
#include "economy/convoyroutestamps.h"
#include "files/filestream.h"
#include "files/virtualfilesystem.h"
#include "gfx/bitmap.h"
#include "log/logcategories.h"
#include "map/continent.h"
#include "map/map_local.h"
#include "map/mapcache.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/terrain.h"
#include "map/tree.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "types/countrytag.h"

#include <atomic>


namespace
{
// Does not own the map: the constructor sets it, and the destructor clears it if it still points
// to that map.
CMap* g_Map = nullptr;
// Identities only: no serial reaches game state.
std::atomic<uint64_t> g_LastGraphSerial{0};

bool SameList(const CList<int32_t>& a, const CList<int32_t>& b)
{
  // Equal sizes are required first, because the loop advances the second iterator without testing
  // for its end. Order counts: 3, 5 and 5, 3 are different lists.
  if (a.GetSize() != b.GetSize())
    return false;
  auto other = b.begin();
  for (const int32_t value : a)
  {
    if (value != *other)
      return false;
    ++other;
  }
  return true;
}
} // namespace

CString ResolveMapPath(const CString& fileName)
{
  if (const CDirectorySettings* settings = GetDirectorySettings())
    return settings->ResolvePath(DATA_MAP, fileName);
  // Without directory settings the path is relative: "default.map" becomes "map/default.map".
  return "map/" + fileName;
}

CMap* GetMap() { return g_Map; }

// Serials start at 1, which leaves 0 free for the kept route's inputs when there is no map. The
// atomic increment gives callers on different threads different numbers.
uint64_t NextGraphSerial() { return ++g_LastGraphSerial; }

// The caller owns the returned map. If reading throws, the unique_ptr destroys the map, and its
// destructor also withdraws it from GetMap.
CMap* CreateMap(CTorGraphics* loadingScreen)
{
  auto map = std::make_unique<CMap>();
  map->SetLoadingScreen(loadingScreen);
  ScriptReader reader(new TextLexer(map->GetDefaultMapPath()), ScriptReader::FALLBACK_FILE_NAME, true);
  map->ReadFile(reader);
  return map.release();
}

CMap::CMap() : CReloadableInterface("default.map"), m_ViewCountry(std::make_unique<CCountryTag>())
{
  // Registered before any file is read, so that helpers such as ReadProvinceId can reach this map
  // through GetMap during the load.
  g_Map = this;
  m_GraphSerial = NextGraphSerial();
  m_TreeByPalette.fill(-1);
  m_DefaultMapPath = ResolveMapPath("default.map");
  // One cache folder per map: a mod's own map keeps its caches apart from the game's.
  const int32_t slash = m_DefaultMapPath.ReverseFind('/');
  // The folder part keeps its slash: in "map/default.map" the last slash is at 3, so the first 4
  // characters, "map/", lead to "map/cache/". A path without a slash gives just "cache/".
  m_CacheFolder = (slash >= 0 ? CString(m_DefaultMapPath, 0, slash + 1) : CString()) + "cache/";
  m_CacheTimePath = m_CacheFolder + "time";
  m_ProvinceCachePath = m_CacheFolder + "provincecache.bin";
  m_AdjacencyCachePath = m_CacheFolder + "adjacencies.bin";
  m_NavalDistanceCachePath = m_CacheFolder + "navaldist.bin";
  m_ClimateCachePath = m_CacheFolder + "climate.bin";
  m_Provinces.reserve(12000);
}

CMap::~CMap()
{
  // The cache was built from a reference to this map, so it goes while the tables still exist.
  m_MapCache.reset();
  ClearLoadedTables();
  m_Colours.clear();
  m_ProvinceIds.reset();
  m_TerrainBitmap.reset();
  m_RiversBitmap.reset();
  m_ClimateBitmap.reset();
  // If a newer map has registered itself since, the pointer is no longer this map's to clear.
  if (g_Map == this)
    g_Map = nullptr;
}

// Empties the loaded tables, those that point into others before the ones they point to. The
// definition, colours and bitmaps are not touched here; the destructor drops the colours and
// bitmaps itself.
void CMap::ClearLoadedTables()
{
  // The game state finds provinces through a list of its own, which must not outlive them.
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->ForgetProvincesOf(*this);
  // Before the provinces, which tell it of their last changes as they go.
  m_QuietPlaces.clear();
  m_QuietCountries.clear();
  m_ListedProvinces = nullptr;
  // The provinces and templates first: they point into the other tables.
  m_Provinces.clear();
  m_Templates.clear();
  m_Centres.clear();
  m_ControllerIndices.clear();
  m_OwnerIndices.clear();
  m_UnitCounts.clear();
  m_SeaByController.clear();
  m_SearchGraph = SSearchGraph();
  // The emptied graph gets a serial of its own, so a fleet route kept under the old one no longer
  // matches its inputs and is searched again.
  m_GraphSerial = NextGraphSerial();
  DropSeaParts();
  CConvoyRouteStamps::NoteWorld();
  // The name chains and the three sea pointers hold plain region pointers, so they are emptied
  // before m_Regions.
  for (CList<CRegion*>& chain : m_RegionIndex)
    chain.RemoveAll();
  m_MediterraneanRegion = m_BlackSeaRegion = m_BalticSeaRegion = nullptr;
  m_Continents.clear();
  m_Regions.clear();
  // These slots point at entries of m_TerrainGraphics and must not outlive them. In the tree table
  // -1 means no tree, the same value FindTreeIndex returns for a miss.
  m_GraphicsByPalette.fill(nullptr);
  m_TreeByPalette.fill(-1);
  m_TerrainGraphics.clear();
  m_TerrainTypes.clear();
  m_TerrainSheetCount = 0;
  m_Trees.clear();
  m_NavalDistances.clear();
  m_SeaIndexCount = 0;
}

const CCountryTag& CMap::GetViewCountry() const { return *m_ViewCountry; }
void CMap::SetViewCountry(const CCountryTag& tag) { *m_ViewCountry = tag; }

// --- "default.map" ---

void CMap::ReadFile(ScriptReader& reader)
{
  // AfterRead runs when the file's own members read without an error (nested blocks report and clear
  // their own); after an error it is run here, so that the map loads exactly once either way.
  m_AfterReadRan = false;
  CPersistent::ReadFile(reader);
  if (!m_AfterReadRan)
    AfterRead();
}

// Reads the keys without loading the map: while the flag is set, AfterRead returns before
// Initialise. The sea flags are then made directly, so IsSeaProvince can be asked after this call
// alone.
void CMap::ReadDefinition(ScriptReader& reader)
{
  m_ReadingKeysOnly = true;
  ReadFile(reader);
  m_ReadingKeysOnly = false;
  MakeSeaFlags();
}

void CMap::ReadIdList(ScriptReader& reader, CList<int32_t>& list)
{
  // Ids are appended in file order and repeats are kept. The bound is the largest possible count,
  // not the definition's own, so the result does not depend on whether max_provinces comes earlier
  // in the file.
  ReadBlockMembers(reader,
                   [&list](ScriptReader& in, const ScriptToken&)
                   {
                     int32_t id = 0;
                     if (!IsListElement(in))
                       in.ReportMalformed();
                     else if (in.ReadPlainInt(id, 0, MAX_PROVINCE_COUNT - 1))
                       list.Append(id);
                   });
}

bool ReadProvinceId(ScriptReader& reader, int32_t& id)
{
  const CMap* map = GetMap();
  // The highest id is one below the count: a map of 100 provinces accepts 0 to 99. With no map the
  // largest possible count sets the limit.
  return reader.ReadPlainInt(id, 0, (map != nullptr ? map->GetProvinceCount() : CMap::MAX_PROVINCE_COUNT) - 1);
}

// Unlike ReadIdList this checks no range, so users of these values must do so where it matters.
void CMap::ReadIntList(ScriptReader& reader, std::vector<int32_t>& list)
{
  ReadBlockMembers(reader,
                   [&list](ScriptReader& in, const ScriptToken& token)
                   {
                     if (IsListElement(in))
                       list.push_back(LenientInt(token));
                     else
                       in.ReportMalformed();
                   });
}

void CMap::ReadMember(ScriptReader& reader, int32_t key)
{
  // During Reload this is a separate copy, so the cases below must write through target and not to
  // m_Definition.
  SMapDefinition& target = *m_ReadTarget;
  const ScriptToken& value = reader.GetValueToken();
  // The name is resolved as it is read, so the definition holds full results of ResolveMapPath and
  // Reload compares like with like. If ReadString fails, the earlier name stays.
  auto readFileName = [&reader](CString& out)
  {
    CString name;
    if (reader.ReadString(name))
      out = ResolveMapPath(name);
  };
  switch (key)
  {
  case KEYWORD_MAX_PROVINCES:
    // Ids are 16 bits in the province-id bitmap, and the count sizes every per-province table.
    reader.ReadPlainInt(target.provinceCount, 0, MAX_PROVINCE_COUNT);
    break;
  case KEYWORD_DEFINITIONS:
    readFileName(target.definitions);
    break;
  case KEYWORD_PROVINCES:
    readFileName(target.provinces);
    break;
  case KEYWORD_POSITIONS:
    readFileName(target.positions);
    break;
  case KEYWORD_TERRAIN:
    readFileName(target.terrain);
    break;
  case KEYWORD_RIVERS:
    readFileName(target.rivers);
    break;
  case KEYWORD_CLIMATE:
    readFileName(target.climate);
    break;
  case KEYWORD_TERRAIN_DEFINITION:
    readFileName(target.terrainDefinition);
    break;
  case KEYWORD_TREE_DEFINITION:
    readFileName(target.treeDefinition);
    break;
  case KEYWORD_CONTINENT:
    readFileName(target.continent);
    break;
  case KEYWORD_REGION:
    readFileName(target.region);
    break;
  case KEYWORD_ADJACENCIES:
    readFileName(target.adjacencies);
    break;
  case KEYWORD_SEA_STARTS:
    ReadIdList(reader, target.seaStarts);
    break;
  case KEYWORD_HIGH_PRESSURE_ZONES:
    ReadIdList(reader, target.highPressureZones);
    break;
  case KEYWORD_LOW_PRESSURE_ZONES:
    ReadBlockMembers(reader,
                     [&target](ScriptReader& in, const ScriptToken& token)
                     {
                       // A province id and its season mask.
                       const int32_t id = LenientInt(token);
                       // The id is the key and the mask its value: 312 = 5 adds the pair (312, 5).
                       // A bare list element or a nested block does not fit that form and is
                       // reported.
                       if (IsListElement(in) || in.HasUnreadBlock())
                         in.ReportMalformed();
                       else if (in.CheckRange(id, 0, MAX_PROVINCE_COUNT - 1))
                         target.lowPressureZones.emplace_back(id, LenientInt(in.GetValueToken()));
                     });
    break;
  case KEYWORD_TREE:
    target.tree = LenientInt(value);
    break;
  case KEYWORD_BORDER_HEIGHTS:
    ReadIntList(reader, target.borderHeights);
    break;
  case KEYWORD_TERRAIN_SHEET_HEIGHTS:
    ReadIntList(reader, target.terrainSheetHeights);
    break;
  case KEYWORD_BORDER_CUTOFF:
    reader.ReadFloat(target.borderCutoff);
    break;
  default:
    KLOG(LOG_ERROR) << "Unknown field '" << reader.GetKeyToken().GetText() << "' in mapfile" << std::endl;
    CPersistent::ReadMember(reader, key);
    break;
  }
}

void CMap::AfterRead()
{
  // Set before the early return, so that ReadFile does not call this a second time when loading is
  // skipped.
  m_AfterReadRan = true;
  if (m_Reloading || m_ReadingKeysOnly)
    return;
  Initialise();
}

// Returns false only when reading throws, and then m_Definition is unchanged. Changes that need a
// restart are logged and still return true.
bool CMap::Reload()
{
  // The lists are read afresh so that they can be compared; every other value starts as loaded, so a key
  // the file no longer holds changes nothing.
  SMapDefinition fresh = m_Definition;
  // ReadMember appends to these lists, so a list of 3, 5 left in place would become 3, 5, 3, 5 and
  // look changed. A list whose key has gone from the file stays empty and is reported if the old
  // one had entries.
  fresh.seaStarts.RemoveAll();
  fresh.highPressureZones.RemoveAll();
  fresh.lowPressureZones.clear();
  fresh.borderHeights.clear();
  fresh.terrainSheetHeights.clear();

  m_Reloading = true;
  m_ReadTarget = &fresh;
  bool read = true;
  try
  {
    ScriptReader reader(new TextLexer(m_DefaultMapPath), ScriptReader::FALLBACK_FILE_NAME, true);
    ReadFile(reader);
  }
  catch (const CException& exception)
  {
    KLOG(LOG_ERROR) << "Could not reload " << m_DefaultMapPath << ": " << exception.GetDescription() << std::endl;
    read = false;
  }
  // Reached after success and after a caught exception alike; fresh is a local, so the pointer
  // must not be left on it.
  m_ReadTarget = &m_Definition;
  m_Reloading = false;
  if (!read)
    return false;

  // These two values are taken over at once. The others are only compared below, because tables
  // already built from them would no longer agree with the definition.
  m_Definition.borderCutoff = fresh.borderCutoff;
  m_Definition.tree = fresh.tree;

  // The old values stay in force, so each later reload names the same keys again while the file
  // still differs.
  const SMapDefinition& old = m_Definition;
  std::vector<const char*> changed;
  auto check = [&changed](bool same, const char* key)
  {
    if (!same)
      changed.push_back(key);
  };
  check(fresh.provinceCount == old.provinceCount, "max_provinces");
  check(fresh.definitions == old.definitions, "definitions");
  check(fresh.provinces == old.provinces, "provinces");
  check(fresh.positions == old.positions, "positions");
  check(fresh.terrain == old.terrain, "terrain");
  check(fresh.rivers == old.rivers, "rivers");
  check(fresh.climate == old.climate, "climate");
  check(fresh.terrainDefinition == old.terrainDefinition, "terrain_definition");
  check(fresh.treeDefinition == old.treeDefinition, "tree_definition");
  check(fresh.continent == old.continent, "continent");
  check(fresh.region == old.region, "region");
  check(fresh.adjacencies == old.adjacencies, "adjacencies");
  check(SameList(fresh.seaStarts, old.seaStarts), "sea_starts");
  check(SameList(fresh.highPressureZones, old.highPressureZones), "high_pressure_zones");
  check(fresh.lowPressureZones == old.lowPressureZones, "low_pressure_zones");
  check(fresh.borderHeights == old.borderHeights, "border_heights");
  check(fresh.terrainSheetHeights == old.terrainSheetHeights, "terrain_sheet_heights");
  if (!changed.empty())
  {
    CString keys;
    for (const char* key : changed)
      keys += CString(" ") + key;
    KLOG(LOG_ERROR) << "Reloaded default.map: a restart is needed to apply" << keys << std::endl;
  }
  return true;
}

// --- Life ---

void CMap::SetIdler(CInGameIdler* idler)
{
  m_Idler = idler;
  for (const auto& province : m_Provinces)
    if (province)
      province->SetIdler(idler);
}

void CMap::MakeMapCache()
{
  // The old cache is destroyed before the new one is built. Assignment alone would construct the
  // new one first, and both would exist for a time.
  m_MapCache.reset();
  m_MapCache = std::make_unique<CMapCache>(*this);
}

// The province-id bitmap stays, so look-ups of provinces by pixel go on working. Terrain and
// climate look-ups now return 0 and river look-ups 255, and IsWaterAt answers for palette index 0
// at every position.
void CMap::ReleaseBitmaps()
{
  for (const auto& provinceTemplate : m_Templates)
    if (provinceTemplate)
      provinceTemplate->ReleasePixels();
  m_RiversBitmap.reset();
  m_ClimateBitmap.reset();
  m_TerrainBitmap.reset();
}

bool CMap::SavePositions() const
{
  try
  {
    ScriptWriter writer(new VirtualFile(m_Definition.positions, FileStream::TYPE_TEXT, true), true);
    // Starts at 1 because id 0 means no province in the look-ups here. Ids without a template are
    // skipped.
    for (int32_t id = 1; id < GetProvinceCount(); ++id)
      if (const CProvinceTemplate* provinceTemplate = GetTemplate(id))
        provinceTemplate->Write(writer);
  }
  catch (const CException& exception)
  {
    KLOG(LOG_ERROR) << "Could not save the positions to " << m_Definition.positions << ": " << exception.GetDescription()
                    << std::endl;
    return false;
  }
  return true;
}

void CMap::LoadTerrainDefinitions()
{
  RequireMapFileName(m_Definition.terrainDefinition, "terrain_definition");
  ScriptReader reader(new TextLexer(m_Definition.terrainDefinition), ScriptReader::FALLBACK_FILE_NAME, true);
  ReadTerrainDefinitions(reader);
}

void CMap::ReadTerrainDefinitions(ScriptReader& reader)
{
  // Three kinds of member are told apart by key: the sheet count, the block of categories, and any
  // other key, which names a graphical entry.
  ReadFileMembers(reader,
                  [this](ScriptReader& in, const ScriptToken& key)
                  {
                    if (key.IsType(KEYWORD_TERRAIN))
                    {
                      // One sheet per terrain texture slot at most.
                      in.ReadInt(m_TerrainSheetCount, 0, TERRAIN_SLOT_COUNT);
                      return;
                    }
                    if (key.IsType(KEYWORD_CATEGORIES))
                    {
                      ReadBlockMembers(in,
                                       [this](ScriptReader& inner, const ScriptToken& category)
                                       {
                                         // The index passed is the size before the push, so it
                                         // equals the position GetTerrainCategory looks up: the
                                         // first category gets 0, the second 1.
                                         auto terrain = std::make_unique<CTerrain>(
                                             category.GetString(), static_cast<int32_t>(m_TerrainTypes.size()));
                                         inner.ReadObject(*terrain);
                                         m_TerrainTypes.push_back(std::move(terrain));
                                       });
                      return;
                    }
                    auto entry = std::make_unique<CTerrainGraphical>(key.GetString(),
                                                                     static_cast<int32_t>(m_TerrainGraphics.size()));
                    in.ReadObject(*entry);
                    AddTerrainGraphical(std::move(entry));
                  });
}

// Takes ownership of the entry and claims a palette slot for each of its colours. Trees must be
// loaded before this runs, since the tree's name is turned into an index here and an unknown name
// is stored as -1.
void CMap::AddTerrainGraphical(std::unique_ptr<CTerrainGraphical> entry)
{
  // The plain pointer stays valid after the move, because only ownership passes to the list and
  // the object stays where it is.
  CTerrainGraphical* added = entry.get();
  m_TerrainGraphics.push_back(std::move(entry));
  const std::vector<int32_t>& colours = added->GetColors();
  if (colours.empty())
    KLOG(LOG_ERROR) << "Terrain <" << added->GetName() << "> has no colors assigned to it." << std::endl;
  for (const int32_t colour : colours)
  {
    // The entry refuses indices outside the table when it reads them.
    if (colour < 0 || colour >= TERRAIN_SLOT_COUNT)
      continue;
    const size_t slot = static_cast<size_t>(colour);
    if (m_GraphicsByPalette[slot] != nullptr)
      KLOG(LOG_ERROR) << "Terrain <" << added->GetName() << "> attempts to use index (" << colour
                      << "), which is already used." << std::endl;
    // A slot already in use is logged but still overwritten, so the later entry wins, along with
    // its tree.
    m_GraphicsByPalette[slot] = added;
    m_TreeByPalette[slot] = FindTreeIndex(added->GetTree());
  }
  KLOG(LOG_SETUP) << "Terrain #" << added->GetIndex() << " name = " << added->GetName() << " with " << colours.size()
                  << " colors assigned." << std::endl;
}

void CMap::ShowLoadingText(const CString&) const
{
  // The loading screen belongs to the graphical map, which does not exist yet.
}

// --- Look-ups by id and name ---

uint32_t CMap::GetProvinceColour(int32_t id) const
{
  // An unknown id gives 0, which is also the packed value of pure black, so 0 alone does not prove
  // that the id is missing.
  if (id < 0 || static_cast<size_t>(id) >= m_Colours.size())
    return 0;
  return m_Colours[static_cast<size_t>(id)];
}

// Packs the channels as red, green, blue: 1, 2, 3 gives 65536 + 512 + 3 = 66051. The bucket comes
// from their sum, here 6, so whatever fills the buckets must use the same rule. Colours with equal
// sums share a bucket, hence the full comparison. The packed value is written to colour even when
// nothing matches and 0 is returned.
int32_t CMap::FindProvinceByColour(uint8_t red, uint8_t green, uint8_t blue, uint32_t* colour) const
{
  const uint32_t wanted = red * 65536u + green * 256u + blue;
  if (colour != nullptr)
    *colour = wanted;
  for (const int32_t id : m_ColourBuckets[(red + green + blue) % COLOUR_BUCKET_COUNT])
    if (GetProvinceColour(id) == wanted)
      return id;
  return 0;
}

bool CMap::IsSeaProvince(int32_t id) const
{
  // An id outside the table counts as not sea, as does every id while the flags are still empty.
  if (id < 0 || static_cast<size_t>(id) >= m_SeaFlags.size())
    return false;
  return m_SeaFlags[static_cast<size_t>(id)];
}

CRegion* CMap::GetRegion(const CString& name) const
{
  // Different names can fall into one chain, so the key itself is compared. The chains must have
  // been filled by the same hash and bucket count.
  for (CRegion* region : m_RegionIndex[name.Hash() % REGION_BUCKET_COUNT])
    if (region->GetKey() == name)
      return region;
  return nullptr;
}

CContinent* CMap::GetContinent(const CString& name) const
{
  for (const auto& continent : m_Continents)
    if (continent->GetTag() == name)
      return continent.get();
  return nullptr;
}

// The pointers are in the order of the tree indices and stay owned by the map; they dangle once
// ClearLoadedTables has run.
std::vector<CTree*> CMap::GetTrees() const
{
  std::vector<CTree*> trees;
  trees.reserve(m_Trees.size());
  for (const auto& tree : m_Trees)
    trees.push_back(tree.get());
  return trees;
}

// With duplicate names the first tree wins.
int32_t CMap::FindTreeIndex(const CString& name) const
{
  for (size_t i = 0; i < m_Trees.size(); ++i)
    if (m_Trees[i]->GetName() == name)
      return static_cast<int32_t>(i);
  return -1;
}

CTerrain* CMap::FindTerrainCategory(const CString& key) const
{
  for (const auto& terrain : m_TerrainTypes)
    if (terrain->GetKey() == key)
      return terrain.get();
  return nullptr;
}

// Searches the palette slots and not the list of entries, so an entry without colours, or one
// whose slots were all taken by later entries, is not found.
CTerrainGraphical* CMap::FindTerrainGraphical(const CString& key) const
{
  for (CTerrainGraphical* entry : m_GraphicsByPalette)
    if (entry != nullptr && entry->GetKey() == key)
      return entry;
  return nullptr;
}

CTerrain* CMap::GetTerrainCategory(int32_t index) const
{
  if (index < 0 || static_cast<size_t>(index) >= m_TerrainTypes.size())
    return nullptr;
  return m_TerrainTypes[static_cast<size_t>(index)].get();
}

// An entry with several colours fills several slots but is listed once, in the order of its lowest
// slot. If slots 0 to 2 hold A, B, A, the result is A, B.
CList<CTerrainGraphical*> CMap::GetUsedTerrainGraphics() const
{
  CList<CTerrainGraphical*> used;
  for (CTerrainGraphical* entry : m_GraphicsByPalette)
    if (entry != nullptr && !used.Contains(entry))
      used.Append(entry);
  return used;
}

CTerrainGraphical* CMap::GetTerrainGraphicalForIndex(int32_t paletteIndex) const
{
  if (paletteIndex < 0 || paletteIndex >= TERRAIN_SLOT_COUNT)
    return nullptr;
  return m_GraphicsByPalette[static_cast<size_t>(paletteIndex)];
}

int32_t CMap::GetTreeIndexForPaletteIndex(int32_t paletteIndex) const
{
  if (paletteIndex < 0 || paletteIndex >= TERRAIN_SLOT_COUNT)
    return -1;
  return m_TreeByPalette[static_cast<size_t>(paletteIndex)];
}

// The palette index is passed on to the entry as well, since one entry can cover several indices.
// An empty slot has density 0.
int32_t CMap::GetTreeDensity(int32_t paletteIndex) const
{
  const CTerrainGraphical* entry = GetTerrainGraphicalForIndex(paletteIndex);
  return entry != nullptr ? entry->GetTreeDensity(paletteIndex) : 0;
}

// --- Look-ups by pixel ---

int32_t CMap::GetProvinceIdAt(int32_t x, int32_t y) const
{
  // Anything outside the bitmap, or asked before the bitmap exists, is id 0, which callers must
  // treat as no province.
  if (!m_ProvinceIds || x < 0 || y < 0 || x >= m_ProvinceIds->GetWidth() || y >= m_ProvinceIds->GetHeight())
    return 0;
  const uint8_t* pixel = m_ProvinceIds->GetPixelAddress(x, y);
  // The id is stored in two bytes, low byte first: 44 and 1 give 44 + 256 = 300.
  return pixel[0] | (pixel[1] << 8);
}

CProvinceTemplate* CMap::GetTemplateAt(int32_t x, int32_t y) const { return GetTemplate(GetProvinceIdAt(x, y)); }

// Checks the position against the map's size, whereas GetProvinceIdAt uses the bitmap's. HasIdRows
// closes the gap between the two before a row is read.
CProvinceTemplate* CMap::GetPixelTemplate(int32_t x, int32_t y) const
{
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
    return nullptr;
  if (!HasIdRows())
    return nullptr;
  const size_t id = IdInRow(IdRow(y), x);
  return id != 0 && id < m_Templates.size() ? m_Templates[id].get() : nullptr;
}

// The bitmap may be larger than the map but not smaller, so that every position within the map has
// an id to read.
bool CMap::HasIdRows() const
{
  return m_ProvinceIds && m_ProvinceIds->GetWidth() >= m_Width && m_ProvinceIds->GetHeight() >= m_Height;
}

// Checks nothing itself: call it only after HasIdRows has returned true, with y inside the map.
const uint8_t* CMap::IdRow(int32_t y) const { return m_ProvinceIds->GetPixelAddress(0, y); }

// A missing bitmap, one without pixels and a position outside it all give the fallback, so the
// answer cannot tell these cases from a pixel holding that same value.
int32_t CMap::GetByteAt(const CBitmap* bitmap, int32_t x, int32_t y, int32_t fallback)
{
  if (bitmap == nullptr || !bitmap->HasPixels() || x < 0 || y < 0 || x >= bitmap->GetWidth() ||
      y >= bitmap->GetHeight())
    return fallback;
  return *bitmap->GetPixelAddress(x, y);
}

int32_t CMap::GetTerrainIndexAt(int32_t x, int32_t y) const { return GetByteAt(m_TerrainBitmap.get(), x, y, 0); }

CTerrainGraphical* CMap::GetTerrainGraphicalAt(int32_t x, int32_t y) const
{
  return GetTerrainGraphicalForIndex(GetTerrainIndexAt(x, y));
}

bool CMap::IsWaterAt(int32_t x, int32_t y) const
{
  const CTerrainGraphical* entry = GetTerrainGraphicalAt(x, y);
  // An entry may have no category, hence the second test; that and an empty palette slot count as
  // not water.
  return entry != nullptr && entry->GetType() != nullptr && entry->GetType()->IsWater();
}

// A miss gives 255 here but 0 for terrain and climate, so the three cannot share one test for a
// missing value.
int32_t CMap::GetRiverAt(int32_t x, int32_t y) const { return GetByteAt(m_RiversBitmap.get(), x, y, 255); }

int32_t CMap::GetClimateAt(int32_t x, int32_t y) const { return GetByteAt(m_ClimateBitmap.get(), x, y, 0); }
