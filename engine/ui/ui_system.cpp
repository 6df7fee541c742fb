#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

namespace {

bool live_canvas(const Canvas& c) {
  return c.is_active_and_enabled() && !c.object().is_template();
}

// What a subtree inherits while it is walked.
struct WalkState {
  float alpha = 1.0f;
  bool blocks_raycasts = true;
  bool has_clip = false;
  Rect clip;
  int clip_index = -1;
  int stencil = 0;
  std::vector<std::array<Vec2, 4>> masks;  // screen quads of the stencil masks above
};

struct CanvasSpace {
  Canvas* canvas = nullptr;
  Camera* camera = nullptr;
  float reference_ppu = 100.0f;
};

// Walks a canvas' objects in drawing order (parents before children, siblings
// in order), calling the visitor for graphics and for masks around their children.
template <class Visitor>
void walk(Object& o, bool is_start, WalkState s, const CanvasSpace& space, Visitor& v) {
  if (!o.active_in_hierarchy()) return;
  if (!is_start)
    if (auto* c = o.get_component<Canvas>(); c && c->enabled() && c->override_sorting) return;  // drawn on its own
  for (auto* g : o.get_components<CanvasGroup>()) {
    if (!g->enabled()) continue;
    if (g->ignore_parent_groups) {
      s.alpha = g->alpha;
      s.blocks_raycasts = g->blocks_raycasts;
    } else {
      s.alpha *= g->alpha;
      s.blocks_raycasts = s.blocks_raycasts && g->blocks_raycasts;
    }
  }
  Graphic* mask_graphic = nullptr;
  const Mask* mask = o.get_component<Mask>();
  if (mask && mask->is_active_and_enabled()) {
    for (auto* g : o.get_components<Graphic>())
      if (g->is_active_and_enabled()) {
        mask_graphic = g;
        break;
      }
  }
  WalkState child = s;
  if (mask_graphic) {
    v.mask_begin(*mask_graphic, *mask, s, space);
    child.stencil = s.stencil + 1;
    child.masks.push_back(ui_screen_corners(mask_graphic->rect_transform(), space.camera));
  } else {
    for (auto* g : o.get_components<Graphic>())
      if (g->is_active_and_enabled()) v.graphic(*g, s, space);
  }
  const auto* rect_mask = o.get_component<RectMask2D>();
  const auto* rt = o.get_component<RectTransform>();
  if (rect_mask && rect_mask->is_active_and_enabled() && rt) {
    Rect r = bounds_of(ui_screen_corners(*rt, space.camera));
    if (child.has_clip) r = intersect(r, child.clip);
    child.has_clip = true;
    child.clip = r;
    child.clip_index = v.add_clip(r);
  }
  const std::vector<Transform*> kids = o.transform().children();
  for (Transform* k : kids) walk(k->object(), false, child, space, v);
  if (mask_graphic) v.mask_end(child);
}

float pixel_scale_of(const Transform& t, const Camera* cam) {
  const Mat4& m = t.local_to_world();
  const Vec2 a = ui_world_to_screen(Vec3(m * Vec4(0, 0, 0, 1)), cam);
  const Vec2 b = ui_world_to_screen(Vec3(m * Vec4(100, 0, 0, 1)), cam);
  return glm::length(b - a) / 100.0f;
}

struct DrawVisitor {
  UiDrawList& list;
  Rect screen;
  std::vector<UiQuad> scratch;
  std::vector<std::vector<UiQuad>> mask_stack;

  int add_clip(const Rect& r) {
    list.clips.push_back(r);
    return int(list.clips.size()) - 1;
  }

  // The graphic's quads on screen.
  std::vector<UiQuad>& build(Graphic& g, const WalkState& s, const CanvasSpace& space) {
    scratch.clear();
    GraphicContext ctx;
    ctx.pixel_scale = pixel_scale_of(g.transform(), space.camera);
    ctx.reference_pixels_per_unit = space.reference_ppu;
    g.populate(scratch, ctx);
    const Mat4& m = g.transform().local_to_world();
    for (UiQuad& q : scratch) {
      for (Vec2& c : q.corners) c = ui_world_to_screen(Vec3(m * Vec4(c, 0, 1)), space.camera);
      q.color.a *= s.alpha;
      q.clip = s.has_clip ? s.clip_index : -1;
      q.stencil_depth = s.stencil;
    }
    return scratch;
  }

  void graphic(Graphic& g, const WalkState& s, const CanvasSpace& space) {
    for (UiQuad& q : build(g, s, space)) {
      if (q.color.a <= 0) continue;
      const Rect b = bounds_of(q.corners);
      const Rect visible = s.has_clip ? intersect(s.clip, screen) : screen;
      if (b.x > visible.x + visible.width || b.y > visible.y + visible.height || b.x + b.width < visible.x ||
          b.y + b.height < visible.y)
        continue;
      list.quads.push_back(std::move(q));
    }
  }

