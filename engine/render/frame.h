#pragma once
// One frame as the renderers describe it to a backend: camera passes of draw
// commands over one shared stream of sprite vertices. Built on the CPU by the
// Graphics service; the null backend only counts it, the GL backend draws it.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_texture.h"

namespace engine {

class Renderer;
class Camera;

// Packs a 0..1 colour into RGBA8 bytes (red in the lowest byte).
[[nodiscard]] inline uint32_t pack_rgba8(Color c) {
  auto b = [](float v) { return uint32_t((v <= 0 ? 0 : v >= 1 ? 1 : v) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Sprites, particles, lines, trails, text and UI: already in world (or screen) space.
struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  uint32_t color;  // RGBA8, straight alpha
};

enum class StencilOp : uint8_t {
  none,
  write_mask,    // a sprite mask: marks the stencil where its texture is opaque, draws no colour
  inside_mask,   // drawn only where a mask marked the stencil
  outside_mask,  // drawn only where no mask did
  ui_test,       // drawn where the stencil equals the reference (UI mask depth)
  ui_push,       // a UI mask graphic: drawn, and raises the stencil where it is opaque
  ui_pop,        // after a UI mask's content: lowers the stencil again, draws no colour
};

// The surface of one mesh draw, copied from its material.
struct MeshSurface {
  Color color{1.0f};
  Color emission{0.0f};
  Vec4 uv_transform{1, 1, 0, 0};  // scale xy, offset zw
  float specular = 0.35f;
  float shininess = 32.0f;
  bool lit = true;
  bool transparent = false;
  bool double_sided = false;
};

struct DrawCommand {
  enum class Kind : uint8_t { sprites, mesh };
  Kind kind = Kind::sprites;
  BlendMode blend = BlendMode::alpha;
  StencilOp stencil = StencilOp::none;
  uint8_t stencil_ref = 0;
  bool coverage = false;  // sprites: the texture's alpha is coverage, the colour comes from the vertices
  int clip = -1;          // index into FramePass::clips
  float alpha_cutoff = 0; // masks: texels below this alpha leave the stencil alone
  TexturePtr texture;     // null: white
  // sprites: a run of the frame's index stream
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  // mesh
  std::shared_ptr<const MeshData> mesh;
  Mat4 model{1.0f};
  MeshSurface surface;
};

// Up to four lights, in world space, shared by every camera of the frame.
struct LightSet {
  static constexpr int max_lights = 4;
  int count = 0;
  std::array<Vec4, max_lights> position{};  // w = 0: a direction towards the light; w = 1: a point
  std::array<Vec3, max_lights> color{};     // colour times intensity
  std::array<float, max_lights> range{};
  std::array<float, max_lights> specular{};  // how much of a highlight each light makes
  Vec3 ambient{0.3f};
};

struct FramePass {
  const Camera* camera = nullptr;  // null for the UI pass
  RenderTexturePtr target;         // null: the main frame
  std::array<int, 4> viewport{};   // x, y, width, height in target pixels
  bool clear_color = true;
  bool clear_depth = true;
  Color clear_value{0.0f};
  Mat4 view_projection{1.0f};
  Vec3 camera_position{0.0f};
  std::vector<DrawCommand> commands;
  std::vector<std::array<int, 4>> clips;  // scissor rectangles in target pixels
  std::vector<const Renderer*> order;     // the renderers drawn, in drawing order
  void reset() {
    camera = nullptr;
    target.reset();
    commands.clear();
    clips.clear();
    order.clear();
  }
};

struct FrameData {
  int width = 0, height = 0;  // main frame, pixels
  Color background{0.12f, 0.12f, 0.16f, 1.0f};
  std::vector<SpriteVertex> vertices;
  std::vector<uint32_t> indices;
  LightSet lights;
  // Passes in drawing order; slots are reused from frame to frame.
  [[nodiscard]] size_t pass_count() const { return pass_count_; }
  [[nodiscard]] FramePass& pass(size_t i) { return passes_[i]; }
  [[nodiscard]] const FramePass& pass(size_t i) const { return passes_[i]; }
  FramePass& add_pass() {
    if (pass_count_ == passes_.size()) passes_.emplace_back();
    FramePass& p = passes_[pass_count_++];
    p.reset();
    return p;
  }
  void clear() {
    vertices.clear();
    indices.clear();
    for (size_t i = 0; i < pass_count_; ++i) passes_[i].reset();
    pass_count_ = 0;
  }

 private:
  std::vector<FramePass> passes_;
  size_t pass_count_ = 0;
};

}  // namespace engine
