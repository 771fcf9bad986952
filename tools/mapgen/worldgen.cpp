// The map of the sample world (or of a larger world made of copies of it), written into a data folder:
// map/default.map with every file it names, the countries in common/, the region colours in
// interface/colors.txt, localisation/map.csv and localisation/countries.csv with the names, and the events in
// events/ with their texts in localisation/events.csv.
//
// The sample world is one tile of 16 x 8 cells of 8 x 8 pixels. With --scale N the world is N x N tiles;
// each tile has its own provinces, regions and continents, and the ocean on the tile's left and right edges
// joins the ocean of the neighbouring tile, so the one at the map's side edges wraps around.
#include "worldgen.h"

#include "sampledefines.h"
#include "samplemessages.h"

#include "gfx/bitmap.h"
#include "imagewriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Formats like printf and throws: the generator's output would be incomplete.
template <typename... Args> [[noreturn]] void Fail(const char* format, Args... args)
{
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  throw std::runtime_error(std::string("mapgen: ") + text);
}

constexpr int CELL = 8;
constexpr int COLUMNS = 16;
constexpr int ROWS = 8;
constexpr int TILE_WIDTH = COLUMNS * CELL;
constexpr int TILE_HEIGHT = ROWS * CELL;

// One character per cell: the symbol of the province that owns it.
const char* const PROVINCE_LAYOUT[ROWS] = {
    "ONNNNNNNNNNNNNOO",
    "O11222NNN66677OO",
    "O11222MMM66677OO",
    "O1LL333MM66887OO",
    "O4LL3333M99887OO",
    "O44555MMM9988OOO",
    "O44555MMM999OOOO",
    "OOOOOMMMMMOOOOOO",
};

// One character per cell: the symbol of its terrain graphics entry.
const char* const TERRAIN_LAYOUT[ROWS] = {
    "oooooooooooooooo",
    "ofphhmooopfpaaoo",
    "opphmhooouppahoo",
    "ofllppfoopfmmaoo",
    "opllpuppodpmhhoo",
    "opfppfoooddhmooo",
    "opppfpooodddoooo",
    "oooooooooooooooo",
};

enum EKind
{
  LAND,
  SEA,
  LAKE,
};

struct SProvince
{
  char symbol;
  const char* name;
  EKind kind;
  int unitCellX, unitCellY; // the unit stands at the centre of this cell
};

// Local ids are the positions in this table plus 1.
const SProvince PROVINCES[] = {
    {'1', "Westmark", LAND, 1, 2},       {'2', "Highmoor", LAND, 4, 1},     {'3', "Amberton", LAND, 5, 4},
    {'4', "Fenwick", LAND, 1, 5},        {'5', "Millford", LAND, 4, 5},     {'6', "Eastgate", LAND, 10, 2},
    {'7', "Frosthold", LAND, 13, 2},     {'8', "Greywall", LAND, 12, 4},    {'9', "Dunmere", LAND, 10, 5},
    {'L', "Mirror Lake", LAKE, 2, 3},    {'M', "Middle Sea", SEA, 7, 5},    {'O', "Western Ocean", SEA, 0, 3},
    {'N', "Northern Sea", SEA, 7, 0},
};
constexpr int LOCAL_PROVINCES = sizeof(PROVINCES) / sizeof(PROVINCES[0]);
// The ocean spans the tile's side edges: its cells in the right half belong to the next tile's ocean.
constexpr char SEAM_SYMBOL = 'O';

// The owner of a land province among a copy's four countries.
int LocalOwner(int local) { return local <= 2 ? 0 : local <= 5 ? 1 : local <= 8 ? 2 : 3; }

// Each of a copy's four countries has one port, where its fleet is based: a pixel of the province beside a sea
// (Westmark's left neighbour in the ocean, Millford's right one and Dunmere's left one in the Middle Sea,
// Eastgate's upper one in the Northern Sea). In owner order.
struct SPort
{
  int local, x, y;
};
constexpr SPort PORTS[] = {
    {1, CELL, 2 * CELL + 4}, {5, 5 * CELL + CELL - 1, 6 * CELL + 3}, {6, 10 * CELL + 7, CELL}, {9, 9 * CELL, 5 * CELL + 7}};

const SPort* FindPort(int local)
{
  const SPort& port = PORTS[LocalOwner(local)];
  return PROVINCES[local - 1].kind == LAND && port.local == local ? &port : nullptr;
}

// The Silver river runs from Mirror Lake along the border of Fenwick and Millford into the ocean.
constexpr int RIVER_X = 3 * CELL - 1;
constexpr int RIVER_TOP = 5 * CELL;
constexpr int RIVER_BOTTOM = 7 * CELL + 1;

struct SAdjacency
{
  int from, to;
  const char* type;
  int through;
  const char* comment;
};
const SAdjacency ADJACENCIES[] = {
    {3, 9, "sea", 11, "Amber Narrows"},     // a strait: the two provinces do not touch
    {4, 5, "river", 0, "Silver river"},     // bordering provinces across a river
    {7, 8, "impassable", 0, "Grey crags"},  // bordering provinces without a passage
};

// In a larger world, crossings over the sea tie each tile's land to the tiles east (wrapping around) and
// south of it, so that armies can cross the whole map.
const SAdjacency EAST_CROSSING = {7, 1, "sea", 12, "Eastern Crossing"}; // through the next tile's ocean
const SAdjacency SOUTH_CROSSING = {5, 2, "sea", 13, "Southern Crossing"}; // through the next tile's sea

struct SGroup
{
  const char* key;
  const char* name;
  std::vector<int> provinces;
};
const SGroup CONTINENTS[] = {
    {"westland", "Westland", {1, 2, 3, 4, 5}},
    {"eastland", "Eastland", {6, 7, 8, 9}},
    {"lake", "Lakes", {10}},
};
const SGroup REGIONS[] = {
    {"westmark_region", "Westmark Hills", {1, 2}},
    {"lakeland_region", "Lakeland", {3, 4, 5}},
    {"eastgate_region", "Eastgate March", {6, 7, 8}},
    {"dunmere_region", "Dunmere Sands", {9}},
    {"open_seas_region", "Open Seas", {11, 12, 13}},
};

struct STerrain
{
  const char* key;
  const char* name;
  const char* colour;
  const char* values; // members of the entry besides its colour, in the data language
};
const STerrain TERRAINS[] = {
    {"plains", "Plains", "140 200 90", "movement_cost = 1.0 humidity = 0.5 precipitation = 0.5"},
    {"forest", "Forest", "40 120 40",
     "movement_cost = 1.5 defence = 0.2 attack = -0.2 attrition = 0.1 humidity = 0.7 precipitation = 0.6"},
    {"hills", "Hills", "160 140 90", "movement_cost = 1.5 defence = 0.3 attack = -0.2 temperature = -2.0"},
    {"mountain", "Mountain", "120 110 100",
     "movement_cost = 3.0 defence = 0.5 attack = -0.5 attrition = 0.3 temperature = -6.0"},
    {"urban", "Urban", "200 60 60", "movement_cost = 1.0 defence = 0.3"},
    {"desert", "Desert", "230 210 120",
     "movement_cost = 1.5 attrition = 0.4 temperature = 8.0 humidity = 0.1 precipitation = 0.1"},
    {"arctic", "Arctic", "230 240 250", "movement_cost = 2.0 attrition = 0.5 temperature = -12.0"},
    {"ocean", "Ocean", "40 80 160", "is_water = yes movement_cost = 1.0"},
    {"fresh_water", "Lake", "60 110 190", "is_water = yes inland_sea = yes movement_cost = 1.0"},
};

// An entry of the terrain colour map: the palette indices of the terrain bitmap it claims.
struct STerrainGraphical
{
  char symbol;
  const char* key;
  const char* type;
  std::vector<int> colours;
  uint32_t rgb; // shown for its indices in the terrain bitmap's palette
  const char* tree;
};
const STerrainGraphical TERRAIN_GRAPHICS[] = {
    {'p', "grassland", "plains", {2, 3}, 0x8CC85A, nullptr},
    {'f', "woods", "forest", {10, 11, 12, 13}, 0x287828, "oak"},
    {'h', "highland", "hills", {20, 21}, 0xA08C5A, "pine"},
    {'m', "peaks", "mountain", {30}, 0x786E64, nullptr},
    {'u', "town", "urban", {40}, 0xC83C3C, nullptr},
    {'d', "dunes", "desert", {50}, 0xE6D278, "palm"},
    {'a', "tundra", "arctic", {60}, 0xE6F0FA, "pine"},
    {'o', "sea_water", "ocean", {15}, 0x2850A0, nullptr},
    {'l', "lake_water", "fresh_water", {16}, 0x3C6EBE, nullptr},
};

struct STree
{
  const char* key;
  const char* texture;
  const char* density;
};
const STree TREES[] = {
    {"oak", "oak.dds", "1.0"},
    {"pine", "pine.dds", "0.75"},
    {"palm", "palm.dds", "0.5"},
};

// 30 = every season; 16 = winter.
const int HIGH_PRESSURE_ZONES[] = {2, 9};
const int LOW_PRESSURE_ZONES[][2] = {{12, 30}, {13, 16}};
// A larger world keeps the sample tile's pressure zones on every fourth tile across and down: a world map
// names a few zones, each pushing pressure over dozens of provinces and giving birth to fronts that grow to a
// hundred; on every tile they would stand one in 6.5 provinces and leave each front about three.
constexpr int PRESSURE_ZONE_SPACING = 4;

// The sample world's countries, the rebels last. A larger world has a copy of the first four per tile, up
// to MAX_COUNTRIES, under tags of their own ("Q" and two letters: no keyword begins with a "q").
struct SCountry
{
  const char* tag;
  const char* name;
  const char* adjective;
  const char* file;
  int colour[3];
};
const SCountry COUNTRIES[] = {
    {"WMA", "Westmarch", "Westmarcher", "westmarch", {150, 40, 40}},
    {"LKL", "Lakeland League", "Lakelander", "lakeland", {40, 90, 160}},
    {"EGT", "Eastgate Union", "Eastgater", "eastgate", {90, 140, 50}},
    {"DUN", "Dunmere", "Dunmeric", "dunmere", {200, 170, 60}},
};
const SCountry REBELS = {"REB", "Rebels", "Rebel", "rebels", {60, 60, 60}};
constexpr int MAX_COUNTRIES = 300;

const char* const LANGUAGES = "ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;DUTCH;"
                              "PORTUGESE;RUSSIAN;FINNISH;";
constexpr int LANGUAGE_COUNT = 13;

int LocalId(char symbol)
{
  for (int i = 0; i < LOCAL_PROVINCES; ++i)
    if (PROVINCES[i].symbol == symbol)
      return i + 1;
  Fail("unknown province symbol '%c'", symbol);
}

const STerrainGraphical& Graphical(char symbol)
{
  for (const STerrainGraphical& g : TERRAIN_GRAPHICS)
    if (g.symbol == symbol)
      return g;
  Fail("unknown terrain symbol '%c'", symbol);
}

// Distinct colours for every id: multiplying by an odd number is a one-to-one map on 24 bits.
uint32_t ProvinceColour(int id) { return (uint32_t(id) * 0x9E3779B1u) & 0xFFFFFF; }

class CWorld
{
public:
  explicit CWorld(int scale) : m_Scale(scale) {}

  int GetTileCount() const { return m_Scale * m_Scale; }
  int GetProvinceCount() const { return GetTileCount() * LOCAL_PROVINCES + 1; }
  int GetWidth() const { return m_Scale * TILE_WIDTH; }
  int GetHeight() const { return m_Scale * TILE_HEIGHT; }
  int GlobalId(int tile, int local) const { return tile * LOCAL_PROVINCES + local; }
  int GetScale() const { return m_Scale; }
  // Tiles are numbered row by row.
  int TileOriginX(int tile) const { return tile % m_Scale * TILE_WIDTH; }
  int TileOriginY(int tile) const { return tile / m_Scale * TILE_HEIGHT; }
  bool HasPressureZones(int tile) const
  {
    return tile % m_Scale % PRESSURE_ZONE_SPACING == 0 && tile / m_Scale % PRESSURE_ZONE_SPACING == 0;
  }

  // Keys and names of the sample world stand alone; the copies of a larger world carry their tile number.
  std::string Key(const char* key, int tile) const
  {
    return m_Scale == 1 ? std::string(key) : std::string(key) + "_" + std::to_string(tile + 1);
  }
  std::string Name(const char* name, int tile) const
  {
    return m_Scale == 1 ? std::string(name) : std::string(name) + " " + std::to_string(tile + 1);
  }

  // The province id of a pixel of the whole map.
  int ProvinceAt(int x, int y) const
  {
    const int tileX = x / TILE_WIDTH;
    const int tileY = y / TILE_HEIGHT;
    const int column = (x % TILE_WIDTH) / CELL;
    const char symbol = PROVINCE_LAYOUT[(y % TILE_HEIGHT) / CELL][column];
    const int owner = symbol == SEAM_SYMBOL && column >= COLUMNS / 2 ? (tileX + 1) % m_Scale : tileX;
    return GlobalId(tileY * m_Scale + owner, LocalId(symbol));
  }

private:
  int m_Scale;
};

class CTextFile
{
public:
  CTextFile& operator<<(const std::string& text)
  {
    m_Text += text;
    return *this;
  }
  CTextFile& operator<<(int value) { return *this << std::to_string(value); }
  // Data files of the game end their lines with CR LF.
  CTextFile& Line(const std::string& text = "")
  {
    m_Text += text;
    m_Text += "\r\n";
    return *this;
  }
  const std::string& GetText() const { return m_Text; }

private:
  std::string m_Text;
};

void WriteBytes(const std::filesystem::path& path, const void* data, size_t size)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out)
  {
    Fail("cannot write %s", path.string().c_str());
  }
}

void WriteText(const std::filesystem::path& path, const CTextFile& file)
{
  WriteBytes(path, file.GetText().data(), file.GetText().size());
}

void WriteBitmap(const std::filesystem::path& path, const CBitmap& bitmap)
{
  std::vector<uint8_t> bytes;
  if (!bitmap.Save(bytes))
  {
    Fail("cannot encode %s", path.string().c_str());
  }
  WriteBytes(path, bytes.data(), bytes.size());
}

void WriteIdList(CTextFile& file, const std::vector<int>& ids)
{
  for (size_t i = 0; i < ids.size(); ++i)
    file << (i % 20 == 0 ? "\r\n\t" : " ") << ids[i];
}

