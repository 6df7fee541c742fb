#pragma once
// The OpenGL 3.3 core backend. Textures and meshes are uploaded once and again
// only when their version changes (textures by their dirty rectangle); sprites,
// particles, lines, trails and UI go through one dynamic vertex buffer per frame.
// The main frame is drawn offscreen (multisampled when asked) so it can be read
// back for screenshots and shown letterboxed in any window.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"
#include "engine/render/render_backend.h"

namespace engine {

class GlRenderer final : public RenderBackend {
 public:
  // Needs a current GL 3.3+ context; `context` is kept alive as long as the
  // renderer. Null (with the reason in *error) when the context will not do.
  static std::unique_ptr<GlRenderer> create(gl::Loader loader, std::shared_ptr<void> context, int msaa_samples,
                                            std::string* error);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  [[nodiscard]] const char* name() const override { return "opengl"; }
  [[nodiscard]] bool draws_pixels() const override { return true; }
  void render(const FrameData& frame) override;
  bool read_frame(Image& out) override;
  bool read_target(const RenderTexture& target, Image& out) override;
  void present(int window_w, int window_h, int x, int y, int w, int h) override;
  void finish() override;
  [[nodiscard]] BackendStats stats() const override { return stats_; }
  [[nodiscard]] const std::string& renderer_string() const { return renderer_string_; }
  [[nodiscard]] int msaa_samples() const { return samples_; }

 private:
  GlRenderer() = default;
  struct GpuTexture {
    std::weak_ptr<Texture> owner;
    GLuint id = 0;
    uint64_t version = 0;
    int w = 0, h = 0;
    FilterMode filter = FilterMode::bilinear;
    WrapMode wrap = WrapMode::clamp;
    bool mipmaps = false;
  };
  struct GpuMesh {
    std::weak_ptr<const MeshData> owner;
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint64_t version = 0;
    size_t vertices = 0, indices = 0;
    size_t drawn_indices = 0;  // indices actually uploaded
  };
  struct GpuTarget {
    std::weak_ptr<Texture> owner;
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
  };
  struct Program {
    GLuint id = 0;
    GLint view_projection = -1, texture = -1, coverage = -1, additive = -1, cutoff = -1;
    GLint model = -1, normal_matrix = -1, uv_transform = -1, color = -1, emission = -1, lit = -1;
    GLint camera_position = -1, light_count = -1, light_position = -1, light_color = -1, light_range = -1, light_specular = -1;
    GLint ambient = -1, specular = -1, shininess = -1;
  };

  bool init(gl::Loader loader, int msaa_samples, std::string* error);
  bool build_program(Program& p, const char* vs, const char* fs, std::string* error);
  void ensure_main_target(int w, int h);
  void release_main_target();
  GpuTarget* target_for(const RenderTexture& rt);
  GLuint texture_id(const TexturePtr& t);
  void upload_texture(GpuTexture& g, const Texture& t, bool full);
  GpuMesh* mesh_for(const std::shared_ptr<const MeshData>& m);
  void upload_mesh(GpuMesh& g, const MeshData& m);
  void sweep();
  void upload_sprite_stream(const FrameData& frame);
  void draw_pass(const FrameData& frame, const struct FramePass& pass);
  void apply_stencil(const struct DrawCommand& c);
  void apply_scissor(const struct FramePass& pass, int clip);

  gl::Api gl_;
  std::shared_ptr<void> context_;
  std::string renderer_string_;
  int samples_ = 0;
  Program sprite_, mesh_;
  GLuint white_ = 0;
  GLuint sprite_vao_ = 0, sprite_vbo_ = 0, sprite_ebo_ = 0;
  // Main frame: drawn into draw_fbo_ (multisampled) and resolved into resolve_fbo_.
  GLuint draw_fbo_ = 0, draw_color_ = 0, draw_depth_ = 0;
  GLuint resolve_fbo_ = 0, resolve_color_ = 0;
  int main_w_ = 0, main_h_ = 0;
  bool has_frame_ = false;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTarget> targets_;
  std::vector<uint8_t> scratch_;
  BackendStats stats_;
  long long frames_ = 0;
};

}  // namespace engine
