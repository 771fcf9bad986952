/*
 * Finds the localisation tables, joins them into one blob and builds the text database from it,
 * timing the reading and the building separately.
 */
#include "application/localisation.h"

#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "core/log.h"
#include "system/systeminterface.h"
#include "text/textdatabase.h"

bool LoadLocalisation(const CDirectorySettings& settings, int32_t language, SLocalisationTimes* times)
{
  CArray<CString> paths;
  settings.EnumerateFiles(DATA_LOCALISATION, CString(), paths, ".csv");
  const float filesStart = GetTime();
  KLOG(LOG_KERNEL_RELEASE) << "Blobing files" << std::endl;
  CByteBlob blob;
  JoinTextFiles(paths, blob);
  const float filesTime = GetTime() - filesStart;
  // Checked before the database is built, so on failure the caller's times stay as they were too.
  if (blob.IsEmpty())
    return false;
  const float blobStart = GetTime();
  KLOG(LOG_KERNEL_RELEASE) << "Init Text Database" << std::endl;
  CreateTextDatabase(blob, language);
  KLOG(LOG_KERNEL_RELEASE) << "Text Database Done" << std::endl;
  if (times != nullptr)
    *times = {filesTime, GetTime() - blobStart};
  return true;
}