void WriteDefaultMap(const CWorld& world, const std::filesystem::path& folder)
{
  CTextFile f;
  f.Line("# The world map: its size and the files it is made of.");
  f.Line("max_provinces = " + std::to_string(world.GetProvinceCount()));
  f.Line("definitions = \"definition.csv\"");
  f.Line("provinces = \"provinces.bmp\"");
  f.Line("positions = \"positions.txt\"");
  f.Line("terrain = \"terrain.bmp\"");
  f.Line("rivers = \"rivers.bmp\"");
  f.Line("climate = \"climate.bmp\"");
  f.Line("terrain_definition = \"terrain.txt\"");
  f.Line("tree_definition = \"trees.txt\"");
  f.Line("continent = \"continent.txt\"");
  f.Line("region = \"region.txt\"");
  f.Line("adjacencies = \"adjacencies.csv\"");

  std::vector<int> seas;
  std::vector<int> highs;
  for (int tile = 0; tile < world.GetTileCount(); ++tile)
  {
    for (int local = 1; local <= LOCAL_PROVINCES; ++local)
      if (PROVINCES[local - 1].kind != LAND)
        seas.push_back(world.GlobalId(tile, local));
    if (world.HasPressureZones(tile))
      for (int local : HIGH_PRESSURE_ZONES)
        highs.push_back(world.GlobalId(tile, local));
  }
  f << "sea_starts = {";
  WriteIdList(f, seas);
  f.Line().Line("}");
  f << "high_pressure_zones = {";
  WriteIdList(f, highs);
  f.Line().Line("}");
  f.Line("low_pressure_zones = {");
  for (int tile = 0; tile < world.GetTileCount(); ++tile)
    for (const auto& zone : LOW_PRESSURE_ZONES)
    {
      if (!world.HasPressureZones(tile))
        continue;
      f << "\t" << world.GlobalId(tile, zone[0]) << " = " << zone[1];
      f.Line();
    }
  f.Line("}");
  f.Line("tree = 400");
  f.Line("border_heights = { 500 1100 2000 }");
  f.Line("terrain_sheet_heights = { 500 }");
  f.Line("border_cutoff = 500.0");
  WriteText(folder / "default.map", f);
}

// Read as exactly max_provinces records: the header line stands for id 0.
void WriteDefinitions(const CWorld& world, const std::filesystem::path& folder)
{
  CTextFile f;
  f.Line("province;red;green;blue;name;x");
  for (int tile = 0; tile < world.GetTileCount(); ++tile)
    for (int local = 1; local <= LOCAL_PROVINCES; ++local)
    {
      const int id = world.GlobalId(tile, local);
      const uint32_t c = ProvinceColour(id);
      if (c == 0xFFFFFF)
      {
        Fail("province %d would get the colour white", id);
      }
      f << id << ";" << int(c >> 16) << ";" << int((c >> 8) & 0xFF) << ";" << int(c & 0xFF) << ";";
      f.Line(world.Name(PROVINCES[local - 1].name, tile) + ";x");
    }
  WriteText(folder / "definition.csv", f);
}

void WriteBitmaps(const CWorld& world, const std::filesystem::path& folder)
{
  const int width = world.GetWidth();
  const int height = world.GetHeight();
  CBitmap provinces(width, height, 24);
  CBitmap terrain(width, height, 8);
  CBitmap rivers(width, height, 8);
  CBitmap climate(width, height, 8);

  for (const STerrainGraphical& g : TERRAIN_GRAPHICS)
    for (int index : g.colours)
      if (!terrain.SetPaletteColour(index, g.rgb))
      {
        Fail("terrain %s claims palette index %d outside 0-255", g.key, index);
      }
  rivers.SetPaletteColour(0, 0x0050FF);

  for (int y = 0; y < height; ++y)
  {
    // Cold in the north, warm in the south: 100 is the terrain's own temperature.
    const uint8_t climateValue = static_cast<uint8_t>(70 + 110 * y / (height - 1));
    for (int x = 0; x < width; ++x)
    {
      const uint32_t colour = ProvinceColour(world.ProvinceAt(x, y));
      uint8_t* p = provinces.GetPixelAddress(x, y);
      p[0] = static_cast<uint8_t>(colour);
      p[1] = static_cast<uint8_t>(colour >> 8);
      p[2] = static_cast<uint8_t>(colour >> 16);

      const int tx = x % TILE_WIDTH;
      const int ty = y % TILE_HEIGHT;
      const STerrainGraphical& g = Graphical(TERRAIN_LAYOUT[ty / CELL][tx / CELL]);
      *terrain.GetPixelAddress(x, y) = static_cast<uint8_t>(g.colours[(tx + ty) % g.colours.size()]);

      // The source by the lake, a river of width class 2 from it, and where it reaches the sea (the last two pixels)
      // the mouth's pixels (mouth style 0).
      uint8_t river = 255;
      if (tx == RIVER_X && ty >= RIVER_TOP && ty <= RIVER_BOTTOM)
        river = ty == RIVER_TOP ? 0 : ty >= RIVER_BOTTOM - 1 ? 12 : 4;
      *rivers.GetPixelAddress(x, y) = river;
      *climate.GetPixelAddress(x, y) = climateValue;
    }
  }
  WriteBitmap(folder / "provinces.bmp", provinces);
  WriteBitmap(folder / "terrain.bmp", terrain);
  WriteBitmap(folder / "rivers.bmp", rivers);
  WriteBitmap(folder / "climate.bmp", climate);
}

std::string Point(int x, int y)
{
  return "{ x = " + std::to_string(x) + ".000 y = " + std::to_string(y) + ".000 }";
}

void WritePositions(const CWorld& world, const std::filesystem::path& folder)
{
  CTextFile f;
  for (int tile = 0; tile < world.GetTileCount(); ++tile)
  {
    const int originX = world.TileOriginX(tile);
    const int originY = world.TileOriginY(tile);
    for (int local = 1; local <= LOCAL_PROVINCES; ++local)
    {
      const SProvince& p = PROVINCES[local - 1];
      const int x = originX + p.unitCellX * CELL + CELL / 2;
      const int y = originY + p.unitCellY * CELL + CELL / 2;
      f << "#" << world.Name(p.name, tile);
      f.Line();
      f.Line(std::to_string(world.GlobalId(tile, local)) + " = {");
      f.Line("\tunit = " + Point(x, y));
      f.Line("\ttext_position = " + Point(x, y - 2));
      if (const SPort* port = FindPort(local))
      {
        f.Line("\tbuilding_position = {");
        f.Line("\t\tnaval_base = " + Point(originX + port->x, originY + port->y));
        f.Line("\t}");
      }
      f.Line("}");
    }
  }
  WriteText(folder / "positions.txt", f);
}

void WriteAdjacencies(const CWorld& world, const std::filesystem::path& folder)
{
  CTextFile f;
  f.Line("From;To;Type;Through;Comment");
  for (int tile = 0; tile < world.GetTileCount(); ++tile)
    for (const SAdjacency& a : ADJACENCIES)
    {
      f << world.GlobalId(tile, a.from) << ";" << world.GlobalId(tile, a.to) << ";" << a.type << ";"
        << (a.through ? world.GlobalId(tile, a.through) : 0) << ";";
      f.Line(world.Name(a.comment, tile));
    }
  const int scale = world.GetScale();
  auto crossing = [&](const SAdjacency& a, int tile, int next)
  {
    f << world.GlobalId(tile, a.from) << ";" << world.GlobalId(next, a.to) << ";" << a.type << ";"
      << world.GlobalId(next, a.through) << ";";
    f.Line(world.Name(a.comment, tile));
  };
  for (int tile = 0; scale > 1 && tile < world.GetTileCount(); ++tile)
  {
    const int row = tile / scale;
    const int column = tile % scale;
    crossing(EAST_CROSSING, tile, row * scale + (column + 1) % scale);
    if (row + 1 < scale)
      crossing(SOUTH_CROSSING, tile, tile + scale);
  }
  f.Line("-1;-1;;-1;");
  WriteText(folder / "adjacencies.csv", f);
}

// Continents and regions: key = { ids }. The lakes of every tile share the one "lake" continent.
void WriteGroups(const CWorld& world, const SGroup* groups, size_t count, const std::filesystem::path& path)
{
  CTextFile f;
  auto entry = [&f](const std::string& key, const std::vector<int>& ids) {
    f << key << " = {";
    WriteIdList(f, ids);
    f.Line().Line("}");
  };
  for (size_t g = 0; g < count; ++g)
  {
    if (std::string(groups[g].key) == "lake")
    {
      std::vector<int> ids;
      for (int tile = 0; tile < world.GetTileCount(); ++tile)
        for (int local : groups[g].provinces)
          ids.push_back(world.GlobalId(tile, local));
      entry(groups[g].key, ids);
      continue;
    }
    for (int tile = 0; tile < world.GetTileCount(); ++tile)
    {
      std::vector<int> ids;
      for (int local : groups[g].provinces)
        ids.push_back(world.GlobalId(tile, local));
      entry(world.Key(groups[g].key, tile), ids);
    }
  }
  WriteText(path, f);
}

void WriteTerrainDefinitions(const std::filesystem::path& folder)
{
  // Each land terrain draws its own tile of the map's texture sheets, in this order (its priority); the
  // terrain offset textures leave water out.
  auto isWater = [](const STerrainGraphical& g)
  {
    for (const STerrain& t : TERRAINS)
      if (std::string(t.key) == g.type)
        return std::string(t.values).find("is_water = yes") != std::string::npos;
    return false;
  };
  int tiles = 0;
  for (const STerrainGraphical& g : TERRAIN_GRAPHICS)
    tiles += isWater(g) ? 0 : 1;
  CTextFile f;
  f << "terrain = " << tiles;
  f.Line();
  f.Line("categories = {");
  for (const STerrain& t : TERRAINS)
  {
    f << "\t" << t.key << " = { color = { " << t.colour << " } " << t.values;
    f.Line(" }");
  }
  f.Line("}");
  int tile = 0;
  for (const STerrainGraphical& g : TERRAIN_GRAPHICS)
  {
    f.Line(std::string(g.key) + " = {");
    f.Line("\ttype = " + std::string(g.type));
    if (!isWater(g))
      f.Line("\tpriority = " + std::to_string(tile++));
    f << "\tcolor = {";
    for (int index : g.colours)
      f << " " << index;
    f.Line(" }");
    if (g.tree)
      f.Line("\ttree = " + std::string(g.tree));
    f.Line("}");
  }
  WriteText(folder / "terrain.txt", f);
}

void WriteTrees(const std::filesystem::path& folder)
{
  CTextFile f;
  for (const STree& t : TREES)
    f.Line(std::string(t.key) + " = { texture = \"" + t.texture + "\" tree_density = " + t.density + " }");
  WriteText(folder / "trees.txt", f);
}

// A row "KEY;text;text;...;" of a localisation table, the same text in every language column.
void TextRow(CTextFile& f, const std::string& key, const std::string& text)
{
  f << key << ";";
  for (int i = 0; i < LANGUAGE_COUNT; ++i)
    f << text << ";";
  f.Line();
}

void WriteLocalisation(const CWorld& world, const std::filesystem::path& folder)
{
  CTextFile f;
  f.Line(std::string("#CODE;") + LANGUAGES);
  auto row = [&f](const std::string& key, const std::string& text) { TextRow(f, key, text); };
  for (int tile = 0; tile < world.GetTileCount(); ++tile)
    for (int local = 1; local <= LOCAL_PROVINCES; ++local)
      row("PROV" + std::to_string(world.GlobalId(tile, local)), world.Name(PROVINCES[local - 1].name, tile));
  for (int tile = 0; tile < world.GetTileCount(); ++tile)
  {
    for (const SGroup& r : REGIONS)
      row(world.Key(r.key, tile), world.Name(r.name, tile));
    for (const SGroup& c : CONTINENTS)
      if (std::string(c.key) != "lake")
        row(world.Key(c.key, tile), world.Name(c.name, tile));
  }
  row("lake", "Lakes");
  row("MAP_REGION_NAME", "Region of $NAME$");
  row("CALC_PATHS", "Calculating paths...");
  // The texts of the two bookmarks of common/bookmarks.txt.
  row("BOOKMARK_GATHERING", "The Gathering Storm");
  row("BOOKMARK_GATHERING_DESC", "The world at the start of 1936: Westmarch and the Lakeland League face each other.");
  row("BOOKMARK_CROSSING", "The Crossing");
  row("BOOKMARK_CROSSING_DESC", "Spring 1938: Eastgate, Dunmere and Westmarch stand at the crossing of the ways.");
  for (const STerrain& t : TERRAINS)
    row(t.key, t.name);
  WriteText(folder / "map.csv", f);
}

// The message log's category of a sample type, by the words of its name.
const char* MessageCategory(const std::string& name)
{
  const auto has = [&name](std::initializer_list<const char*> words)
  { return std::any_of(words.begin(), words.end(), [&name](const char* word) { return name.find(word) != std::string::npos; }); };
  if (has({"CHAT"}))
    return "cat_other";
  if (has({"EVENT", "DECISION", "MISSION", "TRIGMOD", "ELECTION", "MINISTER", "LAW_", "PARTY", "ECONOMYAI", "VOTING"}))
    return "cat_events";
  if (has({"UNIT", "DISBAND", "REINFORCE", "SHATTERED", "MOBILIZE"}))
    return "cat_units";
  if (has({"ATTACK", "BATTLE", "BOMB", "NUKE", "NUCLEAR", "MISSILE", "CONVOY", "PARTISAN", "SIEGE", "PATROL", "RECON"}))
    return "cat_combat";
  if (has({"BUILDING", "PROV", "REVOLT", "FOG", "REBEL"}))
    return "cat_province";
  return "cat_diplomacy";
}

// Whether the types of the category show their texts over the map.
bool IsShownOnMap(const std::string& category)
{
  return category == "cat_combat" || category == "cat_units" || category == "cat_province";
}

// The sample's types that ask for an answer.
bool IsOptionType(const std::string& name) { return name.find("OPTION") != std::string::npos; }

// A popup's header, its one line of text, the empty lines after it and its buttons.
void PopupRows(CTextFile& texts, const SMessagePopupText& popup)
{
  const std::string name = popup.type;
  TextRow(texts, name + "_HEADER", popup.header);
  TextRow(texts, name + "_1", popup.line);
  for (int line = 2; line <= 6; ++line)
    TextRow(texts, name + "_" + std::to_string(line), "*");
  if (IsOptionType(name))
  {
    TextRow(texts, name + "_BTN2", "Yes");
    TextRow(texts, name + "_BTN3", "No");
  }
  else
    TextRow(texts, name + "_BTN1", "OK");
}

