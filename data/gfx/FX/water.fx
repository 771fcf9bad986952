// The sea. Far off a flat colour, nearer the water's colour map (tex0) moved by the sea normals (tex1) as Time
// goes on, lit from LightDirection as seen from CameraPosition.
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform vec4 WaterFarColor = vec4(0.10, 0.20, 0.35, 1.0);
uniform vec4 WaterSimpleColor = vec4(0.12, 0.24, 0.40, 1.0);
uniform vec4 WaterNearColor = vec4(0.15, 0.30, 0.45, 1.0);
uniform float Time = 0.0;
uniform vec3 CameraPosition;
uniform vec3 LightPosition;
uniform vec3 LightDirection = vec3(0.0, -1.0, 0.0);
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

VARYING vec2 v_Map;

#ifdef VERTEX_STAGE
vec4 WaterVS()
{
  vec4 place = vec4(a_Position.x, 0.0, a_Position.y, 1.0);
  v_Map = (WorldMatrix * place).xz;
  return WorldViewProjectionMatrix * place;
}
#endif

#ifdef PIXEL_STAGE
vec4 FarPS() { return WaterFarColor; }
vec4 SimplePS() { return WaterSimpleColor * texture(tex0, v_Map / vec2(MapWidth, MapHeight)) * 2.0; }
vec4 NearPS()
{
  vec3 normal = texture(tex1, v_Map / 64.0 + vec2(Time * 0.01, 0.0)).xzy * 2.0 - 1.0;
  float light = clamp(dot(normalize(normal), -LightDirection), 0.0, 1.0);
  return vec4(WaterNearColor.rgb * (0.6 + 0.4 * light), 1.0);
}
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
