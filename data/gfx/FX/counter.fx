// Unit counters: the background tinted with the owner's colour, the size symbol of the unit's level from the
// strip "SizeTex" (frames SizeOffset wide in u), the counter picture over both, cut by the mask's red; a selected
// counter pulses towards SelectionColor. The quad lies flat on the map (WorldMatrix) and grows with CounterScale.
uniform mat4 ViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform vec4 CountryColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform vec4 SelectionColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform float SizeOffset = 0.0;
uniform float SizeFrame = 0.0;
uniform float Selected = 0.0;
uniform float SelectionIntensity = 1.0;
uniform float CounterScale = 1.0;
uniform sampler2D BackgroundTex;
uniform sampler2D MaskTex;
uniform sampler2D SizeTex;
uniform sampler2D CounterTex;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 CounterVS()
{
  v_TexCoord = a_TexCoord0.xy;
  vec4 position = vec4(a_Position.xyz * CounterScale, 1.0);
  return ViewProjectionMatrix * (WorldMatrix * position);
}
#endif

#ifdef PIXEL_STAGE
vec4 CounterPS()
{
  vec4 background = texture(BackgroundTex, v_TexCoord);
  vec3 colour = background.rgb * CountryColor.rgb;
  vec4 size = texture(SizeTex, vec2(SizeOffset * (SizeFrame + fract(v_TexCoord.x)), v_TexCoord.y));
  colour = mix(colour, size.rgb, size.a);
  vec4 picture = texture(CounterTex, v_TexCoord);
  colour = mix(colour, picture.rgb, picture.a);
  colour = mix(colour, SelectionColor.rgb, 0.4 * Selected * SelectionIntensity);
  float alpha = texture(MaskTex, v_TexCoord).r * background.a;
  return vec4(colour, alpha);
}
#endif

technique counter
{
  pass p0 { vertex = CounterVS; pixel = CounterPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; ZEnable = true; ZWriteEnable = false; CullMode = None; }
}