// tutorial/: the sample chapters, and their texts in localisation/tutorial.csv. The first chapter waits for the
// clock to run (its page pauses the game), then for its continue button; the second for a selected province; the
// third stands alone in a second category and places an army and a fleet of ready-made units.
void WriteTutorial(const std::filesystem::path& target)
{
  struct SChapter
  {
    const char* file;
    const char* body;
  };
  const SChapter chapters[] = {
    {"basics.txt",
     "basics = {\n"
     "\tindex = 1\n\tcategory = 1\n\ttitle = \"TUT_BASICS_TITLE\"\n\tbuttonText = \"TUT_BASICS_BUTTON\"\n"
     "\tdesc = \"TUT_BASICS_DESC1\"\n\tdesc = \"TUT_BASICS_DESC2\"\n\tcountry = WMA\n\tstart_date = 1936.1.1.0\n"
     "\twindow = \"hints_window\"\n\tmoveable = yes\n"
     "\tpage = {\n\t\tindex = 1\n\t\ttitle = \"TUT_BASICS_P1_TITLE\"\n\t\ttext = \"TUT_BASICS_P1_TEXT\"\n"
     "\t\tobject = \"TUT_BASICS_P1_GOAL\"\n"
     "\t\toption = { name = \"close_button\" action = close }\n"
     "\t\toption = { name = \"minimize_button\" action = minimize }\n"
     "\t\ttrigger = { pause = no }\n\t}\n"
     "\tpage = {\n\t\tindex = 2\n\t\ttitle = \"TUT_BASICS_P2_TITLE\"\n\t\ttext = \"TUT_BASICS_P2_TEXT\"\n"
     "\t\teffect = { pause = no }\n"
     "\t\toption = { button = \"tutorial_button\" action = continue text = \"TUT_CONTINUE\" }\n"
     "\t\toption = { name = \"close_button\" action = close }\n\t}\n"
     "}\n"},
    {"map.txt",
     "map = {\n"
     "\tindex = 2\n\tcategory = 1\n\ttitle = \"TUT_MAP_TITLE\"\n\tdesc = \"TUT_MAP_DESC\"\n\tcountry = WMA\n"
     "\tstart_date = 1936.1.1.0\n\twindow = \"hints_window\"\n"
     "\tpage = {\n\t\tindex = 1\n\t\ttitle = \"TUT_MAP_P1_TITLE\"\n\t\ttext = \"TUT_MAP_P1_TEXT\"\n"
     "\t\teffect = { pause = no mapmode = political }\n"
     "\t\toption = { name = \"close_button\" action = close }\n"
     "\t\ttrigger = { select_province = any }\n\t}\n"
     "}\n"},
    {"war.txt",
     "war = {\n"
     "\tindex = 3\n\tcategory = 2\n\ttitle = \"TUT_WAR_TITLE\"\n\tdesc = \"TUT_WAR_DESC\"\n\tcountry = EGT\n"
     "\tstart_date = 1938.3.12.0\n\twindow = \"hints_window\"\n"
     "\tpage = {\n\t\tindex = 1\n\t\ttitle = \"TUT_WAR_P1_TITLE\"\n\t\ttext = \"TUT_WAR_P1_TEXT\"\n"
     "\t\teffect = {\n"
     "\t\t\tarmy = {\n\t\t\t\tname = \"Border Guard\"\n\t\t\t\tlocation = 6\n\t\t\t\tcountry = EGT\n"
     "\t\t\t\tleft = { name = \"1st Border Brigade\" type = infantry_brigade }\n"
     "\t\t\t\tcenter = { name = \"2nd Border Brigade\" type = infantry_brigade }\n\t\t\t}\n"
     "\t\t\tnavy = {\n\t\t\t\tname = \"Eastgate Squadron\"\n\t\t\t\tlocation = 6\n\t\t\t\tcountry = EGT\n"
     "\t\t\t\tship = { name = \"Watchful\" type = destroyer }\n"
     "\t\t\t\tship = { name = \"Ferry\" type = transport_ship }\n\t\t\t}\n\t\t}\n"
     "\t\toption = { button = \"tutorial_button\" action = continue text = \"TUT_CONTINUE\" }\n\t}\n"
     "}\n"},
  };
  std::error_code error;
  std::filesystem::create_directories(target / "tutorial", error);
  for (const SChapter& chapter : chapters)
  {
    CTextFile f;
    std::string body = chapter.body;
    for (size_t end = body.find('\n'); end != std::string::npos; end = body.find('\n'))
    {
      f.Line(body.substr(0, end));
      body.erase(0, end + 1);
    }
    WriteText(target / "tutorial" / chapter.file, f);
  }
  const char* const texts[][2] = {
    {"TUT_PART_1_SHORT", "First steps"},
    {"TUT_PART_1_TITLE", "First steps"},
    {"TUT_PART_1_DESC", "The clock, the map and the windows of the game."},
    {"TUT_PART_2_SHORT", "War"},
    {"TUT_PART_2_TITLE", "War"},
    {"TUT_PART_2_DESC", "Armies, fronts and the peace that follows."},
    {"TUT_CHAPTER", "Chapter "},
    {"TUT_CONTINUE", "Continue"},
    {"TUT_BAS_MAXIMISE_BUTTON", "Show the tutorial again"},
    {"TUT_BASICS_TITLE", "The clock"},
    {"TUT_BASICS_BUTTON", "The clock"},
    {"TUT_BASICS_DESC1", "Time stands still until you let it run."},
    {"TUT_BASICS_DESC2", "Westmarch waits for your orders."},
    {"TUT_BASICS_P1_TITLE", "Time stands still"},
    {"TUT_BASICS_P1_TEXT", "The game is paused. Nothing happens until the clock runs."},
    {"TUT_BASICS_P1_GOAL", "Press space to let the clock run."},
    {"TUT_BASICS_P2_TITLE", "The days go by"},
    {"TUT_BASICS_P2_TEXT", "The date at the top moves on. Press space again to pause."},
    {"TUT_MAP_TITLE", "The map"},
    {"TUT_MAP_DESC", "Provinces and what they tell."},
    {"TUT_MAP_P1_TITLE", "Provinces"},
    {"TUT_MAP_P1_TEXT", "Click a province to see what it holds."},
    {"TUT_WAR_TITLE", "The crossing"},
    {"TUT_WAR_DESC", "Eastgate on the brink of war."},
    {"TUT_WAR_P1_TITLE", "On the brink"},
    {"TUT_WAR_P1_TEXT", "Your armies stand at the border."},
  };
  CTextFile localisation;
  localisation.Line(std::string("#CODE;") + LANGUAGES);
  for (const auto& text : texts)
    TextRow(localisation, text[0], text[1]);
  WriteText(target / "localisation" / "tutorial.csv", localisation);
}

// interface/messagetypes.txt with every type the game raises, localisation/messages.csv with the log texts, the
// popups' texts and the texts over the map, and interface/maptexts.gfx with the type of those.
// Nothing pauses the game, so that a headless run never stops for a popup; only events and declarations of war
// pop up.
void WriteMessageTypes(const std::filesystem::path& target)
{
  CTextFile types;
  for (const char* name : SAMPLE_MESSAGE_TYPES)
  {
    const std::string category = MessageCategory(name);
    const bool onMap = IsShownOnMap(category);
    const bool popup = std::string(name).find("EVENTHAPPEN") != std::string::npos ||
                       std::string(name).find("DECLWAR") != std::string::npos;
    const bool option = IsOptionType(name);
    types.Line(std::string(name) + " = { log = yes onmap = " + (onMap ? "yes" : "no") + " popup = " +
               (popup ? "yes" : "no") + " idle = no option = " + (option ? "yes" : "no") +
               " pausepopup = no categories = \"" + category + "\" }");
  }
  WriteText(target / "interface" / "messagetypes.txt", types);
  CTextFile texts;
  texts.Line(std::string("#CODE;") + LANGUAGES);
  for (const SMessageLogText& log : SAMPLE_MESSAGE_LOG_TEXTS)
    TextRow(texts, std::string(log.type) + "_LOG", log.text);
  for (const SMessageLogText& popup : SAMPLE_POPUP_TEXTS)
    TextRow(texts, popup.type, popup.text);
  for (const SMessagePopupText& popup : SAMPLE_SHORT_POPUP_TEXTS)
    PopupRows(texts, popup);
  // The texts over the map of the types shown there: the log text where the type has one, else its name.
  for (const char* name : SAMPLE_MESSAGE_TYPES)
  {
    if (!IsShownOnMap(MessageCategory(name)))
      continue;
    std::string text = name;
    for (const SMessageLogText& log : SAMPLE_MESSAGE_LOG_TEXTS)
      if (std::string(log.type) == name)
        text = log.text;
    TextRow(texts, std::string(name) + "_MAP", text);
  }
  WriteText(target / "localisation" / "messages.csv", texts);
  CTextFile gfx;
  gfx.Line("objectTypes = {");
  gfx.Line("\tanimatedmaptext = {");
  gfx.Line("\t\tname = \"MessageMapText\"");
  gfx.Line("\t\tspeed = 0.5");
  gfx.Line("\t\ttextblock = {");
  gfx.Line("\t\t\tfont = \"AnimatedMapText\"");
  gfx.Line("\t\t\tcolor = { 255 230 160 }");
  gfx.Line("\t\t\tformat = centre");
  gfx.Line("\t\t}");
  gfx.Line("\t}");
  gfx.Line("}");
  WriteText(target / "interface" / "maptexts.gfx", gfx);
}

// One of the world's countries: its tag, names, file and colours.
struct SWorldCountry
{
  std::string tag;
  std::string name;
  std::string adjective;
  std::string file;
  int colour[3];
};

std::string Colour(const int rgb[3])
{
  return "{ " + std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]) + " }";
}

std::vector<SWorldCountry> MakeCountries(const CWorld& world)
{
  std::vector<SWorldCountry> countries;
  const int perTile = static_cast<int>(std::size(COUNTRIES));
  const int count = world.GetScale() == 1 ? perTile : std::min(MAX_COUNTRIES, world.GetTileCount() * perTile);
  for (int i = 0; i < count; ++i)
  {
    const int tile = i / perTile;
    const SCountry& c = COUNTRIES[i % std::size(COUNTRIES)];
    SWorldCountry country;
    if (world.GetScale() == 1)
      country.tag = c.tag;
    else
      country.tag = std::string("Q") + static_cast<char>('A' + i / 26) + static_cast<char>('A' + i % 26);
    country.name = world.Name(c.name, tile);
    country.adjective = world.Name(c.adjective, tile);
    country.file = world.Key(c.file, tile);
    for (int k = 0; k < 3; ++k)
      country.colour[k] = (c.colour[k] + 37 * tile * (k + 1)) % 256;
    countries.push_back(country);
  }
  countries.push_back({REBELS.tag, REBELS.name, REBELS.adjective, REBELS.file,
                       {REBELS.colour[0], REBELS.colour[1], REBELS.colour[2]}});
  return countries;
}

// common/countries.txt with a file per country in common/countries/, common/country_colors.txt (the own
// colour, then a lighter and a darker one) and localisation/countries.csv.
void WriteCountries(const CWorld& world, const std::filesystem::path& commonFolder,
                    const std::filesystem::path& textFolder)
{
  std::error_code error;
  std::filesystem::create_directories(commonFolder / "countries", error);
  const std::filesystem::path flagFolder = commonFolder.parent_path() / "gfx" / "flags";
  std::filesystem::create_directories(flagFolder, error);
  CTextFile list;
  CTextFile colours;
  CTextFile names;
  names.Line(std::string("#CODE;") + LANGUAGES);
  for (const SWorldCountry& country : MakeCountries(world))
  {
    list.Line(country.tag + " = \"countries/" + country.file + ".txt\"");
    CTextFile file;
    file.Line("color = " + Colour(country.colour));
    file.Line("graphical_culture = Generic");
    // The scripts' AI goals of one country, naming only countries listed before it (each country's file is
    // read as it is listed): Eastgate's land wanted, its own held, Westmarch and Lakeland courted.
    if (country.file == "dunmere")
      for (const char* line : {"ai_hard_strategy = {", "\tpersonality = diplomacy",
                               "\tconquer_prov = { id = 6 value = 120 }", "\tconquer_prov = { id = 7 value = 80 }",
                               "\tconquer_prov = { id = 9 value = 50 }", "\tdefend_prov = { id = 9 value = 200 }",
                               "\tdefend_prov = { id = 3 value = 70 }",
                               "\tbuilding_prov = { key = \"industry\" id = 9 value = 30 }",
                               "\tthreat = { id = \"EGT\" value = 150 }", "\tantagonize = { id = \"EGT\" value = 90 }",
                               "\tbefriend = { id = \"WMA\" value = 60 }", "\tbefriend = { id = \"LKL\" value = 60 }",
                               "\tprotect = { id = \"LKL\" value = 40 }", "\trival = { id = \"EGT\" value = 25 }",
                               "\tmilitary_access = { id = \"WMA\" value = 110 }", "}"})
        file.Line(line);
    WriteText(commonFolder / "countries" / (country.file + ".txt"), file);
    int light[3];
    int dark[3];
    for (int k = 0; k < 3; ++k)
    {
      light[k] = country.colour[k] + (255 - country.colour[k]) / 2;
      dark[k] = country.colour[k] / 2;
    }
    colours.Line(country.tag + " = { color1 = " + Colour(country.colour) + " color2 = " + Colour(light) +
                 " color3 = " + Colour(dark) + " }");
    // Every country the game lists has a flag, or its first start logs the missing ones.
    const auto argb = [](const int (&rgb)[3])
    { return 0xFF000000u | static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 |
             static_cast<uint32_t>(rgb[2]); };
    const std::vector<uint8_t> flag =
        WriteTGA(MakeCountryFlag({argb(country.colour), argb(light), argb(dark)}), {32, false, false});
    WriteBytes(flagFolder / (country.tag + ".tga"), flag.data(), flag.size());
    TextRow(names, country.tag, country.name);
    TextRow(names, country.tag + "_ADJ", country.adjective);
  }
  WriteText(commonFolder / "countries.txt", list);
  WriteText(commonFolder / "country_colors.txt", colours);
  WriteText(textFolder / "countries.csv", names);
}

