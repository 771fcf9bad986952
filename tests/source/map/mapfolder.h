// Writes a small map folder for the map loading: the province bitmap drawn as rows of ids, every file
// "default.map" names and a localisation table with the names. Each part is plain text the test changes.
#pragma once

#include "gfx/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// The fields are independent texts and Write checks none of them, so a test can break one part and
// leave the rest loadable. Parts that refer to each other must be changed together: a new id in
// rows also needs a higher provinceCount, and a land province also needs a place in continents.
struct SMapFolder
{
  // One character per pixel: '0' to '9' for ids 0 to 9, then 'a' to 'z' for 10 to 35.
  std::vector<std::string> rows = {
      "11112222", //
      "11112222", //
      "33334444", //
      "33334444",
  };
  // Palette indices of the terrain bitmap, one character per pixel: the digit is the index; '.' is 2.
  std::vector<std::string> terrainRows;
  // Written as max_provinces and counts id 0, so 5 gives definition lines and names to provinces 1
  // to 4.
  int32_t provinceCount = 5;
  std::string seaStarts = "3 4";
  std::string extraMapKeys;
  // id;red;green;blue;name lines after the header; empty: one line per id from the colour of ColourOf.
  std::string definitions;
  std::string positions;
  std::string terrain = "terrain = 1\n"
                        "categories = {\n"
                        "\tplains = { movement_cost = 1.0 }\n"
                        "\tforest = { movement_cost = 1.5 temperature = -1.0 }\n"
                        "\tocean = { is_water = yes movement_cost = 1.0 }\n"
                        "}\n"
                        "grass = { type = plains color = { 2 3 } }\n"
                        "woods = { type = forest color = { 5 } tree = oak }\n"
                        "water = { type = ocean color = { 7 } }\n";
  std::string trees = "oak = { texture = \"oak.dds\" tree_density = 0.5 }\n";
  std::string continents = "westland = { 1 2 }\n";
  std::string regions = "north_region = { 1 2 }\nsea_region = { 3 4 }\n";
  std::string adjacencies = "From;To;Type;Through;Comment\n-1;-1;;-1;\n";
  // Localised names by key; PROV1 ... are filled in for every id that has none.
  std::map<std::string, std::string> texts = {{"westland", "Westland"},
                                              {"north_region", "The North"},
                                              {"sea_region", "The Seas"},
                                              {"MAP_REGION_NAME", "Region of $NAME$"}};
  // Ids that get no generated PROV name; a name given for them in texts is still written.
  std::vector<int32_t> unnamed;
  // Files not written.
  std::vector<std::string> missing;

  // Adds the id to each channel: id 1 gives 0x112131, id 2 gives 0x122232. Up to id 35 no channel
  // overflows, so the colours stay distinct and none is black or white.
  static uint32_t ColourOf(int32_t id) { return 0x102030u + static_cast<uint32_t>(id) * 0x010101u; }
  static int32_t IdOf(char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; }

