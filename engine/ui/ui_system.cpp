/*
 * Lays out the canvases, builds the frame's list of screen quads, and finds which graphics lie
 * under a point. Each canvas has a flattened copy of its object tree, rebuilt when the hierarchy
 * version changes. Drawing and raycasting share one walk over that tree, which carries fading,
 * clips and masks down and hands graphics to a visitor. The render stage runs layout before the
 * walk, because the corners come from the laid out rects. A raycast does no layout of its own and
 * reads the rects as they stand. Scratch buffers are shared between calls to save allocations.
 */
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

// What a subtree inherits while it is walked. The screen quads of the stencil
// masks above are on a stack beside it (stencil of them).
struct WalkState {
  float alpha = 1.0f;
  bool blocks_raycasts = true;
  bool has_clip = false;
  Rect clip;
  // Index of the clip in the visitor's list; -1 means no clip.
  int clip_index = -1;
  // How many masks are open around the subtree.
  int stencil = 0;
};

using MaskQuad = std::array<Vec2, 4>;

// What a walk needs to bring its graphics to the screen. Camera and reference scale come from the
// root canvas, even when the walk starts at a nested one.
struct CanvasSpace {
  Canvas* canvas = nullptr;
  Camera* camera = nullptr;
  float reference_ppu = 100.0f;
};

}  // namespace

// One object of a canvas' tree and the UI components on it.
struct UiNode {
  Object* object = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* rect = nullptr;
  Mask* mask = nullptr;
  RectMask2D* rect_mask = nullptr;
  uint32_t groups_begin = 0, groups_end = 0;      // into CanvasTree::groups
  uint32_t graphics_begin = 0, graphics_end = 0;  // into CanvasTree::graphics
  uint32_t end = 0;                               // one past the subtree's last node
  uint32_t parent = 0;                            // the parent's node (the root: itself)
};

// A canvas' object tree laid flat, so that a walk needs no component lookups and can jump over a
// subtree. The nodes hold raw pointers, which are used until hierarchy_version() differs from the
// stored version.
struct UiSystem::CanvasTree {
  uint64_t version = 0;
  bool built = false;
  std::vector<UiNode> nodes;  // depth first, parents before children, siblings in order
  std::vector<CanvasGroup*> groups;
  std::vector<Graphic*> graphics;

  void rebuild(Object& root) {
    nodes.clear();
    groups.clear();
    graphics.clear();
    add(root, 0);
    version = hierarchy_version();
    built = true;
  }

 private:
  void add(Object& o, uint32_t parent) {
    const auto i = uint32_t(nodes.size());
    // The slot is taken before the children are added, so parents come first. The node is built in
    // a local and stored last, because the recursion can reallocate the vector and would leave a
    // reference dangling.
    nodes.emplace_back();
    UiNode n;
    n.object = &o;
    n.parent = parent;
    n.canvas = o.get_component<Canvas>();
    n.rect = o.get_component<RectTransform>();
    n.mask = o.get_component<Mask>();
    n.rect_mask = o.get_component<RectMask2D>();
    n.groups_begin = uint32_t(groups.size());
    // An object's own groups and graphics are pushed before its children's, so each node's entries
    // form one unbroken range.
    o.for_each_component<CanvasGroup>([&](CanvasGroup& g) { groups.push_back(&g); });
    n.groups_end = uint32_t(groups.size());
    n.graphics_begin = uint32_t(graphics.size());
    o.for_each_component<Graphic>([&](Graphic& g) { graphics.push_back(&g); });
    n.graphics_end = uint32_t(graphics.size());
    for (Transform* k : o.transform().children()) add(k->object(), i);
    // For a root with children A and C, where A has a child B, the order is root, A, B, C and the
    // ends are 4, 3, 3, 4.
    n.end = uint32_t(nodes.size());
    nodes[i] = n;
  }
};

