// Scrolling sprites: "ScrollTech" moves tex0 along u by CurrentState (wrapping round); "tec0", without a
// texture, a plain grey quad.
uniform mat4 WorldViewProjectionMatrix;
uniform float CurrentState = 0.0;
uniform sampler2D tex0;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 ScrollVS()
{
  v_TexCoord = a_TexCoord0.xy;
  return WorldViewProjectionMatrix * a_Position;
}
#endif

#ifdef PIXEL_STAGE
vec4 PlainPS() { return vec4(0.6, 0.6, 0.6, 1.0); }
vec4 ScrollPS() { return texture(tex0, vec2(fract(v_TexCoord.x + CurrentState), v_TexCoord.y)); }
#endif

technique tec0
{
  pass p0 { vertex = ScrollVS; pixel = PlainPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique ScrollTech
{
  pass p0 { vertex = ScrollVS; pixel = ScrollPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}