// interface/colors.txt: one colour per region with provinces, in the game's walk over the regions, so that
// no two regions share one. Hues step by about the golden angle; integer arithmetic keeps the file the same
// on every machine.
void WriteRegionColours(const CWorld& world, const std::filesystem::path& folder)
{
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  int regions = 0;
  for (const SGroup& region : REGIONS)
    if (!region.provinces.empty())
      regions += world.GetTileCount();
  CTextFile f;
  constexpr int VALUE = 217;
  constexpr int SATURATION = 153;
  for (int i = 0; i < regions; ++i)
  {
    const int hue = i * 137 % 360;
    const int sector = hue / 60;
    const int fraction = hue % 60;
    const int p = VALUE * (255 - SATURATION) / 255;
    const int q = VALUE * (255 - SATURATION * fraction / 60) / 255;
    const int t = VALUE * (255 - SATURATION * (60 - fraction) / 60) / 255;
    const int rgb[6][3] = {{VALUE, t, p}, {q, VALUE, p}, {p, VALUE, t}, {p, q, VALUE}, {t, p, VALUE}, {VALUE, p, q}};
    f.Line("color = " + Colour(rgb[sector]));
  }
  WriteText(folder / "colors.txt", f);
}

// The static modifiers the game applies by name, with a value each so that their effect shows.
const char* const STATIC_MODIFIERS[][2] = {
    {"war", "war_exhaustion = 0.1"},
    {"peace", "war_exhaustion = -0.5"},
    {"war_exhaustion", "global_revolt_risk = 1"},
    {"total_blockaded", "ic = -0.25"},
    {"overseas", "local_revolt_risk = 1"},
    {"coastal", "local_manpower_modifier = 0.05"},
    {"non_coastal", "local_manpower_modifier = 0"},
    {"coastal_sea", "attrition = 1"},
    {"no_adjacent_controlled", "local_revolt_risk = 2"},
    {"out_of_supply", "attrition = 5"},
    {"blockaded", "ic = -0.1"},
    {"land_province", "attrition = 0"},
    {"sea_zone", "attrition = 1"},
    {"non_core", "local_manpower_modifier = -0.5"},
    {"manpower", "global_manpower_modifier = 0.01"},
    {"guerrillas_support", "local_partisan_support = 0.1"},
    {"guerrillas_conquer", "local_partisan_support = 0.2"},
    {"nationalism", "local_revolt_risk = 0.5"},
    {"revolt_risk", "local_revolt_risk = 1"},
    {"land_maintenance", "supply_consumption = 0.1"},
    {"naval_maintenance", "supply_consumption = 0.1"},
    {"base_values", "research_efficiency = 1 flexible_modifier = { population_manpower = { value = 0.5 } "
                    "services_workers_percent = { value = 0.2 } dvi_services_modifier = { value = 1 } }"},
    {"very_easy_player", "industrial_efficiency = 0.2"},
    {"easy_player", "industrial_efficiency = 0.1"},
    {"hard_player", "industrial_efficiency = -0.1"},
    {"very_hard_player", "industrial_efficiency = -0.2"},
    {"very_easy_ai", "industrial_efficiency = -0.2"},
    {"easy_ai", "industrial_efficiency = -0.1"},
    {"hard_ai", "industrial_efficiency = 0.1"},
    {"very_hard_ai", "industrial_efficiency = 0.2"},
    {"disrupt_production", "industrial_efficiency = -0.05"},
    {"disrupt_research", "research_efficiency = -0.05"},
    {"spy_lower_national_unity", "national_unity = -1"},
    {"spy_raise_national_unity", "national_unity = 1"},
    {"spy_lower_neutrality", "neutrality = -1"},
    {"spy_support_resistance", "partisan_efficiency = 0.1"},
    {"dissent", "industrial_efficiency = -0.01"},
    {"dissent_nonlinear", "industrial_efficiency = -0.02"},
    {"national_unity", "org_regain = 0.01"},
    {"neutrality", "threat_impact = -0.01"},
    {"initial_mobilization", "global_manpower_modifier = 0.1"},
    {"momentum_country_unity", "national_unity = 0.1"},
    {"momentum_first_time", "national_unity = 0.2"},
    {"momentum_temporary_trait", "land_organisation = 0.1"},
    {"superior_leader", "land_organisation = 0.05"},
    {"doomsday_clock", "threat_impact = 0.1"},
    {"align_towards_allies", "align_towards = 1"},
    {"align_towards_axis", "align_towards = 1"},
};

// The building types: infrastructure ("infra", the key the stockpile and sea rules read), the naval and air
// bases, anti-air and radar.
const char* const BUILDINGS[] = {
    "infra = { cost = 1 time = 180 max_level = 10 infrastructure = 0.1 }",
    "naval_base = { cost = 1 time = 360 max_level = 10 port = yes onmap = yes naval_capacity = 1 }",
    "air_base = { cost = 1 time = 360 max_level = 10 onmap = yes air_capacity = 1 }",
    "anti_air = { cost = 0.5 time = 120 max_level = 10 local_anti_air = 1 }",
    "radar_station = { cost = 0.5 time = 180 max_level = 10 onmap = yes radar_level = 1 }",
    "industry = { cost = 2 time = 360 max_level = 10 capital = yes ic = 1 }",
};

// The other definition files of the common folder, each minimal but valid; their databases come later.
const char* const COMMON_FILES[][2] = {
    {"technology.txt",
     "theoretical = { theory_physics theory_engineering }\r\n"
     "practical = { practical_infantry practical_armour practical_industry }\r\n"
     "folders = { infantry_folder armour_folder industry_folder }"},
    {"event_modifiers.txt", "harvest_festival = { national_unity = 0.5 }\r\nstrike = { ic = -0.1 }"},
    {"governments.txt", "democracy = { }"},
    // One for everyone, one for one country, one from the day a condition first holds.
    {"triggered_modifiers.txt",
     "great_power = { potential = { } trigger = { } prestige = 1 }\r\n"
     "westmarch_home_front = { potential = { tag = WMA } trigger = { } national_unity = 0.1 ic = 0.05 }\r\n"
     "call_up_strain = { potential = { } trigger = { date = 1936.1.10 } national_unity = -0.1 }"},
    {"rebel_types.txt", "separatists = { }"},
    {"faction_aims.txt", "allies = { }"},
    {"unit_upgrades.txt",
     "unit_upgrades = {\r\n"
     "\tupgrade = { base = infantry_brigade target = armor_brigade }\r\n"
     "\tupgrade = { base = fighter target = cag_fighter }\r\n"
     "}"},
    {"minister_types.txt", "head_of_state = { }"},
    {"government_positions.txt", "head_of_government = { }"},
    {"ideologies.txt",
     "allies = {\r\n"
     "\tposition = { x = -100 y = 100 }\r\n"
     "\tfaction = {\r\n"
     "\t\ttag = allies icon = 1 neutrality = 10\r\n"
     "\t\trule = { limited_war = yes free_resource_gifts = yes }\r\n"
     "\t}\r\n"
     "\tsocial_conservative = { color = { 60 90 200 } }\r\n"
     "\tmarket_liberal = { color = { 230 200 40 } }\r\n"
     "\tsocial_democrat = { color = { 220 80 80 } }\r\n"
     "}\r\n"
     "axis = {\r\n"
     "\tposition = { x = 100 y = 100 }\r\n"
     "\tfaction = { tag = axis icon = 2 neutrality = 5 }\r\n"
     "\tfascistic = { color = { 90 70 40 } }\r\n"
     "\tnational_socialist = { color = { 50 50 50 } }\r\n"
     "}\r\n"
     "centre = {\r\n"
     "\tposition = { x = 0 y = -100 }\r\n"
     "\tneutral = { color = { 150 150 150 } }\r\n"
     "\tpaternal_autocrat = { color = { 120 60 160 } }\r\n"
     "}"},
    {"laws.txt", "conscription_law = { volunteer_army = { } }"},
    {"traits.txt",
     "steady = {\r\n"
     "\tdefence_modifier = 0.1\r\n"
     "\tterrain_defence = { type = forest value = 0.2 }\r\n"
     "}\r\n"
     "sea_wolf = {\r\n"
     "\tallowed_leader = { sea }\r\n"
     "\tsubmarine_attack = 0.15\r\n"
     "\tspotting_chance = 0.1\r\n"
     "}\r\n"
     "cautious = {\r\n"
     "\tdisengage_timer = 1.5\r\n"
     "\tsupply_consumption = -0.1\r\n"
     "}\r\n"
     "ace = {\r\n"
     "\tallowed_leader = { air }\r\n"
     "\ttactical_attack = 0.1\r\n"
     "}\r\n"
     "logistician = {\r\n"
     "\tallowed_leader = { land }\r\n"
     "\tout_of_supply_modifier = 0.2\r\n"
     "\twinter_attrition = -0.1\r\n"
     "}"},
    {"combat_events.txt",
     "shock = {\r\n"
     "\tis_attacker = yes\r\n"
     "\tattacker = 0.15\r\n"
     "\tmovement_speed = 0.1\r\n"
     "}\r\n"
     "dug_in = {\r\n"
     "\tdefender = 0.2\r\n"
     "\tcombat_width = -1\r\n"
     "}"},
    {"occupation_policies.txt", "full_administration = { }\r\ncivil_war = { allow = { tag = REB } }"},
    {"economy_buildings.txt",
     "textile_mill = {\r\n"
     "\ttype = economy_building\r\n"
     "\tworkforce = 30\r\n"
     "\tcost = 1\r\n"
     "\ttime = 20\r\n"
     "\tinitial_cost = { money = 50 }\r\n"
     "\tinput_goods = { grain = 2 }\r\n"
     "\toutput_goods = { textiles = 1 }\r\n"
     "}\r\n"
     "furniture_factory = {\r\n"
     "\ttype = economy_building\r\n"
     "\tworkforce = 40\r\n"
     "\tcost = 1.5\r\n"
     "\ttime = 30\r\n"
     "\tinitial_cost = { money = 80 metal = 10 }\r\n"
     "\tinput_goods = { coal = 1 iron = 1 }\r\n"
     "\toutput_goods = { furniture = 1 }\r\n"
     "}\r\n"
     "munitions_plant = {\r\n"
     "\ttype = economy_building\r\n"
     "\tworkforce = 50\r\n"
     "\tcost = 2\r\n"
     "\ttime = 40\r\n"
     "\tinitial_cost = { money = 120 metal = 20 }\r\n"
     "\tinput_goods = { iron = 2 coal = 1 }\r\n"
     "\toutput_goods = { military_goods = 2 }\r\n"
     "}\r\n"
     "refinery = {\r\n"
     "\ttype = economy_building\r\n"
     "\tworkforce = 40\r\n"
     "\tcost = 2\r\n"
     "\ttime = 45\r\n"
     "\tmax_level = 2\r\n"
     "\tinitial_cost = { money = 150 }\r\n"
     "\tinput_goods = { oil = 2 }\r\n"
     "\toutput_goods = { fuel_oil = 1 }\r\n"
     "}\r\n"
     "centrifuge_works = {\r\n"
     "\ttype = economy_building\r\n"
     "\tworkforce = 60\r\n"
     "\tcost = 4\r\n"
     "\ttime = 60\r\n"
     "\tinitial_cost = { money = 300 rare_materials = 20 }\r\n"
     "\tinput_goods = { rare_metals = 1 iron = 1 }\r\n"
     "\toutput_goods = { centrifuges = 1 }\r\n"
     "}\r\n"
     "enrichment_plant = {\r\n"
     "\ttype = economy_building\r\n"
     "\tworkforce = 60\r\n"
     "\tcost = 5\r\n"
     "\ttime = 90\r\n"
     "\tinitial_cost = { money = 500 }\r\n"
     "\tinput_goods = { centrifuges = 2 }\r\n"
     "\toutput_goods = { enriched_uranium = 1 }\r\n"
     "}\r\n"
     "silo = {\r\n"
     "\ttype = special_building\r\n"
     "\tcost = 3\r\n"
     "\ttime = 120\r\n"
     "\tslotdata = \"v2_rocket\"\r\n"
     "\tammo_store = 5\r\n"
     "\ton_occupy_destroy = yes\r\n"
     "\tinitial_cost = { money = 400 }\r\n"
     "}"},
    {"goods.txt",
     "raw = {\r\n"
     "\tcoal = { base_production = 2.5 infra_production = 0.5 base_pop = 1 color = { 40 40 40 } }\r\n"
     "\tiron = { base_production = 2 infra_production = 0.5 base_pop = 1 color = { 140 90 70 } }\r\n"
     "\toil = { base_production = 1.5 base_pop = 0.5 color = { 20 20 60 } }\r\n"
     "\trare_metals = { base_production = 0.5 base_pop = 0.5 priority = 2 color = { 200 200 220 } }\r\n"
     "\tgrain = { base_production = 3 infra_pop = 0.5 local_economy = yes color = { 220 200 60 } }\r\n"
     "}\r\n"
     "services = {\r\n"
     "\tservices = { cost = 0.5 base_pop = 100 local_economy = yes color = { 90 160 220 } }\r\n"
     "}\r\n"
     "consumer_goods = {\r\n"
     "\ttextiles = { cost = 1 color = { 200 120 160 } }\r\n"
     "\tfurniture = { cost = 1.5 color = { 150 100 50 } }\r\n"
     "}\r\n"
     "military_supplies = {\r\n"
     "\tmilitary_goods = { cost = 2 pool_resource = supplies color = { 90 110 60 } }\r\n"
     "\tfuel_oil = { cost = 1.5 pool_resource = fuel color = { 60 60 20 } }\r\n"
     "}\r\n"
     "nuclear = {\r\n"
     "\tenriched_uranium = { cost = 10 pool_resource = uranium priority = 3 color = { 60 200 60 } }\r\n"
     "\tcentrifuges = { cost = 5 priority = 3 color = { 180 180 180 } }\r\n"
     "}\r\n"
     "conversion = {\r\n"
     "\tmilitary_goods = supplies\r\n"
     "\tfuel_oil = fuel\r\n"
     "\tenriched_uranium = uranium\r\n"
     "}"},
    {"population_templates.txt",
     "max_age = 100\r\n"
     "granularity = 5\r\n"
     "rural = { value = { 0.124 0.115 0.106 0.097 0.088 0.079 0.071 0.062 0.053 0.044 0.035 0.031 0.026 0.022 0.018 "
     "0.013 0.009 0.004 0.002 0.001 } }\r\n"
     "urban = { value = { 0.071 0.072 0.072 0.081 0.090 0.090 0.081 0.081 0.072 0.063 0.054 0.045 0.036 0.031 0.027 "
     "0.018 0.009 0.004 0.002 0.001 } }\r\n"
     "ageing = { value = { 0.046 0.048 0.053 0.058 0.063 0.068 0.068 0.068 0.068 0.068 0.068 0.063 0.058 0.053 0.048 "
     "0.039 0.029 0.019 0.010 0.005 } }"},
    {"population_demands.txt",
     "amount = 1000\r\n"
     "textiles = 0.2\r\n"
     "furniture = 0.1\r\n"
     "services = 0.5\r\n"
     "dvi_scale = { 0 0 0 0 0 0 1 1 1 0 0 0 0 }"},
    {"national_ideas.txt", "isolationism = { }"},
    {"policies.txt", "trade_policy = { free_trade = { } }"},
    {"organisation_actions.txt", "invite = { }"},
    {"organisations.txt", "northern_pact = { }"},
    {"graphicalculturetype.txt", "Generic Western Eastern"},
    {"spycards.txt", "sabotage = { }"},
};

