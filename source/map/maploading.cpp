// The world map's loading: every file "default.map" names, read in a fixed order with the checks, the
// terrain of every province and the "Timing" lines; and the start-up's map step.
#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "economy/building.h"
#include "files/linereader.h"
#include "files/virtualfilesystem.h"
#include "gfx/bitmap.h"
#include "log/logcategories.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/map_local.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/terrain.h"
#include "map/tree.h"
#include "province/province.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Without a clock every time is 0, so the log lines still appear, with durations of 0.
double ClockSeconds()
{
  CClock* clock = GetClock();
  return clock != nullptr ? clock->GetTime() : 0.0;
}

// "It takes <" seconds "> seconds to load mapfiles."
void LogTiming(double seconds, const char* text)
{
  KLOG(LOG_TIMING) << "It takes <" << seconds << "> " << text << std::endl;
}

// Pure black and pure white belong to no province, whatever the definitions say.
bool IsNoProvinceColour(uint32_t colour) { return colour == 0 || colour == 0xFFFFFF; }
} // namespace

// --- The loading ---

void CMap::Initialise()
{
  ClearLoadedTables();
  MakeSeaFlags();
  // Decided once, before any cache is read, so that the steps below agree on whether to trust the
  // files in the write folder.
  SetRebuildingCaches(IsCacheOutOfDate());
  const double start = ClockSeconds();
  double previous = start;
  // Moves previous to the end of the step just logged, so the next line measures from there. The
  // start is passed separately because the path step begins later than the last logged one.
  auto timing = [&previous](double from, const char* text)
  {
    const double now = ClockSeconds();
    LogTiming(now - from, text);
    previous = now;
  };

  // The colours must be known before the province bitmap is loaded: when its cache cannot be used,
  // each pixel's colour is looked up among them.
  ReadDefinitions();
  timing(previous, "seconds to generate colorspace.");

  LoadProvinceBitmap();
  LoadRiverBitmap();
  // The terrain's colour-map entries name their trees.
  LoadTrees();
  LoadTerrainDefinitions();
  LoadContinents();
  LoadRegions();
  LoadTerrainBitmap();
  timing(previous, "seconds to load mapfiles.");

  CreateProvinces();
  timing(previous, "seconds to generate provinces.");

  BuildPixelTable();
  timing(previous, "seconds to generate bounding boxes.");

  // The adjacencies come from their cache, or from the bitmap and the adjacencies file.
  bool adjacenciesComputed = false;
  // While rebuilding, the cache is not even opened. If the reading fails on an otherwise normal
  // start, only this cache is computed and written again, which is what adjacenciesComputed
  // remembers for the cost step.
  if (m_Rebuilding || !ReadAdjacencyCache())
  {
    if (!m_Rebuilding)
      GatherPixelLists();
    ComputeAdjacencies();
    ReadAdjacencyFile();
    adjacenciesComputed = true;
  }

  AssignContinents();
  AssignRegions();

  for (const auto& provinceTemplate : m_Templates)
    provinceTemplate->CalculateCenter();
  KeepCentres();
  // The unit and text positions must be in place before AssignTerrain and ApplyClimate, which take
  // the terrain and the climate value at those points.
  ReadPositions();

  if (m_Rebuilding)
    ShowLoadingText(GetText(TEXT_TAG, "CALC_PATHS").ToString(GetDisplayGrammar()));

  // Needs the adjacencies for the coastal flags, and has to come before ApplyClimate, which starts
  // from the temperature of the terrain given here.
  AssignTerrain();

  ApplyClimate();
  // The steps since the bounding boxes, from the adjacencies to the climate, fall into no line of
  // their own. They show only in the total, so the single lines add up to less than it.
  const double pathsStart = ClockSeconds();

  if (m_Rebuilding || adjacenciesComputed)
  {
    // Records read from the cache carry their costs, so this runs only for freshly computed ones.
    // The file is written after the loop, because the cost is one of the stored fields.
    for (int32_t id = 1; id < static_cast<int32_t>(m_Templates.size()); ++id)
      m_Templates[static_cast<size_t>(id)]->CalculateAdjacencyCosts();
    WriteAdjacencyCache();
  }
  timing(pathsStart, "seconds to calculate paths.");

  ComputeNavalDistances();
  timing(previous, "seconds to fix naval distances.");
  RebuildSearchGraph();

  CheckProvinceNames();
  LogTiming(ClockSeconds() - start, "in total to init map-logics.");

  if (m_MediterraneanRegion == nullptr)
    m_MediterraneanRegion = GetRegion("mediterranean_region");
  if (m_BlackSeaRegion == nullptr)
    m_BlackSeaRegion = GetRegion("black_sea_region");
  if (m_BalticSeaRegion == nullptr)
    m_BalticSeaRegion = GetRegion("baltic_sea_region");
}

