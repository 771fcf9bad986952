#include "ingame/saving.h"

#include "commands/controlcommands.h"
#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "files/safename.h"
#include "files/virtualfilesystem.h"
#include "ingame/confirmsave.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "net/command.h"
#include "net/session.h"
#include "net/sessionconnection.h"
#include "state/currentgamestate.h"
#include "state/savereader.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr const char* SAVE_FOLDER = "save games";
constexpr const char* SAVE_EXTENSION = ".vak";
constexpr const char* TEMPORARY_SUFFIX = ".part";
constexpr int32_t SAVE_HEAD_BYTES = 4096;
constexpr uint32_t SAVE_WRITE_BUFFER = 1u << 20;

bool IsKeptInFlight(const CCommand& command)
{
  if (command.IsControlCommand() || command.IsTargetAsynchronous())
    return false;
  const int32_t type = command.GetType();
  return type != KEYWORD_CLIENT_PING && type != KEYWORD_DOAUTOSAVE;
}

// The state's members and the commands in flight within the one body of a save.
class CSaveGameBody : public CPersistent
{
public:
  CSaveGameBody(const CGameState& state, CSession* session) : m_State(state), m_Session(session) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    m_State.WriteMembers(writer);
    CommandList queued;
    if (m_Session != nullptr && m_Session->GetConnection() != nullptr)
      m_Session->GetConnection()->CopyQueuedCommands(queued);
    std::vector<const CCommand*> kept;
    for (const std::unique_ptr<CCommand>& command : m_State.GetCommandsInFlight())
      kept.push_back(command.get());
    for (const std::unique_ptr<CCommand>& command : queued)
      if (IsKeptInFlight(*command))
        kept.push_back(command.get());
    if (kept.empty())
      return;
    writer.WriteKey(KEYWORD_COMMANDLIST);
    writer.BeginBlock();
    for (const CCommand* command : kept)
      WriteCommand(writer, *command);
    writer.EndBlock();
  }

private:
  const CGameState& m_State;
  CSession* m_Session;
};

CString LastPart(const CString& path)
{
  const int slash = path.ReverseFind('/');
  return slash < 0 ? path : path.Mid(slash + 1, path.GetLength());
}
} // namespace

CString GetSaveFolder()
{
  const CDirectorySettings* directories = GetDirectorySettings();
  if (directories != nullptr && !directories->GetModName().IsEmpty())
    return "mod/" + directories->GetModName() + "/" + SAVE_FOLDER;
  return SAVE_FOLDER;
}

CString GetSavePath(const CString& fileName) { return GetSaveFolder() + "/" + fileName; }

bool IsAutosaveDue(int32_t interval, const CTorDate& date)
{
  const bool firstOfMonth = date.GetDayOfMonth() == 0;
  const int32_t month = date.GetMonthOfYear();
  switch (interval)
  {
  case 1:
    return date.GetDayOfWeek() == 0;
  case 2:
    return firstOfMonth;
  case 3:
    return firstOfMonth && (month == 0 || month == 6);
  case 4:
    return firstOfMonth && month == 0;
  case 5:
    return firstOfMonth && month == 0 && date.GetYear() % 5 == 0;
  default:
    return false;
  }
}

bool MakeSaveFileName(const CString& typed, CString& fileName)
{
  fileName = typed.Trim();
  if (fileName.IsEmpty())
    return true;
  // Beside the shared check: a leading "." would make a hidden file or name the folder itself.
  if (fileName.GetCharPtr()[0] == '.' || !IsSafeFileName(fileName))
  {
    fileName = CString();
    return false;
  }
  const int dot = fileName.ReverseFind('.');
  if (dot <= 0 || fileName.Mid(dot, fileName.GetLength()) != SAVE_EXTENSION)
    fileName += SAVE_EXTENSION;
  return true;
}

