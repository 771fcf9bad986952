#include "application/localisation.h"

#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "system/systeminterface.h"
#include "text/textdatabase.h"

bool LoadLocalisation(const CDirectorySettings& settings, int32_t language)
{
  const float start = GetTime();
  KLOG(LOG_SETUP) << "Blobing files" << std::endl;
  CArray<CString> paths;
  settings.EnumerateFiles(DATA_LOCALISATION, CString(), paths, ".csv");
  CByteBlob blob;
  JoinTextFiles(paths, blob);
  if (blob.IsEmpty())
    return false;
  KLOG(LOG_SETUP) << "Init Text Database" << std::endl;
  CreateTextDatabase(blob, language);
  KLOG(LOG_SETUP) << "Text Database Done" << std::endl;
  KLOG(LOG_SETUP) << "Loading text.csv took " << GetTime() - start << " seconds..." << std::endl;
  return true;
}
