/*
 * Turns registered components into one FrameData per frame for the backend. Components sit in
 * pointer lists and store their own list index, so joining and leaving need no search. render()
 * steps the simulated renderers, clears frame_, gathers the lights, then adds one pass per enabled
 * camera and, when there are UI quads, a last pass for them. Renderers write through a
 * FrameBuilder into frame_, which keeps its contents until the next render(), so draw_order() and
 * the statistics can be read afterwards.
 */
#include "engine/render/graphics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/view.h"

namespace engine {

namespace {
// Stores the position in the item itself, so list_remove() can find it at once. The list holds a
// plain pointer and does not own the item, which must leave before it is destroyed.
template <class T>
void list_add(std::vector<T*>& list, T& item, int& index) {
  index = int(list.size());
  list.push_back(&item);
}

// Swap-remove; `index_of` finds the index field of the element that moves.
template <class T, class F>
void list_remove(std::vector<T*>& list, int& index, F index_of) {
  // An index outside the list means the item is not in it. Removal then only resets the index, so
  // a second call does no harm.
  if (index < 0 || size_t(index) >= list.size()) {
    index = -1;
    return;
  }
  T* last = list.back();
  list[size_t(index)] = last;
  // Removing index 1 from A, B, C, D gives A, D, C, and D now stores 1. If the item is itself the
  // last one, this writes the item's own index, so the reset to -1 has to come afterwards.
  index_of(*last) = index;
  list.pop_back();
  index = -1;
}

// Boxes are x, y, width, height. Sizes stop at zero when the boxes do not meet: {0, 0, 10, 10}
// with {20, 0, 5, 5} gives {20, 0, 0, 5}.
std::array<int, 4> intersect(const std::array<int, 4>& a, const std::array<int, 4>& b) {
  const int x0 = std::max(a[0], b[0]), y0 = std::max(a[1], b[1]);
  const int x1 = std::min(a[0] + a[2], b[0] + b[2]), y1 = std::min(a[1] + a[3], b[1] + b[3]);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

StencilOp stencil_for(MaskInteraction m) {
  switch (m) {
    case MaskInteraction::visible_inside_mask: return StencilOp::inside_mask;
    case MaskInteraction::visible_outside_mask: return StencilOp::outside_mask;
    default: return StencilOp::none;
  }
}
}  // namespace

// Screen's size is read once here; later changes have to come through set_frame_size(). The stage
// callback captures this, so the destructor must take the stage out again.
Graphics::Graphics(Engine& engine) : engine_(engine), backend_(std::make_unique<NullRenderer>()) {
  const Screen& s = engine_.service<Screen>();
  frame_w_ = s.width;
  frame_h_ = s.height;
  stage_token_ = engine_.add_stage(Stage::render, [this] { render(); }, render_order);
}

Graphics::~Graphics() { engine_.remove_stage(stage_token_); }

// A null argument becomes a fresh NullRenderer, so backend_ always points to something and the
// other methods use it without a check.
void Graphics::set_backend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderer>();
}

void Graphics::set_frame_size(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::warning("render", "frame size must be positive");
    return;
  }
  frame_w_ = width;
  frame_h_ = height;
}

// --- Registration ---

void Graphics::add_renderer(Renderer& r) {
  list_add(renderers_, r, r.registry_index_);
  // Serials only rise and are shared by renderers and cameras. They settle ties when sorting,
  // because swap-removal makes the position in a list say nothing about age.
  r.serial_ = next_serial_++;
  // wants_simulation() is asked only at this point. A renderer whose answer changes later has to
  // be removed and added again to be stepped.
  if (r.wants_simulation()) list_add(simulated_, r, r.simulation_index_);
}

void Graphics::remove_renderer(Renderer& r) {
  list_remove(renderers_, r.registry_index_, [](Renderer& x) -> int& { return x.registry_index_; });
  if (r.simulation_index_ >= 0)
    list_remove(simulated_, r.simulation_index_, [](Renderer& x) -> int& { return x.simulation_index_; });
}

void Graphics::add_camera(Camera& c) {
  list_add(cameras_, c, c.registry_index_);
  c.serial_ = next_serial_++;
}

void Graphics::remove_camera(Camera& c) {
  list_remove(cameras_, c.registry_index_, [](Camera& x) -> int& { return x.registry_index_; });
}

// Brings the list in line with `listed`. A negative index marks a light outside the list, so
// repeating a call with the same value changes nothing. The two overloads below work the same way.
void Graphics::sync_listed(Light& l, bool listed) {
  if (listed && l.registry_index_ < 0) list_add(lights_, l, l.registry_index_);
  if (!listed && l.registry_index_ >= 0)
    list_remove(lights_, l.registry_index_, [](Light& x) -> int& { return x.registry_index_; });
}

