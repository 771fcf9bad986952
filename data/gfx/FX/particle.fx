// Particles: each instance is one particle, drawn as a quad facing the camera. The vertex stage moves it from
// its birth values (its birth position is where the emitter stands) by its age (its type's life less the life it has left): speed, deceleration and gravity,
// held back at its minimum velocity; it grows through its three sizes and fades from the initial to the final
// colour, turned by its rotation. "add" adds it to what is behind, "blend" lays it over by its alpha.
uniform mat4 WorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform vec3 _vCamRightDir = vec3(1.0, 0.0, 0.0);
uniform vec3 _vCamPosition = vec3(0.0, 0.0, 0.0);
// Initial, middle and final size, and the share of the life at which the middle size is reached (none below 0).
uniform vec4 _vSizes = vec4(1.0, 1.0, 1.0, -1.0);
// Life, gravity, rotation variance and the size of the echoes.
uniform vec4 _vTtlGRotDrag = vec4(1.0, 0.0, 0.0, 1.0);
uniform vec4 _IColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform vec4 _FColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform sampler2D tex0;

VARYING vec2 v_TexCoord;
VARYING vec4 v_Colour;

#ifdef VERTEX_STAGE
vec4 ParticleVS()
{
  float life = max(_vTtlGRotDrag.x, 0.0001);
  float age = clamp(life - a_TexCoord6.x, 0.0, life);
  float share = age / life;
  vec3 velocity = a_TexCoord2.xyz;
  vec3 deceleration = a_TexCoord3.xyz;
  // Deceleration stops where the velocity would pass its minimum.
  float slowing = dot(deceleration, deceleration);
  float until = age;
  if (slowing > 0.0)
    until = clamp(dot(velocity - a_TexCoord4.xyz, deceleration) / slowing, 0.0, age);
  vec3 moved = velocity * until - 0.5 * deceleration * until * until + (velocity - deceleration * until) * (age - until);
  // The birth position already holds the emitter's placement; the motion turns with the emitter, gravity does not.
  vec3 position = a_TexCoord1.xyz + mat3(WorldMatrix) * moved - vec3(0.0, 0.5 * _vTtlGRotDrag.y * age * age, 0.0);
  float size = mix(_vSizes.x, _vSizes.z, share);
  if (_vSizes.w > 0.0)
    size = share < _vSizes.w ? mix(_vSizes.x, _vSizes.y, share / _vSizes.w)
                             : mix(_vSizes.y, _vSizes.z, (share - _vSizes.w) / max(1.0 - _vSizes.w, 0.0001));
  float turn = a_TexCoord5.x;
  vec2 corner = vec2(cos(turn) * a_Position.x - sin(turn) * a_Position.y,
                     sin(turn) * a_Position.x + cos(turn) * a_Position.y) * size;
  vec4 placed = ViewMatrix * vec4(position, 1.0);
  placed.xy += corner;
  v_TexCoord = a_TexCoord0.xy;
  v_Colour = mix(_IColor, _FColor, share);
  return ProjectionMatrix * placed;
}
#endif

#ifdef PIXEL_STAGE
vec4 ParticlePS() { return texture(tex0, v_TexCoord) * v_Colour; }
#endif

technique add
{
  pass p0
  {
    vertex = ParticleVS;
    pixel = ParticlePS;
    ZEnable = true;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = One;
  }
}

technique blend
{
  pass p0
  {
    vertex = ParticleVS;
    pixel = ParticlePS;
    ZEnable = true;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
  }
}
