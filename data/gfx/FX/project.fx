// Projections: a texture laid onto the map from straight above. The vertices hold two floats, x and z on the map
// plane (a province's land relative to its quad, or the square at sea); TextureMatrix takes them to the texture,
// whose edge ends the projection.
uniform mat4 TextureMatrix;
uniform mat4 WorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 WorldViewMatrix;
uniform float Alpha = 1.0;
uniform sampler2D tex0;

VARYING vec2 v_Texture;

#ifdef VERTEX_STAGE
vec4 ProjectionVS()
{
  vec4 local = vec4(a_Position.x, 0.0, a_Position.y, 1.0);
  v_Texture = (TextureMatrix * local).xy;
  return ProjectionMatrix * (WorldViewMatrix * local);
}
#endif

#ifdef PIXEL_STAGE
vec4 ProjectionPS()
{
  if (v_Texture.x < 0.0 || v_Texture.x > 1.0 || v_Texture.y < 0.0 || v_Texture.y > 1.0)
    discard;
  vec4 colour = texture(tex0, v_Texture);
  return vec4(colour.rgb, colour.a * Alpha);
}
#endif

technique Projection
{
  pass p0
  {
    vertex = ProjectionVS;
    pixel = ProjectionPS;
    CullMode = None;
  }
}