CString ProposeSaveName(const CString& countryName, const CTorDate& date, bool multiplayer)
{
  CString name = countryName;
  name.Replace(" ", "_");
  name += date.ToFileNameText();
  return multiplayer ? "mp_" + name : name;
}

namespace
{
// The date and the player at the start of the bytes.
bool ReadHeadOf(std::unique_ptr<CByteBlob> bytes, const CString& name, SSaveHead& head)
{
  const std::unique_ptr<ScriptReader> reader = MakeSaveReader(std::move(bytes), name);
  if (!reader->NextToken() || !reader->ReadDate(head.date))
    return false;
  head.hasDate = true;
  if (reader->NextToken() && reader->GetKeyToken().GetType() == KEYWORD_PLAYER)
  {
    CString tag;
    if (reader->ReadString(tag))
      head.tag = tag;
  }
  return true;
}
} // namespace

bool ReadSaveHead(const CString& path, SSaveHead& head, CString* failure)
{
  head = SSaveHead();
  try
  {
    auto bytes = std::make_unique<CByteBlob>();
    {
      VirtualFile file(path, FileStream::TYPE_BINARY, false);
      // The date and the player come first; a save's head is far shorter than this.
      const int32_t count = std::min(file.GetLength(), SAVE_HEAD_BYTES);
      if (count <= 0)
        return false;
      bytes->Resize(static_cast<uint32_t>(count));
      file.Read(bytes->GetData(), count);
    }
    return ReadHeadOf(std::move(bytes), path, head);
  }
  catch (const CFileException& exception)
  {
    if (failure != nullptr)
      *failure = exception.GetText();
    return head.hasDate;
  }
  catch (...)
  {
    // A file that is no save keeps what was read before.
    return head.hasDate;
  }
}

bool ReadSaveHead(const CByteBlob& bytes, SSaveHead& head)
{
  head = SSaveHead();
  if (bytes.IsEmpty())
    return false;
  const uint32_t count = std::min(bytes.GetSize(), static_cast<uint32_t>(SAVE_HEAD_BYTES));
  try
  {
    return ReadHeadOf(std::make_unique<CByteBlob>(bytes.GetData(), count), "UNNAMED_SESSION", head);
  }
  catch (...)
  {
    return head.hasDate;
  }
}

void MakeFileWritable(const CString& path)
{
  const CString real = VirtualFileSystem::GetRealPath(path);
  if (!real.IsEmpty())
    GetSystem()->ClearAttributes(real);
}

void WriteSaveGame(ScriptWriter& writer, const CGameState& state, CSession* session)
{
  writer.WriteGameState(CSaveGameBody(state, session));
}

bool WriteGameToFile(const CString& path, CSession* session, void (*beforeReplace)())
{
  const CString temporary = path + TEMPORARY_SUFFIX;
  CString problem;
  try
  {
    VirtualFileSystem::MakeDirectories(path);
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    auto* file = new VirtualFile(temporary, FileStream::TYPE_TEXT, true);
    // The writer hands over a save in pieces of a few bytes: unbuffered, each was a write to the disc of its
    // own. A failed write then shows only when the buffer goes out, so the last of it is sent and checked here.
    file->SetBufferSize(SAVE_WRITE_BUFFER);
    // The writer owns the file and closes it as it goes.
    auto writer = std::make_unique<ScriptWriter>(file, true);
    WriteSaveGame(*writer, *state, session);
    if (!writer->HasNoErrors())
      problem = writer->GetErrorText();
    else if (!file->Flush())
      problem = "Error while writing data";
    writer.reset();
  }
  catch (const CFileException& exception)
  {
    problem = CString(exception.GetText().c_str());
  }
  if (!problem.IsEmpty())
  {
    KLOG(LOG_ERROR) << "Failed to write save file " << "File exception: " << problem << std::endl;
    if (VirtualFileSystem::Exists(temporary))
      VirtualFileSystem::Delete(temporary);
    return false;
  }
  if (beforeReplace != nullptr)
    beforeReplace();
  // A rename onto an existing file fails: the old save goes only now that its successor is whole.
  if (VirtualFileSystem::Exists(path))
    VirtualFileSystem::Delete(path);
  if (!VirtualFileSystem::Rename(temporary, LastPart(path)))
  {
    KLOG(LOG_ERROR) << "Failed to write save file " << "File exception: the finished save cannot take its name"
                    << std::endl;
    return false;
  }
  return true;
}

