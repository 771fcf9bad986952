// kestrel_gfxgen --models: the sample world's vertex-animated walker, a figure of four boxes whose legs and arm
// swing through a loop of frames.
#pragma once

#include <filesystem>

// Writes gfx/models/sample_walker.zora below the folder; false when it could not be written.
bool WriteSampleWalker(const std::filesystem::path& folder);
