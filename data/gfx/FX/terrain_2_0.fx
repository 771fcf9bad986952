// The map's land. A province vertex holds whole pixels from its quad's centre and the province id split into
// its low and high 16 bits; the quads lie in the x-z plane, one unit a pixel. tex1 is the quad's terrain
// offset texture: per map pixel the tile bytes (index x 256 / tiles) of the pixel and of its left, lower-left
// and lower neighbours, which the pixel stage blends across the pixel. The sheet (tex6) holds the 64 x 64
// tiles side by side. The colours of the provinces come from tex2 and tex3, one texel an id in rows of 256;
// where the two differ the stripes (tex7) show the second. The bump sheet ("tex8") is read by no technique.
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 AbsoluteWorldMatrix;
uniform vec3 LightDirection = vec3(0.0, -1.0, 0.0);
uniform vec3 cameraPos;
uniform float ColorMapHeight = 1.0;
uniform float ColorMapWidth = 1.0;
uniform float ColorMapTextureHeight = 1.0;
uniform float ColorMapTextureWidth = 1.0;
uniform float MapWidth = 1.0;
uniform float MapHeight = 1.0;
uniform float BorderWidth = 50.0;
uniform float BorderHeight = 50.0;
uniform float TerrainIndexOffsetX = 0.0;
uniform float TerrainIndexOffsetY = 0.0;
uniform float TerrainIndexSizeX = 1.0;
uniform float TerrainIndexSizeY = 1.0;
uniform float vAlpha = 1.0;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D tex3;
uniform sampler2D tex4;
uniform sampler2D tex5;
uniform sampler2D tex6;
uniform sampler2D tex7;

VARYING vec2 v_Map;
VARYING vec2 v_Id;
VARYING vec4 v_Colour;

#ifdef VERTEX_STAGE
vec4 TerrainVS()
{
  vec4 local = vec4(a_Position.x, 0.0, a_Position.y, 1.0);
  v_Map = (AbsoluteWorldMatrix * local).xz;
  v_Id = a_TexCoord0.xy;
  v_Colour = vec4(1.0);
  return WorldViewProjectionMatrix * local;
}

// Border vertices: x and y from the quad's centre, each folded 1000 pixels up (on the pixel's right or upper
// edge) or down, then the province slot (mod 512, div 512) whose adjacency texel says whether the border shows;
// the vertex colour's alpha the corner code.
vec4 BorderVS()
{
  vec2 folded = a_Position.xy;
  vec2 corner = step(vec2(0.0), folded);
  vec4 local = vec4(folded.x + 0.5 - (corner.x * 2.0 - 1.0) * 1000.0, 0.0,
                    folded.y + 0.5 - (corner.y * 2.0 - 1.0) * 1000.0, 1.0);
  v_Map = (AbsoluteWorldMatrix * local).xz;
  v_Id = a_Position.zw;
  v_Colour = a_Diffuse;
  return ProjectionMatrix * (ViewMatrix * (WorldMatrix * local));
}

// Beach vertices: x and z from the quad's centre, the vertex colour its alpha.
vec4 EdgeVS()
{
  vec4 local = vec4(a_Position.x, 0.0, a_Position.y, 1.0);
  v_Map = (AbsoluteWorldMatrix * local).xz;
  v_Id = vec2(0.0);
  v_Colour = a_Diffuse;
  return ProjectionMatrix * (ViewMatrix * (WorldMatrix * local));
}

// Tree vertices: a standing quad from the quad's centre (y up), its texture coordinates.
vec4 TreeVS()
{
  vec4 local = vec4(a_Position.xyz, 1.0);
  v_Map = (AbsoluteWorldMatrix * local).xz;
  v_Id = a_TexCoord0.xy;
  v_Colour = vec4(1.0);
  return ProjectionMatrix * (ViewMatrix * (WorldMatrix * local));
}
#endif

#ifdef PIXEL_STAGE
vec2 MapUV() { return v_Map / vec2(MapWidth, MapHeight); }

vec3 Tile(float code)
{
  float tiles = max(1.0, float(textureSize(tex6, 0).x) / 64.0);
  float index = floor(code * 255.0 / 256.0 * tiles + 0.5);
  vec2 inTile = fract(v_Map / 64.0);
  return texture(tex6, vec2((index + inTile.x) / tiles, inTile.y)).rgb;
}

