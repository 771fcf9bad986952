// Names of the device interface's values, for call records and state dumps: a known value gives its
// symbol ("D3DRS_ZENABLE"), any other its number.
#pragma once

#include "gfx/devicetypes.h"

#include <string>

std::string RenderStateName(D3DRENDERSTATETYPE state);
std::string TextureStageStateName(D3DTEXTURESTAGESTATETYPE type);
std::string SamplerStateName(D3DSAMPLERSTATETYPE type);
std::string TransformName(D3DTRANSFORMSTATETYPE state);
std::string PrimitiveTypeName(D3DPRIMITIVETYPE type);
std::string FormatName(D3DFORMAT format);
std::string PoolName(D3DPOOL pool);
std::string DeviceTypeName(D3DDEVTYPE type);