// The technology files, sorted as the game lists them. Every technology has its picture; radar_research only in
// the other of the two forms.
const char* const TECHNOLOGY_FILES[][2] = {
    {"industry.txt",
     "basic_industry = {\r\n"
     "\tfolder = industry_folder\r\n"
     "\ttraits = { practical_industry theory_engineering }\r\n"
     "\tcost = 80\r\n"
     "\ttime = 60\r\n"
     "\tmax_level = 3\r\n"
     "\tactivate_building = industry\r\n"
     "\tlevel_effect = {\r\n"
     "\t\t1 = { modifier = { ic = 0.05 } }\r\n"
     "\t\t2 = { modifier = { ic = 0.05 } metal_production = 0.05 }\r\n"
     "\t\t3 = { modifier = { ic = 0.05 } research_efficiency = 0.02 }\r\n"
     "\t}\r\n"
     "}\r\n"
     "textile_production = {\r\n"
     "\tfolder = industry_folder\r\n"
     "\ttraits = { practical_industry }\r\n"
     "\tallow = { basic_industry = 1 }\r\n"
     "\tactivate_building = textile_mill\r\n"
     "\tinitial_cost = { money = 20 }\r\n"
     "\tmodifier = { national_unity = 0.01 }\r\n"
     "}\r\n"
     "radar_research = {\r\n"
     "\tfolder = industry_folder\r\n"
     "\ttraits = { theory_physics }\r\n"
     "\tcost = 120\r\n"
     "\tallow = { basic_industry = 2 }\r\n"
     "\tactivate_building = radar_station\r\n"
     "\tradar_efficiency = 0.1\r\n"
     "}"},
    {"land.txt",
     "infantry_weapons = {\r\n"
     "\tfolder = infantry_folder\r\n"
     "\ttraits = { practical_infantry }\r\n"
     "\tcost = 90\r\n"
     "\ttime = 80\r\n"
     "\tshock = 0.05\r\n"
     "\tmove_order = { efficiency = 0.05 reduction_modifier = 0.02 }\r\n"
     "\tinfantry_brigade = { soft_attack = 0.5 }\r\n"
     "\tmodifier = { land_organisation = 0.02 }\r\n"
     "}\r\n"
     "armour_doctrine = {\r\n"
     "\tfolder = armour_folder\r\n"
     "\ttraits = { practical_armour theory_engineering }\r\n"
     "\tallow = { or = { infantry_weapons = 1 basic_industry = 1 } }\r\n"
     "\tactivate_unit = { armor_brigade }\r\n"
     "\tinitial_cost = { money = 50 metal = 10 }\r\n"
     "\tbuild_cost_mp_modifier = { 0 0 -0.1 }\r\n"
     "\tallow_escorts = no\r\n"
     "}"},
};
const char* const TECHNOLOGY_WITH_DDS_PICTURE = "radar_research";
// A larger world adds this many technologies of its own, in chains of five, to weigh the loading.
constexpr int SCALED_TECHNOLOGIES = 195;

// Only the pictures' existence is tested: a 1 x 1 true-colour image, or a DDS file's header alone.
void WriteTechnologyPicture(const std::filesystem::path& folder, const std::string& key)
{
  if (key == TECHNOLOGY_WITH_DDS_PICTURE)
  {
    const char dds[] = "DDS ";
    WriteBytes(folder / (key + ".dds"), dds, 4);
    return;
  }
  const unsigned char tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 128, 128, 128};
  WriteBytes(folder / (key + ".tga"), tga, sizeof(tga));
}

void WriteTechnologies(const CWorld& world, const std::filesystem::path& target)
{
  std::error_code error;
  const std::filesystem::path folder = target / "technologies";
  const std::filesystem::path pictures = target / "gfx" / "pictures" / "tech";
  std::filesystem::remove_all(folder, error);
  std::filesystem::remove_all(pictures, error);
  std::filesystem::create_directories(folder, error);
  std::filesystem::create_directories(pictures, error);
  for (const auto& file : TECHNOLOGY_FILES)
  {
    CTextFile f;
    f.Line(file[1]);
    WriteText(folder / file[0], f);
    const std::string text = file[1];
    // Every block at the file's top level begins a line with its key.
    for (size_t start = 0; start < text.size();)
    {
      const size_t end = text.find("\r\n", start);
      const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!line.empty() && line[0] != '\t' && line[0] != '}')
      {
        const std::string key = line.substr(0, line.find(' '));
        WriteTechnologyPicture(pictures, key);
      }
      if (end == std::string::npos)
        break;
      start = end + 2;
    }
  }
  if (world.GetScale() == 1)
    return;
  static const char* const FOLDERS[] = {"infantry_folder", "armour_folder", "industry_folder"};
  static const char* const CATEGORIES[] = {"theory_physics", "theory_engineering", "practical_infantry",
                                           "practical_armour", "practical_industry"};
  CTextFile f;
  for (int i = 0; i < SCALED_TECHNOLOGIES; ++i)
  {
    const std::string key = "scaled_tech_" + std::to_string(i);
    const int levels = 1 + i % 3;
    f.Line(key + " = {");
    f.Line(std::string("\tfolder = ") + FOLDERS[i % 3]);
    f.Line(std::string("\ttraits = { ") + CATEGORIES[i % 5] + " }");
    f.Line("\tcost = " + std::to_string(80 + i % 7 * 10));
    f.Line("\ttime = " + std::to_string(60 + i % 5 * 10));
    f.Line("\tmax_level = " + std::to_string(levels));
    if (i % 5 != 0)
      f.Line("\tallow = { scaled_tech_" + std::to_string(i - 1) + " = 1 }");
    f.Line("\tlevel_effect = {");
    for (int level = 1; level <= levels; ++level)
      f.Line("\t\t" + std::to_string(level) + " = { modifier = { ic = 0.01 } research_efficiency = 0.01 }");
    f.Line("\t}");
    f.Line("}");
    WriteTechnologyPicture(pictures, key);
  }
  WriteText(folder / "scaled.txt", f);
}

// The countries of one tile in the world's country list; the whole list wraps around for the tiles past it.
size_t TileOwner(size_t countryCount, int tile, int local)
{
  const int count = static_cast<int>(countryCount) - 1; // the rebels last
  return static_cast<size_t>((tile * 4 + local) % count);
}

std::string TileCountry(const std::vector<SWorldCountry>& countries, int tile, int local)
{
  return countries[TileOwner(countries.size(), tile, local)].tag;
}

// The sample world's land provinces to their owners: Westmarch 1-2, Lakeland 3-5, Eastgate 6-8, Dunmere 9.
// The unit types, one a file in units/ (the file's name is the type's key).
const char* const UNIT_TYPES[][2] = {
    {"infantry_brigade",
     "\ttype = land\r\n"
     "\tsprite = Infantry\r\n"
     "\tpriority = 1\r\n"
     "\tmax_strength = 3\r\n"
     "\tdefault_organisation = 30\r\n"
     "\tdefault_morale = 0.3\r\n"
     "\tcombat_width = 1\r\n"
     "\tofficers = 60\r\n"
     "\tbuild_cost_manpower = 3\r\n"
     "\tbuild_time = 90\r\n"
     "\tunit_money_cost = 1.5\r\n"
     "\tmaximum_speed = 4\r\n"
     "\ttransport_weight = 10\r\n"
     "\tsupply_consumption = 1\r\n"
     "\tsoft_attack = 6\r\n"
     "\thard_attack = 1\r\n"
     "\tair_attack = 0.5\r\n"
     "\tdefensiveness = 8\r\n"
     "\ttoughness = 2\r\n"
     "\tsoftness = 1\r\n"
     "\tsuppression = 1\r\n"
     "\tmountain = { attack = -0.1 }\r\n"
     "\triver = { attack = -0.2 }\r\n"
     "\tgoods_usage = { military_goods = 0.2 }\r\n"},
    {"armor_brigade",
     "\ttype = land\r\n"
     "\tactive = no\r\n"
     "\tsprite = Armor\r\n"
     "\tpriority = 5\r\n"
     "\tmax_strength = 3\r\n"
     "\tdefault_organisation = 30\r\n"
     "\tdefault_morale = 0.3\r\n"
     "\tcombat_width = 1\r\n"
     "\tofficers = 80\r\n"
     "\tbuild_cost_manpower = 2\r\n"
     "\tbuild_time = 150\r\n"
     "\tunit_money_cost = 4\r\n"
     "\tmaximum_speed = 10\r\n"
     "\ttransport_weight = 30\r\n"
     "\tsupply_consumption = 1.5\r\n"
     "\tfuel_consumption = 1.5\r\n"
     "\tsoft_attack = 6\r\n"
     "\thard_attack = 8\r\n"
     "\tdefensiveness = 3\r\n"
     "\ttoughness = 6\r\n"
     "\tsoftness = 0.2\r\n"
     "\tforest = { attack = -0.3 movement = -0.2 }\r\n"
     "\triver = { attack = -0.3 }\r\n"
     "\tgoods_usage = { military_goods = 0.4 fuel_oil = 0.3 }\r\n"},
    {"hq_brigade",
     "\ttype = land\r\n"
     "\tsprite = HQ\r\n"
     "\tpriority = 10\r\n"
     "\tmax_strength = 1\r\n"
     "\tdefault_organisation = 30\r\n"
     "\tcombat_width = 0\r\n"
     "\tradio_strength = 3\r\n"
     "\tbuild_cost_manpower = 1\r\n"
     "\tbuild_time = 120\r\n"
     "\tunit_money_cost = 3\r\n"
     "\tmaximum_speed = 6\r\n"
     "\tdefensiveness = 2\r\n"
     "\tsoftness = 1\r\n"},
    {"destroyer",
     "\ttype = naval\r\n"
     "\tsprite = Destroyer\r\n"
     "\tmax_strength = 1\r\n"
     "\tdefault_organisation = 30\r\n"
     "\tbuild_time = 300\r\n"
     "\tunit_money_cost = 5\r\n"
     "\tmaximum_speed = 30\r\n"
     "\trange = 1500\r\n"
     "\tsupply_consumption = 0.5\r\n"
     "\tfuel_consumption = 1\r\n"
     "\thull = 1\r\n"
     "\tsea_attack = 3\r\n"
     "\tsea_defence = 5\r\n"
     "\tsub_attack = 4\r\n"
     "\tconvoy_attack = 2\r\n"
     "\tshore_bombardment = 1\r\n"
     "\tsurface_detection = 2\r\n"
     "\tsub_detection = 3\r\n"
     "\tvisibility = 30\r\n"
     "\tpositioning = 0.2\r\n"
     "\tnight = { attack = 0.1 }\r\n"},
    {"transport_ship",
     "\ttype = naval\r\n"
     "\ttransport = yes\r\n"
     "\tsprite = Transport\r\n"
     "\tmax_strength = 1\r\n"
     "\tbuild_time = 180\r\n"
     "\tunit_money_cost = 2\r\n"
     "\tmaximum_speed = 20\r\n"
     "\trange = 3000\r\n"
     "\tfuel_consumption = 0.5\r\n"
     "\thull = 0.5\r\n"
     "\tsea_defence = 1\r\n"
     "\ttransport_capability = 40\r\n"
     "\tvisibility = 60\r\n"},
    {"carrier",
     "\ttype = naval\r\n"
     "\tcapital = yes\r\n"
     "\tsprite = Carrier\r\n"
     "\tpriority = 5\r\n"
     "\tmax_strength = 1\r\n"
     "\tdefault_organisation = 30\r\n"
     "\tbuild_time = 720\r\n"
     "\tunit_money_cost = 20\r\n"
     "\tmaximum_speed = 30\r\n"
     "\trange = 5000\r\n"
     "\tfuel_consumption = 3\r\n"
     "\thull = 3\r\n"
     "\tsea_defence = 10\r\n"
     "\tair_defence = 4\r\n"
     "\tsurface_detection = 4\r\n"
     "\tair_detection = 4\r\n"
     "\tvisibility = 80\r\n"
     "\tcarrier_size = 2\r\n"},
    {"cag_fighter",
     "\ttype = air\r\n"
     "\tis_cag = yes\r\n"
     "\tsprite = CAG\r\n"
     "\tmax_strength = 1\r\n"
     "\tdefault_organisation = 30\r\n"
     "\tbuild_time = 120\r\n"
     "\tunit_money_cost = 3\r\n"
     "\tmaximum_speed = 450\r\n"
     "\trange = 600\r\n"
     "\tfuel_consumption = 1\r\n"
     "\tair_attack = 6\r\n"
     "\tair_defence = 4\r\n"
     "\tsurface_defence = 2\r\n"
     "\tsea_attack = 1\r\n"},
    {"fighter",
     "\ttype = air\r\n"
     "\tsprite = Fighter\r\n"
     "\tmax_strength = 1\r\n"
     "\tdefault_organisation = 30\r\n"
     "\tbuild_time = 120\r\n"
     "\tunit_money_cost = 3\r\n"
     "\tmaximum_speed = 500\r\n"
     "\trange = 700\r\n"
     "\tfuel_consumption = 1\r\n"
     "\tair_attack = 7\r\n"
     "\tair_defence = 5\r\n"
     "\tsurface_defence = 3\r\n"
     "\tair_detection = 2\r\n"
     "\tnight = { attack = -0.3 }\r\n"},
    {"mr_aa_complex",
     "\tiscomplex = yes\r\n"
     "\tis_buildable = no\r\n"
     "\tweapon_category = wing\r\n"
     "\tammo_store = 1\r\n"
     "\tdefault_salvo = 2\r\n"
     "\tair_attack = 3\r\n"
     "\tair_radar_range = 40\r\n"
     "\tinstall_to = { type = destroyer }\r\n"},
    {"icbm_complex",
     "\tiscomplex = yes\r\n"
     "\tnuclear = yes\r\n"
     "\tweapon_category = land\r\n"
     "\tnuclear_attack = 250\r\n"
     "\trange = 8000\r\n"
     "\tactivation_time = 24\r\n"
     "\tmaximum_speed = 100000\r\n"
     "\tunit_money_cost = 30\r\n"
     "\tbuild_time = 365\r\n"},
    // The nuclear triad's other two carriers, not offered to build: a missile submarine with its sea-launched
    // missile, and a strategic bomber that can take a nuclear bomb.
    {"ballistic_missile_submarine",
     "\ttype = naval\r\n"
     "\tis_sub = yes\r\n"
     "\tis_buildable = no\r\n"
     "\tsprite = Submarine\r\n"
     "\tmax_strength = 1\r\n"
     "\tdefault_organisation = 30\r\n"
     "\tbuild_time = 720\r\n"
     "\tunit_money_cost = 25\r\n"
     "\tmaximum_speed = 25\r\n"
     "\trange = 8000\r\n"
     "\tfuel_consumption = 1\r\n"
     "\thull = 2\r\n"
     "\tsea_defence = 4\r\n"
     "\tsurface_detection = 1\r\n"
     "\tvisibility = 10\r\n"},
    {"slbm_complex",
     "\tiscomplex = yes\r\n"
     "\tis_buildable = no\r\n"
     "\tnuclear = yes\r\n"
     "\tweapon_category = land\r\n"
     "\tammo_store = 1\r\n"
     "\tnuclear_attack = 150\r\n"
     "\trange = 4000\r\n"
     "\tactivation_time = 12\r\n"
     "\tmaximum_speed = 100000\r\n"
     "\tunit_money_cost = 20\r\n"
     "\tbuild_time = 240\r\n"},
    {"bomber_strategic",
     "\ttype = air\r\n"
     "\tis_bomber = yes\r\n"
     "\tnuclear_carrier = yes\r\n"
     "\tis_buildable = no\r\n"
     "\tsprite = Strategic\r\n"
     "\tmax_strength = 1\r\n"
     "\tdefault_organisation = 30\r\n"
     "\tbuild_time = 300\r\n"
     "\tunit_money_cost = 8\r\n"
     "\tmaximum_speed = 400\r\n"
     "\trange = 3000\r\n"
     "\tfuel_consumption = 2\r\n"
     "\tstrategic_attack = 5\r\n"
     "\tnuclear_attack = 50\r\n"
     "\tair_defence = 3\r\n"
     "\tsurface_defence = 2\r\n"},
    // What the sample silo carries: a missile of its own ammunition store.
    {"v2_rocket",
     "\ttype = air\r\n"
     "\tiscomplex = yes\r\n"
     "\tis_buildable = no\r\n"
     "\tweapon_category = land\r\n"
     "\tammo_store = 2\r\n"
     "\trange = 300\r\n"
     "\tunit_money_cost = 10\r\n"
     "\tbuild_time = 180\r\n"},
};