void Graphics::sync_listed(SpriteMask& m, bool listed) {
  if (listed && m.registry_index_ < 0) list_add(masks_, m, m.registry_index_);
  if (!listed && m.registry_index_ >= 0)
    list_remove(masks_, m.registry_index_, [](SpriteMask& x) -> int& { return x.registry_index_; });
}

void Graphics::sync_listed(RectMask& m, bool listed) {
  if (listed && m.registry_index_ < 0) list_add(rect_masks_, m, m.registry_index_);
  if (!listed && m.registry_index_ >= 0)
    list_remove(rect_masks_, m.registry_index_, [](RectMask& x) -> int& { return x.registry_index_; });
}

// --- Frames ---

void Graphics::simulate_all() {
  const Time& t = engine_.time();
  const float dt = t.delta_time(), udt = t.unscaled_delta_time();
  // A step may take renderers out of the list (a particle system's stop action
  // deactivating its object): walk a copy and skip whatever has left.
  simulating_.assign(simulated_.begin(), simulated_.end());
  for (Renderer* r : simulating_)
    if (r->simulation_index_ >= 0) r->step_simulation(dt, udt);
}

std::vector<Camera*> Graphics::cameras_in_order() const {
  std::vector<Camera*> out;
  cameras_in_order(out);
  return out;
}

void Graphics::cameras_in_order(std::vector<Camera*>& out) const {
  out.clear();
  for (Camera* c : cameras_)
    if (c->enabled) out.push_back(c);
  // Cameras drawing into textures go first, so the screen's cameras can show their pictures.
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    // A texture camera at depth 5 still comes before a screen camera at depth -1, as depth is
    // compared only within each group. Equal depths fall back to the order of registration.
    const bool ta = a->target_texture != nullptr, tb = b->target_texture != nullptr;
    if (ta != tb) return ta;
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->serial_ < b->serial_;
  });
}

void Graphics::gather_lights() {
  LightSet& ls = frame_.lights;
  ls = {};
  for (Light* l : lights_) {
    // Once max_lights is reached, further lights are dropped by their place in the list, not by
    // distance or brightness.
    if (!l->enabled || ls.count >= LightSet::max_lights) continue;
    const int i = ls.count++;
    const Transform& t = l->transform();
    // The fourth component tells the kinds apart: 0 for a direction, 1 for a position. The
    // direction points towards the light, hence the negated forward.
    ls.position[size_t(i)] = l->type == LightType::directional ? Vec4(-t.forward(), 0) : Vec4(t.position(), 1);
    ls.color[size_t(i)] = Vec3(l->color) * l->intensity;
    ls.range[size_t(i)] = std::max(l->range, 1e-3f);
    ls.specular[size_t(i)] = 1;
  }
  // A single enabled scene light replaces the whole default rig, its ambient colour included.
  if (ls.count > 0) {
    ls.ambient = Vec3(ambient_light);
    return;
  }
  // The default rig: a warm key from the upper left (in front of the scene), a
  // cool fill from the lower right, and about 30 % ambient.
  ls.count = 2;
  ls.position[0] = Vec4(glm::normalize(Vec3(-0.55f, 0.75f, -0.65f)), 0);
  ls.color[0] = Vec3(1.0f, 0.93f, 0.82f) * 0.85f;
  ls.specular[0] = 1;
  ls.position[1] = Vec4(glm::normalize(Vec3(0.7f, -0.2f, -0.55f)), 0);
  ls.color[1] = Vec3(0.62f, 0.74f, 1.0f) * 0.32f;
  ls.specular[1] = 0.1f;  // the fill shapes, the key shines
  ls.ambient = Vec3(0.31f, 0.30f, 0.33f);
}