void CMap::MakeSeaFlags()
{
  // The templates take their land flag from these.
  m_SeaFlags.assign(static_cast<size_t>(GetProvinceCount()), false);
  // Ids outside the province count are passed over, as they would index past the end of the flags.
  // Provinces not listed stay land.
  for (const int32_t id : m_Definition.seaStarts)
    if (id >= 0 && id < GetProvinceCount())
      m_SeaFlags[static_cast<size_t>(id)] = true;
}

// --- Definitions and bitmaps ---

void CMap::ReadDefinitions()
{
  RequireMapFileName(m_Definition.definitions, "definitions");
  CLineReader reader(new VirtualFile(m_Definition.definitions, FileStream::TYPE_TEXT, false));
  ReadDefinitions(reader);
}

void CMap::ReadDefinitions(CLineReader& reader)
{
  const int32_t count = GetProvinceCount();
  m_Colours.assign(static_cast<size_t>(count) + 1, 0);
  for (CList<int32_t>& bucket : m_ColourBuckets)
    bucket.RemoveAll();
  // Exactly count records from the first line on: a header line reads as id 0 with colour 0.
  for (int32_t record = 0; record < count; ++record)
  {
    int32_t fields[4] = {0, 0, 0, 0};
    for (int32_t& field : fields)
    {
      reader.ReadInt(field);
      // A short line gives no more fields: the rest of the record stays 0, the next line is the next record.
      if (reader.HasLineEnded())
        break;
    }
    reader.SkipRestOfLine();
    // An id out of range is skipped without a log line, but its line still uses up one of the
    // count records.
    const int32_t id = fields[0];
    if (id < 0 || id >= count)
      continue;
    const int32_t red = fields[1];
    const int32_t green = fields[2];
    const int32_t blue = fields[3];
    if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
    {
      KLOG(LOG_ERROR) << "Province #" << id << " has a colour outside 0 to 255 in " << m_Definition.definitions
                      << std::endl;
      continue;
    }
    // The same packing MakeProvinceIds uses for a pixel: red 10, green 20, blue 30 give 655360 +
    // 5120 + 30 = 660510. The bucket goes by the sum of the channels, here 60, so that a look-up
    // by colour searches one short list instead of all provinces.
    m_Colours[static_cast<size_t>(id)] = static_cast<uint32_t>(red * 65536 + green * 256 + blue);
    m_ColourBuckets[static_cast<size_t>((red + green + blue) % COLOUR_BUCKET_COUNT)].Append(id);
  }
}

std::unique_ptr<CBitmap> CMap::LoadBitmapFile(const CString& path, int32_t bits, const char* key)
{
  RequireMapFileName(path, key);
  CByteBlob bytes;
  {
    // The inner block closes the file as soon as its bytes are in memory, before the decoding
    // begins.
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    file.ReadAll(bytes);
  }
  auto bitmap = std::make_unique<CBitmap>();
  if (!bitmap->Load(bytes.GetData(), bytes.GetSize()))
    throw CFileException(__LINE__, __FILE__,
                         std::string("Could not decode bitmap: ") + path.GetBuffer() + " (" + bitmap->GetError() + ")");
  // The callers step through the rows by a fixed number of bytes a pixel, so another depth would
  // be misread without any sign. The exception ends the loading and reaches the log through
  // LoadMap.
  if (bitmap->GetBitDepth() != bits)
    throw CFileException(__LINE__, __FILE__,
                         std::string("Bitmap ") + path.GetBuffer() + " has " + std::to_string(bitmap->GetBitDepth()) +
                             " bits per pixel, not " + std::to_string(bits));
  return bitmap;
}

void CMap::LoadProvinceBitmap()
{
  // The cache is read on every start; it is made when the caches are made again or it cannot be read.
  if (!m_Rebuilding && ReadProvinceCache())
    return;
  MakeProvinceIds();
  WriteProvinceCache();
}