struct UiSystem::Scratch {
  std::vector<Canvas*> draw_order;
  std::vector<Canvas*> raycast_order;
  std::vector<MaskQuad> masks;
  std::vector<UiQuad> quads;
  std::vector<std::vector<UiQuad>> mask_quads;  // by stencil depth, kept for their capacity
  std::vector<Rect> clips;
  std::vector<Rect> rects;  // by node: the rect laid out this frame
};

namespace {

using CanvasTree = UiSystem::CanvasTree;

// Walks a canvas' tree in drawing order from node i, calling the visitor for
// graphics and for masks around their children.
template <class Visitor>
void walk(const CanvasTree& tree, uint32_t i, bool is_start, WalkState s, const CanvasSpace& space,
          std::vector<MaskQuad>& masks, Visitor& v) {
  const UiNode& n = tree.nodes[i];
  Object& o = *n.object;
  if (!o.active_in_hierarchy()) return;
  // Such a canvas has its own entry in the draw order, so walking it here would draw it twice. The
  // start node is exempt, as it may be that canvas itself.
  if (!is_start && n.canvas && n.canvas->enabled() && n.canvas->override_sorting) return;  // drawn on its own
  for (uint32_t k = n.groups_begin; k < n.groups_end; ++k) {
    const CanvasGroup* g = tree.groups[k];
    if (!g->enabled()) continue;
    // A group that ignores its parents replaces the inherited values; otherwise they combine, so
    // 0.5 inside 0.5 gives 0.25. The state is passed by value, so this reaches the subtree but not
    // the siblings.
    if (g->ignore_parent_groups) {
      s.alpha = g->alpha;
      s.blocks_raycasts = g->blocks_raycasts;
    } else {
      s.alpha *= g->alpha;
      s.blocks_raycasts = s.blocks_raycasts && g->blocks_raycasts;
    }
  }
  // A subtree its groups fade out wholly draws nothing, its masks included.
  if (Visitor::skips_invisible && s.alpha <= 0) return;
  // The first active graphic gives the mask its shape. Without one the mask has no effect, and the
  // children are drawn unmasked.
  Graphic* mask_graphic = nullptr;
  if (n.mask && n.mask->is_active_and_enabled()) {
    for (uint32_t k = n.graphics_begin; k < n.graphics_end; ++k)
      if (tree.graphics[k]->is_active_and_enabled()) {
        mask_graphic = tree.graphics[k];
        break;
      }
  }
  WalkState child = s;
  if (mask_graphic) {
    // The mask's graphic is visited with the outer state, before its own quad is on the stack, so
    // only the masks above apply to it.
    v.mask_begin(*mask_graphic, *n.mask, s, space, masks);
    child.stencil = s.stencil + 1;
    masks.push_back(ui_screen_corners(mask_graphic->rect_transform(), space.camera));
  } else {
    for (uint32_t k = n.graphics_begin; k < n.graphics_end; ++k)
      if (Graphic* g = tree.graphics[k]; g->is_active_and_enabled()) v.graphic(*g, s, space, masks);
  }
  // The clip goes into the children's state alone; this object's own graphics were visited without
  // it.
  if (n.rect_mask && n.rect_mask->is_active_and_enabled() && n.rect) {
    Rect r = bounds_of(ui_screen_corners(*n.rect, space.camera));
    // Nested clips narrow each other, so a child can't show outside a clip further up.
    if (child.has_clip) r = intersect(r, child.clip);
    child.has_clip = true;
    child.clip = r;
    child.clip_index = v.add_clip(r);
  }
  // Stepping by each child's end visits direct children only; the recursion handles what is below
  // them.
  for (uint32_t k = i + 1; k < n.end; k = tree.nodes[k].end) walk(tree, k, false, child, space, masks, v);
  if (mask_graphic) {
    // Closing comes after the whole subtree, and with the inner state, so the visitor knows the
    // depth to undo.
    v.mask_end(child);
    masks.pop_back();
  }
}

// Screen pixels per local unit, measured along the object's x axis: if 100 units span 150 pixels,
// the scale is 1.5.
float pixel_scale_of(const Transform& t, const Camera* cam) {
  const Mat4& m = t.local_to_world();
  const Vec2 a = ui_world_to_screen(Vec3(m * Vec4(0, 0, 0, 1)), cam);
  const Vec2 b = ui_world_to_screen(Vec3(m * Vec4(100, 0, 0, 1)), cam);
  return glm::length(b - a) / 100.0f;
}

// Collects the quads to draw. Mask quads go into the list twice, before the children to write the
// stencil and after them to undo it.
struct DrawVisitor {
  static constexpr bool skips_invisible = true;
  UiDrawList& list;
  Rect screen;
  std::vector<UiQuad>& scratch;
  std::vector<std::vector<UiQuad>>& mask_quads;  // [stencil depth]: the quads of the mask opened there
  size_t open_masks = 0;

