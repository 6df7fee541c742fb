#pragma once
// The UI service: keeps the canvases, lays them out for the screen, tests
// pointers against their graphics and fills the draw list the renderer reads.
//
// Each frame, in Stage::render at render_order (before the renderer, which
// draws the list on top of the cameras' output), every live canvas is laid out
// and drawn into draw_list(): screen pixels with the origin at the bottom left.
//   const UiDrawList& list = engine.service<UiSystem>().draw_list();
//
// Each canvas keeps a flat list of its tree (objects in drawing order with the
// UI components on them), rebuilt when hierarchy_version() moves; layout,
// drawing and raycasts walk those lists, reading activation, enabled flags and
// fields live, so only the tree's shape is cached.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class Engine;
class Canvas;
class Camera;
class Graphic;

// A graphic under a screen point.
struct UiHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the canvas drawn (root or override-sorting)
  Camera* camera = nullptr;  // the canvas' camera, null for overlays
};

class UiSystem {
 public:
  // Before the renderer's own stage in Stage::render.
  static constexpr int render_order = -100;

  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  [[nodiscard]] const UiDrawList& draw_list() const { return list_; }

  // Canvases, as drawn: camera and world canvases first, overlays last,
  // each group by sorting order, then in the order they were made.
  [[nodiscard]] std::vector<Canvas*> draw_order() const;
  void draw_order(std::vector<Canvas*>& out) const;

  // Fits root canvases to the screen and lays out every rect below them.
  void update_layout();
  // Lays out and rebuilds the draw list; the render stage calls this.
  void build_draw_list();
  // Raycast-target graphics under a screen point, top-most first. Graphics
  // under a CanvasGroup that does not block raycasts, or clipped away by a
  // mask at that point, are left out.
  [[nodiscard]] std::vector<UiHit> raycast(Vec2 screen) const;
  // The same into `out` (cleared first), allocating only when it must grow.
  void raycast(Vec2 screen, std::vector<UiHit>& out) const;

  // Canvas bookkeeping (called by Canvas).
  uint64_t add_canvas(Canvas& c);
  void remove_canvas(Canvas& c);

  struct CanvasTree;  // a canvas' flat tree
  struct Scratch;     // buffers reused from frame to frame

 private:
  struct Registered {
    Handle<Canvas> canvas;
    std::unique_ptr<CanvasTree> tree;
  };
  [[nodiscard]] const CanvasTree* tree_of(Canvas& c) const;

  Engine& engine_;
  int render_token_ = 0;
  std::vector<Registered> canvases_;
  std::unique_ptr<Scratch> scratch_;
  uint64_t next_registration_ = 1;
  UiDrawList list_;
};

}  // namespace engine