  void mask_begin(Graphic& g, const Mask& m, const WalkState& s, const CanvasSpace& space) {
    std::vector<UiQuad>& quads = build(g, s, space);
    for (UiQuad& q : quads) {
      q.writes_mask = true;
      if (!m.show_mask_graphic) q.color.a = 0;  // the stencil follows the texture's alpha, not the colour
      list.quads.push_back(q);
    }
    mask_stack.push_back(quads);
  }

  void mask_end(const WalkState& inner) {
    for (UiQuad& q : mask_stack.back()) {
      q.writes_mask = false;
      q.pops_mask = true;
      q.stencil_depth = inner.stencil;
      q.color.a = 0;
      list.quads.push_back(std::move(q));
    }
    mask_stack.pop_back();
  }
};

struct RaycastVisitor {
  Vec2 point;
  std::vector<UiHit>& hits;
  std::vector<Rect> clips;

  int add_clip(const Rect& r) {
    clips.push_back(r);
    return int(clips.size()) - 1;
  }
  void graphic(Graphic& g, const WalkState& s, const CanvasSpace& space) {
    if (!g.raycast_target || !s.blocks_raycasts) return;
    if (s.has_clip && !s.clip.contains(point)) return;
    for (const auto& m : s.masks)
      if (!point_in_quad(m, point)) return;
    if (!point_in_quad(ui_screen_corners(g.rect_transform(), space.camera), point)) return;
    hits.push_back({&g, space.canvas, space.camera});
  }
  void mask_begin(Graphic& g, const Mask&, const WalkState& s, const CanvasSpace& space) { graphic(g, s, space); }
  void mask_end(const WalkState&) {}
};

// Where a canvas entry starts drawing, and what it inherits from above.
struct Entry {
  Canvas* canvas;
  CanvasSpace space;
  WalkState state;
  bool drawable;
};

Entry entry_for(Canvas& c) {
  Canvas* root = c.root_canvas();
  Entry e{&c, {&c, root->event_camera(), root->reference_pixels_per_unit}, {}, true};
  if (root->effective_mode() == CanvasRenderMode::world_space && !e.space.camera) e.drawable = false;
  if (root != &c) {
    // A nested canvas drawn on its own still fades and blocks with the groups above it.
    if (Transform* p = c.transform().parent()) {
      const GroupState g = group_state(p->object());
      e.state.alpha = g.alpha;
      e.state.blocks_raycasts = g.blocks_raycasts;
    }
  }
  return e;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  render_token_ = engine_.add_stage(
      Stage::render, [this] { build_draw_list(); }, render_order);
  engine_.service<EventSystem>();  // a UI takes pointers as soon as it exists
}

UiSystem::~UiSystem() {
  engine_.remove_stage(render_token_);
}

uint64_t UiSystem::add_canvas(Canvas& c) {
  canvases_.emplace_back(&c);
  return next_registration_++;
}

void UiSystem::remove_canvas(Canvas& c) {
  std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return h.get() == &c || !h; });
}

std::vector<Canvas*> UiSystem::draw_order() const {
  std::vector<Canvas*> out;
  for (const auto& h : canvases_) {
    Canvas* c = h.get();
    if (!c || !live_canvas(*c)) continue;
    if (c->root_canvas() == c || c->override_sorting) out.push_back(c);
  }
  auto group = [](Canvas* c) { return c->root_canvas()->effective_mode() == CanvasRenderMode::screen_overlay ? 1 : 0; };
  std::stable_sort(out.begin(), out.end(), [&](Canvas* a, Canvas* b) {
    const int ga = group(a), gb = group(b);
    if (ga != gb) return ga < gb;
    if (a->sorting_order != b->sorting_order) return a->sorting_order < b->sorting_order;
    return a->registration() < b->registration();
  });
  return out;
}

void UiSystem::update_layout() {
  const Screen& screen = engine_.service<Screen>();
  const Vec2 size(float(screen.width), float(screen.height));
  for (const auto& h : canvases_) {
    Canvas* c = h.get();
    if (!c || !live_canvas(*c) || c->root_canvas() != c) continue;
    c->fit_to_screen(size);
    c->rect_transform().apply_layout();
  }
}

void UiSystem::build_draw_list() {
  update_layout();
  list_.clear();
  const Screen& screen = engine_.service<Screen>();
  DrawVisitor v{list_, Rect{0, 0, float(screen.width), float(screen.height)}, {}, {}};
  for (Canvas* c : draw_order()) {
    Entry e = entry_for(*c);
    if (e.drawable) walk(c->object(), true, e.state, e.space, v);
  }
}

std::vector<UiHit> UiSystem::raycast(Vec2 screen) const {
  std::vector<UiHit> out;
  const auto order = draw_order();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Entry e = entry_for(**it);
    if (!e.drawable) continue;
    std::vector<UiHit> hits;
    RaycastVisitor v{screen, hits, {}};
    walk((*it)->object(), true, e.state, e.space, v);
    out.insert(out.end(), hits.rbegin(), hits.rend());
  }
  return out;
}

}  // namespace engine
