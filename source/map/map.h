// CMap: the single world map: the province-id bitmap, one province template and one province object per
// id, the terrain types and the terrain colour map, trees, continents and regions, the naval-distance
// table and the names of the map files. Created once while the databases load and read-only afterwards,
// except for the view country, the map mode, the in-game controller and the placement tool's positions.
#pragma once

#include "app/reloadregistry.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/point.h"
#include "core/string.h"
#include "map/adjacencyrecord.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CBitmap;
class CContinent;
class CCountryTag;
class CLineReader;
class CInGameIdler;
class CMapCache;
class CMapProvince;
class CProvince;
class CProvinceTemplate;
class CRegion;
class CTerrain;
class CTerrainGraphical;
class CTorGraphics;
class CTree;
struct Vector3;

// The province graph as the path searches walk it, in flat arrays by province id: the adjacency records in
// stored order, and the centre and terrain index of each, as the templates held them when the map last made
// it (CMap::RebuildSearchGraph).
struct SSearchGraph
{
  struct SPlace
  {
    CPoint<int32_t> centre;
    // -1 for a template without a terrain.
    int32_t terrain;
  };
  // The records in twelve bytes: the neighbour in the low 30 bits (all ones for an id outside 0 .. 2^30 - 2)
  // and above them whether the step is closed (impassable) or a crossing through other waters; the cost; the
  // province a crossing passes through.
  struct SStep
  {
    static constexpr uint32_t NEIGHBOUR = (1u << 30) - 1;
    static constexpr uint32_t CLOSED = 1u << 30;
    static constexpr uint32_t CROSSING = 2u << 30;
    uint32_t link;
    int32_t cost;
    int32_t through;
  };
  // The records of id are records[firstRecord[id]] up to records[firstRecord[id + 1]]; steps alike.
  std::vector<int32_t> firstRecord;
  std::vector<CAdjacency> records;
  std::vector<SStep> steps;
  // The steps that may lead onto land, in the same order: neither closed nor back to id itself, towards a
  // land province; those of id are landSteps[firstLandStep[id]] up to landSteps[firstLandStep[id + 1]].
  std::vector<int32_t> firstLandStep;
  std::vector<SStep> landSteps;
  std::vector<SPlace> places;
  // By id, whether the template is open sea: neither land nor a lake (a convoy's waters).
  std::vector<uint8_t> openSea;
  // By id, whether the template is land: a fleet's search passes by ports without reading their templates.
  std::vector<uint8_t> land;
  // One more than the largest terrain index.
  int32_t terrainCount = 0;
  // Whether the province of every template is the map's province of its id, and that province's template.
  bool mapProvinces = false;
};

// The sea zones that reach each other by sea steps that are not impassable, with every strait open: a part
// number by province id (-1 for land), and the provinces a strait may close. Empty when some sea step has no
// way back, as reaching is then not the same both ways.
struct SSeaParts
{
  std::vector<int32_t> part;
  std::vector<int32_t> straits;
  bool made = false;
};

// What "default.map" sets: the province count, the map files (resolved paths) and the lists and values
// kept for the weather and the renderer.
struct SMapDefinition
{
  int32_t provinceCount = 0;
  CString definitions;
  CString provinces;
  CString positions;
  CString terrain;
  CString rivers;
  CString climate;
  CString terrainDefinition;
  CString treeDefinition;
  CString continent;
  CString region;
  CString adjacencies;
  CList<int32_t> seaStarts;
  CList<int32_t> highPressureZones;
  std::vector<std::pair<int32_t, int32_t>> lowPressureZones;
  int32_t tree = 400;
  std::vector<int32_t> borderHeights;
  std::vector<int32_t> terrainSheetHeights;
  float borderCutoff = 500.0f;
};

// Registered for reloading under "default.map".
class CMap : public CPersistent, public CReloadableInterface
{
public:
  static constexpr int32_t COLOUR_BUCKET_COUNT = 512;
  static constexpr int32_t REGION_BUCKET_COUNT = 511;
  static constexpr int32_t TERRAIN_SLOT_COUNT = 256;
  // Ids are 16 bits wide in the province-id bitmap.
  static constexpr int32_t MAX_PROVINCE_COUNT = 65536;
  // 128 MiB of naval distances, the table of 11,584 sea indices.
  static constexpr int64_t MAX_NAVAL_DISTANCE_ENTRIES = int64_t{1} << 26;

