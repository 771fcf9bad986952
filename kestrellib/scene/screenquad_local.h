// What the effect-drawn screen quads (scrolling sprites, progress bars) share: the quad of a W × H picture in
// pixels with its texture coordinates, the projection of the screen and the draw of the quad through pass 0.
#pragma once

#include "gfx/device.h"
#include "gfx/effect.h"
#include "gfx/vectormath.h"
#include "scene/2dobject.h"
#include "scene/2dobjecttype.h"
#include "scene/corneredtilesprite.h"

#include <cstdint>

class CGraphics;
class ScriptReader;

// The screen's width in the low 16 bits and its height in the high ones, as 2D objects are made with.
uint32_t PackedScreenSize(CGraphics* graphics);

// A "size" point of integers into width and height; false, and both kept, when it is malformed.
bool ReadIntSize(ScriptReader& reader, int32_t& width, int32_t& height);

// (0, 0), (0, H), (W, 0), (W, H) as a strip, y up. Horizontal: u runs along x; otherwise along y.
void BuildScreenQuad(STileSpriteVertex (&quad)[4], int32_t width, int32_t height, float uScale, float vScale,
                     bool horizontal);

// world × an orthographic right-handed projection of the screen (near 0, far 1).
Matrix4 ProjectOnScreen(CGraphics* graphics, const Matrix4& world);

// Begin, pass 0, the quad as a two-triangle strip of 20-byte vertices, end.
void DrawQuadThroughEffect(IDirect3DDevice9* device, ID3DXEffect* effect, const STileSpriteVertex (&quad)[4]);

// The upper three rows of the world matrix turned about z by the angle.
Matrix4 TurnAboutZ(const Matrix4& world, float angle);

// The pick of a 2D object whose point is turned by its angle into the picture's frame first: 1.0 when the
// type's rectangle at the object's position holds it and the type is not transparent there in the state.
float PickTurnedObject(const C2dObject& object, const C2dObjectType* type, float x, float y, int32_t state);
