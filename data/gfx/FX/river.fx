// The rivers. A vertex holds its map position (x and z in map pixels, y above the surface), the body texture's
// coordinates (tex0: u across the river, v in the band of its style) and the movement texture's (tex1: v grows
// downstream, and vTime moves it on). The water takes its colour from the water colour map (tex3) at the map
// position, lightened by the body's streaks; the body's alpha shapes the banks. The mouths are drawn with the
// mouth texture as tex0.
uniform mat4 WorldMatrix;
uniform mat4 AbsoluteWorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform float vTime = 0.0;
uniform float MapWidth = 1.0;
uniform float MapHeight = 1.0;
uniform float ColorMapHeight = 1.0;
uniform float ColorMapWidth = 1.0;
uniform float ColorMapTextureHeight = 1.0;
uniform float ColorMapTextureWidth = 1.0;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex3;

VARYING vec2 v_Body;
VARYING vec2 v_Flow;
VARYING vec2 v_Colour;

#ifdef VERTEX_STAGE
vec4 RiverVS()
{
  vec4 local = vec4(a_Position.xyz, 1.0);
  vec4 place = AbsoluteWorldMatrix * local;
  v_Body = a_TexCoord0.xy;
  v_Flow = vec2(a_TexCoord1.x, a_TexCoord1.y * 0.25 - vTime * 0.5);
  v_Colour = vec2(place.x / MapWidth * (ColorMapWidth / ColorMapTextureWidth),
                  place.z / MapHeight * (ColorMapHeight / ColorMapTextureHeight));
  return ProjectionMatrix * (ViewMatrix * (WorldMatrix * local));
}
#endif

#ifdef PIXEL_STAGE
vec4 RiverPS()
{
  vec4 body = texture(tex0, v_Body);
  float flow = texture(tex1, v_Flow).r;
  vec3 water = texture(tex3, v_Colour).rgb;
  return vec4(mix(water, body.rgb, 0.5) + vec3(0.12) * flow, body.a);
}
#endif

technique RiverShader
{
  pass p0 { vertex = RiverVS; pixel = RiverPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}
