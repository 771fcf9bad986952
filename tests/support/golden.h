// Golden files: a text a test makes, compared byte for byte with its checked-in copy under tests/fixtures/.
// On a difference the text made is written to golden/<name> in the working folder (the build folder, where
// the tests run), and the failure names the command that accepts it as the new golden file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// name: the path below tests/fixtures/, such as "map/sampleworld_load.txt".
inline void ExpectGolden(const std::string& name, const std::string& text)
{
  const std::filesystem::path golden = std::filesystem::path(KESTREL_FIXTURES_DIR) / name;
  if (std::filesystem::exists(golden) && ReadWholeFile(golden) == text)
    return;
  const std::filesystem::path made = std::filesystem::absolute(std::filesystem::path("golden") / name);
  std::filesystem::create_directories(made.parent_path());
  std::ofstream(made, std::ios::binary) << text;
  ADD_FAILURE() << "The text differs from the golden file " << golden.string() << ".\nThe text made now is in "
                << made.string() << "; if the change is meant, accept it with\n    cp " << made.string() << ' '
                << golden.string();
}
