// SRenderStateBlock: what the scene renderer draws with at the moment: the transforms, the light and the
// fog, from which materials fill their effects' standard parameters.
#pragma once

#include "gfx/vectormath.h"

struct SRenderStateBlock
{
  Matrix4 world;
  Matrix4 view;
  Matrix4 projection;
  Vector3 lightDirection;
  Vector3 lightColor;
  Vector3 lightAmbient;
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
};
