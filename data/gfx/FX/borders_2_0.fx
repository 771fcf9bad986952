// The borders along the coasts. A water border vertex holds whole pixels from its quad's centre and, as four
// bytes, the corner's texture coordinates and which of the two border textures it reads.
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex1;
uniform sampler2D tex3;

VARYING vec2 v_TexCoord;
VARYING float v_Diagonal;

#ifdef VERTEX_STAGE
vec4 WaterBorderVS()
{
  v_TexCoord = a_TexCoord0.xy / 255.0;
  v_Diagonal = a_TexCoord0.z;
  return WorldViewProjectionMatrix * vec4(a_Position.x, 0.02, a_Position.y, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 WaterBorderPS()
{
  return v_Diagonal > 0.5 ? texture(tex3, v_TexCoord) : texture(tex1, v_TexCoord);
}
#endif

technique WaterBorderShader
{
  pass p0 { vertex = WaterBorderVS; pixel = WaterBorderPS; }
}
