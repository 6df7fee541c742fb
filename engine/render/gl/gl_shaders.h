/*
 * GLSL source for two vertex and fragment pairs, one for flat textured geometry such as sprites
 * and one for meshes with optional lighting. In each pair the vertex stage hands its outputs to
 * the fragment stage by name, so both must declare them alike. Attribute locations are fixed in
 * the text and have to match the vertex array layout. Both fragment stages output premultiplied
 * colour.
 */
#pragma once
// The renderer's GLSL programs. Colours travel premultiplied by alpha from the
// textures to the framebuffer, so filtering never darkens soft edges and
// additive light is simply a zero alpha.

namespace engine::gl {

// Positions arrive already in world space, since there is no model matrix; that lets sprites with
// different placements share one buffer.
inline constexpr const char* sprite_vertex_shader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// Vertex colour comes in with straight alpha and is multiplied here: (1, 0.5, 0, 0.5) becomes
// (0.5, 0.25, 0, 0.5), and a coverage texel of alpha 0.5 halves all four again. The cutoff test is
// strict, so 0 discards nothing.
inline constexpr const char* sprite_fragment_shader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;   // 1: the texture's alpha is coverage (glyphs)
uniform int u_additive;
uniform float u_cutoff;   // masks: texels below this alpha are not part of the mask
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  if (t.a < u_cutoff) discard;
  vec4 c = vec4(v_color.rgb * v_color.a, v_color.a);
  vec4 r = u_coverage == 1 ? c * t.a : c * t;
  if (u_additive == 1) r.a = 0.0;
  o_color = r;
}
)";

// The normal is left unnormalised because interpolation would change its length anyway. UVs are
// scaled before the offset: 0.5 with scale 2 and offset 0.25 gives 1.25.
inline constexpr const char* mesh_vertex_shader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
uniform vec4 u_uv_transform;  // scale xy, offset zw
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
  vec4 w = u_model * vec4(a_position, 1.0);
  v_world = w.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_color = a_color;
  v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
  gl_Position = u_view_projection * w;
}
)";

// Texels are divided by their alpha first, guarding zero, so lighting works on straight colour;
// alpha is multiplied back last, which also fades highlights and emission. u_light_count must not
// exceed 4, and directional lights need unit vectors. Point light falloff is squared: at half the
// range it is 0.25.
inline constexpr const char* mesh_fragment_shader = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform vec4 u_emission;
uniform int u_lit;
uniform int u_additive;
uniform vec3 u_camera_position;
uniform int u_light_count;
uniform vec4 u_light_position[4];  // w = 0: direction towards the light
uniform vec3 u_light_color[4];
uniform float u_light_range[4];
uniform float u_light_specular[4];
uniform vec3 u_ambient;
uniform float u_specular;
uniform float u_shininess;
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  vec4 base = u_color * v_color;
  vec3 albedo = base.rgb * (t.a > 0.0 ? t.rgb / t.a : vec3(0.0));
  float alpha = base.a * t.a;
  vec3 col = albedo;
  if (u_lit == 1) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(u_camera_position - v_world);
    vec3 light = u_ambient;
    vec3 shine = vec3(0.0);
    for (int i = 0; i < u_light_count; ++i) {
      vec3 l;
      float att = 1.0;
      if (u_light_position[i].w == 0.0) {
        l = u_light_position[i].xyz;
      } else {
        vec3 d = u_light_position[i].xyz - v_world;
        float dist = length(d);
        l = d / max(dist, 1e-4);
        att = clamp(1.0 - dist / u_light_range[i], 0.0, 1.0);
        att *= att;
      }
      float ndl = dot(n, l);
      // A little wrap keeps the terminator soft, as clay and plastic look.
      light += u_light_color[i] * clamp((ndl + 0.15) / 1.15, 0.0, 1.0) * att;
      vec3 h = normalize(l + v);
      shine += u_light_color[i] * pow(max(dot(n, h), 0.0), u_shininess) * u_specular * u_light_specular[i] * att * step(0.0, ndl);
    }
    col = albedo * light + shine;
  }
  col += u_emission.rgb;
  o_color = u_additive == 1 ? vec4(col * alpha, 0.0) : vec4(col * alpha, alpha);
}
)";

}  // namespace engine::gl