// The historical models and their slots: the first country's files of its own (refilling its first models
// and appending a fourth destroyer), and the generic ones every other country takes. The anti-air complex
// fits into the destroyers' slots; one slot of the first country's first destroyer stays empty.
const char* const COUNTRY_MODELS =
    "infantry_brigade.0 = {\r\n\tinfantry_weapons = 0\r\n}\r\n"
    "infantry_brigade.1 = {\r\n\tinfantry_weapons = 1\r\n}\r\n"
    "destroyer.0 = {\r\n\thullmaxslots = 2\r\n\thullmaxsize = 4\r\n\tmodelsize = 1\r\n}\r\n"
    "destroyer.3 = {\r\n\thullmaxslots = 3\r\n\thullmaxsize = 6\r\n\tmodelsize = 2\r\n}";
const char* const GENERIC_MODELS =
    "destroyer.0 = {\r\n\thullmaxslots = 2\r\n\thullmaxsize = 3\r\n\tmodelsize = 1\r\n}\r\n"
    "destroyer.1 = {\r\n\thullmaxslots = 2\r\n\thullmaxsize = 4\r\n\tmodelsize = 1\r\n}";
const char* const COUNTRY_SLOTS =
    "destroyer.0 = {\r\n"
    "\tslotdata = { id = mr_aa_complex level = 0 x = 12 y = 4 ammo_store = 40 }\r\n"
    "\tslotdata = { id = empty level = 0 x = 30 y = 4 }\r\n"
    "}\r\n"
    "destroyer.3 = {\r\n"
    "\tslotdata = { id = mr_aa_complex level = 1 x = 12 y = 4 ammo_store = 60 }\r\n"
    "\tslotdata = { id = mr_aa_complex level = 1 x = 30 y = 4 ammo_store = 60 }\r\n"
    "}";
const char* const GENERIC_SLOTS =
    "destroyer.0 = {\r\n\tslotdata = { id = mr_aa_complex level = 0 x = 12 y = 4 ammo_store = 30 }\r\n}\r\n"
    "destroyer.1 = {\r\n\tslotdata = { id = mr_aa_complex level = 0 x = 12 y = 4 ammo_store = 30 }\r\n"
    "\tslotdata = { id = mr_aa_complex level = 0 x = 30 y = 4 ammo_store = 30 }\r\n}";

void WriteModelsAndSlots(const std::filesystem::path& units)
{
  const std::string tag = COUNTRIES[0].tag;
  const struct
  {
    const char* folder;
    std::string name;
    const char* text;
  } files[] = {{"models", tag + "_models.txt", COUNTRY_MODELS},
               {"models", "ZZZ_models.txt", GENERIC_MODELS},
               {"slots", tag + "_slots.txt", COUNTRY_SLOTS},
               {"slots", "ZZZ_slots.txt", GENERIC_SLOTS}};
  std::error_code error;
  for (const auto& file : files)
  {
    std::filesystem::create_directories(units / file.folder, error);
    CTextFile f;
    f.Line(file.text);
    WriteText(units / file.folder / file.name, f);
  }
}

// Each country's leaders: a general, an admiral and an air commander ranked before the start (the general
// with a trait his history adds), and a general ranked a few days after it.
struct SSampleLeader
{
  const char* title;
  const char* type;
  int skill;
  int maxSkill;
  const char* trait;
  // The members of the "history" block.
  const char* history;
};

constexpr SSampleLeader SAMPLE_LEADERS[] = {
    {"General", "land", 3, 5, "steady", "1930.1.1 = { rank = 2 } 1934.6.1 = { add_trait = logistician }"},
    {"Admiral", "sea", 4, 6, "sea_wolf", "1932.3.1 = { rank = 3 }"},
    {"Air Marshal", "air", 2, 4, "ace", "1935.9.1 = { rank = 1 }"},
    {"Colonel", "land", 1, 4, "cautious", "1936.1.5 = { rank = 1 }"},
};

void WriteLeaders(const std::vector<SWorldCountry>& countries, const std::filesystem::path& folder)
{
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  for (size_t i = 0; i + 1 < countries.size(); ++i) // the rebels have none
  {
    CTextFile f;
    for (size_t k = 0; k < std::size(SAMPLE_LEADERS); ++k)
    {
      const SSampleLeader& leader = SAMPLE_LEADERS[k];
      f.Line(std::to_string(i * std::size(SAMPLE_LEADERS) + k + 1) + " = {");
      f.Line("\tname = \"" + countries[i].adjective + " " + leader.title + "\"");
      f.Line("\tcountry = " + countries[i].tag);
      f.Line(std::string("\ttype = ") + leader.type);
      f.Line("\tskill = " + std::to_string(leader.skill));
      f.Line("\tmax_skill = " + std::to_string(leader.maxSkill));
      f.Line(std::string("\tadd_trait = ") + leader.trait);
      f.Line(std::string("\thistory = { ") + leader.history + " }");
      f.Line("}");
    }
    WriteText(folder / (countries[i].tag + ".txt"), f);
  }
}

// The relations of the sample world's four countries before the start, every kind of them, one alliance
// and one access with an end, relation values and the doomsday clock's start a year after the start; a larger
// world adds a few dozen among the next countries, four at a time.
void WriteDiplomacy(const std::vector<SWorldCountry>& countries, const std::filesystem::path& folder)
{
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  auto pair = [](const std::string& first, const std::string& second, const char* dates)
  { return "{ first = " + first + " second = " + second + " " + dates + " }"; };
  const std::string& a = countries[0].tag;
  const std::string& b = countries[1].tag;
  const std::string& c = countries[2].tag;
  const std::string& d = countries[3].tag;
  CTextFile f;
  f.Line("alliance = " + pair(a, b, "start_date = 1930.1.1"));
  f.Line("alliance = " + pair(c, d, "start_date = 1931.1.1 end_date = 1935.6.1"));
  f.Line("nap = " + pair(a, c, "start_date = 1933.1.1 end_date = 1943.1.1"));
  f.Line("vassal = " + pair(b, d, "start_date = 1935.7.1"));
  f.Line("guarantee = " + pair(a, c, "start_date = 1935.1.1"));
  f.Line("recognition = " + pair(c, b, "start_date = 1932.1.1 end_date = 1940.1.1"));
  f.Line("casus_belli = " + pair(c, a, "start_date = 1935.12.1"));
  f.Line("defend = " + pair(b, a, "start_date = 1934.6.1"));
  f.Line("military_access = " + pair(a, b, "start_date = 1932.1.1"));
  f.Line("military_access = " + pair(c, d, "start_date = 1931.1.1 end_date = 1935.6.1"));
  f.Line("relation = " + pair(a, c, "start_date = 1930.1.1 value = -50"));
  f.Line("relation = " + pair(b, d, "start_date = 1933.1.1 end_date = 1940.1.1 value = 100"));
  f.Line("doomsdayclock_start = { start_date = 1937.1.1 value = 9 }");
  WriteText(folder / "sample.txt", f);

  // Twelve groups of four after the first: 36 relations.
  const size_t tagged = countries.size() - 1; // the rebels have none
  if (tagged < 8)
    return;
  CTextFile scaled;
  for (size_t k = 4; k + 3 < tagged && k < 4 * 13; k += 4)
  {
    const std::string& first = countries[k].tag;
    scaled.Line("alliance = " + pair(first, countries[k + 1].tag, "start_date = 1930.1.1"));
    scaled.Line("nap = " + pair(first, countries[k + 2].tag, "start_date = 1933.1.1 end_date = 1943.1.1"));
    scaled.Line("relation = " + pair(countries[k + 3].tag, first, "start_date = 1934.1.1 value = 25"));
  }
  WriteText(folder / "scaled.txt", scaled);
}

// One war per file: one fought since before the start, one ended before it and one that begins after it; a
// larger world adds a running war in each of the next twelve groups of four countries.
void WriteWars(const std::vector<SWorldCountry>& countries, const std::filesystem::path& folder)
{
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  const std::string& a = countries[0].tag;
  const std::string& b = countries[1].tag;
  const std::string& c = countries[2].tag;
  const std::string& d = countries[3].tag;
  CTextFile running;
  running.Line("1935.8.1 = { name = \"The Eastern War\" add_attacker = " + c + " add_defender = " + d + " }");
  WriteText(folder / "eastern_war.txt", running);
  CTextFile ended;
  ended.Line("1931.3.1 = { name = \"The Border War\" add_attacker = " + a + " add_defender = " + c + " }");
  ended.Line("1932.1.1 = { limited_war = yes }");
  ended.Line("1932.6.1 = { rem_attacker = " + a + " rem_defender = " + c + " }");
  WriteText(folder / "border_war.txt", ended);
  CTextFile later;
  later.Line("1940.5.1 = { name = \"The Lake War\" add_attacker = " + b + " add_defender = " + a + " }");
  later.Line("1941.2.1 = { rem_attacker = " + b + " rem_defender = " + a + " }");
  WriteText(folder / "lake_war.txt", later);

  const size_t tagged = countries.size() - 1; // the rebels have none
  for (size_t k = 4; k + 3 < tagged && k < 4 * 13; k += 4)
  {
    CTextFile f;
    f.Line("1935.8.1 = { name = \"War " + std::to_string(k / 4) + "\" add_attacker = " + countries[k + 2].tag +
           " add_defender = " + countries[k + 3].tag + " }");
    WriteText(folder / ("scaled_war_" + std::to_string(k / 4) + ".txt"), f);
  }
}

// Where each of a tile's four countries keeps its starting units: its divisions' two provinces (the first
// also the army's and theatre's), the fleet's province (Millford, a port, or the sea off the coast) and the air
// group's, which has an air base. In owner order.
struct SStartingPlaces
{
  int first, second, fleet, air;
};
constexpr SStartingPlaces STARTING_PLACES[] = {{1, 2, 12, 2}, {3, 4, 5, 4}, {6, 8, 13, 6}, {9, 9, 11, 9}};

// The officers a type of UNIT_TYPES needs, as its "officers" line gives them; 0 without one.
int OfficersOf(const std::string& type)
{
  for (const auto& entry : UNIT_TYPES)
  {
    if (type != entry[0])
      continue;
    const char* line = std::strstr(entry[1], "\tofficers = ");
    return line != nullptr ? std::atoi(line + std::strlen("\tofficers = ")) : 0;
  }
  Fail("no unit type %s", type.c_str());
}

