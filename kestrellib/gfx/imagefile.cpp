/*
 * Picks the reader by the data's leading bytes, never by name.
 */
#include "gfx/imagefile.h"

bool ReadImageFile(const uint8_t* data, size_t size, SImageFile& image, std::string& error)
{
  return IsDDSFile(data, size) ? ReadDDS(data, size, image, error) : ReadTGA(data, size, image, error);
}
