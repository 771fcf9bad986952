// Where saves go and what their names may be: the save folder, the automatic save's calendar, the typed name's
// rule, and the write itself, which goes to a temporary file renamed over the save only once it is whole.
#pragma once

#include "core/date.h"
#include "core/string.h"

#include <cstdint>

class CByteBlob;
class CGameState;
class CSession;
class ScriptWriter;

// The automatic saves of the save folder, the latest first.
inline constexpr const char* AUTOSAVE_FILES[] = {"autosave.vak", "oldautosave.vak", "olderautosave.vak"};

// "save games", or "mod/<mod name>/save games" while a mod is active; computed anew at each call.
CString GetSaveFolder();
// The save folder, "/" and the file name.
CString GetSavePath(const CString& fileName);

// Whether the automatic save of the interval (the "autosave" setting: 1 weekly to 5 every fifth year) is due on
// the date; never for 0 or a value outside 1 to 5.
bool IsAutosaveDue(int32_t interval, const CTorDate& date);

// The file name a typed save name gives: blanks, tabs and newlines trimmed, ".vak" appended unless the name
// ends in exactly ".vak" after a first character. Empty for a name of blanks; refused (false) for one that
// holds a separator or a control character or starts with ".", which would leave the save folder.
bool MakeSaveFileName(const CString& typed, CString& fileName);

// The name the save menu proposes: the country's name with its first blank as "_", then the date in file-name
// form; "mp_" in front in a multiplayer game.
CString ProposeSaveName(const CString& countryName, const CTorDate& date, bool multiplayer);

// What a save's first two statements tell: its game date and the tag of the country played. Only the file's
// head is read. date: false when the first statement is no date; tag: empty when the second is no "player".
struct SSaveHead
{
  bool hasDate = false;
  CTorDate date;
  CString tag;
};
// False when the file cannot be opened or its first statement not read; failure, when given, gets the text of a
// file that could not be opened or read.
bool ReadSaveHead(const CString& path, SSaveHead& head, CString* failure = nullptr);
// The same of a save's bytes in memory (a save received from a peer).
bool ReadSaveHead(const CByteBlob& bytes, SSaveHead& head);

// Clears the read-only mark of the save path's file where one exists.
void MakeFileWritable(const CString& path);

// The game state as a save holds it: its members, then under "commandlist" the commands of the session that
// have not run yet (after those a loaded game read and has not posted again), which would otherwise be lost
// between the frame that posted them and the one that runs them. Left out are what a game makes anew (the
// clock's pings, the automatic save's notice) and what belongs to the session that posted it (control
// commands, commands bound for one machine). The session may be null.
void WriteSaveGame(ScriptWriter& writer, const CGameState& state, CSession* session);

// The running game state written to the path, through a temporary file beside it that replaces the path only
// once the whole save was written; after that write and before the replacement, beforeReplace runs (the automatic
// save's rotation). False, with one "Error" line and the previous file untouched, when the write failed.
bool WriteGameToFile(const CString& path, CSession* session, void (*beforeReplace)() = nullptr);