  // Becomes the map of GetMap; resolves the paths of "default.map" and the caches.
  CMap();
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  // GetMap answers null afterwards.
  ~CMap() override;

  // Reads "default.map": the keys, then the loading, which also runs after errors in the file (the reader
  // reports them): the map cannot be left unloaded.
  void ReadFile(ScriptReader& reader) override;
  // The keys of "default.map" and the sea flags alone, without the loading.
  void ReadDefinition(ScriptReader& reader);
  // The keys of "default.map"; file names are resolved as files of the map folder, mod first.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The map's loading (Initialise), after the keys; nothing while reloading.
  void AfterRead() override;
  // Loads every file "default.map" names, in a fixed order, with the checks and the "Timing" lines. A map
  // file that cannot be opened or a bitmap that cannot be decoded throws CFileException naming the file;
  // errors in the script files are logged and the loading goes on.
  void Initialise();
  // Reads "default.map" again. Only the border cut-off and the tree value take effect: the province
  // arrays, bitmaps and caches were made from the rest, so a change there is logged as needing a restart.
  // False when the file cannot be read.
  bool Reload();
  // A reload asked for by name: Reload.
  bool OnFileChanged() override { return Reload(); }

  // The in-game screen controller (not owned), also handed to every province object.
  void SetIdler(CInGameIdler* idler);
  CInGameIdler* GetIdler() const { return m_Idler; }
  // Drops what only the loading needs: the templates' pixel lists and the terrain, rivers and climate
  // bitmaps. The province-id bitmap and the pixel table stay.
  void ReleaseBitmaps();
  // Writes the positions file (the "positions" path, in the write folder): the entry of every template
  // from id 1. False when the file cannot be written.
  bool SavePositions() const;
  // The loading's steps, in the order Initialise runs them.
  // One sea flag per id, set for the ids of "sea_starts".
  void MakeSeaFlags();
  // The definitions file: the colour of each id and the colour buckets.
  void ReadDefinitions();
  void ReadDefinitions(CLineReader& reader);
  // The province-id bitmap: its cache, or made from the province bitmap's colours and cached.
  void LoadProvinceBitmap();
  void MakeProvinceIds();
  void LoadRiverBitmap();
  void LoadTrees();
  void ReadTrees(ScriptReader& reader);
  void LoadContinents();
  void ReadContinents(ScriptReader& reader);
  void LoadRegions();
  void ReadRegions(ScriptReader& reader);
  void LoadTerrainBitmap();
  void LoadClimateBitmap();
  // Each province joins the first continent that lists it (the lakes' continent sets the lake flag), and
  // every region that lists it.
  void AssignContinents();
  void AssignRegions();
  // The terrain of every province: by the vote of its pixels for a land province, never water on land and
  // never none; then the coastal flags and the template's province.
  void AssignTerrain();
  // The base temperature of every template: its terrain's, shifted by the climate bitmap at its unit point.
  void ApplyClimate();
  // The error lines for provinces without a name and land provinces without a continent.
  void CheckProvinceNames();
  // Reads the terrain definition file (the "terrain_definition" path): the terrain sheet count, the
  // terrain types of "categories" and the entries of the terrain colour map. The trees must be known
  // first: an entry's tree is resolved by name.
  void LoadTerrainDefinitions();
  void ReadTerrainDefinitions(ScriptReader& reader);
  // Appends a colour-map entry and lets it claim its palette indices; an index already claimed passes to
  // the later entry with an error line.
  void AddTerrainGraphical(std::unique_ptr<CTerrainGraphical> entry);
  // One template and one province object for every id, on the colours of the definitions.
  void CreateProvinces();
  // The template under every pixel, the templates' pixel counts and bounding boxes and, while the caches
  // are rebuilt, their pixel lists (at most MAX_PROVINCE_PIXELS + 1 each; a longer one is logged).
  void BuildPixelTable();
  // The pixel lists alone, as BuildPixelTable gathers them, for adjacencies computed without a rebuild.
  void GatherPixelLists();
  void SetRebuildingCaches(bool rebuilding) { m_Rebuilding = rebuilding; }

