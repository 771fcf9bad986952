// Static meshes: the texture lit by one directional light with an ambient term, tinted by BlendColor; tex1
// holds the normal map, which the plain technique leaves unused.
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform vec4 LightDirection = vec4(0.0, -1.0, 0.0, 1.0);
uniform vec4 LightColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform vec4 LightAmbient = vec4(0.2, 0.2, 0.2, 1.0);
uniform vec4 BlendColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform sampler2D tex0;
uniform sampler2D tex1;

VARYING vec2 v_TexCoord;
VARYING vec3 v_Normal;

#ifdef VERTEX_STAGE
vec4 MeshVS()
{
  v_TexCoord = a_TexCoord0.xy;
  v_Normal = (WorldMatrix * vec4(a_Normal, 0.0)).xyz;
  return WorldViewProjectionMatrix * a_Position;
}
#endif

#ifdef PIXEL_STAGE
vec4 MeshPS()
{
  float lit = max(dot(normalize(v_Normal), -normalize(LightDirection.xyz)), 0.0);
  vec4 colour = texture(tex0, v_TexCoord);
  vec3 light = LightAmbient.rgb + LightColor.rgb * lit;
  return vec4(colour.rgb * light, colour.a) * BlendColor;
}
#endif

technique lit
{
  pass p0 { vertex = MeshVS; pixel = MeshPS; }
}