// Each country's history but the rebels': its first province as capital, a ruling ideology, party popularity
// and organisation, an alignment, a technology level, a timed modifier, a flag, its starting units' file and
// the officers they need undated; a leader joining in 1936. Only keys whose definitions the start-up reads.
void WriteCountryHistories(const std::vector<SWorldCountry>& countries, const std::map<std::string, int>& capitals,
                           const std::vector<int>& officers, const std::filesystem::path& folder)
{
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  static const char* const IDEOLOGIES[] = {"social_democrat", "fascistic", "neutral"};
  for (size_t i = 0; i + 1 < countries.size(); ++i) // the rebels have none
  {
    const SWorldCountry& country = countries[i];
    const std::string ruling = IDEOLOGIES[i % std::size(IDEOLOGIES)];
    CTextFile f;
    if (const auto capital = capitals.find(country.tag); capital != capitals.end())
      f.Line("capital = " + std::to_string(capital->second));
    f.Line("ideology = " + ruling);
    f.Line("popularity = { " + ruling + " = 45 social_conservative = 25 neutral = 30 }");
    f.Line("organization = { " + ruling + " = 35 social_conservative = 10 }");
    f.Line("alignment = { x = " + std::to_string(static_cast<int>(i % 5) * 10 - 20) + " y = 15.5 }");
    f.Line("basic_industry = " + std::to_string(1 + i % 2));
    f.Line("add_country_modifier = { name = peace duration = 365 }");
    f.Line("set_country_flag = sample_history");
    f.Line("oob = \"oob/" + country.tag + ".txt\"");
    f.Line("officers = " + std::to_string(officers[i]));
    f.Line("1936.6.1 = {");
    f.Line("\tleader = { name = \"" + country.adjective + " Brigadier\" country = " + country.tag +
           " type = land skill = 2 max_skill = 4 }");
    f.Line("}");
    WriteText(folder / (country.tag + " - " + country.name + ".txt"), f);
  }
}

// units/oob/TAG.txt for every country but the rebels, named by its history file: for each tile
// where it owns land, a theatre over an army of two divisions, a fleet with a transport and a carrier and an
// air group. Answers the officers each country's units need, in country order.
std::vector<int> WriteStartingUnits(const CWorld& world, const std::vector<SWorldCountry>& countries,
                                    const std::filesystem::path& target)
{
  std::error_code error;
  const std::filesystem::path units = target / "units" / "oob";
  std::filesystem::remove_all(units, error);
  std::filesystem::create_directories(units, error);
  const size_t count = countries.size() - 1; // the rebels last
  std::vector<CTextFile> files(count);
  std::vector<int> blocks(count, 0);
  std::vector<int> officers(count, 0);
  for (int tile = 0; tile < world.GetTileCount(); ++tile)
    for (size_t owner = 0; owner < std::size(STARTING_PLACES); ++owner)
    {
      const size_t index = TileOwner(countries.size(), tile, static_cast<int>(owner));
      const SWorldCountry& country = countries[index];
      const SStartingPlaces& places = STARTING_PLACES[owner];
      const std::string number = std::to_string(++blocks[index]);
      const auto at = [&world, tile](int local) { return std::to_string(world.GlobalId(tile, local)); };
      const std::string name = country.adjective + " " + number;
      CTextFile& f = files[index];
      f.Line("theatre = {");
      f.Line("\tname = \"" + name + " Theatre\"");
      f.Line("\tlocation = " + at(places.first));
      f.Line("\tarmy = {");
      f.Line("\t\tname = \"" + name + " Army\"");
      f.Line("\t\tlocation = " + at(places.first));
      const struct
      {
        int place;
        const char* second;
      } divisions[] = {{places.first, "armor_brigade"}, {places.second, "hq_brigade"}};
      for (size_t k = 0; k < std::size(divisions); ++k)
      {
        f.Line("\t\tdivision = {");
        f.Line("\t\t\tname = \"" + name + (k == 0 ? " Rifles" : " Guards") + "\"");
        f.Line("\t\t\tlocation = " + at(divisions[k].place));
        f.Line("\t\t\tregiment = { type = infantry_brigade }");
        f.Line(std::string("\t\t\tregiment = { type = ") + divisions[k].second + " }");
        officers[index] += OfficersOf("infantry_brigade") + OfficersOf(divisions[k].second);
        f.Line("\t\t}");
      }
      f.Line("\t}");
      f.Line("}");
      // Each names its base: the countries' lists of bases, where a unit without one looks, are made later.
      const auto topLevel = [&f, &name](const char* kind, const char* title, const std::string& place,
                                        const std::string& base, std::initializer_list<const char*> subUnits)
      {
        f.Line(std::string(kind) + " = {");
        f.Line("\tname = \"" + name + " " + title + "\"");
        f.Line("\tlocation = " + place);
        f.Line("\tbase = " + base);
        for (const char* subUnit : subUnits)
          f.Line(std::string("\t") + subUnit);
        f.Line("}");
      };
      topLevel("navy", "Fleet", at(places.fleet), at(PORTS[owner].local),
               {"ship = { type = transport_ship }", "ship = { type = carrier }"});
      topLevel("air", "Air Group", at(places.air), at(places.air), {"wing = { type = fighter }"});
      officers[index] += OfficersOf("transport_ship") + OfficersOf("carrier") + OfficersOf("fighter");
    }
  for (size_t index = 0; index < count; ++index)
    WriteText(units / (countries[index].tag + ".txt"), files[index]);
  return officers;
}


// The definition files the databases are read from, and a history file per land province: its owner, core
// and population undated (the population's template by the province's place in its tile), a second core in
// 1935, a change of owner in 1945 and the other province keys in 1950 (after the start).
void WriteDatabaseFiles(const CWorld& world, const std::filesystem::path& target)
{
  std::error_code error;
  const std::filesystem::path common = target / "common";
  std::filesystem::create_directories(common, error);
  for (const auto& file : COMMON_FILES)
  {
    CTextFile f;
    f.Line(file[1]);
    WriteText(common / file[0], f);
  }
  // The two bookmarks name the first copy's countries (the sample world's own in it).
  const std::vector<SWorldCountry> firstCountries = MakeCountries(world);
  const auto tag = [&firstCountries](int owner) { return TileCountry(firstCountries, 0, owner); };
  const struct
  {
    const char* key;
    const char* date;
    std::vector<int> owners;
  } bookmarkList[] = {{"BOOKMARK_GATHERING", "1936.1.1", {0, 1}}, {"BOOKMARK_CROSSING", "1938.3.12", {2, 3, 0}}};
  CTextFile bookmarks;
  for (const auto& bookmark : bookmarkList)
  {
    bookmarks.Line("bookmark = {");
    bookmarks.Line(std::string("\tname = \"") + bookmark.key + "\"");
    bookmarks.Line(std::string("\tdesc = \"") + bookmark.key + "_DESC\"");
    bookmarks.Line(std::string("\tdate = ") + bookmark.date);
    bookmarks.Line("\ticon = \"GFX_bookmark\"");
    for (const int owner : bookmark.owners)
      bookmarks.Line("\tcountry = " + tag(owner));
    bookmarks.Line("}");
  }
  WriteText(common / "bookmarks.txt", bookmarks);
  // The declaration of war's hooks answer in every world; a larger world's days stay without an answer.
  CTextFile onActions;
  onActions.Line("on_war_first = { 100 = 1011 }");
  onActions.Line("on_war = { 100 = 1012 }");
  if (world.GetScale() == 1)
    onActions.Line("on_daily = { 100 = 1013 }");
  WriteText(common / "on_actions.txt", onActions);
  CTextFile statics;
  for (const auto& modifier : STATIC_MODIFIERS)
    statics.Line(std::string(modifier[0]) + " = { " + modifier[1] + " }");
  WriteText(common / "static_modifiers.txt", statics);
  CTextFile buildings;
  for (const char* building : BUILDINGS)
    buildings.Line(building);
  WriteText(common / "buildings.txt", buildings);
  std::filesystem::create_directories(target / "units", error);
  for (const auto& type : UNIT_TYPES)
  {
    CTextFile f;
    f.Line(std::string(type[0]) + " = {");
    f << type[1];
    f.Line("}");
    WriteText(target / "units" / (std::string(type[0]) + ".txt"), f);
  }
  WriteModelsAndSlots(target / "units");
  // The game's rules: without them every define would read 0. Copied as the sample world has them.
  WriteBytes(common / "defines.lua", SAMPLE_DEFINES_SCRIPT, sizeof(SAMPLE_DEFINES_SCRIPT) - 1);

  std::filesystem::create_directories(target / "interface", error);
  WriteMessageTypes(target);
  WriteTutorial(target);

  // What a new AI Lua state runs, and the slider state too: every function that the program calls by name and
  // whose caller exists, and the ministers' script.
  std::filesystem::create_directories(target / "script", error);
  CTextFile autoexec;
  for (const char* line : {
           "-- Runs once in every new AI Lua state, after the program's classes are registered.",
           "-- The rules of the game's scripts:",
           "-- * A function that runs on every machine (prices, sliders, relations, scores asked during commands) is",
           "--   a pure function of its arguments and of the game state.",
           "-- * No order of pairs (each process seeds the string hashes its own way), no math.random, no ^, exp,",
           "--   log or pow, no global that a minister writes.",
           "-- * Ministers act only by posting.",
           "",
           "-- A factory's capacity and price by its level in whole units.",
           "function GetFactoryCapacity(level)",
           "\treturn 10 * level",
           "end",
           "function GetFactoryPrice(level)",
           "\treturn 50 + 50 * level",
           "end",
           "",
           "-- A country's production and stock sliders, asked for every country each day on every machine, in the",
           "-- slider state, where the AI is nil. No call of the scripts sets a slider directly, and a command posted",
           "-- here would go out once from every machine: the sliders stay as the country set them.",
           "function BalanceProductionSliders(ai, country, request, values, reinforcementBonus)",
           "end",
           "function BalanceStockSliders(ai, country, cost, costAgain, price, priceAgain)",
           "end",
           "",
           "-- An encyclopedia article after the program's own HTML edits: the tags left go, the text stays.",
           "function HTML_ToText(text)",
           "\treturn (string.gsub(text, \"<[^>]*>\", \"\"))",
           "end",
           "",
           "dofile(\"script/ai_country.lua\")",
       })
    autoexec.Line(line);
  WriteText(target / "script" / "autoexec.lua", autoexec);
  // The foreign minister's functions run for every computer country each day: one walk of the neighbours, no
  // more.
  CTextFile ministers;
  for (const char* line : {
           "-- The ministers' script functions, run by autoexec.lua; each comes with its minister. The rules of",
           "-- autoexec.lua hold here too.",
           "",
           "-- The foreign minister's day. To a neighbour it fights it offers a white peace; with a neighbour at peace",
           "-- it seeks an alliance when its friendliness outweighs its threat, else a pact against the threat. Only",
           "-- a proposal scoring above 50 is ever sent, so no action is made for less. Then the decisions the",
           "-- country may take.",
           "function ForeignMinister_Tick(minister)",
           "\tlocal country = minister:GetCountry()",
           "\tif country == nil or not country:Exists() then",
           "\t\treturn",
           "\tend",
           "\tlocal own = country:GetCountryTag()",
           "\tlocal ai = minister:GetOwnerAI()",
           "\tlocal strategy = country:GetStrategy()",
           "\tfor neighbour in country:GetNeighbours() do",
           "\t\tlocal relation = ai:GetRelation(own, neighbour)",
           "\t\tif relation ~= nil and not relation:HasAlliance() then",
           "\t\t\tlocal friendliness = strategy:GetFriendliness(neighbour)",
           "\t\t\tlocal threat = strategy:GetThreat(neighbour)",
           "\t\t\tif relation:HasWar() then",
           "\t\t\t\tminister:Propose(CPeaceAction(own, neighbour), 55 + threat / 10)",
           "\t\t\telseif friendliness > threat then",
           "\t\t\t\tlocal score = friendliness - threat + relation:GetFloatValue() / 10",
           "\t\t\t\tif score > 50 then",
           "\t\t\t\t\tminister:Propose(CAllianceAction.Create(own, neighbour), score)",
           "\t\t\t\tend",
           "\t\t\telseif threat > 100 then",
           "\t\t\t\tminister:Propose(CNapAction.Create(own, neighbour), threat / 2)",
           "\t\t\tend",
           "\t\tend",
           "\tend",
           "\tminister:ExecuteDiploDecisions()",
           "end",
           "",
           "-- A war the country enters or is drawn into ends the war it had in mind.",
           "function ForeignMinister_OnWar(minister, country, opponent, war)",
           "\tlocal own = minister:GetCountryTag()",
           "\tif country == own or opponent == own then",
           "\t\tminister:ClearWarProposal()",
           "\tend",
           "end",
           "",
           "-- A decision is worth taking at peace; at war the country has other cares.",
           "function ForeignMinister_EvaluateDecision(minister, decision, scope)",
           "\tlocal country = minister:GetCountry()",
           "\tif country == nil or country:IsAtWar() then",
           "\t\treturn 0",
           "\tend",
           "\treturn 1",
           "end",
           "",
           "-- How ready a computer country is to accept a proposal, 0 to 100 (below 50 counts as 0): a peace from",
           "-- the threat it sees in the proposing country, a little more on good terms. The judging AI may be",
           "-- missing.",
           "function DiploScore_PeaceAction(ai, actor, recipient, third)",
           "\tif ai == nil then",
           "\t\treturn 0",
           "\tend",
           "\tlocal own = ai:GetCountry():GetCountryTag()",
           "\tlocal relation = ai:GetRelation(own, actor)",
           "\tlocal value = 0",
           "\tif relation ~= nil then",
           "\t\tvalue = relation:GetFloatValue()",
           "\tend",
           "\treturn ai:GetCountry():GetStrategy():GetThreat(actor) + value / 10",
           "end",
           "-- Nobody is drawn into another's war yet.",
           "function DiploScore_CallAlly(ai, actor, recipient, third, action)",
           "\treturn 0",
           "end",
           "-- The technology minister's day chooses no research yet.",
           "function TechMinister_Tick(minister, first, second, budget, player, nongoals)",
           "end",
           "-- The production minister's day orders nothing.",
           "function ProductionMinister_Tick(minister, budget)",
           "end",
           "-- The politics minister's day, after the empty posts were filled, changes no law.",
           "function PoliticsMinister_Tick(minister)",
           "end",
           "-- The nuclear minister's day strikes nobody.",
           "function NuclearMinister_Tick(minister, computer)",
           "end",
           "-- The economy minister names no priority and orders no special or nuclear building.",
           "function GetBestPriority(minister, money)",
           "\treturn 0",
           "end",
           "function SpecialBuildingConstruct(minister, budget)",
           "end",
           "function NuclearBuildingConstruct(minister, budget)",
           "end",
       })
    ministers.Line(line);
  WriteText(target / "script" / "ai_country.lua", ministers);

  // A decision the AI may take once, before the first war of the game, and wants fifty times more while
  // threatened.
  std::filesystem::create_directories(target / "decisions", error);
  CTextFile decisions;
  decisions.Line("# The sample world's decisions.");
  decisions.Line("diplomatic_decisions = {");
  decisions.Line("\tfortify_the_border = {");
  decisions.Line("\t\tpotential = { NOT = { has_country_flag = border_fortified } }");
  decisions.Line("\t\tallow = { NOT = { has_global_flag = first_war_declared } }");
  decisions.Line("\t\teffect = { set_country_flag = border_fortified }");
  decisions.Line("\t\tai_will_do = {");
  decisions.Line("\t\t\tfactor = 1");
  decisions.Line("\t\t\tmodifier = { factor = 50 has_country_flag = threatened }");
  decisions.Line("\t\t}");
  decisions.Line("\t}");
  decisions.Line("}");
  WriteText(target / "decisions" / "sample.txt", decisions);

  // The folder was spelt in lower case before.
  std::filesystem::remove_all(target / "history" / "provinces", error);
  const std::filesystem::path history = target / "history" / "Provinces";
  std::filesystem::remove_all(history, error);
  std::filesystem::create_directories(history, error);
  const std::vector<SWorldCountry> countries = MakeCountries(world);
  std::map<std::string, int> capitals;
  for (int tile = 0; tile < world.GetTileCount(); ++tile)
    for (int local = 1; local <= LOCAL_PROVINCES; ++local)
    {
      const SProvince& province = PROVINCES[local - 1];
      if (province.kind != LAND)
        continue;
      const std::string owner = TileCountry(countries, tile, LocalOwner(local));
      const std::string next = TileCountry(countries, tile, (LocalOwner(local) + 1) % 4);
      capitals.emplace(owner, world.GlobalId(tile, local));
      CTextFile f;
      f.Line("owner = " + owner);
      f.Line("add_core = " + owner);
      const int populationTemplate = 1 + local % 3;
      f.Line("population_total = { amount = " + std::to_string(400000 + 150000 * local) +
             (populationTemplate == 1 ? "" : " template = " + std::to_string(populationTemplate)) + " }");
      // The bases of the owner's starting fleet and air group.
      if (FindPort(local) != nullptr)
        f.Line("naval_base = 2");
      if (STARTING_PLACES[LocalOwner(local)].air == local)
        f.Line("air_base = 2");
      // Every land province yields a raw goods; every other one has a factory to work it up.
      static const char* const RESOURCES[] = {"coal", "iron", "oil", "grain", "rare_metals"};
      f.Line(std::string(RESOURCES[local % std::size(RESOURCES)]) + " = " + std::to_string(1 + local % 3));
      static const char* const FACTORIES[] = {"textile_mill", "furniture_factory", "munitions_plant", "refinery"};
      if (local % 2 == 0)
        f.Line(std::string("economy_building = { name = ") + FACTORIES[(local / 2) % std::size(FACTORIES)] +
               " size = 1 }");
      // Before the start: applied at it. The first province of each copy holds a silo of the copy's first
      // country, short of missiles.
      f.Line("1935.1.1 = { add_core = " + next + " infra = " + std::to_string(1 + local % 2) + " manpower = 1" +
             (local == 1 ? " economy_building = { name = silo size = 1 ammo_store = 3 }" : "") + " }");
      f.Line("1945.1.1 = { owner = " + next + " }");
      // The rest of the keys after the start: read, not applied at it.
      f.Line("1950.1.1 = { controller = " + next + " remove_core = " + owner +
             " manpower = 1.5 revolt_risk = 0.5 points = 2 terrain = plains supplies = 5 fuel = 2 money = 1"
             " revolt = { type = separatists name = \"Free " + world.Name(province.name, tile) + "\" size = 2 } }");
      WriteText(history / (std::to_string(world.GlobalId(tile, local)) + " - " + world.Name(province.name, tile) + ".txt"),
                f);
    }
  WriteLeaders(countries, target / "history" / "Leaders");
  const std::vector<int> officers = WriteStartingUnits(world, countries, target);
  WriteCountryHistories(countries, capitals, officers, target / "history" / "Countries");
  WriteDiplomacy(countries, target / "history" / "Diplomacy");
  WriteWars(countries, target / "history" / "Wars");
  WriteTechnologies(world, target);
}

