// Vertex-animated meshes: the texture lit by one directional light with an ambient term and a specular
// highlight towards the camera. spec_color tints the masked parts: tex1's red, green and blue channels say how
// much of Color1, Color2 and Color3 replaces the texture's colour there.
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 WorldViewMatrix;
uniform mat4 WorldMatrix;
uniform vec4 LightDirection = vec4(0.0, -1.0, 0.0, 1.0);
uniform vec4 LightColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform vec4 LightAmbient = vec4(0.2, 0.2, 0.2, 1.0);
uniform vec4 CameraPosition = vec4(0.0, 0.0, 0.0, 1.0);
uniform vec4 Color1 = vec4(1.0, 1.0, 1.0, 1.0);
uniform vec4 Color2 = vec4(1.0, 1.0, 1.0, 1.0);
uniform vec4 Color3 = vec4(1.0, 1.0, 1.0, 1.0);
uniform sampler2D tex0;
uniform sampler2D tex1;

VARYING vec2 v_TexCoord;
VARYING vec3 v_Normal;
VARYING vec3 v_ToEye;

#ifdef VERTEX_STAGE
vec4 SpecVS()
{
  v_TexCoord = a_TexCoord0.xy;
  v_Normal = (WorldMatrix * vec4(a_Normal, 0.0)).xyz;
  v_ToEye = CameraPosition.xyz - (WorldMatrix * a_Position).xyz;
  return WorldViewProjectionMatrix * a_Position;
}
#endif

#ifdef PIXEL_STAGE
vec3 Lit(vec3 colour)
{
  vec3 normal = normalize(v_Normal);
  vec3 toLight = -normalize(LightDirection.xyz);
  float diffuse = max(dot(normal, toLight), 0.0);
  vec3 halfway = normalize(toLight + normalize(v_ToEye));
  float highlight = diffuse > 0.0 ? pow(max(dot(normal, halfway), 0.0), 16.0) : 0.0;
  return colour * (LightAmbient.rgb + LightColor.rgb * diffuse) + LightColor.rgb * highlight * 0.3;
}

vec4 SpecPS()
{
  vec4 colour = texture(tex0, v_TexCoord);
  return vec4(Lit(colour.rgb), colour.a);
}

vec4 SpecColorPS()
{
  vec4 colour = texture(tex0, v_TexCoord);
  vec3 mask = texture(tex1, v_TexCoord).rgb;
  vec3 tinted = colour.rgb * (1.0 - min(mask.r + mask.g + mask.b, 1.0)) +
                colour.rgb * (Color1.rgb * mask.r + Color2.rgb * mask.g + Color3.rgb * mask.b);
  return vec4(Lit(tinted), colour.a);
}
#endif

technique spec
{
  pass p0 { vertex = SpecVS; pixel = SpecPS; ZEnable = true; ZWriteEnable = true; CullMode = None; }
}

technique spec_color
{
  pass p0 { vertex = SpecVS; pixel = SpecColorPS; ZEnable = true; ZWriteEnable = true; CullMode = None; }
}
