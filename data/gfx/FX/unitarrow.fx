// Unit arrows: a ribbon lying on the map, already in map space. s runs along the arrow, the edge value (0 and
// 0.5) across it; the body texture gives colour and shape, the opacity grows towards the head. The part beyond
// CurrentProgress (the share of the move not yet made) is drawn fainter.
uniform mat4 WorldViewProjectionMatrix;
uniform float CurrentProgress = 1.0;
uniform sampler2D tex0;

VARYING vec2 v_Along;
VARYING vec2 v_Shade;

#ifdef VERTEX_STAGE
vec4 ArrowVS()
{
  v_Along = a_TexCoord0.xy;
  v_Shade = a_TexCoord1.xy;
  return WorldViewProjectionMatrix * vec4(a_Position.xyz, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 ArrowPS()
{
  vec4 body = texture(tex0, vec2(v_Along.x * 8.0, v_Shade.y * 2.0));
  float ahead = v_Along.x > CurrentProgress ? 0.5 : 1.0;
  return vec4(body.rgb, body.a * v_Shade.x * ahead);
}
#endif

technique tec0
{
  pass p0
  {
    vertex = ArrowVS;
    pixel = ArrowPS;
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
  }
}
