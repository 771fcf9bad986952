// Range circles: a square flat on the map covered by a quarter-disc picture mirrored into its four corners. The
// circle's strength (the red of its colour) says how strongly it covers the map under it.
uniform mat4 WorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform float vStrength = 1.0;
uniform sampler2D SectorTex;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 CircleVS()
{
  v_TexCoord = a_TexCoord0.xy;
  return ProjectionMatrix * ViewMatrix * WorldMatrix * vec4(a_Position.xyz, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 CirclePS()
{
  return vec4(1.0, 1.0, 1.0, texture(SectorTex, v_TexCoord).a * vStrength * 0.6);
}
#endif

technique circle
{
  pass p0
  {
    vertex = CircleVS;
    pixel = CirclePS;
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
  }
}
