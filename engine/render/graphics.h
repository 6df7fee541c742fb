#pragma once
// The rendering service. In Stage::render it advances particles and trails,
// then for every camera (render textures first, then by rising depth) culls,
// sorts and batches the visible renderers into a frame, adds the UI draw list
// on top of the main frame, and hands the frame to its backend: the null
// renderer by default, OpenGL once the platform installs it.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/frame.h"
#include "engine/render/image.h"
#include "engine/render/render_backend.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class Engine;
class Renderer;
class Camera;
class Light;
class SpriteMask;
class Texture;
class RectMask;

struct FrameStats {
  int cameras = 0;
  int visible_renderers = 0;
  int draw_commands = 0;
  int sprite_batches = 0;
  int mesh_draws = 0;
  int vertices = 0;  // in the sprite stream
  int ui_quads = 0;
};

class Graphics {
 public:
  // The render stage's order: after the UI fills its draw list.
  static constexpr int render_order = 0;

  explicit Graphics(Engine& engine);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // --- Backend ---
  // Null puts the null renderer back.
  void set_backend(std::unique_ptr<RenderBackend> backend);
  [[nodiscard]] RenderBackend& backend() { return *backend_; }
  [[nodiscard]] bool draws_pixels() const { return backend_->draws_pixels(); }
  // The main frame in pixels (the window's letterboxed area, or the headless size).
  // Cameras keep working in Screen pixels; the frame is that screen scaled.
  void set_frame_size(int width, int height);
  [[nodiscard]] int frame_width() const { return frame_w_; }
  [[nodiscard]] int frame_height() const { return frame_h_; }

  // --- UI ---
  // The list drawn over the main frame; the UI module points this at its own
  // list (null: the service's own list, which code may fill directly).
  void set_ui_draw_list(const UiDrawList* list) { ui_source_ = list; }
  [[nodiscard]] UiDrawList& ui_draw_list() { return own_ui_; }

  // --- Frames ---
  // The colour of the main frame where no camera clears it.
  Color background{0.12f, 0.12f, 0.16f, 1.0f};
  // Ambient light used with scene lights (the default rig has its own).
  Color ambient_light{0.30f, 0.30f, 0.33f, 1.0f};
  // Builds and draws a frame now (the render stage calls it).
  void render();
  // Off: frames are built (and counted) but not handed to the backend, unless
  // one draws into a render texture, whose contents may build up frame by
  // frame. Headless runs draw only the frames they keep as pictures.
  bool submit_frames = true;
  // Draws the frame being built even while frames are not submitted, so it
  // can be read back once it is done (a routine waiting for the end of the
  // frame). Holds for one frame.
  void draw_this_frame() { draw_requested_ = true; }
  // Particles and trails advance on the game clock even when nothing draws;
  // switch off to freeze them (tools stepping a scene without time).
  bool simulate = true;
  [[nodiscard]] long long frames_rendered() const { return frames_; }
  [[nodiscard]] const FrameData& last_frame() const { return frame_; }
  [[nodiscard]] const FrameStats& stats() const { return stats_; }
  // The renderers the first pass of `camera` drew last frame, in drawing order.
  [[nodiscard]] std::vector<const Renderer*> draw_order(const Camera& camera) const;

  // --- Reading pixels ---
  bool read_frame(Image& out);
  // Writes the last frame as a PNG; false (with a log line) when there are no pixels.
  bool save_screenshot(const std::string& path);
  bool read_pixels(const RenderTexture& target, Image& out);
  // Copies the last frame into `into`, resized to the frame when its size
  // differs, for the renderer to upload again. False, leaving it as it was,
  // when the backend drew no pixels.
  bool capture_frame(Texture& into);

  // --- Registration (the components call these) ---
  void add_renderer(Renderer& r);
  void remove_renderer(Renderer& r);
  void add_camera(Camera& c);
  void remove_camera(Camera& c);
  void sync_listed(Light& l, bool listed);
  void sync_listed(SpriteMask& m, bool listed);
  void sync_listed(RectMask& m, bool listed);
  [[nodiscard]] size_t renderer_count() const { return renderers_.size(); }
  // Cameras on active objects, in the order they became active.
  [[nodiscard]] const std::vector<Camera*>& cameras() const { return cameras_; }

 private:
  struct Item {
    bool opaque;
    int layer;
    int order;
    float depth;
    uint64_t serial;
    Renderer* renderer;
  };
  void simulate_all();
  [[nodiscard]] std::vector<Camera*> cameras_in_order() const;
  void cameras_in_order(std::vector<Camera*>& out) const;  // the same into out, cleared first
  void build_camera_pass(Camera& cam);
  void build_ui_pass(const UiDrawList& list);
  void gather_lights();
  [[nodiscard]] int clip_for(Renderer& r, FramePass& pass, const class ViewInfo& view, const Mat4& to_pixels);

  Engine& engine_;
  int stage_token_ = 0;
  std::unique_ptr<RenderBackend> backend_;
  int frame_w_ = 0, frame_h_ = 0;
  const UiDrawList* ui_source_ = nullptr;
  UiDrawList own_ui_;
  FrameData frame_;
  FrameStats stats_;
  long long frames_ = 0;
  bool draw_requested_ = false;
  Image capture_scratch_;  // read back into, kept for its capacity
  uint64_t next_serial_ = 1;

  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> simulated_;
  std::vector<Renderer*> simulating_;  // the copy walked by simulate_all()
  std::vector<Camera*> cameras_;
  std::vector<Camera*> frame_cameras_;  // this frame's cameras in order, kept for its capacity
  std::vector<Light*> lights_;
  std::vector<SpriteMask*> masks_;
  std::vector<RectMask*> rect_masks_;
  std::vector<Item> items_;  // scratch, kept for its capacity
  std::vector<std::pair<const RectMask*, int>> clip_cache_;
};

}  // namespace engine
