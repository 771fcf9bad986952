// Front lines: a ribbon lying flat on the map, its vertices in map pixels (x, y on the map's x, z), its texture
// coordinate the distance along the line in map pixels and the edge (0 or 1). The map's objects stand relative to
// the map camera's position, so the ribbon is moved by it too. The arrow image repeats every 16 map pixels along
// the line and spans the ribbon across it.
uniform mat4 WorldViewProjectionMatrix;
uniform vec2 CameraPosition = vec2(0.0, 0.0);
uniform sampler2D ArrowTexture;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 FrontVS()
{
  v_TexCoord = a_TexCoord0.xy;
  return WorldViewProjectionMatrix * vec4(a_Position.x - CameraPosition.x, 0.0, a_Position.y - CameraPosition.y, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 FrontPS()
{
  // fract, not the sampler's address mode: the effect cannot set it and another effect may have left it clamped.
  return texture(ArrowTexture, vec2(fract(v_TexCoord.x / 16.0), v_TexCoord.y));
}
#endif

technique Front
{
  pass p0
  {
    vertex = FrontVS;
    pixel = FrontPS;
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
  }
}
