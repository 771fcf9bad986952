// kestrel_gfxgen --models: the sample world's skinned mesh asset, its walk clip, the animation list that
// names the clip and the description file of its mesh type.
#pragma once

#include <filesystem>

// Writes gfx/models/sample_unit.zor, sample_unit_walk.zor and sample_unit_diff.tga, gfx/dbg/sample_unit.asset and
// interface/units.gfx below the folder; false when a file could not be written.
bool WriteSampleUnit(const std::filesystem::path& folder);