  // Adjacencies from the province-id bitmap: pixels touching left, right, up or down, the x edge wrapping
  // around; then the "Adjacencies for" lines. Runs before the centres make the pixel lists relative; a
  // province whose list is incomplete is scanned over its bounding box instead.
  void ComputeAdjacencies();
  // The adjacencies file (the "adjacencies" path): crossings, rivers, impassable borders and passages.
  void ReadAdjacencyFile();
  void ReadAdjacencyFile(CLineReader& reader);
  // The positions file (the "positions" path): unit, text, city and building points, the ports that naval
  // bases open and the rows of the naval-distance table.
  void ReadPositions();
  void ReadPositions(ScriptReader& reader);
  int32_t GetSeaIndexCount() const { return m_SeaIndexCount; }

  // The graph of the templates' adjacencies, centres and terrains for the path searches; empty until it is
  // first made.
  const SSearchGraph& GetSearchGraph() const { return m_SearchGraph; }
  // Makes the search graph from the templates. The loading does at its end; whoever changes a template's
  // adjacencies, centre, terrain or province later calls it again. Searches only read the graph, so searches
  // on several threads may share it while nobody rebuilds it.
  void RebuildSearchGraph();
  // Changes whenever the provinces, or what the search graph holds of them, may have changed (new provinces,
  // the tables cleared, the search graph made again), and differs between any two maps of the process, so
  // that a copy made from them (the weather's pressure graph) knows when to be made again. Never 0.
  uint64_t GetGraphSerial() const { return m_GraphSerial; }
  // Made from the map's provinces when first asked for; dropped with the search graph and whenever a strait
  // is set (map/seaparts.cpp).
  const SSeaParts& GetSeaParts() const;
  void DropSeaParts() { m_SeaParts = SSeaParts(); }
  // The country index of each map province's controller and owner and the number of units standing in it, by
  // id, for the path searches to read without visiting the provinces; kept current by the three calls below.
  const std::vector<int32_t>& GetControllerIndices() const { return m_ControllerIndices; }
  const std::vector<int32_t>& GetOwnerIndices() const { return m_OwnerIndices; }
  const std::vector<int32_t>& GetUnitCounts() const { return m_UnitCounts; }
  // Called by a province whose controller, owner or units changed; provinces that are not the map's own are
  // ignored.
  void OnControllerChanged(const CProvince& province);
  void OnOwnerChanged(const CProvince& province);
  void OnUnitsChanged(const CProvince& province);
  // A map province and the country it is quiet for: no battle there, and no unit of another country than its
  // controller (NOBODY_QUIET otherwise), by id, so that the hourly walk passes a sleeping unit there by
  // without reading the province. Kept current by the calls above and the one below.
  struct SQuietPlace
  {
    const CProvince* province = nullptr;
    int32_t country = NOBODY_QUIET;
  };
  static constexpr int32_t NOBODY_QUIET = INT32_MIN;
  const std::vector<SQuietPlace>& GetQuietPlaces() const { return m_QuietPlaces; }
  // The country of each entry alone, by id: the hourly walk reads only these, for places it already knows to be
  // the map's own (a quarter of the lines of the table above).
  const std::vector<int32_t>& GetQuietCountries() const { return m_QuietCountries; }
  // Called by a province whose battles or units' owners changed.
  void OnQuietChanged(const CProvince& province);
  // The ids a unit's deletion must read in the list of provinces told below, one bit each in words of 64: a
  // place that is not quiet (or not told yet), or one where the list names another province than the map's.
  // Null for any other list, and once the map's provinces are made again, until the list is told again.
  const std::vector<uint64_t>* GetUnquietIds(const std::vector<CProvince*>& provinces) const
  {
    return &provinces == m_ListedProvinces && provinces.size() == m_ListedCount ? &m_UnquietIds : nullptr;
  }
  // Whether the list told below is this one and names the map's own province at every id it holds, so that a
  // search may read the map's arrays for the list's provinces. False for any other list, and once the map's
  // provinces are made again, until the list is told again.
  bool ListsOnlyOwnProvinces(const std::vector<CProvince*>& provinces) const
  {
    return &provinces == m_ListedProvinces && provinces.size() == m_ListedCount &&
           m_ListedCount <= m_QuietPlaces.size() && !m_AnyForeign;
  }
  // The ids of the list told below whose province's hourly follow-up or daily supply tally may have work, one bit
  // each in words of 64, covering the whole list: a province of the map as NoteFollowUp says, and every id where
  // the list names another province than the map's. Null for any other list, and once the map's provinces are
  // made again.
  const std::vector<uint64_t>* GetFollowUpIds(const std::vector<CProvince*>& provinces) const
  {
    return &provinces == m_ListedProvinces && provinces.size() == m_ListedCount ? &m_FollowUpIds : nullptr;
  }
  // Called by a province whose blockade flag may have changed.
  void OnBlockadeChanged(const CProvince& province);
  // Called by a province whose bases' lists of units changed.
  void OnBasedUnitsChanged(const CProvince& province);
  // Called whenever the game's list of provinces is set or emptied, and by its owner before it goes (forget).
  void OnProvincesListed(const std::vector<CProvince*>& provinces);
  void ForgetListedProvinces(const std::vector<CProvince*>& provinces);
  // Whether a sea province may be held by the controller of the country index: false only when none is.
  bool MayHoldSea(int32_t controllerIndex) const
  {
    return controllerIndex < 0 || (static_cast<size_t>(controllerIndex) < m_SeaByController.size() &&
                                   m_SeaByController[static_cast<size_t>(controllerIndex)] > 0);
  }

