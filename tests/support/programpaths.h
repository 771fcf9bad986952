// The repository's folders as the build that made the program sees them (KESTREL_SOURCE_DIR and its kin expand
// to these calls). Every test and benchmark file has this header included by the build.
#pragma once

const char* GetSourceFolder();
const char* GetFixturesFolder();
const char* GetDataFolder();
