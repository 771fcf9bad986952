/*
 * Lists the text files of one data kind and hands each in turn to a caller's reading function,
 * logging the count it returns.
 */
#include "events/datafiles.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

CArray<CString> ListDataFiles(EDataKind kind)
{
  // Stands in when there are no current settings; built once, at the first call.
  static const CDirectorySettings gameFolders;
  const CDirectorySettings* settings = GetDirectorySettings();
  CArray<CString> paths;
  (settings != nullptr ? *settings : gameFolders).EnumerateFiles(kind, "", paths, ".txt");
  return paths;
}

void ReadDataFiles(EDataKind kind, const char* what, const std::function<int32_t(ScriptReader&)>& read)
{
  for (const CString& path : ListDataFiles(kind))
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    const int32_t count = read(reader);
    reader.ReportErrors();
    KLOG(LOG_SETUP) << what << " loaded " << path << "' #" << count << std::endl;
  }
}
