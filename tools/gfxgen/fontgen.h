// kestrel_gfxgen --fonts: the sample world's bitmap fonts and their description file.
#pragma once

#include <filesystem>

// Writes gfx/fonts/kestrel_ui_14 and kestrel_title_24 (".tga" page and ".fnt" description) and
// interface/fonts.gfx below the folder; 0 on success.
int WriteFonts(const std::filesystem::path& folder);
