// kestrel_mapgen: writes the map and the countries of the sample world (or of a larger world made of copies
// of it) into a data folder (tools/mapgen/README.md).
//
//   kestrel_mapgen [--scale N] <data folder>
#include "worldgen.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: kestrel_mapgen [--scale N] <data folder>\n"
                       "  Writes map/, the countries in common/ and localisation/ into the data folder.\n"
                       "  --scale N  a world of N x N copies of the sample world (1 to %d; default 1)\n",
               MAX_WORLD_SCALE);
  return 2;
}
} // namespace

int main(int argc, char** argv)
{
  int scale = 1;
  std::filesystem::path target;
  for (int i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    if (arg == "--scale" && i + 1 < argc)
    {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 1 || value > MAX_WORLD_SCALE)
        return Usage();
      scale = static_cast<int>(value);
    }
    else if (!arg.empty() && arg[0] != '-' && target.empty())
      target = arg;
    else
      return Usage();
  }
  if (target.empty())
    return Usage();
  try
  {
    const int provinces = WriteWorld(target, scale);
    std::printf("Wrote a map of %d provinces (%d x %d pixels) to %s\n", provinces, GetWorldWidth(scale),
                GetWorldHeight(scale), target.string().c_str());
  }
  catch (const std::exception& exception)
  {
    std::fprintf(stderr, "%s\n", exception.what());
    return 1;
  }
  return 0;
}
