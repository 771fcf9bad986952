// Weather billboards: the quad placed by WorldMatrix (turned to the camera, half a turn about the upright axis
// when flipped), its frame column vXOffset along u; the lower layer's texture runs down over vTime.
uniform mat4 WorldMatrix;
uniform mat4 ViewProjectionMatrix;
uniform float vXOffset = 0.0;
uniform float vFlip = 1.0;
uniform float vTime = 0.0;
uniform sampler2D tex0;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 WeatherVS()
{
  v_TexCoord = vec2(a_TexCoord0.x + vXOffset, a_TexCoord0.y - vTime);
  return ViewProjectionMatrix * (WorldMatrix * vec4(a_Position.xyz, 1.0));
}
#endif

#ifdef PIXEL_STAGE
vec4 WeatherPS() { return texture(tex0, vec2(v_TexCoord.x, fract(v_TexCoord.y))); }
#endif

technique Weather
{
  pass p0
  {
    vertex = WeatherVS;
    pixel = WeatherPS;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    ZWriteEnable = false;
    CullMode = None;
  }
}