  // Distances between the provinces' centres in quarter pixels, x wrapping around the map.
  int32_t GetProvinceDistanceSquared(int32_t first, int32_t second) const;
  int32_t GetProvinceDistance(int32_t first, int32_t second) const;
  // Copies the templates' centres side by side for the distances, once they are computed; a centre computed
  // later leaves the copy unused until the next call.
  void KeepCentres();
  // The table position of two sea indices among count.
  static int64_t GetNavalDistanceIndex(int32_t first, int32_t second, int32_t count);
  // The length of the shortest sea route, 0 without one; a port stands for its sea zone.
  CFixedPoint GetNavalDistance(int32_t from, int32_t to) const;
  // Searches every route between the provinces with a sea index. Lengths beyond 65,535 saturate. A table of
  // more than MAX_NAVAL_DISTANCE_ENTRIES is not made: an error line, and every naval distance is 0.
  void ComputeNavalDistances();
  const std::vector<uint16_t>& GetNavalDistanceTable() const { return m_NavalDistances; }
  // The map pixel, or map position (x, 0, y), under a screen position, through the in-game controller's
  // camera and scroll offset; zeros without them.
  CPoint<int32_t> ScreenToMapPixel(float screenX, float screenY) const;
  Vector3 ScreenToMapPoint(float screenX, float screenY) const;
  // 0.02 over land, 0 over sea; a pixel of no province reads the template of id 0.
  float GetSurfaceHeight(int32_t x, int32_t y) const;
  float GetSurfaceHeight(float x, float y) const;

  // Shows a progress text on the loading screen given to CreateMap; nothing until the screen exists.
  void ShowLoadingText(const CString& text) const;

  const SMapDefinition& GetDefinition() const { return m_Definition; }
  int32_t GetProvinceCount() const { return m_Definition.provinceCount; }
  // Null outside 0 .. count - 1.
  CProvinceTemplate* GetTemplate(int32_t id) const
  {
    return id >= 0 && static_cast<size_t>(id) < m_Templates.size() ? m_Templates[static_cast<size_t>(id)].get()
                                                                     : nullptr;
  }
  CMapProvince* GetProvince(int32_t id) const
  {
    return id >= 0 && static_cast<size_t>(id) < m_Provinces.size() ? m_Provinces[static_cast<size_t>(id)].get()
                                                                     : nullptr;
  }
  // 0xRRGGBB; 0 for ids the definitions do not list and outside the range.
  uint32_t GetProvinceColour(int32_t id) const;
  // The first id of the colour in reading order, 0 when none has it; colour gets r × 65536 + g × 256 + b.
  int32_t FindProvinceByColour(uint8_t red, uint8_t green, uint8_t blue, uint32_t* colour = nullptr) const;
  // False for ids outside the range.
  bool IsSeaProvince(int32_t id) const;