  int add_clip(const Rect& r) {
    list.clips.push_back(r);
    return int(list.clips.size()) - 1;
  }

  // The graphic's quads on screen.
  std::vector<UiQuad>& build(Graphic& g, const WalkState& s, const CanvasSpace& space) {
    // The one buffer is refilled for each graphic, so the returned reference holds its quads only
    // until the next build.
    scratch.clear();
    GraphicContext ctx;
    ctx.pixel_scale = pixel_scale_of(g.transform(), space.camera);
    ctx.reference_pixels_per_unit = space.reference_ppu;
    g.populate(scratch, ctx);
    const Mat4& m = g.transform().local_to_world();
    for (UiQuad& q : scratch) {
      // Corners leave populate() in local units on the z = 0 plane and are replaced by screen
      // pixels here.
      for (Vec2& c : q.corners) c = ui_world_to_screen(Vec3(m * Vec4(c, 0, 1)), space.camera);
      q.color.a *= s.alpha;
      q.clip = s.has_clip ? s.clip_index : -1;
      q.stencil_depth = s.stencil;
    }
    return scratch;
  }

  void graphic(Graphic& g, const WalkState& s, const CanvasSpace& space, const std::vector<MaskQuad>&) {
    for (UiQuad& q : build(g, s, space)) {
      if (q.color.a <= 0) continue;
      const Rect b = bounds_of(q.corners);
      const Rect visible = s.has_clip ? intersect(s.clip, screen) : screen;
      // Quads wholly outside the visible area are left out; one that just touches its edge is
      // kept.
      if (b.x > visible.x + visible.width || b.y > visible.y + visible.height || b.x + b.width < visible.x ||
          b.y + b.height < visible.y)
        continue;
      list.quads.push_back(std::move(q));
    }
  }

  void mask_begin(Graphic& g, const Mask& m, const WalkState& s, const CanvasSpace& space, const std::vector<MaskQuad>&) {
    std::vector<UiQuad>& quads = build(g, s, space);
    for (UiQuad& q : quads) {
      // Mask quads are added even when transparent or off screen, unlike those of plain graphics,
      // so that each write has its matching undo.
      q.writes_mask = true;
      if (!m.show_mask_graphic) q.color.a = 0;  // the stencil follows the texture's alpha, not the colour
      list.quads.push_back(q);
    }
    if (mask_quads.size() <= open_masks) mask_quads.resize(open_masks + 1);
    // A copy is kept for each depth, because the children's graphics overwrite the shared buffer
    // before the mask closes.
    mask_quads[open_masks++].assign(quads.begin(), quads.end());
  }

