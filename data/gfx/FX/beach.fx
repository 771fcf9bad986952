// The surf along the coasts. A wave vertex holds x and z in half map pixels from its quad's centre and its
// texture coordinates in hundredths; the wave lies on the water at vWaterHeight. The surf runs in from the sea
// through the gradient texture as vTime goes on, each place a little out of step with its neighbours. The
// near technique masks the shore texture with its alpha texture; the coloured one, seen from far above,
// with its outline.
uniform mat4 WorldMatrix;
uniform mat4 AbsoluteWorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform float vTime = 0.0;
uniform float vWaterHeight = 0.31;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;

VARYING vec2 v_TexCoord;
VARYING vec2 v_Surf;

#ifdef VERTEX_STAGE
vec4 BeachVS()
{
  vec4 local = vec4(a_Position.x * 0.5, vWaterHeight, a_Position.y * 0.5, 1.0);
  v_TexCoord = a_Position.zw * 0.01;
  vec4 place = AbsoluteWorldMatrix * local;
  float phase = fract(vTime * 0.25 + (place.x + place.z) * 0.02);
  v_Surf = vec2(v_TexCoord.x, v_TexCoord.y + phase);
  return ProjectionMatrix * (ViewMatrix * (WorldMatrix * local));
}
#endif

#ifdef PIXEL_STAGE
vec4 BeachPS()
{
  vec4 shore = texture(tex0, v_TexCoord);
  float mask = texture(tex1, v_TexCoord).a;
  float surf = texture(tex2, v_Surf).a;
  return vec4(shore.rgb, shore.a * mask * surf);
}

vec4 BeachColorPS()
{
  vec4 shore = texture(tex0, v_TexCoord);
  float outline = texture(tex1, v_TexCoord).a;
  return vec4(shore.rgb, outline * shore.a);
}
#endif

technique BeachShader
{
  pass p0 { vertex = BeachVS; pixel = BeachPS; }
}

technique BeachShaderColor
{
  pass p0 { vertex = BeachVS; pixel = BeachColorPS; }
}