void CMap::MakeProvinceIds()
{
  const std::unique_ptr<CBitmap> colours = LoadBitmapFile(m_Definition.provinces, 24, "provinces");
  const int32_t width = colours->GetWidth();
  const int32_t height = colours->GetHeight();
  m_ProvinceIds = std::make_unique<CBitmap>(width, height, 16);
  // Neighbouring pixels mostly share a colour: the last match is tried first.
  uint32_t lastColour = 0;
  int32_t lastId = 0;
  for (int32_t y = 0; y < height; ++y)
  {
    // The addresses are fetched anew for every row, because rows are padded: stepping on from the
    // last pixel would not always land on the next row.
    const uint8_t* in = colours->GetPixelAddress(0, y);
    uint8_t* out = m_ProvinceIds->GetPixelAddress(0, y);
    for (int32_t x = 0; x < width; ++x, in += 3, out += 2)
    {
      // The bytes of a 24-bit pixel lie in the order blue, green, red, so in[2] is the red one.
      const uint32_t colour = in[2] * 65536u + in[1] * 256u + in[0];
      int32_t id = 0;
      if (colour == lastColour)
        id = lastId;
      else if (!IsNoProvinceColour(colour))
        id = FindProvinceByColour(in[2], in[1], in[0]);
      lastColour = colour;
      lastId = id;
      // Low byte first, the layout ReadProvinceCache checks. Two bytes hold ids up to 65535.
      out[0] = static_cast<uint8_t>(id);
      out[1] = static_cast<uint8_t>(id >> 8);
    }
  }
  m_Width = width;
  m_Height = height;
}

void CMap::LoadRiverBitmap() { m_RiversBitmap = LoadBitmapFile(m_Definition.rivers, 8, "rivers"); }

void CMap::LoadTerrainBitmap() { m_TerrainBitmap = LoadBitmapFile(m_Definition.terrain, 8, "terrain"); }

void CMap::LoadClimateBitmap() { m_ClimateBitmap = LoadBitmapFile(m_Definition.climate, 8, "climate"); }

// --- Trees, continents and regions ---

void CMap::LoadTrees()
{
  RequireMapFileName(m_Definition.treeDefinition, "tree_definition");
  ScriptReader reader(new TextLexer(m_Definition.treeDefinition), ScriptReader::FALLBACK_FILE_NAME, true);
  ReadTrees(reader);
}

void CMap::ReadTrees(ScriptReader& reader)
{
  ReadFileMembers(reader,
                  [this](ScriptReader& in, const ScriptToken& key)
                  {
                    // The number logged is the tree's index in m_Trees, taken before it is added,
                    // so the order in the file decides it.
                    auto tree = std::make_unique<CTree>(key.GetString());
                    in.ReadObject(*tree);
                    KLOG(LOG_SETUP) << "Tree #" << m_Trees.size() << " name = " << tree->GetName()
                                    << " with texture " << tree->GetTexture() << " added." << std::endl;
                    m_Trees.push_back(std::move(tree));
                  });
}

void CMap::LoadContinents()
{
  RequireMapFileName(m_Definition.continent, "continent");
  ScriptReader reader(new TextLexer(m_Definition.continent), ScriptReader::FALLBACK_FILE_NAME, true);
  ReadContinents(reader);
}

void CMap::ReadContinents(ScriptReader& reader)
{
  ReadFileMembers(reader,
                  [this](ScriptReader& in, const ScriptToken& key)
                  {
                    auto continent = std::make_unique<CContinent>(key.GetString());
                    in.ReadObject(*continent);
                    KLOG(LOG_SETUP) << "Continent #" << m_Continents.size() << " name = " << continent->GetName()
                                    << " with " << continent->GetProvinces().GetSize() << "province assigned."
                                    << std::endl;
                    m_Continents.push_back(std::move(continent));
                  });
}

void CMap::LoadRegions()
{
  RequireMapFileName(m_Definition.region, "region");
  ScriptReader reader(new TextLexer(m_Definition.region), ScriptReader::FALLBACK_FILE_NAME, true);
  ReadRegions(reader);
}

void CMap::ReadRegions(ScriptReader& reader)
{
  ReadFileMembers(reader,
                  [this](ScriptReader& in, const ScriptToken& key)
                  {
                    auto region = std::make_unique<CRegion>(key.GetString());
                    in.ReadObject(*region);
                    // The id is the region's index in m_Regions, which holds only as long as it is
                    // set before the push below.
                    region->SetID(static_cast<int32_t>(m_Regions.size()));
                    // The bucket keeps a plain pointer and m_Regions the ownership. Moving the
                    // unique_ptr does not move the region, so the pointer stays good while
                    // m_Regions holds it.
                    m_RegionIndex[region->GetKey().Hash() % REGION_BUCKET_COUNT].AddHead(region.get());
                    m_Regions.push_back(std::move(region));
                  });
}