// Climbs from the renderer's own transform to the root and stops at the first enabled RectMask, so
// the nearest one decides and those further up are not combined with it. Returns an index into
// pass.clips, or -1 for no clipping. Renderers under the same mask share one entry through
// clip_cache_, which is valid for one camera pass only.
int Graphics::clip_for(Renderer& r, FramePass& pass, const ViewInfo& view, const Mat4& to_pixels) {
  if (rect_masks_.empty()) return -1;
  for (const Transform* t = &r.transform(); t; t = t->parent()) {
    for (RectMask* m : rect_masks_) {
      if (!m->enabled || &m->transform() != t) continue;
      for (auto& [mask, index] : clip_cache_)
        if (mask == m) return index;
      // The mask's rectangle on screen, as a scissor box around its corners.
      const Mat4 mvp = to_pixels * view.view_projection * m->transform().local_to_world();
      const Rect& rc = m->rect;
      Vec2 lo(1e9f), hi(-1e9f);
      for (Vec2 c : {Vec2(rc.x, rc.y), Vec2(rc.x + rc.width, rc.y), Vec2(rc.x + rc.width, rc.y + rc.height),
                     Vec2(rc.x, rc.y + rc.height)}) {
        const Vec4 p = mvp * Vec4(c, 0, 1);
        // Dividing after to_pixels is correct because its translation was multiplied by w too. A w
        // of 0 skips the division.
        const Vec2 s = p.w != 0 ? Vec2(p) / p.w : Vec2(p);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
      }
      // Rounds outwards so that no partly covered pixel is lost: corners at 10.4 and 20.2 give x
      // 10 and width 11, which ends at 21.
      const std::array<int, 4> box{int(std::floor(lo.x)), int(std::floor(lo.y)), int(std::ceil(hi.x - std::floor(lo.x))),
                                   int(std::ceil(hi.y - std::floor(lo.y)))};
      pass.clips.push_back(intersect(box, pass.viewport));
      const int index = int(pass.clips.size()) - 1;
      clip_cache_.emplace_back(m, index);
      return index;
    }
  }
  return -1;
}

void Graphics::build_camera_pass(Camera& cam) {
  FramePass& pass = frame_.add_pass();
  pass.camera = &cam;
  pass.target = cam.target_texture;
  const Screen& screen = engine_.service<Screen>();
  const float tw = float(pass.target ? pass.target->width() : frame_w_);
  const float th = float(pass.target ? pass.target->height() : frame_h_);
  // Camera rectangles are in Screen pixels for the main frame, but in the texture's own pixels for
  // a target. The scale below is therefore 1 for textures.
  const float sw = pass.target ? tw : float(screen.width), sh = pass.target ? th : float(screen.height);
  const Rect pr = cam.pixel_rect();
  const float sx = sw > 0 ? tw / sw : 1, sy = sh > 0 ? th / sh : 1;
  // Rounds the edges, not the sizes, so that neighbouring cameras share an edge. With a screen
  // 1002 wide and a frame 501 wide, two halves become 0 to 251 and 251 to 501; rounding each width
  // of 250.5 would give 502 in total.
  const int x0 = int(std::lround(pr.x * sx)), y0 = int(std::lround(pr.y * sy));
  const int x1 = int(std::lround((pr.x + pr.width) * sx)), y1 = int(std::lround((pr.y + pr.height) * sy));
  pass.viewport = intersect({x0, y0, x1 - x0, y1 - y0}, {0, 0, int(tw), int(th)});
  const ViewInfo view = ViewInfo::from_camera(cam, float(pass.viewport[3]));
  // Without solid_color the colour already in the target stays; only CameraClear::nothing keeps
  // the depth as well.
  pass.clear_color = cam.clear_flags == CameraClear::solid_color;
  pass.clear_depth = cam.clear_flags != CameraClear::nothing;
  pass.clear_value = cam.clear_color;
  pass.view_projection = view.view_projection;
  pass.camera_position = view.position;
  clip_cache_.clear();
  // Clip space to target pixels, for scissor boxes.
  const auto& vp = pass.viewport;
  // The scale applies first, then the move to the viewport's centre. For a viewport at x 100 and
  // 200 wide, -1 maps to 100 and 1 to 300.
  const Mat4 to_pixels = glm::translate(Mat4(1.0f), Vec3(float(vp[0]) + float(vp[2]) * 0.5f, float(vp[1]) + float(vp[3]) * 0.5f, 0)) *
                         glm::scale(Mat4(1.0f), Vec3(float(vp[2]) * 0.5f, float(vp[3]) * 0.5f, 1));

  // Cull, then sort: opaque front to back, the rest back to front within layers and orders.
  items_.clear();
  bool any_masked = false;
  for (Renderer* r : renderers_) {
    if (!r->enabled) continue;
    const int layer = r->object().layer();
    // Layer 5 is tested against bit 5 of the mask. Layers outside 0 to 31 have no bit and are not
    // filtered, which also keeps the shift within range.
    if (layer >= 0 && layer < 32 && !((cam.culling_mask >> unsigned(layer)) & 1u)) continue;
    const Bounds b = r->bounds();
    if (!view.sees(b)) continue;
    items_.push_back({r->opaque(), r->sorting_layer, r->sorting_order, view.depth_of(b.center), r->serial_, r});
    any_masked |= r->mask_interaction != MaskInteraction::none;
  }
  // Opaque items ignore layer and order. For the others these outrank depth: a layer 1 sprite at
  // depth 9 is drawn over a layer 0 sprite at depth 1. The serial fixes the order of equal items,
  // which std::sort would otherwise leave open.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.opaque != b.opaque) return a.opaque;
    if (a.opaque) return a.depth != b.depth ? a.depth < b.depth : a.serial < b.serial;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.serial < b.serial;
  });

  FrameBuilder out(frame_, pass, &view);
  // Masks go in before the renderers because those test the stencil written here. The loop is
  // skipped when no renderer that passed culling asks for a mask.
  if (any_masked) {
    for (SpriteMask* m : masks_) {
      if (!m->enabled || !m->sprite || !m->sprite->texture) continue;
      const int layer = m->object().layer();
      if (layer >= 0 && layer < 32 && !((cam.culling_mask >> unsigned(layer)) & 1u)) continue;
      if (!view.sees(m->bounds())) continue;
      const Sprite& s = *m->sprite;
      const Rect r = m->local_rect(), px = s.pixel_rect();
      const float tw2 = float(std::max(s.texture->width(), 1)), th2 = float(std::max(s.texture->height(), 1));
      const Mat4& w = m->transform().local_to_world();
      const Vec3 c[4] = {Vec3(w * Vec4(r.x, r.y, 0, 1)), Vec3(w * Vec4(r.x + r.width, r.y, 0, 1)),
                         Vec3(w * Vec4(r.x + r.width, r.y + r.height, 0, 1)), Vec3(w * Vec4(r.x, r.y + r.height, 0, 1))};
      // The sprite's pixel rectangle as a fraction of its texture: 32 by 32 pixels at (64, 0) in a
      // 128 by 64 texture gives u 0.5 to 0.75 and v 0 to 0.5.
      const float u0 = px.x / tw2, v0 = px.y / th2, u1 = (px.x + px.width) / tw2, v1 = (px.y + px.height) / th2;
      const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      // The 1 must match the value passed with stencil_for() below, and -1 leaves the mask quad
      // unclipped.
      out.set_state(StencilOp::write_mask, 1, -1, m->alpha_cutoff);
      out.quad(m->sprite->texture, BlendMode::alpha, c, uv, 0xffffffffu);
    }
  }
  for (const Item& it : items_) {
    Renderer& r = *it.renderer;
    out.set_state(stencil_for(r.mask_interaction), 1, clip_for(r, pass, view, to_pixels));
    // Compares commands and indices together, so a renderer that only adds indices to an existing
    // command still counts as drawn. One that adds neither stays out of pass.order and keeps its
    // old drawn_frame_.
    const size_t before = pass.commands.size() + frame_.indices.size();
    r.draw(out);
    if (pass.commands.size() + frame_.indices.size() != before) {
      r.drawn_frame_ = frames_;
      pass.order.push_back(&r);
    }
  }
  // Summed over the cameras, so a renderer drawn by two of them counts twice.
  stats_.visible_renderers += int(pass.order.size());
}

