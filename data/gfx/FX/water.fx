// The sea. A vertex holds x and z in map pixels and the texture coordinates across the map; the world is drawn
// around the camera, so CameraPosition is taken off. Far off a flat colour over the water's colour map
// (ColorTex, kept within MinMaxUV); nearer the colour map moved by the sea normals (NormalTex) as Time goes on,
// lit from LightDirection; the simple water one flat colour, as the pass binds it no texture. The fog of war
// (FOWTex) darkens what the player does not see. The colour techniques lay the map-mode stripes over the sea.
uniform mat4 ViewProjectionMatrix;
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform vec4 FarTint = vec4(0.10, 0.20, 0.35, 1.0);
uniform vec4 NearTint = vec4(0.15, 0.30, 0.45, 1.0);
uniform vec4 SimpleTint = vec4(0.12, 0.24, 0.40, 1.0);
uniform float Time = 0.0;
uniform vec4 CameraPosition = vec4(0.0, 0.0, 0.0, 0.0);
uniform vec3 LightPosition;
uniform vec3 LightDirection = vec3(0.0, -1.0, 0.0);
uniform vec4 MinMaxUV = vec4(0.0, 0.0, 1.0, 1.0);
uniform float MapWidth = 1.0;
uniform float MapHeight = 1.0;
uniform float BorderWidth = 50.0;
uniform float BorderHeight = 50.0;
uniform float ColorMapHeight = 1.0;
uniform float ColorMapWidth = 1.0;
uniform float ColorMapTextureHeight = 1.0;
uniform float ColorMapTextureWidth = 1.0;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D ColorTex;
uniform sampler2D FOWTex;
uniform sampler2D NormalTex;
uniform sampler2D color0;
uniform sampler2D color1;
uniform sampler2D stripes;

VARYING vec2 v_Map;
VARYING vec2 v_Uv;

#ifdef VERTEX_STAGE
vec4 WaterVS()
{
  v_Map = a_Position.xy;
  v_Uv = a_Position.zw;
  return ViewProjectionMatrix * vec4(a_Position.x - CameraPosition.x, 0.0, a_Position.y - CameraPosition.z, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec3 SeaColour() { return texture(ColorTex, clamp(v_Uv, MinMaxUV.xy, MinMaxUV.zw)).rgb; }
float Seen() { return 0.5 + 0.5 * texture(FOWTex, v_Uv).r; }
vec3 Striped(vec3 colour)
{
  float stripe = texture(stripes, v_Map / 16.0).a;
  return mix(colour, colour * 0.8, stripe * 0.5);
}
vec3 Far() { return mix(FarTint.rgb, SeaColour(), 0.5) * Seen(); }
vec3 Simple() { return SimpleTint.rgb; }
vec3 Near()
{
  vec3 normal = texture(NormalTex, v_Map / 64.0 + vec2(Time * 0.01, 0.0)).xzy * 2.0 - 1.0;
  float light = clamp(dot(normalize(normal), -LightDirection), 0.0, 1.0);
  return mix(NearTint.rgb, SeaColour(), 0.5) * (0.6 + 0.4 * light) * Seen();
}
vec4 FarPS() { return vec4(Far(), 1.0); }
vec4 SimplePS() { return vec4(Simple(), 1.0); }
vec4 NearPS() { return vec4(Near(), 1.0); }
vec4 FarColorPS() { return vec4(Striped(Far()), 1.0); }
vec4 SimpleColorPS() { return vec4(Striped(Simple()), 1.0); }
vec4 NearColorPS() { return vec4(Striped(Near()), 1.0); }
#endif

technique WaterFar
{
  pass p0 { vertex = WaterVS; pixel = FarPS; }
}

technique WaterSimple
{
  pass p0 { vertex = WaterVS; pixel = SimplePS; }
}

technique WaterNear
{
  pass p0 { vertex = WaterVS; pixel = NearPS; }
}

technique WaterFarColor
{
  pass p0 { vertex = WaterVS; pixel = FarColorPS; }
}

technique WaterSimpleColor
{
  pass p0 { vertex = WaterVS; pixel = SimpleColorPS; }
}

technique WaterNearColor
{
  pass p0 { vertex = WaterVS; pixel = NearColorPS; }
}