void CMap::AssignContinents()
{
  for (const auto& continent : m_Continents)
    for (const int32_t id : continent->GetProvinces())
    {
      CMapProvince* province = GetProvince(id);
      if (province == nullptr)
        continue;
      // The first continent in file order keeps the province. An id listed twice in the same
      // continent is logged here too, since only the presence of a continent is tested.
      if (province->GetContinent() != nullptr)
      {
        KLOG(LOG_ERROR) << "Province #" << id << " assigned to multiple continents." << std::endl;
        continue;
      }
      province->SetContinent(continent.get());
      if (continent->GetTag() == "lake")
        GetTemplate(id)->SetLakeFlag(true);
    }
}

void CMap::AssignRegions()
{
  // Unlike continents, regions may overlap: a province is added to each region that names it, and
  // ids without a province are skipped.
  for (const auto& region : m_Regions)
    for (const int32_t id : region->GetProvinces())
      if (CMapProvince* province = GetProvince(id))
        province->AddRegion(region.get());
}

// --- Terrain and climate ---

void CMap::AssignTerrain()
{
  for (int32_t id = 0; id < static_cast<int32_t>(m_Templates.size()); ++id)
    AssignTerrain(id);
}

void CMap::AssignTerrain(int32_t id)
{
  CProvinceTemplate& provinceTemplate = *m_Templates[static_cast<size_t>(id)];
  auto typeAt = [this](int32_t x, int32_t y) -> CTerrain*
  {
    const CTerrainGraphical* entry = GetTerrainGraphicalAt(x, y);
    return entry != nullptr ? entry->GetType() : nullptr;
  };
  const CPoint<int32_t>& unit = provinceTemplate.GetUnitPosition();
  // The terrain under the unit is the first choice. A sea province and id 0 keep it; for land it
  // stands only when the vote below finds no winner.
  CTerrain* terrain = typeAt(unit.x, unit.y);

  if (provinceTemplate.IsLand() && id != 0)
  {
    // The pixels of the province in the square around its name vote; a tie goes to the type defined first.
    std::vector<int32_t> votes(m_TerrainTypes.size(), 0);
    const int32_t textX = TruncateMapCoordinate(provinceTemplate.GetTextPosition().x);
    const int32_t textY = TruncateMapCoordinate(provinceTemplate.GetTextPosition().y);
    // The square runs from 10 before the point to 9 after it: around (100, 50) x goes from 90 to
    // 109 and y from 40 to 59, at most 400 votes. The 64-bit bounds keep the sums from overflowing
    // at extreme positions; pixels off the map are skipped.
    for (int64_t y = int64_t{textY} - 10; y < int64_t{textY} + 10; ++y)
      for (int64_t x = int64_t{textX} - 10; x < int64_t{textX} + 10; ++x)
      {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
          continue;
        const int32_t px = static_cast<int32_t>(x);
        const int32_t py = static_cast<int32_t>(y);
        if (GetProvinceIdAt(px, py) != id)
          continue;
        const CTerrain* voted = typeAt(px, py);
        if (voted != nullptr && voted->GetIndex() >= 0 && static_cast<size_t>(voted->GetIndex()) < votes.size())
          ++votes[static_cast<size_t>(voted->GetIndex())];
      }
    int32_t winner = -1;
    // Only a strictly larger count replaces the winner, so votes of 3, 5, 5 choose index 1. While
    // there is no winner the bar is 0, so a type without votes cannot win and an empty vote leaves
    // -1.
    for (size_t i = 0; i < votes.size(); ++i)
      if (votes[i] > (winner < 0 ? 0 : votes[static_cast<size_t>(winner)]))
        winner = static_cast<int32_t>(i);
    if (winner >= 0)
      terrain = m_TerrainTypes[static_cast<size_t>(winner)].get();
  }

  // One neighbour of the other kind is enough, land beside sea or sea beside land. Only this
  // province is marked; the neighbour is marked when its own turn comes.
  for (const CAdjacency& adjacency : provinceTemplate.GetAdjacencies())
  {
    const CProvinceTemplate* neighbour = GetTemplate(adjacency.neighbour);
    if (neighbour != nullptr && neighbour->IsLand() != provinceTemplate.IsLand())
      provinceTemplate.SetCoastalFlags();
  }

  auto firstType = [this](bool water) -> CTerrain*
  {
    for (const auto& type : m_TerrainTypes)
      if (type->IsWater() == water)
        return type.get();
    return nullptr;
  };
  // A land province whose point or vote gave a water terrain takes the first land type defined. If
  // there is none, it keeps the water type rather than going without.
  if (provinceTemplate.IsLand() && terrain != nullptr && terrain->IsWater())
    if (CTerrain* land = firstType(false))
      terrain = land;
  // Three steps down: the first type of the right kind, then the first type of any kind, then an
  // exception when no type is defined at all. After this block the terrain is never null, which
  // the lines below rely on.
  if (terrain == nullptr)
  {
    // A palette index no colour-map entry claims: the first type of the province's kind, so that every
    // province has a terrain.
    terrain = firstType(!provinceTemplate.IsLand());
    if (terrain == nullptr && !m_TerrainTypes.empty())
      terrain = m_TerrainTypes.front().get();
    if (terrain == nullptr)
      throw CFileException(__LINE__, __FILE__,
                           std::string("The terrain definition ") + m_Definition.terrainDefinition.GetBuffer() +
                               " defines no terrain type");
    KLOG(LOG_ERROR) << "Province #" << id << " " << provinceTemplate.GetName() << " has no terrain at ("
                    << unit.x << "," << unit.y << "); it takes " << terrain->GetKey() << "." << std::endl;
  }
  provinceTemplate.SetTerrain(terrain);
  provinceTemplate.SetProvince(GetProvince(id));
}