void Graphics::build_ui_pass(const UiDrawList& list) {
  FramePass& pass = frame_.add_pass();
  pass.viewport = {0, 0, frame_w_, frame_h_};
  // Colour is kept so the UI lands on top of the cameras' picture, and depth is cleared so the
  // scene cannot hide it.
  pass.clear_color = false;
  pass.clear_depth = true;
  const Screen& screen = engine_.service<Screen>();
  const float sw = float(std::max(screen.width, 1)), sh = float(std::max(screen.height, 1));
  pass.view_projection = glm::ortho(0.0f, sw, 0.0f, sh, -1.0f, 1.0f);
  const float sx = float(frame_w_) / sw, sy = float(frame_h_) / sh;
  // Quads stay in Screen units, but clips need frame pixels. At a scale of 2, a clip from 10.25 to
  // 15.25 becomes 20 to 31. Each list clip gets an entry, even an empty one, because q.clip
  // indexes pass.clips directly.
  for (const Rect& c : list.clips) {
    const int x0 = int(std::floor(c.x * sx)), y0 = int(std::floor(c.y * sy));
    const int x1 = int(std::ceil((c.x + c.width) * sx)), y1 = int(std::ceil((c.y + c.height) * sy));
    pass.clips.push_back(intersect({x0, y0, x1 - x0, y1 - y0}, pass.viewport));
  }
  bool masked = false;
  // One quad that uses the stencil makes the ordinary quads of the whole list test it, each at its
  // own depth.
  for (const UiQuad& q : list.quads) masked |= q.writes_mask || q.pops_mask || q.stencil_depth > 0;
  ViewInfo view;
  view.forward = Vec3(0, 0, 1);
  FrameBuilder out(frame_, pass, &view);
  for (const UiQuad& q : list.quads) {
    StencilOp op = masked ? StencilOp::ui_test : StencilOp::none;
    if (q.writes_mask) op = StencilOp::ui_push;
    if (q.pops_mask) op = StencilOp::ui_pop;
    // Invisible quads are dropped, except mask quads: leaving one out would break the pairing of
    // pushes and pops.
    if (!q.writes_mask && !q.pops_mask && q.color.a <= 0) continue;  // mask quads draw into the stencil only
    const int clip = q.clip >= 0 && size_t(q.clip) < pass.clips.size() ? q.clip : -1;
    // The depth is clamped before the cast, which would otherwise wrap 256 round to 0.
    out.set_state(op, uint8_t(std::clamp(q.stencil_depth, 0, 255)), clip, op == StencilOp::ui_push || op == StencilOp::ui_pop ? 0.01f : 0.0f);
    const Vec3 c[4] = {Vec3(q.corners[0], 0), Vec3(q.corners[1], 0), Vec3(q.corners[2], 0), Vec3(q.corners[3], 0)};
    out.quad(q.texture, BlendMode::alpha, c, q.uvs.data(), pack_rgba8(q.color), q.alpha_is_coverage);
  }
  stats_.ui_quads = int(list.quads.size());
}