// The answers of the on-actions, in every world: the first declared war and every war mark the world;
// Dunmere's first day marks it.
const char* const ON_ACTION_EVENTS[] = {
    "country_event = {",
    "\tid = 1011",
    "\tis_triggered_only = yes",
    "\ttitle = \"EVT_1011_NAME\"",
    "\tdesc = \"EVT_1011_DESC\"",
    "\timmediate = { set_global_flag = first_war_declared }",
    "\toption = { name = \"EVT_1011_A\" }",
    "}",
    "country_event = {",
    "\tid = 1012",
    "\tis_triggered_only = yes",
    "\ttitle = \"EVT_1012_NAME\"",
    "\tdesc = \"EVT_1012_DESC\"",
    "\timmediate = { set_global_flag = war_declared }",
    "\toption = { name = \"EVT_1012_A\" }",
    "}",
    "country_event = {",
    "\tid = 1013",
    "\tis_triggered_only = yes",
    "\ttrigger = { tag = DUN NOT = { has_country_flag = first_day_kept } }",
    "\ttitle = \"EVT_1013_NAME\"",
    "\tdesc = \"EVT_1013_DESC\"",
    "\timmediate = { set_country_flag = first_day_kept }",
    "\toption = { name = \"EVT_1013_A\" }",
    "}",
};

// The sample world's events: one rolled by its mean time to happen, halved for Westmarch, whose first option
// fires a triggered-only one; one that fires once from a date on and fires a province event in one of the
// country's provinces. Built effects only.
const char* const SAMPLE_EVENTS[] = {
    "country_event = {",
    "\tid = 1001",
    "\ttrigger = { NOT = { has_country_flag = good_harvest } }",
    "\tmean_time_to_happen = {",
    "\t\tdays = 30",
    "\t\tmodifier = { factor = 0.5 tag = WMA }",
    "\t}",
    "\ttitle = \"EVT_1001_NAME\"",
    "\tdesc = \"EVT_1001_DESC\"",
    "\timmediate = { set_country_flag = good_harvest }",
    "\toption = { name = \"EVT_1001_A\" ai_chance = { factor = 70 } country_event = 1003 }",
    "\toption = { name = \"EVT_1001_B\" ai_chance = { factor = 30 } }",
    "}",
    "country_event = {",
    "\tid = 1002",
    "\tfire_only_once = yes",
    "\ttrigger = { date = 1936.1.20 }",
    "\tmean_time_to_happen = { days = 10 }",
    "\ttitle = \"EVT_1002_NAME\"",
    "\tdesc = \"EVT_1002_DESC\"",
    "\timmediate = { set_global_flag = first_congress random_owned = { province_event = 1004 } }",
    "\toption = { name = \"EVT_1002_A\" }",
    "}",
    "country_event = {",
    "\tid = 1003",
    "\tis_triggered_only = yes",
    "\ttitle = \"EVT_1003_NAME\"",
    "\tdesc = \"EVT_1003_DESC\"",
    "\timmediate = { set_country_flag = harvest_feast }",
    "\toption = { name = \"EVT_1003_A\" }",
    "}",
    "province_event = {",
    "\tid = 1004",
    "\tis_triggered_only = yes",
    "\ttitle = \"EVT_1004_NAME\"",
    "\tdesc = \"EVT_1004_DESC\"",
    "\timmediate = { set_province_flag = congress_held }",
    "\toption = { name = \"EVT_1004_A\" }",
    "}",
};

const char* const SAMPLE_EVENT_TEXTS[][2] = {
    {"EVT_1001_NAME", "A Good Harvest"},
    {"EVT_1001_DESC", "The fields gave more than anyone hoped."},
    {"EVT_1001_A", "Hold a feast"},
    {"EVT_1001_B", "Fill the granaries"},
    {"EVT_1002_NAME", "The First Congress"},
    {"EVT_1002_DESC", "Delegates gather in one of our towns."},
    {"EVT_1002_A", "Welcome them"},
    {"EVT_1003_NAME", "The Harvest Feast"},
    {"EVT_1003_DESC", "The whole country celebrates."},
    {"EVT_1003_A", "Splendid"},
    {"EVT_1004_NAME", "Congress in $PROVINCENAME$"},
    {"EVT_1004_DESC", "The town is full of delegates."},
    {"EVT_1004_A", "Very well"},
    {"EVT_1011_NAME", "The First War"},
    {"EVT_1011_DESC", "$COUNTRY$ has declared the first war of our time on $FROMCOUNTRY$."},
    {"EVT_1011_A", "So it begins"},
    {"EVT_1012_NAME", "War"},
    {"EVT_1012_DESC", "$COUNTRY$ is at war with $FROMCOUNTRY$ from $YEAR$."},
    {"EVT_1012_A", "Grim news"},
    {"EVT_1013_NAME", "A New Day in $CAPITAL$"},
    {"EVT_1013_DESC", "The people of $COUNTRYNAME$ go about their work."},
    {"EVT_1013_A", "Good"},
    {"EVTNAME5042", "The war against $ENEMY$ goes on."},
    {"EVT_SCALED_NAME", "News at Home"},
    {"EVT_SCALED_DESC", "Something happened in the country."},
    {"EVT_SCALED_A", "Noted"},
};

// The messages of a picked event: the log text and the popup of each type.
const SMessageLogText EVENT_MESSAGE_LOG_TEXTS[] = {
    {"EVENTHAPPENUS", "$EVENT$: we chose $OPTION$."},
    {"EVENTHAPPENOTHER", "$COUNTRY$: $EVENT$."},
    {"EVENTHAPPENOTHEROPTION", "$COUNTRY$: $EVENT$. They chose $OPTION$."},
    {"MAJOREVENTHAPPENOTHER", "Major news from $COUNTRY$: $EVENT$."},
    {"MAJOREVENTHAPPENOTHEROPTION", "Major news from $COUNTRY$: $EVENT$. They chose $OPTION$."},
};
const SMessagePopupText EVENT_MESSAGE_POPUPS[] = {
    {"EVENTHAPPENUS", "$EVENT$", "$EVENTDESC$ We chose: $OPTION$."},
    {"EVENTHAPPENOTHER", "$EVENT$", "$COUNTRY$: $EVENTDESC$"},
    {"EVENTHAPPENOTHEROPTION", "$EVENT$", "$COUNTRY$: $EVENTDESC$ They chose: $OPTION$."},
    {"MAJOREVENTHAPPENOTHER", "Major news: $EVENT$", "$COUNTRY$: $EVENTDESC$"},
    {"MAJOREVENTHAPPENOTHEROPTION", "Major news: $EVENT$", "$COUNTRY$: $EVENTDESC$ They chose: $OPTION$."},
};

// events/ and localisation/events.csv: the sample world's events, or, in a larger world, 300 country events
// taken by the countries in turn, each rolling until it set its country's flag.
void WriteEvents(const CWorld& world, const std::filesystem::path& target)
{
  std::error_code error;
  const std::filesystem::path folder = target / "events";
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  CTextFile answers;
  answers.Line("# The on-actions' answers.");
  for (const char* line : ON_ACTION_EVENTS)
    answers.Line(line);
  WriteText(folder / "onactions.txt", answers);
  CTextFile f;
  if (world.GetScale() == 1)
  {
    f.Line("# The sample world's events.");
    for (const char* line : SAMPLE_EVENTS)
      f.Line(line);
    WriteText(folder / "sample.txt", f);
  }
  else
  {
    const std::vector<SWorldCountry> countries = MakeCountries(world);
    const size_t count = countries.size() - 1; // the rebels last
    for (int i = 0; i < 300; ++i)
    {
      const std::string id = std::to_string(2001 + i);
      f.Line("country_event = {");
      f.Line("\tid = " + id);
      f.Line("\ttrigger = { tag = " + countries[static_cast<size_t>(i) % count].tag +
             " NOT = { has_country_flag = news_" + id + " } }");
      f.Line("\tmean_time_to_happen = { days = " + std::to_string(20 + i % 40) +
             " modifier = { factor = 0.5 year = 1937 } }");
      f.Line("\ttitle = \"EVT_SCALED_NAME\"");
      f.Line("\tdesc = \"EVT_SCALED_DESC\"");
      f.Line("\timmediate = { set_country_flag = news_" + id + " }");
      f.Line("\toption = { name = \"EVT_SCALED_A\" }");
      f.Line("}");
    }
    WriteText(folder / "scaled.txt", f);
  }
  CTextFile texts;
  texts.Line(std::string("#CODE;") + LANGUAGES);
  for (const auto& text : SAMPLE_EVENT_TEXTS)
    TextRow(texts, text[0], text[1]);
  for (const SMessageLogText& log : EVENT_MESSAGE_LOG_TEXTS)
    TextRow(texts, std::string(log.type) + "_LOG", log.text);
  for (const SMessagePopupText& popup : EVENT_MESSAGE_POPUPS)
    PopupRows(texts, popup);
  WriteText(target / "localisation" / "events.csv", texts);
}

} // namespace

int WriteWorld(const std::filesystem::path& target, int scale)
{
  if (scale < 1 || scale > MAX_WORLD_SCALE)
    Fail("scale %d is outside 1 to %d", scale, MAX_WORLD_SCALE);
  const std::filesystem::path mapFolder = target / "map";
  const std::filesystem::path textFolder = target / "localisation";
  std::error_code error;
  std::filesystem::create_directories(mapFolder, error);
  std::filesystem::create_directories(textFolder, error);

  const CWorld world(scale);
  WriteDefaultMap(world, mapFolder);
  WriteDefinitions(world, mapFolder);
  WriteBitmaps(world, mapFolder);
  WritePositions(world, mapFolder);
  WriteAdjacencies(world, mapFolder);
  WriteGroups(world, CONTINENTS, std::size(CONTINENTS), mapFolder / "continent.txt");
  WriteGroups(world, REGIONS, std::size(REGIONS), mapFolder / "region.txt");
  WriteTerrainDefinitions(mapFolder);
  WriteTrees(mapFolder);
  WriteLocalisation(world, textFolder);
  WriteCountries(world, target / "common", textFolder);
  WriteRegionColours(world, target / "interface");
  WriteDatabaseFiles(world, target);
  WriteEvents(world, target);
  return world.GetProvinceCount();
}

int GetWorldWidth(int scale) { return scale * TILE_WIDTH; }
int GetWorldHeight(int scale) { return scale * TILE_HEIGHT; }