void CMap::ApplyClimate()
{
  // The climate bitmap's value at each unit point, from the cache or the bitmap.
  std::vector<int32_t> values;
  // The climate bitmap is loaded only when the cache cannot serve, so a normal start does not
  // decode it.
  if (m_Rebuilding || !ReadClimateCache(values))
  {
    LoadClimateBitmap();
    // A reading that failed partway has already sized the vector; without this the new values
    // would follow the old ones and every index would be off.
    values.clear();
    for (const auto& provinceTemplate : m_Templates)
      values.push_back(GetClimateAt(provinceTemplate->GetUnitPosition().x, provinceTemplate->GetUnitPosition().y));
    WriteClimateCache(values);
  }
  for (const auto& provinceTemplate : m_Templates)
  {
    // The values are stored in template order and looked up by id, so each template's id must
    // equal its place in m_Templates.
    const int64_t value = values[static_cast<size_t>(provinceTemplate->GetId())];
    // 100 adds nothing; each step of the bitmap is 0.15 degrees.
    const int64_t shift = (value - 100) * 1000 * 150 / 1000;
    const CTerrain* terrain = provinceTemplate->GetTerrain();
    const CFixedPoint base = terrain != nullptr ? terrain->GetTemperature() : CFixedPoint();
    provinceTemplate->SetBaseTemperature(base + CFixedPoint::FromRaw(static_cast<int32_t>(shift)));
  }
}

// --- Checks ---

void CMap::CheckProvinceNames()
{
  int32_t land = 0;
  int32_t naval = 0;
  for (int32_t id = 1; id < static_cast<int32_t>(m_Templates.size()); ++id)
  {
    const CProvinceTemplate& provinceTemplate = *m_Templates[static_cast<size_t>(id)];
    // A province still called PROV plus its own number, such as PROV12 for 12, counts as unnamed.
    // These checks only write to the log; the loading goes on.
    if (provinceTemplate.GetName() == "PROV" + CString(id))
    {
      KLOG(LOG_ERROR) << "Province #" << id << " lacks a name." << std::endl;
      ++(provinceTemplate.IsLand() ? land : naval);
    }
    if (GetProvince(id)->GetContinent() == nullptr && provinceTemplate.IsLand())
      KLOG(LOG_ERROR) << "Continent unassigned for #" << id << std::endl;
  }
  if (land + naval > 0)
    KLOG(LOG_ERROR) << "There is a total of " << land + naval << " provinces lacking names. ( land = " << land
                    << " naval = " << naval << " )" << std::endl;
}

// --- The start-up's map step ---

SMapLoadResult LoadMap(CTorGraphics* loadingScreen)
{
  CBuildingDataBase::GetInstance()->AddBaseBuildings();

  SMapLoadResult result;
  std::string reason;
  try
  {
    result.map = CreateMap(loadingScreen);
    // Until the graphical map makes its world, the start-up makes the renderer's cache, and the stamp says
    // that every cache is made.
    result.map->MakeMapCache();
    // Comes last on purpose: if anything before it throws, the stamp keeps its old time, and
    // caches found out of date in this start are still out of date in the next.
    result.map->WriteCacheVersion();
    return result;
  }
  catch (const CException& exception)
  {
    reason = exception.GetDescription();
  }
  catch (const std::exception& exception)
  {
    reason = exception.what();
  }
  result.error = CString("The map cannot be loaded: ") + reason.c_str();
  KLOG(LOG_ERROR) << result.error << std::endl;
  return result;
}