  // Exact comparisons; null (or -1 for trees) when nothing matches.
  CRegion* GetRegion(const CString& name) const;
  CContinent* GetContinent(const CString& name) const;
  const std::vector<std::unique_ptr<CContinent>>& GetContinentList() const { return m_Continents; }
  const std::vector<std::unique_ptr<CRegion>>& GetRegionList() const { return m_Regions; }
  std::vector<CTree*> GetTrees() const;
  int32_t FindTreeIndex(const CString& name) const;
  CTerrain* FindTerrainCategory(const CString& key) const;
  // The entry of the smallest palette index whose key equals the text.
  CTerrainGraphical* FindTerrainGraphical(const CString& key) const;
  int32_t GetTerrainCategoryCount() const { return static_cast<int32_t>(m_TerrainTypes.size()); }
  CTerrain* GetTerrainCategory(int32_t index) const;
  int32_t GetTerrainSlotCount() const { return TERRAIN_SLOT_COUNT; }
  // The distinct entries of the colour map in palette index order.
  CList<CTerrainGraphical*> GetUsedTerrainGraphics() const;
  // The entry claiming the palette index; null when none does or the index is outside 0 to 255.
  CTerrainGraphical* GetTerrainGraphicalForIndex(int32_t paletteIndex) const;
  // The tree kind planted on the palette index, -1 when none.
  int32_t GetTreeIndexForPaletteIndex(int32_t paletteIndex) const;
  // The tree density of the entry claiming the index; 0 where no entry does.
  int32_t GetTreeDensity(int32_t paletteIndex) const;

  float GetBorderCutoff() const { return m_Definition.borderCutoff; }
  int32_t GetTreeValue() const { return m_Definition.tree; }
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  int32_t GetTerrainSheetCount() const { return m_TerrainSheetCount; }
  bool IsRebuildingCaches() const { return m_Rebuilding; }
  bool IsReloading() const { return m_Reloading; }
  const CCountryTag& GetViewCountry() const;
  void SetViewCountry(const CCountryTag& tag);
  int32_t GetMapMode() const { return m_MapMode; }
  void SetMapMode(int32_t mode) { m_MapMode = mode; }
  CRegion* GetMediterraneanRegion() const { return m_MediterraneanRegion; }
  CRegion* GetBlackSeaRegion() const { return m_BlackSeaRegion; }
  CRegion* GetBalticSeaRegion() const { return m_BalticSeaRegion; }

  // Pixels: x to the right, y downwards.
  // The id under the pixel; 0 outside the bitmap.
  int32_t GetProvinceIdAt(int32_t x, int32_t y) const;
  // The template of the id under the pixel (the template of id 0 where no province lies).
  CProvinceTemplate* GetTemplateAt(int32_t x, int32_t y) const;
  // The pixel table's template: null where no province lies and outside the map.
  CProvinceTemplate* GetPixelTemplate(int32_t x, int32_t y) const;
  // The terrain bitmap's palette index; 0 outside it or once it is released.
  int32_t GetTerrainIndexAt(int32_t x, int32_t y) const;
  CTerrainGraphical* GetTerrainGraphicalAt(int32_t x, int32_t y) const;
  // An entry lies under the pixel and its terrain type is water.
  bool IsWaterAt(int32_t x, int32_t y) const;
  // The rivers bitmap's byte (below 254 is river); 255 outside it or once it is released.
  int32_t GetRiverAt(int32_t x, int32_t y) const;
  // The climate bitmap's byte; 0 outside it or without it.
  int32_t GetClimateAt(int32_t x, int32_t y) const;

  // The caches live in the write folder, in the cache folder of the map's resolved folder: "map/cache/".
  const CString& GetCacheFolder() const { return m_CacheFolder; }
  // True when a cache must be made again: the stamp is missing, or one of the cache's source files is missing
  // or newer than the stamp.
  bool IsCacheOutOfDate() const;
  // The stamp "time": the cache version, written once the map and its caches are loaded.
  void WriteCacheVersion() const;
  // The checksum of the stamp WriteCacheVersion writes, whether or not it is written yet.
  static int32_t GetCacheVersionChecksum();
  // The files the stamp stands for, in order: "default.map", the positions, the terrain definition, the
  // province bitmap, the terrain bitmap, the definitions and the adjacencies file.
  std::vector<CString> GetCacheSourceFiles() const;
  // Those of the renderer's "map.bin": the positions, the province and terrain bitmaps, the definitions, the
  // adjacencies, the terrain definition, the continents and the regions.
  std::vector<CString> GetMapCacheSourceFiles() const;
  // The caches: each read answers false, and leaves the map as it was, when its file is missing or is not what
  // the map's counts require (one Error line); a cache that cannot be written is left for the next start.
  bool ReadAdjacencyCache();
  void WriteAdjacencyCache() const;
  bool ReadNavalDistanceCache();
  void WriteNavalDistanceCache() const;
  // The renderer's map cache, made by MakeMapCache while the rivers bitmap is still held; null before.
  CMapCache* GetMapCache() const { return m_MapCache.get(); }
  void MakeMapCache();

