// Battle-plan arrows: the band and the head lie flat on the map (the arrow's x, y on the map's x, z), coloured by
// their layer's colour (ArrowColorAlpha). The body takes its shape from the alpha of "tex0", the head from that
// of "tex1" (w tells them apart), the head cut to a point across its length; without textures both are solid. The band fades in from its start unless the
// type says NoFade; a selected arrow's ArrowTransparency pulses.
uniform mat4 WorldViewProjectionMatrix;
uniform vec2 CameraPosition = vec2(0.0, 0.0);
uniform vec4 ArrowColorAlpha = vec4(1.0, 0.0, 1.0, 1.0);
uniform float ArrowTransparency = 1.0;
uniform float NoFade = 0.0;
uniform sampler2D tex0;
uniform sampler2D tex1;

VARYING vec3 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 BattleArrowVS()
{
  v_TexCoord = a_TexCoord0.xyz;
  return WorldViewProjectionMatrix * vec4(a_Position.x, 0.0, a_Position.y, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 BattleArrowPS()
{
  float shape = texture(tex0, v_TexCoord.xy).a;
  if (v_TexCoord.z > 0.5)
    shape = texture(tex1, v_TexCoord.xy).a * step(abs(v_TexCoord.y * 2.0 - 1.0), 1.0 - v_TexCoord.x);
  float fade = NoFade > 0.5 || v_TexCoord.z > 0.5 ? 1.0 : mix(0.35, 1.0, clamp(v_TexCoord.x * 4.0, 0.0, 1.0));
  return vec4(ArrowColorAlpha.rgb, ArrowColorAlpha.a * ArrowTransparency * shape * fade);
}
#endif

technique BattleArrow
{
  pass p0
  {
    vertex = BattleArrowVS;
    pixel = BattleArrowPS;
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
  }
}