void Graphics::render() {
  // Counted up first, so a renderer drawn in this call ends with drawn_frame_ equal to frames_.
  ++frames_;
  // Has to finish before any pass is built, since a step can change which renderers are
  // registered.
  if (simulate) simulate_all();
  frame_.clear();
  frame_.width = frame_w_;
  frame_.height = frame_h_;
  frame_.background = background;
  stats_ = {};
  gather_lights();
  cameras_in_order(frame_cameras_);
  for (Camera* c : frame_cameras_) build_camera_pass(*c);
  const UiDrawList& ui = ui_source_ ? *ui_source_ : own_ui_;
  if (!ui.quads.empty()) build_ui_pass(ui);
  stats_.cameras = 0;
  for (size_t i = 0; i < frame_.pass_count(); ++i) {
    const FramePass& p = frame_.pass(i);
    if (p.camera) ++stats_.cameras;
    for (const DrawCommand& c : p.commands) {
      ++stats_.draw_commands;
      if (c.kind == DrawCommand::Kind::mesh)
        ++stats_.mesh_draws;
      else
        ++stats_.sprite_batches;
    }
  }
  stats_.vertices = int(frame_.vertices.size());
  // Reset before the early return below, so a request never carries over to a later frame.
  const bool requested = std::exchange(draw_requested_, false);
  // With submission off, one pass that targets a texture is enough to send the whole frame, its
  // other passes included.
  if (!submit_frames && !requested) {
    bool into_texture = false;
    for (size_t i = 0; i < frame_.pass_count(); ++i) into_texture = into_texture || frame_.pass(i).target != nullptr;
    if (!into_texture) return;
  }
  backend_->render(frame_);
}

// Returns a copy, which is empty when the camera had no pass in the last frame.
std::vector<const Renderer*> Graphics::draw_order(const Camera& camera) const {
  for (size_t i = 0; i < frame_.pass_count(); ++i)
    if (frame_.pass(i).camera == &camera) return frame_.pass(i).order;
  return {};
}

bool Graphics::read_frame(Image& out) { return backend_->read_frame(out); }

bool Graphics::save_screenshot(const std::string& path) {
  Image img;
  if (!read_frame(img)) {
    Log::warning("render", "no screenshot: the " + std::string(backend_->name()) + " renderer draws no pixels");
    return false;
  }
  return write_png(img, path, true);
}

bool Graphics::read_pixels(const RenderTexture& target, Image& out) { return backend_->read_target(target, out); }

bool Graphics::capture_frame(Texture& into) {
  if (!backend_->read_frame(capture_scratch_) || capture_scratch_.empty()) return false;
  Image& px = into.pixels();
  // At equal sizes the buffers trade places and no pixels are copied; the texture's old buffer
  // stays behind in the scratch image. Otherwise the whole image is assigned, so the size changes
  // with it.
  if (px.width == capture_scratch_.width && px.height == capture_scratch_.height)
    px.rgba.swap(capture_scratch_.rgba);
  else
    px = capture_scratch_;
  into.mark_all_dirty();
  return true;
}

}  // namespace engine