vec3 Terrain()
{
  vec2 at = (v_Map - vec2(TerrainIndexOffsetX, TerrainIndexOffsetY)) / vec2(TerrainIndexSizeX, TerrainIndexSizeY);
  vec4 codes = texture(tex1, at);
  vec2 w = fract(v_Map);
  vec3 here = mix(Tile(codes.r), Tile(codes.g), (1.0 - w.x) * 0.5);
  vec3 below = mix(Tile(codes.a), Tile(codes.b), (1.0 - w.x) * 0.5);
  return mix(here, below, (1.0 - w.y) * 0.5);
}

vec4 ProvinceColour(sampler2D colours)
{
  float id = v_Id.x + v_Id.y * 65536.0;
  ivec2 size = max(textureSize(colours, 0), ivec2(1));
  return texelFetch(colours, ivec2(int(mod(id, 256.0)), int(id / 256.0)) % size, 0);
}

float Light() { return 0.75 + 0.25 * clamp(-LightDirection.y, 0.0, 1.0); }

vec4 GraphicalPS()
{
  vec3 ground = Terrain() * texture(tex0, MapUV()).rgb * 2.0;
  vec3 tint = texture(tex4, MapUV()).rgb;
  float noise = texture(tex5, v_Map / 128.0).r;
  return vec4(ground * tint * (0.85 + 0.3 * noise) * Light(), 1.0);
}

vec4 General(vec3 detail)
{
  vec4 first = ProvinceColour(tex2);
  vec4 second = ProvinceColour(tex3);
  float stripe = texture(tex7, v_Map / 16.0).r;
  vec3 colour = distance(first, second) > 0.01 ? mix(first.rgb, second.rgb, stripe) : first.rgb;
  vec3 political = texture(tex4, MapUV()).rgb;
  return vec4(colour * political * detail * Light(), 1.0);
}

vec4 GeneralPS() { return General(mix(vec3(1.0), Terrain(), 0.35) * (0.9 + 0.2 * texture(tex5, v_Map / 128.0).r)); }
vec4 GeneralLowPS() { return General(vec3(0.9 + 0.2 * texture(tex5, v_Map / 256.0).r)); }

vec4 BorderPS()
{
  float ramp = texture(tex2, vec2(v_Colour.a, 0.5)).a;
  ivec2 size = max(textureSize(tex4, 0), ivec2(1));
  float shown = texelFetch(tex4, ivec2(v_Id + 0.5) % size, 0).a;
  return vec4(0.0, 0.0, 0.0, ramp * shown);
}

// The tree's texture, its clear texels dropped so that the trees behind show, faded by vAlpha.
vec4 TreePS()
{
  vec4 texel = texture(tex0, v_Id);
  if (texel.a < 0.5)
    discard;
  return vec4(texel.rgb * Light(), texel.a * vAlpha);
}

vec4 BeachGraphicalPS() { return vec4(Terrain() * texture(tex4, MapUV()).rgb, v_Colour.a); }
vec4 BeachGeneralPS() { return vec4(ProvinceColour(tex2).rgb * texture(tex4, MapUV()).rgb, v_Colour.a); }
#endif

technique TerrainShader_Graphical
{
  pass p0 { vertex = TerrainVS; pixel = GraphicalPS; }
}

technique TerrainShader_General
{
  pass p0 { vertex = TerrainVS; pixel = GeneralPS; }
}

technique TerrainShader_General_Low
{
  pass p0 { vertex = TerrainVS; pixel = GeneralLowPS; }
}

technique TerrainShader_Border
{
  pass p0 { vertex = BorderVS; pixel = BorderPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique BeachShader_Graphical
{
  pass p0 { vertex = EdgeVS; pixel = BeachGraphicalPS; }
}

technique BeachShader_General
{
  pass p0 { vertex = EdgeVS; pixel = BeachGeneralPS; }
}

technique BeachShader_General_Low
{
  pass p0 { vertex = EdgeVS; pixel = BeachGeneralPS; }
}

technique TreeShader
{
  pass p0 { vertex = TreeVS; pixel = TreePS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}
