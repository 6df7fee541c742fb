/*
 * Draws a FrameData with OpenGL. render() sizes and clears the main target, uploads the sprite
 * stream once, runs the passes in order and resolves multisampling into a texture, which present()
 * copies to the window and read_frame() reads back. Textures, meshes and render targets get their
 * GL objects on first use, cached by address beside a weak owner that shows when the address no
 * longer means the same object. Pixels on the GPU hold colour premultiplied by alpha. The context
 * must be current for all of this, destruction included.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/frame.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/mesh_utils.h"

namespace engine {

namespace {
// The vertex layout mesh_for() describes to GL, with fields at byte offsets 0, 12, 24 and 28.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  uint32_t color;
  Vec2 uv;
};
// 12 + 12 + 4 + 8 bytes here and 12 + 8 + 4 for sprites: padding or a changed vector type stops
// the build.
static_assert(sizeof(MeshVertex) == 36);
static_assert(sizeof(SpriteVertex) == 24);

// GL takes a byte offset into the bound buffer through a pointer parameter.
const void* offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Straight alpha to premultiplied, in place.
void premultiply(uint8_t* p, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    const unsigned a = p[3];
    if (a == 255) continue;
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
    p[0] = uint8_t((p[0] * a + 127) / 255);
    p[1] = uint8_t((p[1] * a + 127) / 255);
    p[2] = uint8_t((p[2] * a + 127) / 255);
  }
}

// Premultiplied back to straight alpha, in place.
void unpremultiply(uint8_t* p, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    const unsigned a = p[3];
    if (a == 255) continue;
    // Nothing can be recovered at alpha 0, and the division below would be by zero.
    if (a == 0) {
      p[0] = p[1] = p[2] = 0;
      continue;
    }
    // 100 at alpha 128 gives 25564 / 128 = 199, so a round trip may be off by one. The cap catches
    // colour larger than its alpha: 200 at alpha 100 would come to 510.
    for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(255u, (p[c] * 255u + a / 2) / a));
  }
}
}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(gl::Loader loader, std::shared_ptr<void> context, int msaa_samples,
                                               std::string* error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  // Stored before init() so that the context is held through the setup calls and, should they
  // fail, through the destructor's deletes.
  r->context_ = std::move(context);
  if (!r->init(loader, msaa_samples, error)) return nullptr;
  return r;
}

bool GlRenderer::init(gl::Loader loader, int msaa_samples, std::string* error) {
  const char* missing = nullptr;
  if (!loader || !gl_.load(loader, &missing)) {
    // missing is still null when there was no loader to ask at all.
    if (error) *error = std::string("OpenGL function missing: ") + (missing ? missing : "loader");
    return false;
  }
  const char* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
  renderer_string_ = std::string(renderer ? renderer : "?") + " | " + (version ? version : "?");
  GLint major = 0, minor = 0;
  // Contexts older than 3.0 do not know these queries and leave the zeros in place, so the test
  // below turns them away.
  gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major < 3 || (major == 3 && minor < 3)) {
    if (error) *error = "OpenGL 3.3 needed, the context is " + renderer_string_;
    return false;
  }
  if (!build_program(sprite_, gl::sprite_vertex_shader, gl::sprite_fragment_shader, error)) return false;
  if (!build_program(mesh_, gl::mesh_vertex_shader, gl::mesh_fragment_shader, error)) return false;
  GLint max_samples = 0;
  gl_.GetIntegerv(GL_MAX_SAMPLES, &max_samples);
  samples_ = std::clamp(msaa_samples, 0, int(max_samples));
  // A single sample would add a resolve step without smoothing anything.
  if (samples_ == 1) samples_ = 0;

  gl_.GenTextures(1, &white_);
  gl_.BindTexture(GL_TEXTURE_2D, white_);
  // Returned by texture_id() for a null texture, so a draw without a picture still has something
  // to sample.
  const uint32_t white = 0xffffffffu;
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  // GL's default minifying filter expects mipmaps; without this the texture would count as
  // incomplete.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  gl_.GenVertexArrays(1, &sprite_vao_);
  gl_.GenBuffers(1, &sprite_vbo_);
  gl_.GenBuffers(1, &sprite_ebo_);
  // The vertex array records the attribute layout and the element buffer binding, so it must be
  // bound before both are set.
  gl_.BindVertexArray(sprite_vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, sprite_ebo_);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), offset(offsetof(SpriteVertex, position)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), offset(offsetof(SpriteVertex, uv)));
  gl_.EnableVertexAttribArray(2);
  // GL_TRUE turns each byte into 0..1, so the shader sees the packed colour as four floats.
  gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), offset(offsetof(SpriteVertex, color)));
  gl_.BindVertexArray(0);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL keeps an error flag until it is read, so one check at the end covers the setup calls above.
  if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
    if (error) *error = "OpenGL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

// Compiles and links one program and stores its uniform locations. On failure the log goes to
// error and no shader objects are left over.
bool GlRenderer::build_program(Program& p, const char* vs, const char* fs, std::string* error) {
  auto compile = [&](GLenum kind, const char* src) -> GLuint {
    GLuint s = gl_.CreateShader(kind);
    gl_.ShaderSource(s, 1, &src, nullptr);
    gl_.CompileShader(s);
    GLint ok = 0;
    gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      gl_.GetShaderInfoLog(s, sizeof(log), nullptr, log);
      if (error) *error = std::string("shader does not compile: ") + log;
      gl_.DeleteShader(s);
      return 0;
    }
    return s;
  };
  const GLuint v = compile(GL_VERTEX_SHADER, vs);
  if (!v) return false;
  const GLuint f = compile(GL_FRAGMENT_SHADER, fs);
  if (!f) {
    // The fragment stage failed, but the vertex shader already exists and belongs to no program
    // yet.
    gl_.DeleteShader(v);
    return false;
  }
  p.id = gl_.CreateProgram();
  gl_.AttachShader(p.id, v);
  gl_.AttachShader(p.id, f);
  gl_.LinkProgram(p.id);
  // GL merely marks attached shaders here and frees them together with the program.
  gl_.DeleteShader(v);
  gl_.DeleteShader(f);
  GLint ok = 0;
  gl_.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl_.GetProgramInfoLog(p.id, sizeof(log), nullptr, log);
    if (error) *error = std::string("shader does not link: ") + log;
    // p.id stays set, and the destructor deletes the unlinked program.
    return false;
  }
  // A name the program lacks yields -1, which GL ignores when the uniform is set. That lets the
  // sprite and mesh programs share one struct and one list of names.
  auto loc = [&](const char* n) { return gl_.GetUniformLocation(p.id, n); };
  p.view_projection = loc("u_view_projection");
  p.texture = loc("u_texture");
  p.coverage = loc("u_coverage");
  p.additive = loc("u_additive");
  p.cutoff = loc("u_cutoff");
  p.model = loc("u_model");
  p.normal_matrix = loc("u_normal_matrix");
  p.uv_transform = loc("u_uv_transform");
  p.color = loc("u_color");
  p.emission = loc("u_emission");
  p.lit = loc("u_lit");
  p.camera_position = loc("u_camera_position");
  p.light_count = loc("u_light_count");
  p.light_position = loc("u_light_position");
  p.light_color = loc("u_light_color");
  p.light_range = loc("u_light_range");
  p.light_specular = loc("u_light_specular");
  p.ambient = loc("u_ambient");
  p.specular = loc("u_specular");
  p.shininess = loc("u_shininess");
  gl_.UseProgram(p.id);
  // Uniform values stay with the program, so this is set once; draw_pass() binds its textures to
  // unit 0.
  gl_.Uniform1i(p.texture, 0);
  return true;
}

// Also runs when init() failed part way, so it cannot count on the function table being full.
GlRenderer::~GlRenderer() {
  for (auto& [k, t] : textures_) gl_.DeleteTextures(1, &t.id);
  for (auto& [k, m] : meshes_) {
    gl_.DeleteVertexArrays(1, &m.vao);
    gl_.DeleteBuffers(1, &m.vbo);
    gl_.DeleteBuffers(1, &m.ebo);
  }
  for (auto& [k, t] : targets_) {
    gl_.DeleteFramebuffers(1, &t.fbo);
    gl_.DeleteTextures(1, &t.color);
    gl_.DeleteRenderbuffers(1, &t.depth);
  }
  release_main_target();
  // The other deleters in this block come earlier in the load list, so this one test vouches for
  // them all.
  if (gl_.DeleteProgram) {
    gl_.DeleteProgram(sprite_.id);
    gl_.DeleteProgram(mesh_.id);
    gl_.DeleteTextures(1, &white_);
    gl_.DeleteVertexArrays(1, &sprite_vao_);
    gl_.DeleteBuffers(1, &sprite_vbo_);
    gl_.DeleteBuffers(1, &sprite_ebo_);
  }
}

// --- Main frame ---

void GlRenderer::release_main_target() {
  // Null if loading stopped early, in which case no target was ever made.
  if (!gl_.DeleteFramebuffers) return;
  // Without multisampling both names refer to one framebuffer, which must be deleted just once.
  if (draw_fbo_ && draw_fbo_ != resolve_fbo_) gl_.DeleteFramebuffers(1, &draw_fbo_);
  if (resolve_fbo_) gl_.DeleteFramebuffers(1, &resolve_fbo_);
  if (draw_color_) gl_.DeleteRenderbuffers(1, &draw_color_);
  if (draw_depth_) gl_.DeleteRenderbuffers(1, &draw_depth_);
  if (resolve_color_) gl_.DeleteTextures(1, &resolve_color_);
  // Zeroed names let this run again without deleting twice, and make ensure_main_target() build
  // anew.
  draw_fbo_ = draw_color_ = draw_depth_ = resolve_fbo_ = resolve_color_ = 0;
  main_w_ = main_h_ = 0;
}

void GlRenderer::ensure_main_target(int w, int h) {
  // Called each frame; storage is rebuilt only when the size changes.
  if (w == main_w_ && h == main_h_ && resolve_fbo_) return;
  release_main_target();
  main_w_ = w, main_h_ = h;
  gl_.GenTextures(1, &resolve_color_);
  gl_.BindTexture(GL_TEXTURE_2D, resolve_color_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.GenFramebuffers(1, &resolve_fbo_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_color_, 0);
  gl_.GenRenderbuffers(1, &draw_depth_);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, draw_depth_);
  // With multisampling, drawing goes to renderbuffers that render() later resolves into the
  // texture. Without it, drawing goes straight into the texture.
  if (samples_ > 0) {
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, w, h);
    gl_.GenRenderbuffers(1, &draw_color_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, draw_color_);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
    gl_.GenFramebuffers(1, &draw_fbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, draw_color_);
  } else {
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    draw_fbo_ = resolve_fbo_;
  }
  // Attaches to whichever framebuffer is bound: draw_fbo_ after the first branch, resolve_fbo_,
  // still bound from above, after the second.
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, draw_depth_);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::error("render", "the main frame buffer is incomplete");
}

GlRenderer::GpuTarget* GlRenderer::target_for(const RenderTexture& rt) {
  // Keyed by the texture rather than the RenderTexture, so texture_id() can find the picture when
  // another draw samples it.
  const Texture* key = rt.texture().get();
  auto it = targets_.find(key);
  // A new size or a dead owner means new storage, and the old picture is lost.
  if (it != targets_.end() && (it->second.owner.expired() || it->second.w != rt.width() || it->second.h != rt.height())) {
    gl_.DeleteFramebuffers(1, &it->second.fbo);
    gl_.DeleteTextures(1, &it->second.color);
    gl_.DeleteRenderbuffers(1, &it->second.depth);
    targets_.erase(it);
    it = targets_.end();
  }
  if (it != targets_.end()) return &it->second;
  GpuTarget t;
  t.owner = rt.texture();
  t.w = rt.width(), t.h = rt.height();
  gl_.GenTextures(1, &t.color);
  gl_.BindTexture(GL_TEXTURE_2D, t.color);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.GenRenderbuffers(1, &t.depth);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.w, t.h);
  gl_.GenFramebuffers(1, &t.fbo);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::error("render", "a render texture's frame buffer is incomplete");
  // Starts out transparent rather than undefined.
  gl_.Disable(GL_SCISSOR_TEST);
  // Clears obey the scissor and the colour mask: the scissor was just switched off, and each pass
  // leaves the mask open when it ends.
  gl_.ClearColor(0, 0, 0, 0);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  return &targets_.emplace(key, t).first->second;
}

// --- Resources ---

GLuint GlRenderer::texture_id(const TexturePtr& t) {
  if (!t) return white_;
  if (t->render_target) {
    auto it = targets_.find(t.get());
    // A render texture that no pass has drawn into yet reads as white.
    return it != targets_.end() && !it->second.owner.expired() ? it->second.color : white_;
  }
  auto it = textures_.find(t.get());
  // lock() gives null for a dead owner, so an expired entry differs from t as well.
  if (it != textures_.end() && it->second.owner.lock() != t) {
    // The address was reused by a new texture.
    gl_.DeleteTextures(1, &it->second.id);
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) {
    GpuTexture g;
    g.owner = t;
    gl_.GenTextures(1, &g.id);
    it = textures_.emplace(t.get(), g).first;
    upload_texture(it->second, *t, true);
    return it->second.id;
  }
  GpuTexture& g = it->second;
  if (g.version != t->version() || g.w != t->width() || g.h != t->height()) {
    // A copy exactly one version behind at the same size may take just the dirty rectangle. Going
    // from version 4 to 5 is partial; from 4 to 6 the whole image is sent.
    const bool partial = g.version + 1 == t->version() && g.w == t->width() && g.h == t->height();
    upload_texture(g, *t, !partial);
  }
  // Sampling settings can change without a new version. If an upload just happened above, the
  // recorded settings already match and there is no second one.
  if (g.filter != t->filter || g.wrap != t->wrap || g.mipmaps != t->mipmaps) upload_texture(g, *t, true);
  return g.id;
}

// Sends pixels, sets the sampling state and records in g what was sent, which is what texture_id()
// compares next time. Leaves g's texture bound.
void GlRenderer::upload_texture(GpuTexture& g, const Texture& t, bool full) {
  const Image& img = t.image();
  gl_.BindTexture(GL_TEXTURE_2D, g.id);
  ++stats_.uploads;
  if (img.empty()) {
    // An empty image becomes a single transparent texel, so the texture is still valid to sample.
    const uint32_t clear = 0;
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &clear);
  } else if (full) {
    // Premultiplying happens in a scratch copy; the Image keeps its straight alpha.
    scratch_.assign(img.rgba.begin(), img.rgba.end());
    premultiply(scratch_.data(), size_t(img.width) * size_t(img.height));
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
  } else {
    const Rect d = t.dirty_rect();
    const int x0 = std::clamp(int(d.x), 0, img.width), y0 = std::clamp(int(d.y), 0, img.height);
    const int x1 = std::clamp(int(d.x + d.width), 0, img.width), y1 = std::clamp(int(d.y + d.height), 0, img.height);
    // An empty rectangle sends nothing, yet the version below still counts as uploaded.
    if (x1 > x0 && y1 > y0) {
      const size_t rw = size_t(x1 - x0);
      scratch_.resize(rw * size_t(y1 - y0) * 4);
      // Packs the rectangle's rows end to end, as GL reads them. In an image 10 wide, row 1 from
      // x0 = 3 starts at byte (10 + 3) * 4 = 52.
      for (int y = y0; y < y1; ++y)
        std::memcpy(&scratch_[size_t(y - y0) * rw * 4], &img.rgba[(size_t(y) * size_t(img.width) + size_t(x0)) * 4], rw * 4);
      premultiply(scratch_.data(), rw * size_t(y1 - y0));
      gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    }
  }
  const bool mips = t.mipmaps && !img.empty();
  // New pixels in the base level do not reach the smaller levels by themselves, so this follows
  // each upload.
  if (mips) gl_.GenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = t.filter == FilterMode::point ? GL_NEAREST : GL_LINEAR;
  // A mipmap filter on a texture without mipmaps would make it incomplete, so the choice depends
  // on mips.
  const GLint min = t.filter == FilterMode::point ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                                                   : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap = t.wrap == WrapMode::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = t.version();
  g.w = t.width(), g.h = t.height();
  g.filter = t.filter, g.wrap = t.wrap, g.mipmaps = t.mipmaps;
}

GlRenderer::GpuMesh* GlRenderer::mesh_for(const std::shared_ptr<const MeshData>& m) {
  auto it = meshes_.find(m.get());
  // As with textures, an address whose owner has changed belongs to a different mesh.
  if (it != meshes_.end() && it->second.owner.lock() != m) {
    gl_.DeleteVertexArrays(1, &it->second.vao);
    gl_.DeleteBuffers(1, &it->second.vbo);
    gl_.DeleteBuffers(1, &it->second.ebo);
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it == meshes_.end()) {
    GpuMesh g;
    g.owner = m;
    gl_.GenVertexArrays(1, &g.vao);
    gl_.GenBuffers(1, &g.vbo);
    gl_.GenBuffers(1, &g.ebo);
    // The layout and both buffer bindings are recorded once in this vertex array; later uploads
    // replace just the buffer contents.
    gl_.BindVertexArray(g.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), offset(offsetof(MeshVertex, color)));
    gl_.EnableVertexAttribArray(3);
    gl_.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, uv)));
    it = meshes_.emplace(m.get(), g).first;
    upload_mesh(it->second, *m);
    return &it->second;
  }
  GpuMesh& g = it->second;
  // Comparing counts catches added or removed elements even if the version stayed the same; values
  // edited in place need a new version.
  if (g.version != m->version || g.vertices != m->positions.size() || g.indices != m->triangles.size()) upload_mesh(g, *m);
  return &g;
}

void GlRenderer::upload_mesh(GpuMesh& g, const MeshData& m) {
  ++stats_.uploads;
  const size_t n = m.positions.size();
  // Meshes without usable normals get smooth ones here, so lighting still works.
  std::vector<Vec3> computed;
  const std::vector<Vec3>* normals = &m.normals;
  if (m.normals.size() != n) {
    // The mesh is const and shared, so the normals are worked out on a temporary copy.
    MeshData tmp;
    tmp.positions = m.positions;
    tmp.triangles = m.triangles;
    recalculate_normals(tmp);
    computed = std::move(tmp.normals);
    normals = &computed;
  }
  std::vector<MeshVertex> verts(n);
  // An array whose length does not match the vertex count is ignored as a whole: colours become
  // white, uvs zero.
  const bool colors = m.colors.size() == n, uvs = m.uvs.size() == n;
  for (size_t i = 0; i < n; ++i)
    verts[i] = {m.positions[i], (*normals)[i], colors ? pack_rgba8(m.colors[i]) : 0xffffffffu, uvs ? m.uvs[i] : Vec2(0.0f)};
  // Indices past the vertices would read garbage: drop such triangles.
  std::vector<uint32_t> idx;
  idx.reserve(m.triangles.size());
  // The bound also drops a trailing incomplete triangle: of 7 indices the first 6 are looked at.
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3)
    if (m.triangles[i] < n && m.triangles[i + 1] < n && m.triangles[i + 2] < n)
      idx.insert(idx.end(), {m.triangles[i], m.triangles[i + 1], m.triangles[i + 2]});
  // The element buffer binding belongs to the bound vertex array, so binding it with another one
  // active would rewire that mesh or the sprites.
  gl_.BindVertexArray(g.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  g.version = m.version;
  g.vertices = n;
  // Two counts on purpose: the source count is what mesh_for() compares, the kept count is what
  // gets drawn. Storing the kept one here would upload a mesh with dropped triangles again on each
  // draw.
  g.indices = m.triangles.size();
  g.drawn_indices = idx.size();
}

// Frees the GL objects of textures, meshes and targets whose owners are gone. Their owners do not
// report their end, so render() calls this now and then.
void GlRenderer::sweep() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      gl_.DeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      gl_.DeleteVertexArrays(1, &it->second.vao);
      gl_.DeleteBuffers(1, &it->second.vbo);
      gl_.DeleteBuffers(1, &it->second.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      gl_.DeleteFramebuffers(1, &it->second.fbo);
      gl_.DeleteTextures(1, &it->second.color);
      gl_.DeleteRenderbuffers(1, &it->second.depth);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- Drawing ---

void GlRenderer::upload_sprite_stream(const FrameData& frame) {
  // Fresh storage every frame (orphaning): the previous frame may still be
  // drawing from the old one, and the driver need not wait for it.
  gl_.BindVertexArray(sprite_vao_);
  const size_t vb = frame.vertices.size() * sizeof(SpriteVertex), ib = frame.indices.size() * sizeof(uint32_t);
  gl_.BindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
  // An empty stream leaves the old storage alone; no sprite command has indices to draw then.
  if (vb) gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vb), frame.vertices.data(), GL_STREAM_DRAW);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, sprite_ebo_);
  if (ib) gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ib), frame.indices.data(), GL_STREAM_DRAW);
}

void GlRenderer::apply_scissor(const FramePass& pass, int clip) {
  // No clip, or an index outside the list, falls back to the pass's viewport.
  const auto& r = clip >= 0 && size_t(clip) < pass.clips.size() ? pass.clips[size_t(clip)] : pass.viewport;
  gl_.Scissor(r[0], r[1], r[2], r[3]);
}

// Sets the stencil test and colour writes for one command. Sprite masks use the fixed value 1,
// while UI masks count nesting depth through stencil_ref.
void GlRenderer::apply_stencil(const DrawCommand& c) {
  GLboolean color = GL_TRUE;
  switch (c.stencil) {
    case StencilOp::none:
      gl_.Disable(GL_STENCIL_TEST);
      break;
    case StencilOp::write_mask:
      gl_.Enable(GL_STENCIL_TEST);
      gl_.StencilFunc(GL_ALWAYS, 1, 0xff);
      // The value 1 is written where a fragment passes both the stencil and the depth test;
      // fragments the shader discards leave no mark.
      gl_.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      color = GL_FALSE;
      break;
    case StencilOp::inside_mask:
      gl_.Enable(GL_STENCIL_TEST);
      gl_.StencilFunc(GL_EQUAL, 1, 0xff);
      gl_.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
    case StencilOp::outside_mask:
      gl_.Enable(GL_STENCIL_TEST);
      gl_.StencilFunc(GL_NOTEQUAL, 1, 0xff);
      gl_.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
    case StencilOp::ui_test:
      gl_.Enable(GL_STENCIL_TEST);
      gl_.StencilFunc(GL_EQUAL, c.stencil_ref, 0xff);
      gl_.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
    case StencilOp::ui_push:
      gl_.Enable(GL_STENCIL_TEST);
      gl_.StencilFunc(GL_EQUAL, c.stencil_ref, 0xff);
      // A mask with reference 0 raises its pixels to 1, and a nested one with reference 1 raises
      // to 2 only what already lies inside the outer mask.
      gl_.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
      break;
    case StencilOp::ui_pop:
      gl_.Enable(GL_STENCIL_TEST);
      gl_.StencilFunc(GL_EQUAL, c.stencil_ref, 0xff);
      // The reference is the depth being left: popping the nested mask uses 2 and lowers those
      // pixels to 1.
      gl_.StencilOp(GL_KEEP, GL_KEEP, GL_DECR);
      color = GL_FALSE;
      break;
  }
  // Set for each command, so a mask's closed colour writes do not carry over to the next draw.
  gl_.ColorMask(color, color, color, color);
}

// Draws one pass into its own target or the main one. Expects render() to have prepared the main
// target and uploaded the sprite stream.
void GlRenderer::draw_pass(const FrameData& frame, const FramePass& pass) {
  GLuint fbo = draw_fbo_;
  if (pass.target) {
    GpuTarget* t = target_for(*pass.target);
    fbo = t->fbo;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  const auto& vp = pass.viewport;
  gl_.Viewport(vp[0], vp[1], vp[2], vp[3]);
  gl_.Enable(GL_SCISSOR_TEST);
  // Clears ignore the viewport but obey the scissor, which is what confines this clear to the
  // camera's own area.
  gl_.Scissor(vp[0], vp[1], vp[2], vp[3]);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Closed write masks would also block the clear below.
  gl_.DepthMask(GL_TRUE);
  gl_.StencilMask(0xff);
  // The stencil is cleared in each pass, so masks from one camera do not affect the next.
  GLbitfield bits = GL_STENCIL_BUFFER_BIT;
  if (pass.clear_color) {
    const Color& c = pass.clear_value;
    // Targets hold premultiplied colour: red at alpha 0.5 clears to (0.5, 0, 0, 0.5).
    gl_.ClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (pass.clear_depth) bits |= GL_DEPTH_BUFFER_BIT;
  gl_.ClearDepth(1.0);
  gl_.ClearStencil(0);
  gl_.Clear(bits);

  // The UI pass draws without a depth test, purely in command order.
  const bool ui = pass.camera == nullptr && !pass.target;
  const GLuint current_program_none = 0;
  GLuint program = current_program_none;
  // Switches programs when needed and then sends the values shared by the whole pass. program
  // starts at 0 in each pass, so the first use sends this pass's matrix even if GL still has the
  // same program bound.
  auto use = [&](const Program& p) {
    if (program == p.id) return;
    program = p.id;
    gl_.UseProgram(p.id);
    gl_.UniformMatrix4fv(p.view_projection, 1, GL_FALSE, glm::value_ptr(pass.view_projection));
    if (&p == &mesh_) {
      const LightSet& ls = frame.lights;
      gl_.Uniform3fv(p.camera_position, 1, glm::value_ptr(pass.camera_position));
      gl_.Uniform1i(p.light_count, ls.count);
      // All four slots go up in one call from the contiguous arrays; light_count says how many are
      // in use.
      gl_.Uniform4fv(p.light_position, LightSet::max_lights, glm::value_ptr(ls.position[0]));
      gl_.Uniform3fv(p.light_color, LightSet::max_lights, glm::value_ptr(ls.color[0]));
      gl_.Uniform1fv(p.light_range, LightSet::max_lights, ls.range.data());
      gl_.Uniform1fv(p.light_specular, LightSet::max_lights, ls.specular.data());
      gl_.Uniform3fv(p.ambient, 1, glm::value_ptr(ls.ambient));
    }
  };
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.Enable(GL_BLEND);
  // The blend for premultiplied colour: source plus what the source's alpha leaves of the target.
  // Additive draws keep this function too and differ through the u_additive uniform.
  gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (ui)
    gl_.Disable(GL_DEPTH_TEST);
  else
    gl_.Enable(GL_DEPTH_TEST);
  // Lets a later draw at equal depth still appear.
  gl_.DepthFunc(GL_LEQUAL);
  gl_.FrontFace(GL_CW);

  for (const DrawCommand& c : pass.commands) {
    apply_stencil(c);
    apply_scissor(pass, c.clip);
    // May upload and thereby bind another texture, so the draw's own bind comes later.
    const GLuint tex = texture_id(c.texture);
    if (c.kind == DrawCommand::Kind::sprites) {
      if (!c.index_count) continue;
      use(sprite_);
      gl_.BindVertexArray(sprite_vao_);
      // Sprites are tested against depth but do not write it, so their see-through parts cannot
      // hide what is drawn after them.
      gl_.DepthMask(GL_FALSE);
      // Mirrored sprites and those seen from behind must still show.
      gl_.Disable(GL_CULL_FACE);
      gl_.BindTexture(GL_TEXTURE_2D, tex);
      gl_.Uniform1i(sprite_.coverage, c.coverage ? 1 : 0);
      gl_.Uniform1i(sprite_.additive, c.blend == BlendMode::additive ? 1 : 0);
      gl_.Uniform1f(sprite_.cutoff, c.alpha_cutoff);
      // first_index counts 4-byte indices: a run starting at index 6 begins at byte 24.
      gl_.DrawElements(GL_TRIANGLES, GLsizei(c.index_count), GL_UNSIGNED_INT, offset(size_t(c.first_index) * 4));
      ++stats_.draw_calls;
      continue;
    }
    if (!c.mesh) continue;
    GpuMesh* g = mesh_for(c.mesh);
    // All triangles may have been dropped during the upload.
    if (!g || !g->drawn_indices) continue;
    use(mesh_);
    const MeshSurface& s = c.surface;
    gl_.DepthMask(s.transparent ? GL_FALSE : GL_TRUE);
    if (s.double_sided) {
      gl_.Disable(GL_CULL_FACE);
    } else {
      gl_.Enable(GL_CULL_FACE);
      gl_.CullFace(GL_BACK);
    }
    gl_.BindTexture(GL_TEXTURE_2D, tex);
    // The inverse transpose keeps normals perpendicular to stretched surfaces: a scale of (2, 1,
    // 1) scales normals by (0.5, 1, 1). The model matrix has to be invertible for this.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(c.model)));
    gl_.UniformMatrix4fv(mesh_.model, 1, GL_FALSE, glm::value_ptr(c.model));
    gl_.UniformMatrix3fv(mesh_.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    gl_.Uniform4fv(mesh_.uv_transform, 1, glm::value_ptr(s.uv_transform));
    gl_.Uniform4fv(mesh_.color, 1, glm::value_ptr(s.color));
    gl_.Uniform4fv(mesh_.emission, 1, glm::value_ptr(s.emission));
    gl_.Uniform1i(mesh_.lit, s.lit ? 1 : 0);
    gl_.Uniform1i(mesh_.additive, c.blend == BlendMode::additive ? 1 : 0);
    gl_.Uniform1f(mesh_.specular, s.specular);
    gl_.Uniform1f(mesh_.shininess, std::max(s.shininess, 1.0f));
    // An upload in mesh_for() or an earlier draw may have left a different vertex array bound.
    gl_.BindVertexArray(g->vao);
    gl_.DrawElements(GL_TRIANGLES, GLsizei(g->drawn_indices), GL_UNSIGNED_INT, nullptr);
    ++stats_.draw_calls;
  }
  // Reopened for the clears that follow, such as the one target_for() does for a new target before
  // the next pass sets its own state.
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.Disable(GL_STENCIL_TEST);
  gl_.DepthMask(GL_TRUE);
}

// Runs a whole frame and leaves the result in the resolve texture, from where present() and the
// read functions can take it.
void GlRenderer::render(const FrameData& frame) {
  stats_ = {};
  if (++frames_ % 30 == 0) sweep();
  // A frame of size 0 would make an incomplete framebuffer, so each side is at least 1.
  ensure_main_target(std::max(frame.width, 1), std::max(frame.height, 1));
  // The whole frame starts as the background; cameras clear their own viewports.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.DepthMask(GL_TRUE);
  gl_.StencilMask(0xff);
  const Color& bg = frame.background;
  gl_.ClearColor(bg.r, bg.g, bg.b, 1);
  gl_.ClearDepth(1.0);
  gl_.ClearStencil(0);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // Once for the whole frame: the passes share this stream and find their parts by offset.
  upload_sprite_stream(frame);
  for (size_t i = 0; i < frame.pass_count(); ++i) draw_pass(frame, frame.pass(i));
  gl_.Disable(GL_SCISSOR_TEST);
  // Drawn with multisampling: the blit averages the samples into the texture. It obeys the
  // scissor, hence the switch-off above.
  if (draw_fbo_ != resolve_fbo_) {
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, draw_fbo_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    gl_.BlitFramebuffer(0, 0, main_w_, main_h_, 0, 0, main_w_, main_h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.BindVertexArray(0);
  has_frame_ = true;
  if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
    // Shared by all renderers in the process, so an error that returns each frame is reported five
    // times at most.
    static int reported = 0;
    if (reported++ < 5) Log::warning("render", "OpenGL error " + std::to_string(e) + " in a frame");
  }
}

// Copies the last rendered frame into out, which becomes empty when there is none. Waits for the
// GPU to finish drawing it.
bool GlRenderer::read_frame(Image& out) {
  if (!has_frame_ || !resolve_fbo_) {
    out = Image();
    return false;
  }
  out = Image(main_w_, main_h_);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
  gl_.ReadBuffer(GL_COLOR_ATTACHMENT0);
  // GL delivers the bottom row first.
  gl_.ReadPixels(0, 0, main_w_, main_h_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // An Image holds straight alpha, unlike the target.
  unpremultiply(out.rgba.data(), size_t(main_w_) * size_t(main_h_));
  return true;
}

bool GlRenderer::read_target(const RenderTexture& target, Image& out) {
  auto it = targets_.find(target.texture().get());
  // Entries are made when a pass first draws into the target, so before that there is nothing to
  // read.
  if (it == targets_.end()) {
    out = Image();
    return false;
  }
  const GpuTarget& t = it->second;
  // Takes the size of the GPU copy, which may lag behind the RenderTexture until the next pass
  // draws into it.
  out = Image(t.w, t.h);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  gl_.ReadBuffer(GL_COLOR_ATTACHMENT0);
  gl_.ReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  unpremultiply(out.rgba.data(), size_t(t.w) * size_t(t.h));
  return true;
}

// Clears the window and copies the last frame into the rectangle given, with x and y counted from
// the bottom left. Before the first render() it does nothing.
void GlRenderer::present(int window_w, int window_h, int x, int y, int w, int h) {
  if (!has_frame_) return;
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Viewport(0, 0, window_w, window_h);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.ClearColor(0.06f, 0.06f, 0.08f, 1);  // the bars around a letterboxed frame
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
  // At equal size the copy is exact; any scaling is smoothed.
  const GLenum filter = (w == main_w_ && h == main_h_) ? GL_NEAREST : GL_LINEAR;
  gl_.BlitFramebuffer(0, 0, main_w_, main_h_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, filter);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Blocks until the GPU has carried out all commands issued so far.
void GlRenderer::finish() { gl_.Finish(); }

}  // namespace engine