  void mask_end(const WalkState& inner) {
    std::vector<UiQuad>& quads = mask_quads[--open_masks];
    for (UiQuad& q : quads) {
      q.writes_mask = false;
      q.pops_mask = true;
      // The undo works at the depth inside the mask: a mask opened at depth 0 wrote with 0, its
      // children carry 1, and so do these quads.
      q.stencil_depth = inner.stencil;
      q.color.a = 0;
      list.quads.push_back(std::move(q));
    }
    quads.clear();
  }
};

// Collects the graphics under a point in drawing order, so the top-most of a canvas comes last.
struct RaycastVisitor {
  static constexpr bool skips_invisible = false;  // an invisible group may still take pointers
  Vec2 point;
  std::vector<UiHit>& hits;
  std::vector<Rect>& clips;

  int add_clip(const Rect& r) {
    clips.push_back(r);
    return int(clips.size()) - 1;
  }
  void graphic(Graphic& g, const WalkState& s, const CanvasSpace& space, const std::vector<MaskQuad>& masks) {
    if (!g.raycast_target || !s.blocks_raycasts) return;
    if (s.has_clip && !s.clip.contains(point)) return;
    // Masks count by the quad of their rect, so a see-through part of the mask's texture still
    // lets the pointer in.
    for (const auto& m : masks)
      if (!point_in_quad(m, point)) return;
    if (!point_in_quad(ui_screen_corners(g.rect_transform(), space.camera), point)) return;
    hits.push_back({&g, space.canvas, space.camera});
  }
  void mask_begin(Graphic& g, const Mask&, const WalkState& s, const CanvasSpace& space,
                  const std::vector<MaskQuad>& masks) {
    // A mask's graphic can be hit like any other, whether or not it is shown.
    graphic(g, s, space, masks);
  }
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
  // A world space canvas has no place on screen without a camera, so it is neither drawn nor hit.
  if (root->effective_mode() == CanvasRenderMode::world_space && !e.space.camera) e.drawable = false;
  if (root != &c) {
    // A nested canvas drawn on its own still fades and blocks with the groups above it.
    if (Transform* p = c.transform().parent()) {
      // Only alpha and blocking are taken over; the entry starts with no clip and no masks from
      // above.
      const GroupState g = group_state(p->object());
      e.state.alpha = g.alpha;
      e.state.blocks_raycasts = g.blocks_raycasts;
    }
  }
  return e;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), scratch_(std::make_unique<Scratch>()) {
  // The stage calls back into this object, so the destructor must remove it by this token.
  render_token_ = engine_.add_stage(
      Stage::render, [this] { build_draw_list(); }, render_order);
  engine_.service<EventSystem>();  // a UI takes pointers as soon as it exists
}

UiSystem::~UiSystem() {
  engine_.remove_stage(render_token_);
}

uint64_t UiSystem::add_canvas(Canvas& c) {
  canvases_.push_back({Handle<Canvas>(&c), std::make_unique<CanvasTree>()});
  // The number grows with each canvas and settles the order between canvases that are otherwise
  // equal.
  return next_registration_++;
}

void UiSystem::remove_canvas(Canvas& c) {
  // Entries whose canvas no longer exists go at the same time.
  std::erase_if(canvases_, [&](const Registered& r) { return r.canvas.get() == &c || !r.canvas; });
}

const UiSystem::CanvasTree* UiSystem::tree_of(Canvas& c) const {
  for (const Registered& r : canvases_) {
    if (r.canvas.get() != &c) continue;
    // The rebuild happens on first use after a change, so several changes in between cost one
    // rebuild. Trees are held by pointer, so the result stays in place when the canvas list grows.
    if (!r.tree->built || r.tree->version != hierarchy_version()) r.tree->rebuild(c.object());
    return r.tree.get();
  }
  return nullptr;  // every attached canvas is registered
}

std::vector<Canvas*> UiSystem::draw_order() const {
  std::vector<Canvas*> out;
  draw_order(out);
  return out;
}

void UiSystem::draw_order(std::vector<Canvas*>& out) const {
  out.clear();
  for (const Registered& r : canvases_) {
    Canvas* c = r.canvas.get();
    if (!c || !live_canvas(*c)) continue;
    // Other nested canvases are drawn as part of the walk of the canvas above them.
    if (c->root_canvas() == c || c->override_sorting) out.push_back(c);
  }
  // Screen overlays sort after all the rest and so are drawn on top, whatever their sorting order.
  auto group = [](Canvas* c) { return c->root_canvas()->effective_mode() == CanvasRenderMode::screen_overlay ? 1 : 0; };
  auto before = [&](Canvas* a, Canvas* b) {
    const int ga = group(a), gb = group(b);
    if (ga != gb) return ga < gb;
    if (a->sorting_order != b->sorting_order) return a->sorting_order < b->sorting_order;
    // Registration numbers differ, so two canvases never tie and the order stays the same from
    // frame to frame.
    return a->registration() < b->registration();
  };
  // An insertion sort: a handful of canvases, and unlike std::stable_sort it
  // needs no buffer, so a frame's draw order allocates nothing.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

void UiSystem::update_layout() {
  const Screen& screen = engine_.service<Screen>();
  const Vec2 size(float(screen.width), float(screen.height));
  for (size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i].canvas.get();
    // Nested canvases are nodes in their root's tree and are laid out with it.
    if (!c || !live_canvas(*c) || c->root_canvas() != c) continue;
    c->fit_to_screen(size);
    // Parents before children; a subtree below an object without a rect is not laid out.
    const CanvasTree* tree = tree_of(*c);
    if (!tree) continue;
    std::vector<Rect>& rects = scratch_->rects;
    // Old values may remain here, but a parent's rect is written before a child reads it, since
    // subtrees without a rect are skipped.
    rects.resize(tree->nodes.size());
    for (uint32_t k = 0; k < tree->nodes.size();) {
      const UiNode& n = tree->nodes[k];
      if (!n.rect) {
        k = n.end;
        continue;
      }
      // The root has no parent node, so it uses the form without a parent rect.
      rects[k] = k == 0 ? n.rect->apply_own_layout() : n.rect->apply_own_layout(rects[n.parent]);
      ++k;
    }
  }
}

void UiSystem::build_draw_list() {
  // Must come first: the walk reads corners and transforms that layout sets.
  update_layout();
  list_.clear();
  const Screen& screen = engine_.service<Screen>();
  Scratch& sc = *scratch_;
  DrawVisitor v{list_, Rect{0, 0, float(screen.width), float(screen.height)}, sc.quads, sc.mask_quads};
  draw_order(sc.draw_order);
  for (Canvas* c : sc.draw_order) {
    Entry e = entry_for(*c);
    const CanvasTree* tree = tree_of(*c);
    if (!e.drawable || !tree) continue;
    sc.masks.clear();
    walk(*tree, 0, true, e.state, e.space, sc.masks, v);
  }
}

std::vector<UiHit> UiSystem::raycast(Vec2 screen) const {
  std::vector<UiHit> out;
  raycast(screen, out);
  return out;
}

void UiSystem::raycast(Vec2 screen, std::vector<UiHit>& out) const {
  out.clear();
  Scratch& sc = *scratch_;
  draw_order(sc.raycast_order);
  // Canvases are taken front to back, the reverse of drawing.
  for (auto it = sc.raycast_order.rbegin(); it != sc.raycast_order.rend(); ++it) {
    Entry e = entry_for(**it);
    const CanvasTree* tree = tree_of(**it);
    if (!e.drawable || !tree) continue;
    // Marks where this canvas' hits begin, so that only they are reversed. If the front canvas
    // yields C and the one behind draws A then B, the result is C, B, A.
    const size_t first = out.size();
    sc.masks.clear();
    sc.clips.clear();
    RaycastVisitor v{screen, out, sc.clips};
    walk(*tree, 0, true, e.state, e.space, sc.masks, v);
    std::reverse(out.begin() + std::ptrdiff_t(first), out.end());  // top-most first
  }
}

}  // namespace engine