  const CString& GetDefaultMapPath() const { return m_DefaultMapPath; }
  const CString& GetCacheTimePath() const { return m_CacheTimePath; }
  const CString& GetProvinceCachePath() const { return m_ProvinceCachePath; }
  const CString& GetAdjacencyCachePath() const { return m_AdjacencyCachePath; }
  const CString& GetNavalDistanceCachePath() const { return m_NavalDistanceCachePath; }
  const CString& GetClimateCachePath() const { return m_ClimateCachePath; }

  // The loading screen CreateMap was given (not owned).
  void SetLoadingScreen(CTorGraphics* graphics) { m_LoadingScreen = graphics; }

private:
  friend struct MapTestAccess;

  // Fills the zeroed naval-distance table by one shortest-route search per sea index, the searches in
  // parallel when their results cannot depend on their order; the entries are those of the searches run one
  // after the other in template order either way.
  void SearchNavalDistances(bool parallel);
  // The byte of an 8-bit bitmap, or fallback outside it.
  static int32_t GetByteAt(const CBitmap* bitmap, int32_t x, int32_t y, int32_t fallback);
  // The pixels of every province, row by row, at most MAX_PROVINCE_PIXELS + 1 each; the ids that had
  // more go to oversized.
  void CollectPixels(std::vector<int32_t>* oversized);
  // Whether the id bitmap covers the map's width and height; then IdRow(y) is its row y, and IdInRow(row, x)
  // the id of the row's pixel x.
  bool HasIdRows() const;
  const uint8_t* IdRow(int32_t y) const;
  static size_t IdInRow(const uint8_t* row, int32_t x)
  {
    return size_t{row[2 * x]} | size_t{row[2 * x + 1]} << 8;
  }
  // Every pixel of the id bitmap whose id has a template, each band of rows in parallel:
  // visit(band, x, y, id).
  template <typename Band, typename Visit> void ForEachIdPixel(std::vector<Band>& bands, Visit&& visit) const;
  // Every pixel of the province, row by row: its list, or its bounding box when the list was capped.
  template <typename Visit> void ForEachPixel(const CProvinceTemplate& provinceTemplate, Visit&& visit) const;
  // The world position under a screen position on the map plane y = 0; false without a camera.
  bool ScreenToPlane(float screenX, float screenY, float& mapX, float& mapY) const;
  // A list of province ids (any the bitmap can hold; the province count may come later in the file).
  void ReadIdList(ScriptReader& reader, CList<int32_t>& list);
  void ReadIntList(ScriptReader& reader, std::vector<int32_t>& list);
  // Empties every table the loading fills, so that a second loading cannot append to the first's.
  void ClearLoadedTables();

  bool ReadProvinceCache();
  void WriteProvinceCache() const;
  bool ReadClimateCache(std::vector<int32_t>& values);
  void WriteClimateCache(const std::vector<int32_t>& values) const;

  // A loading step's bitmap file, which must have the given depth; throws CFileException otherwise.
  static std::unique_ptr<CBitmap> LoadBitmapFile(const CString& path, int32_t bits, const char* key);
  // The terrain of one province: the terrain bitmap under its unit position, or the vote of its pixels.
  void AssignTerrain(int32_t id);
  // Adds change to the sea count of the controller when the province of the id is a sea province.
  void CountSea(int32_t id, int32_t controllerIndex, int32_t change);
  // The province's bit of the follow-up ids, from what it holds.
  void NoteFollowUp(const CProvince& province);