// --- The in-game controller's saves ---

void CInGameIdler::SetCursor(int32_t index)
{
  if (CMouse* mouse = GetMouse())
    mouse->SetCursor(index);
}

void CInGameIdler::RequestAutosave(bool start)
{
  m_AutosaveRequested = start;
  if (!start)
    m_AutosaveNotice = false;
}

void CInGameIdler::CheckAutosaveDue()
{
  m_AutosaveRequested = false;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || state->IsAIStopped())
    return;
  const bool multiplayer = IsMultiplayer();
  // The other machines read no setting of their own: they follow the owner's command.
  if (multiplayer && !MaySteerTheClock())
    return;
  if (!IsAutosaveDue(GetSettings()->GetAutosaveInterval(), state->GetCurrentDate()))
    return;
  if (!multiplayer)
    m_AutosaveRequested = true;
  else if (CSession* session = GetSession())
    session->PostCommand(std::make_unique<CAutosave>(true));
}

namespace
{
// Before the new "autosave.vak" takes its name, the two before it move on by one and the oldest goes; nothing
// moves while there is no "autosave.vak".
void RotateAutosaves()
{
  const CString latest = GetSavePath(AUTOSAVE_FILES[0]);
  const CString previous = GetSavePath(AUTOSAVE_FILES[1]);
  const CString oldest = GetSavePath(AUTOSAVE_FILES[2]);
  if (!VirtualFileSystem::Exists(latest))
    return;
  if (VirtualFileSystem::Exists(previous))
  {
    if (VirtualFileSystem::Exists(oldest))
      VirtualFileSystem::Delete(oldest);
    VirtualFileSystem::Rename(previous, AUTOSAVE_FILES[2]);
  }
  VirtualFileSystem::Rename(latest, AUTOSAVE_FILES[1]);
}
} // namespace

void CInGameIdler::AutoSave()
{
  if (!m_AutosaveRequested)
    return;
  if (!m_AutosaveNotice)
  {
    // This frame shows the notice; the next one writes.
    m_AutosaveNotice = true;
    return;
  }
  if (!MaySteerTheClock())
    return;
  m_AutosaveRequested = false;
  m_AutosaveNotice = false;
  SetCursor(1);
  for (const char* file : AUTOSAVE_FILES)
    MakeFileWritable(GetSavePath(file));
  WriteGameToFile(GetSavePath(AUTOSAVE_FILES[0]), GetSession(), &RotateAutosaves);
  SetCursor(0);
  // Every machine takes the notice away together, whether the write succeeded or not.
  if (IsMultiplayer())
    if (CSession* session = GetSession())
      session->PostCommand(std::make_unique<CAutosave>(false));
}

void CInGameIdler::SaveUnderTypedName(const CString& typed)
{
  CString name;
  if (!MakeSaveFileName(typed, name))
  {
    KLOG(LOG_KERNEL_RELEASE) << "The save name " << typed << " is refused: a save stays in its folder" << std::endl;
    return;
  }
  if (name.IsEmpty())
    return;
  if (VirtualFileSystem::Exists(GetSavePath(name)))
  {
    AddUpdateable(std::make_unique<CConfirmSave>(this, name));
    return;
  }
  SaveGameToFile(GetSavePath(name));
}

bool CInGameIdler::SaveGameToFile(const CString& path)
{
  MakeFileWritable(path);
  SetCursor(1);
  const bool written = WriteGameToFile(path, GetSession());
  SetCursor(0);
  ToggleMenuAfterSave();
  return written;
}
