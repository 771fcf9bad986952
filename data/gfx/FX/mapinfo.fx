// Map-info icons and texts, flat on the map. An icon's square (x, y on the map's x, z) and a text's glyphs (laid in
// the x-z plane) turn by IconRotation about IconPosition, their anchor. Icons take their layer's colour
// (ArrowColorAlpha) over the shape of "tex0"; texts are dark glyphs of the font page in "tex0". A selected
// object's IconTransparency pulses.
uniform mat4 WorldViewProjectionMatrix;
uniform vec2 CameraPosition = vec2(0.0, 0.0);
uniform vec4 ArrowColorAlpha = vec4(1.0, 0.0, 1.0, 1.0);
uniform float IconTransparency = 1.0;
uniform float IconRotation = 0.0;
uniform vec2 IconPosition = vec2(0.0, 0.0);
uniform sampler2D tex0;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec2 TurnAboutAnchor(vec2 at)
{
  vec2 offset = at - IconPosition;
  float c = cos(IconRotation);
  float s = sin(IconRotation);
  return IconPosition + vec2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
}

vec4 MapInfoVS()
{
  v_TexCoord = a_TexCoord0.xy;
  vec2 at = TurnAboutAnchor(a_Position.xy);
  return WorldViewProjectionMatrix * vec4(at.x, 0.0, at.y, 1.0);
}

vec4 MapInfoTextVS()
{
  v_TexCoord = a_TexCoord0.xy;
  vec2 at = TurnAboutAnchor(a_Position.xz);
  return WorldViewProjectionMatrix * vec4(at.x, a_Position.y, at.y, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 MapInfoPS()
{
  vec4 shape = texture(tex0, v_TexCoord);
  return vec4(ArrowColorAlpha.rgb * shape.rgb, ArrowColorAlpha.a * shape.a * IconTransparency);
}

vec4 MapInfoTextPS()
{
  return vec4(0.08, 0.06, 0.04, texture(tex0, v_TexCoord).a * IconTransparency);
}
#endif

technique MapInfo
{
  pass p0
  {
    vertex = MapInfoVS;
    pixel = MapInfoPS;
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
  }
}

technique MapInfoText
{
  pass p0
  {
    vertex = MapInfoTextVS;
    pixel = MapInfoTextPS;
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
  }
}
