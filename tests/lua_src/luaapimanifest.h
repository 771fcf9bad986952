// The checked-in manifest of the Lua API (tests/fixtures/lua_api/): tab-separated rows, "#" lines are comments.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using ManifestRow = std::vector<std::string>;

// The rows of lua_api/<name>, each split at its tabs; a missing file fails the test that reads it.
inline std::vector<ManifestRow> ReadManifest(const std::string& name)
{
  std::ifstream in(std::string(KESTREL_FIXTURES_DIR) + "/lua_api/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<ManifestRow> rows;
  std::string line;
  while (std::getline(in, line))
  {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == '#')
      continue;
    ManifestRow row;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t'))
      row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

// The Lua names of one class in a group's file, each with the game function bound to it, sorted.
inline std::vector<std::pair<std::string, std::string>> ReadManifestBindings(const std::string& group,
                                                                             const std::string& luaClass)
{
  std::vector<std::pair<std::string, std::string>> names;
  for (const ManifestRow& row : ReadManifest(group + ".tsv"))
    if (row.size() == 7 && row[0] == luaClass)
      names.emplace_back(row[1], row[6]);
  std::sort(names.begin(), names.end());
  return names;
}
