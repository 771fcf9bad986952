// SSystemInformation: what the platform tells of the machine for the start-up log.
#pragma once

#include "core/string.h"

#include <cstdint>

struct SSystemInformation
{
  // Processor architectures in the numbering the log knows.
  enum EArchitecture : int32_t
  {
    ARCHITECTURE_X86 = 0,
    ARCHITECTURE_ITANIUM = 6,
    ARCHITECTURE_X64 = 9,
    ARCHITECTURE_UNKNOWN = -1,
  };

  // Bytes of physical memory.
  uint64_t totalMemory = 0;
  uint32_t processorCount = 0;
  int32_t architecture = ARCHITECTURE_UNKNOWN;
  // The operating system line is written only when the platform knows it.
  bool hasOperatingSystem = false;
  CString operatingSystem;
  CString operatingSystemRelease;
  uint32_t build = 0;
};