  bool m_Rebuilding = false;
  bool m_ReadingKeysOnly = false;
  // AfterRead ran during the current ReadFile.
  bool m_AfterReadRan = false;
  SMapDefinition m_Definition;
  // Where ReadMember stores: the definition, or a scratch copy while reloading.
  SMapDefinition* m_ReadTarget = &m_Definition;
  std::array<CList<int32_t>, COLOUR_BUCKET_COUNT> m_ColourBuckets;
  std::unique_ptr<CBitmap> m_ProvinceIds;
  std::unique_ptr<CBitmap> m_TerrainBitmap;
  std::unique_ptr<CBitmap> m_RiversBitmap;
  std::unique_ptr<CBitmap> m_ClimateBitmap;
  // Colour of each id, province count + 1 entries.
  std::vector<uint32_t> m_Colours;
  std::vector<std::unique_ptr<CTree>> m_Trees;
  std::vector<bool> m_SeaFlags;
  std::vector<std::unique_ptr<CMapProvince>> m_Provinces;
  std::vector<int32_t> m_ControllerIndices;
  std::vector<int32_t> m_OwnerIndices;
  std::vector<int32_t> m_UnitCounts;
  std::vector<SQuietPlace> m_QuietPlaces;
  std::vector<int32_t> m_QuietCountries;
  // See GetUnquietIds: the listed ids whose province is another than the map's, and those or not quiet.
  std::vector<uint64_t> m_ForeignIds;
  std::vector<uint64_t> m_UnquietIds;
  bool m_AnyForeign = false;
  std::vector<uint64_t> m_FollowUpIds;
  const std::vector<CProvince*>* m_ListedProvinces = nullptr;
  size_t m_ListedCount = 0;
  // The number of sea provinces of the map held by each controller, by country index (0 or more).
  std::vector<int32_t> m_SeaByController;
  std::vector<std::unique_ptr<CTerrain>> m_TerrainTypes;
  std::array<CTerrainGraphical*, TERRAIN_SLOT_COUNT> m_GraphicsByPalette{};
  std::array<int32_t, TERRAIN_SLOT_COUNT> m_TreeByPalette;
  std::vector<std::unique_ptr<CTerrainGraphical>> m_TerrainGraphics;
  std::vector<std::unique_ptr<CContinent>> m_Continents;
  std::vector<std::unique_ptr<CRegion>> m_Regions;
  std::array<CList<CRegion*>, REGION_BUCKET_COUNT> m_RegionIndex;
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  bool FindCentres(int32_t first, int32_t second, CPoint<int32_t>& a, CPoint<int32_t>& b) const;
  // The templates' centres by id, as they stood at the centre serial m_CentresSerial (KeepCentres).
  std::vector<CPoint<int32_t>> m_Centres;
  uint64_t m_CentresSerial = 0;
  CInGameIdler* m_Idler = nullptr;
  int32_t m_SeaIndexCount = 0;
  std::vector<uint16_t> m_NavalDistances;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_TerrainSheetCount = 0;
  bool m_Reloading = false;
  std::unique_ptr<CCountryTag> m_ViewCountry;
  int32_t m_MapMode = 0;

  SSearchGraph m_SearchGraph;
  uint64_t m_GraphSerial = 0;
  mutable SSeaParts m_SeaParts;

  CTorGraphics* m_LoadingScreen = nullptr;
  CRegion* m_MediterraneanRegion = nullptr;
  CRegion* m_BlackSeaRegion = nullptr;
  CRegion* m_BalticSeaRegion = nullptr;
  std::unique_ptr<CMapCache> m_MapCache;
  CString m_DefaultMapPath;
  CString m_CacheFolder;
  CString m_CacheTimePath;
  CString m_ProvinceCachePath;
  CString m_AdjacencyCachePath;
  CString m_NavalDistanceCachePath;
  CString m_ClimateCachePath;
};

// Creates the map, reads "default.map" into it (its keys, then the loading) and answers it. The loading
// screen is not owned. A map file that cannot be opened or decoded throws CFileException and leaves no map.
CMap* CreateMap(CTorGraphics* loadingScreen);

// What the start-up learns from LoadMap.
struct SMapLoadResult
{
  // Null when the map could not be loaded.
  CMap* map = nullptr;
  // Why not, naming the file: "The map cannot be loaded: Could not open file: map/provinces.bmp".
  CString error;
};

// The start-up's map step: CreateMap with its fatal errors caught. On failure the error is logged (Error)
// and there is no map; the program cannot go on and ends with a non-zero exit code. Until the building
// database is read from its file, it names the naval-base, air-base and anti-air types itself.
SMapLoadResult LoadMap(CTorGraphics* loadingScreen);
// The map, null before CreateMap and after its destruction.
CMap* GetMap();
// A file of the map folder as the map opens it: the active mod's when it holds the file.
CString ResolveMapPath(const CString& fileName);
