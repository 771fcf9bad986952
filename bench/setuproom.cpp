// The game setup room open in the front end with 200 bookmarks and 200 saves listed: the front end's whole frame
// over the graphical map of the sample world and of the large generated world (about 10,900 provinces), on OpenGL
// (Mesa's llvmpipe under EGL) at 1024 x 768, each frame waited for to its end (goal: the map frame's goals plus
// 1 ms); and the room's own update alone (goal 1 ms).
#include "benchfrontend.h"

#include "files/memoryfile.h"
#include "files/virtualfilesystem.h"
#include "frontend/frontendview.h"
#include "frontend/gamesetup.h"
#include "gui/listbox.h"
#include "history/bookmarks.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
constexpr int ROWS = 200;

// The world's folder with a folder of its own in front, holding the 200 saves; the bookmark list filled.
std::filesystem::path PrepareRows(bool large)
{
  const std::filesystem::path saves = GetBenchWorld().temporary / "setuproom";
  std::filesystem::create_directories(saves / "save games");
  std::string bookmarks;
  for (int index = 0; index < ROWS; ++index)
  {
    char name[32];
    std::snprintf(name, sizeof(name), "save%03d.vak", index);
    std::ofstream(saves / "save games" / name, std::ios::binary) << "date = 1936.1.1.1\r\nplayer = \"---\"\r\n";
    bookmarks += "bookmark = { name = \"B" + std::to_string(index) + "\" date = 1936.1.1 }\r\n";
  }
  const CString folders[3] = {CString(saves.string().c_str()),
                              large ? CString(GetBenchWorld().folder.c_str()) : CString(KESTREL_DATA_DIR),
                              CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, large ? 3 : 2, nullptr, false, false);
  auto* blob = new CByteBlob(bookmarks.data(), static_cast<uint32_t>(bookmarks.size()));
  ScriptReader reader(new TextLexer(new MemoryFile(blob, false, FileStream::TYPE_TEXT, true), true),
                      ScriptReader::FALLBACK_FILE_NAME, true);
  ReadBookmarkFile(GetBookmarkList(), reader);
  return saves;
}

void SetupRoom(benchmark::State& state, bool large, bool roomOnly)
{
  std::filesystem::path saves;
  CGameSetup* room = nullptr;
  RunFrontEnd(
      state, large,
      [&](CFrontEnd& frontEnd)
      {
        saves = PrepareRows(large);
        SetMultiplayerMode(0);
        frontEnd.PrepareView(CFrontEnd::VIEW_GAME_SETUP);
        frontEnd.SetView(CFrontEnd::VIEW_GAME_SETUP);
        room = dynamic_cast<CGameSetup*>(frontEnd.GetView(CFrontEnd::VIEW_GAME_SETUP));
        room->OnSavedGameTab();
        room->OnNewGameTab();
        state.counters["bookmarks"] = room->GetBookmarkList()->GetItemCount();
        state.counters["saves"] = room->GetSaveList()->GetItemCount();
        frontEnd.Update(true);
      },
      [&](CFrontEnd& frontEnd)
      {
        if (roomOnly)
          room->Update();
        else
          DrawFrontEndFrame(frontEnd);
      });
  DeleteBookmarkList();
  if (!saves.empty())
    std::filesystem::remove_all(saves);
}

void BM_SetupRoomFrameSample(benchmark::State& state) { SetupRoom(state, false, false); }
BENCHMARK(BM_SetupRoomFrameSample)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_SetupRoomFrameLarge(benchmark::State& state) { SetupRoom(state, true, false); }
BENCHMARK(BM_SetupRoomFrameLarge)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_SetupRoomUpdate(benchmark::State& state) { SetupRoom(state, false, true); }
BENCHMARK(BM_SetupRoomUpdate)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();
} // namespace
