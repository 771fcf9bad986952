// Shields: a flag drawn through a mask. The flag's cell of the atlas "tex0" is found from FlagCoords (the atlas's
// columns and rows, then the cell's top-left u and v; 1, 1, 0, 0 draws a whole picture); "tex1" is the mask, whose
// alpha cuts the shield's outline. "over" lightens, "down" darkens, "disable" greys, as the buttons do.
uniform mat4 WorldViewProjectionMatrix;
uniform vec4 FlagCoords = vec4(1.0, 1.0, 0.0, 0.0);
uniform sampler2D tex0;
uniform sampler2D tex1;

VARYING vec2 v_Flag;
VARYING vec2 v_Mask;

#ifdef VERTEX_STAGE
vec4 ShieldVS()
{
  v_Flag = FlagCoords.zw + a_TexCoord0.xy / FlagCoords.xy;
  v_Mask = a_TexCoord1.xy;
  return WorldViewProjectionMatrix * a_Position;
}
#endif

#ifdef PIXEL_STAGE
vec4 Shield() { return vec4(texture(tex0, v_Flag).rgb, texture(tex1, v_Mask).a); }
vec4 UpPS() { return Shield(); }
vec4 OverPS()
{
  vec4 colour = Shield();
  return vec4(vec3(1.0) - (vec3(1.0) - colour.rgb) / 1.3, colour.a);
}
vec4 DownPS()
{
  vec4 colour = Shield();
  return vec4(colour.rgb * 0.7, colour.a);
}
vec4 DisablePS()
{
  vec4 colour = Shield();
  float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114)) * 0.8;
  return vec4(grey, grey, grey, colour.a);
}
#endif

technique tec0
{
  pass p0 { vertex = ShieldVS; pixel = UpPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique over
{
  pass p0 { vertex = ShieldVS; pixel = OverPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique down
{
  pass p0 { vertex = ShieldVS; pixel = DownPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique disable
{
  pass p0 { vertex = ShieldVS; pixel = DisablePS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}