  // Overwrites files but deletes none: a file listed in missing stays if an earlier call wrote it
  // to the same root.
  void Write(const std::filesystem::path& root) const
  {
    namespace fs = std::filesystem;
    const fs::path map = root / "map";
    fs::create_directories(map);
    fs::create_directories(root / "localisation");
    // The first row sets the width. There must be at least one row, and the others must be no
    // shorter, as the pixel loop indexes them unchecked; the same holds for terrainRows when it is
    // given.
    const int32_t width = static_cast<int32_t>(rows[0].size());
    const int32_t height = static_cast<int32_t>(rows.size());

    // The temporary stream closes at the end of its statement, so the file is complete before the
    // next step. Binary mode keeps the line ends as the test wrote them.
    auto text = [&](const char* name, const std::string& content)
    {
      if (!IsMissing(name))
        std::ofstream(map / name, std::ios::binary) << content;
    };
    auto bitmap = [&](const char* name, const CBitmap& image)
    {
      std::vector<uint8_t> bytes;
      image.Save(bytes);
      if (!IsMissing(name))
        std::ofstream(map / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    };

    text("default.map", "max_provinces = " + std::to_string(provinceCount) +
                            "\ndefinitions = \"definition.csv\" provinces = \"provinces.bmp\""
                            " positions = \"positions.txt\" terrain = \"terrain.bmp\" rivers = \"rivers.bmp\""
                            " climate = \"climate.bmp\" terrain_definition = \"terrain.txt\""
                            " tree_definition = \"trees.txt\" continent = \"continent.txt\""
                            " region = \"region.txt\" adjacencies = \"adjacencies.csv\"\n"
                            "sea_starts = { " +
                            seaStarts + " }\n" + extraMapKeys);
    // The header is written in both cases, so definitions must not bring its own. The generated
    // lines start at id 1.
    std::string definitionText = "province;red;green;blue;x\n";
    if (definitions.empty())
      for (int32_t id = 1; id < provinceCount; ++id)
      {
        // Split into decimal channels: id 1, colour 0x112131, becomes "1;17;33;49;x".
        const uint32_t c = ColourOf(id);
        definitionText += std::to_string(id) + ";" + std::to_string(c >> 16) + ";" + std::to_string((c >> 8) & 0xFF) +
                          ";" + std::to_string(c & 0xFF) + ";x\n";
      }
    else
      definitionText += definitions;
    text("definition.csv", definitionText);
    text("positions.txt", positions);
    text("terrain.txt", terrain);
    text("trees.txt", trees);
    text("continent.txt", continents);
    text("region.txt", regions);
    text("adjacencies.csv", adjacencies);

    // Provinces are drawn in 24 bit colour, the other three as 8 bit palette indices.
    CBitmap provinces(width, height, 24);
    CBitmap terrainBitmap(width, height, 8);
    CBitmap rivers(width, height, 8);
    CBitmap climate(width, height, 8);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
      {
        const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        // 'W' and 'K' draw pure white and pure black.
        const uint32_t colour = c == 'W' ? 0xFFFFFFu : c == 'K' ? 0u : ColourOf(IdOf(c));
        // The bytes lie blue, green, red, so the lowest byte of the colour goes first: id 1 is
        // stored as 0x31, 0x21, 0x11.
        uint8_t* p = provinces.GetPixelAddress(x, y);
        p[0] = static_cast<uint8_t>(colour);
        p[1] = static_cast<uint8_t>(colour >> 8);
        p[2] = static_cast<uint8_t>(colour >> 16);
        const char t = terrainRows.empty() ? '.' : terrainRows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        *terrainBitmap.GetPixelAddress(x, y) = static_cast<uint8_t>(t == '.' ? 2 : t - '0');
        *rivers.GetPixelAddress(x, y) = 255;
        *climate.GetPixelAddress(x, y) = 100;
      }
    bitmap("provinces.bmp", provinces);
    bitmap("terrain.bmp", terrainBitmap);
    bitmap("rivers.bmp", rivers);
    bitmap("climate.bmp", climate);

    std::string table = "#CODE;ENGLISH;\n";
    // A copy, because Write is const and adds the generated names. emplace leaves an existing key
    // alone, so a PROV name set in texts wins.
    std::map<std::string, std::string> all = texts;
    for (int32_t id = 1; id < provinceCount; ++id)
      if (std::find(unnamed.begin(), unnamed.end(), id) == unnamed.end())
        all.emplace("PROV" + std::to_string(id), "Province " + std::to_string(id));
    for (const auto& [key, value] : all)
      table += key + ";" + value + ";\n";
    // Written whatever missing says; that list covers the files of the map folder.
    std::ofstream(root / "localisation" / "test.csv", std::ios::binary) << table;
  }

  bool IsMissing(const std::string& name) const
  {
    return std::find(missing.begin(), missing.end(), name) != missing.end();
  }
};
