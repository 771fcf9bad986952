/*
 * Turns folder listings into type declarations and a texture map. For meshes it composes script
 * text and has the target parse it at once; for textures it fills the map that FindTexturePath
 * reads, which stays empty in the process-wide null index.
 */
#include "scene/assetfolderindex.h"

#include "core/array.h"
#include "core/byteblob.h"
#include "files/memoryfile.h"
#include "files/virtualfilesystem.h"
#include "script/lexer.h"
#include "script/persistent.h"
#include "script/scriptreader.h"

#include <memory>
#include <string>

void CAssetFolderIndex::ScanAnimatedMeshes(const CString& folder, CPersistent& target)
{
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(folder, names, ".zora");
  std::string text = "\nobjectTypes = {\n";
  for (const CString& entry : names)
  {
    const std::string& name = entry.GetStdString();
    text += "\nanimatedType ={ \n";
    // The 5 is the length of ".zora": "crate.zora" in the folder "meshes" gives the name "crate"
    // and the xfile "meshes/crate.zora".
    text += "\nname = \"" + name.substr(0, name.size() - 5) + "\"";
    text += "\nxfile = \"" + folder.GetStdString() + "/" + name + "\"";
    text += "\n}\n";
  }
  text += "\n}\n";
  m_Declarations = CString(text);
  // The text is wrapped as an in-memory file so that the target reads it through the same lexer
  // and reader as a script.
  auto* blob = new CByteBlob(text.data(), static_cast<uint32_t>(text.size()));
  auto* file = new MemoryFile(blob, false, FileStream::TYPE_TEXT, true);
  file->SetName(ScriptReader::FALLBACK_FILE_NAME);
  ScriptReader reader(new TextLexer(file, true), ScriptReader::FALLBACK_FILE_NAME, true);
  target.ReadFile(reader);
}

void CAssetFolderIndex::ScanTextures(const CString& folder, uint32_t word)
{
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(folder, names, ".dds");
  // An empty folder gets no slash, since one would turn the relative path into a rooted one.
  const std::string prefix = folder.GetStdString().empty() || folder.GetStdString().back() == '/'
                                 ? folder.GetStdString()
                                 : folder.GetStdString() + "/";
  for (const CString& entry : names)
  {
    const std::string& name = entry.GetStdString();
    CString key(name.substr(0, name.size() - 4));
    key.ToLower();
    m_Textures[key] = CString(prefix + name);
  }
  m_Word = word;
}

CString CAssetFolderIndex::FindTexturePath(const CString& name)
{
  CString key = name;
  key.ToLower();
  return m_Textures[key];
}

CAssetFolderIndex& GetAssetFolderIndex()
{
  static CNullAssetFolderIndex index;
  return index;
}
