// Progress bars: the quad is filled with vFirstColor up to CurrentState along u and with vSecondColor beyond.
// "tec0" with the colours alone; "AlphaTextureProgress" inside the shape of tex0's alpha; "ColorProgress" with
// tex0 filled and tex1 beyond, each tinted by its colour.
uniform mat4 WorldViewProjectionMatrix;
uniform float CurrentState = 0.0;
uniform vec4 vFirstColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform vec4 vSecondColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform sampler2D tex0;
uniform sampler2D tex1;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 BarVS()
{
  v_TexCoord = a_TexCoord0.xy;
  return WorldViewProjectionMatrix * a_Position;
}
#endif

#ifdef PIXEL_STAGE
bool Filled() { return v_TexCoord.x < CurrentState; }
vec4 ColoursPS() { return Filled() ? vFirstColor : vSecondColor; }
vec4 AlphaTexturePS()
{
  vec4 colour = Filled() ? vFirstColor : vSecondColor;
  return vec4(colour.rgb, colour.a * texture(tex0, v_TexCoord).a);
}
vec4 ColorTexturesPS()
{
  return Filled() ? texture(tex0, v_TexCoord) * vFirstColor : texture(tex1, v_TexCoord) * vSecondColor;
}
#endif

technique tec0
{
  pass p0 { vertex = BarVS; pixel = ColoursPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique AlphaTextureProgress
{
  pass p0 { vertex = BarVS; pixel = AlphaTexturePS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique ColorProgress
{
  pass p0 { vertex = BarVS; pixel = ColorTexturesPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}
