/*
 * Keeps one byte of coverage per mask texel over a picture and shows the art with its alpha
 * multiplied by that coverage. Prepare measures the picture, builds the buffers and swaps in a
 * texture of the mask's own. Each update then turns input into a stroke, from screen points to
 * picture pixels to mask texels, and stamps the brush along it; late_update uploads the texels
 * that changed. A running sum of coverage gives the progress without a rescan. EraseProgress
 * watches the mask's changed flag and passes the progress on to its listeners.
 */
#include "kit/erase_mask.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "kit/erase_stamp.h"

namespace kit {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr const char* kMaskTag = "EraseMask";

// The picture's art: a copy of its texture's pixels (a sprite's own rectangle).
engine::Image copy_art(const engine::Texture& tex, engine::Rect r) {
  const int x0 = int(r.x), y0 = int(r.y);
  const int w = std::max(1, int(r.width)), h = std::max(1, int(r.height));
  engine::Image out(w, h);
  const engine::Image& src = tex.image();
  for (int y = 0; y < h; ++y) {
    // Clamping repeats the edge pixels where the rectangle reaches past the texture. An image
    // without pixels still fails the contains test below.
    const int sy = std::clamp(y0 + y, 0, std::max(0, src.height - 1));
    for (int x = 0; x < w; ++x) {
      const int sx = std::clamp(x0 + x, 0, std::max(0, src.width - 1));
      if (!src.contains(sx, sy)) continue;
      const uint8_t* p = &src.rgba[(size_t(sy) * size_t(src.width) + size_t(sx)) * 4];
      std::copy(p, p + 4, &out.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]);
    }
  }
  return out;
}

}  // namespace

EraseBrushPtr EraseBrush::soft_round(int diameter, float soft_edge) {
  auto b = std::make_shared<EraseBrush>();
  b->width = b->height = std::max(1, diameter);
  b->alpha.resize(size_t(b->width) * size_t(b->height));
  const float r = float(b->width) * 0.5f;
  // The lower limit keeps the division by edge defined for a hard brush.
  const float edge = std::clamp(soft_edge, 0.001f, 1.0f) * r;
  for (int y = 0; y < b->height; ++y)
    for (int x = 0; x < b->width; ++x) {
      const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
      // The alpha falls smoothly from the inner edge to the rim. With a diameter of 32 and
      // soft_edge 0.5, r is 16 and edge is 8, so distance 12 gives t = 0.5 and a stored byte of
      // 128.
      const float t = std::clamp((r - d) / edge, 0.0f, 1.0f);
      b->alpha[size_t(y) * size_t(b->width) + size_t(x)] = uint8_t(t * t * (3 - 2 * t) * 255.0f + 0.5f);
    }
  return b;
}

EraseBrushPtr EraseBrush::from_image(const engine::Image& img) {
  auto b = std::make_shared<EraseBrush>();
  b->width = std::max(1, img.width);
  b->height = std::max(1, img.height);
  // Only the image's alpha channel is used. An empty image leaves a single zero texel, a brush
  // that stamps nothing.
  b->alpha.assign(size_t(b->width) * size_t(b->height), 0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      b->alpha[size_t(y) * size_t(b->width) + size_t(x)] =
          img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3];
  return b;
}

// A copy is a new mask on the same picture settings: it builds its own buffers.
EraseMask::EraseMask(const EraseMask& o)
    : Cloneable(o),
      MainCamera(o.MainCamera),
      Surface(o.Surface),
      RenderTextureQuality(o.RenderTextureQuality),
      Eraser(o.Eraser),
      BrushScale(o.BrushScale),
      InputEnabled(o.InputEnabled),
      isPaint(o.isPaint),
      isPowerWash(o.isPowerWash),
      isGrassCut(o.isGrassCut),
      isCook(o.isCook),
      PowerWashManager(o.PowerWashManager),
      GrassCutManager(o.GrassCutManager),
      roller(o.roller),
      eProgress(o.eProgress),
      ProgressOpaqueOnly(o.ProgressOpaqueOnly),
      WorksUnderUi(o.WorksUnderUi),
      mode_(o.mode_) {}

// Does its work once and is cheap to call again, so the drawing methods call it first. A picture
// without a usable component sets failed_, which blocks further tries until ResetRenderTexture; a
// component not yet attached may simply try again later.
bool EraseMask::Prepare() {
  if (ready_) return true;
  if (failed_ || !attached()) return false;
  engine::Transform* surface = Surface ? Surface.get() : &transform();
  // Written back because screen_to_picture reads Surface directly.
  Surface = surface;
  engine::Object& pic = surface->object();
  const engine::TexturePtr* art_tex = nullptr;
  engine::Rect art_rect;
  auto* sprite = pic.get_component<engine::SpriteRenderer>();
  auto* mesh = sprite ? nullptr : pic.get_component<engine::MeshRenderer>();
  auto* rt = (sprite || mesh) ? nullptr : pic.get_component<engine::RectTransform>();
  if (sprite) {
    local_rect_ = sprite->local_rect();
    if (sprite->sprite && sprite->sprite->texture) {
      art_tex = &sprite->sprite->texture;
      art_rect = sprite->sprite->pixel_rect();
    }
    // Without art the size is 100 pixels per local unit, so a 2 by 1.5 rectangle counts as 200 by
    // 150.
    image_size_ = art_tex ? glm::ivec2(int(art_rect.width), int(art_rect.height))
                          : glm::ivec2(int(local_rect_.width * 100), int(local_rect_.height * 100));
  } else if (mesh) {
    const engine::Bounds b = mesh->bounds();
    // The extents are divided by the scale to bring them into local units, and the floor keeps a
    // flattened axis from dividing by zero.
    const Vec3 s = glm::max(glm::abs(surface->lossy_scale()), Vec3(1e-6f));
    const Vec3 c = surface->inverse_transform_point(b.center);
    local_rect_ = {c.x - b.extents.x / s.x, c.y - b.extents.y / s.y, b.size().x / s.x, b.size().y / s.y};
    if (auto m = mesh->shared_material(); m && m->texture) {
      art_tex = &m->texture;
      art_rect = {0, 0, float(m->texture->width()), float(m->texture->height())};
      image_size_ = {m->texture->width(), m->texture->height()};
    } else {
      image_size_ = {int(local_rect_.width * 100), int(local_rect_.height * 100)};
    }
  } else if (rt) {
    local_rect_ = rt->rect();
    auto* canvas = pic.get_component_in_parent<engine::Canvas>();
    if (canvas) canvas = canvas->root_canvas();
    overlay_ = canvas && canvas->effective_mode() == engine::CanvasRenderMode::screen_overlay;
    // On an overlay canvas world units are screen pixels, so the scale is applied to get the size
    // on screen; other canvases keep the rectangle's own units.
    const Vec3 s = overlay_ ? glm::abs(surface->lossy_scale()) : Vec3(1.0f);
    image_size_ = {int(local_rect_.width * s.x), int(local_rect_.height * s.y)};
    if (auto* img = pic.get_component<engine::UiImage>(); img && img->sprite && img->sprite->texture) {
      art_tex = &img->sprite->texture;
      art_rect = img->sprite->pixel_rect();
    } else if (auto* raw = pic.get_component<engine::RawImage>(); raw && raw->texture) {
      art_tex = &raw->texture;
      art_rect = {0, 0, float(raw->texture->width()), float(raw->texture->height())};
    }
  } else {
    engine::Log::error(kMaskTag, "Can't find Renderer or RectTransform Component!");
    failed_ = true;
    return false;
  }
  // Later conversions divide by this size, so neither side may be zero.
  image_size_ = glm::max(image_size_, glm::ivec2(1));
  // With a divisor of 4, a 512 by 300 picture gets a mask of 128 by 75 texels.
  divisor_ = quality_divisor(RenderTextureQuality);
  // A picture smaller than the divisor still gets one texel.
  mask_w_ = std::max(1, image_size_.x / divisor_);
  mask_h_ = std::max(1, image_size_.y / divisor_);
  cov_.assign(size_t(mask_w_) * size_t(mask_h_), 0);
  // A span whose start is not below its end means a clean row, so zeros mark all rows clean.
  dirty_rows_.assign(size_t(mask_h_), glm::ivec2(0));
  dirty_x0_ = dirty_x1_ = 0;
  sum_ = 0;

  if (art_tex) {
    // art_ keeps the unmasked pixels; shown_ is recomputed from it, so the alpha is not multiplied
    // twice.
    art_ = copy_art(**art_tex, art_rect);
    engine::Image shown = art_;
    // The shown copy starts fully transparent to agree with the zeroed coverage.
    for (size_t i = 3; i < shown.rgba.size(); i += 4) shown.rgba[i] = 0;
    shown_ = engine::Texture::make(std::move(shown), (*art_tex)->name() + " (mask)");
    shown_->filter = (*art_tex)->filter;
    if (sprite) {
      // The sprite is copied before its texture changes, because other objects may hold the same
      // sprite through the shared pointer.
      auto s = std::make_shared<engine::Sprite>(*sprite->sprite);
      s->texture = shown_;
      // The old rectangle placed the sprite within its former texture; shown_ holds just those
      // pixels, so that offset no longer applies.
      s->rect = {};
      sprite->sprite = std::move(s);
    } else if (mesh) {
      mesh->material().texture = shown_;
    } else if (auto* img = pic.get_component<engine::UiImage>(); img && img->sprite) {
      auto s = std::make_shared<engine::Sprite>(*img->sprite);
      s->texture = shown_;
      s->rect = {};
      img->sprite = std::move(s);
    } else if (auto* raw = pic.get_component<engine::RawImage>()) {
      raw->texture = shown_;
    }
  }

  // Which texels count towards the progress.
  counted_.clear();
  counted_n_ = uint64_t(mask_w_) * uint64_t(mask_h_);
  if (ProgressOpaqueOnly && !art_.empty()) {
    counted_.assign(cov_.size(), 0);
    counted_n_ = 0;
    for (int y = 0; y < mask_h_; ++y)
      for (int x = 0; x < mask_w_; ++x) {
        // Each mask texel is judged by one art pixel: with art 200 wide and a mask 50 wide, texel
        // 10 looks at column 40. The 64-bit product avoids overflow on large pictures.
        const int ax = std::min(art_.width - 1, int(int64_t(x) * art_.width / mask_w_));
        const int ay = std::min(art_.height - 1, int(int64_t(y) * art_.height / mask_h_));
        // Pixels less than about half opaque are left out, so transparent margins need no erasing
        // to reach full progress.
        if (art_.rgba[(size_t(ay) * size_t(art_.width) + size_t(ax)) * 4 + 3] >= 128) {
          counted_[size_t(y) * size_t(mask_w_) + size_t(x)] = 0xFF;
          ++counted_n_;
        }
      }
  }
  ready_ = true;
  // The whole mask starts dirty so that the first Upload writes the full picture.
  grow_dirty(0, 0, mask_w_, mask_h_);
  return true;
}

uint8_t EraseMask::progress_byte() const {
  if (!ready_ || counted_n_ == 0) return 0;
  // The mean coverage of the counted texels, rounded to nearest: a sum of 510 over 4 texels is
  // 127.5 and gives (510 + 2) / 4 = 128.
  return uint8_t((sum_ + counted_n_ / 2) / counted_n_);
}

void EraseMask::set_all(uint8_t v) {
  if (!Prepare()) return;
  std::fill(cov_.begin(), cov_.end(), v);
  // Uncounted texels are filled too but stay out of the sum, so it follows directly without a
  // scan.
  sum_ = uint64_t(v) * counted_n_;
  clear_pending_ = false;  // a fill or clear made after a pending clear wins
  changed_ = true;
  grow_dirty(0, 0, mask_w_, mask_h_);
}

void EraseMask::FillInstantly() {
  set_all(255);
}
void EraseMask::ClearInstantly() {
  set_all(0);
}

// Only asks for a clear. draw_stroke carries it out at the next update, ahead of that frame's
// stamps, and Upload holds back until then; ClearInstantly changes the coverage at once.
void EraseMask::Clear() {
  clear_pending_ = true;
  changed_ = true;
}

void EraseMask::ResetRenderTexture() {
  // Give the picture its art back before it is read again.
  if (ready_ && shown_ && !art_.empty()) {
    // The picture now points at shown_, whose alpha carries the coverage. Prepare would otherwise
    // copy the hidden parts as transparent art and lose them for good.
    shown_->pixels() = art_;
    shown_->mark_all_dirty();
  }
  const bool was_ready = ready_;
  ready_ = failed_ = false;
  // Forces a new fit: the picture's size may change while the brush, scale and divisor that
  // fit_brush compares stay the same.
  fitted_of_ = nullptr;
  // A mask that was neither built nor started is left for its first use to build.
  if (was_ready || started_) Prepare();
  Clear();
}

void EraseMask::grow_dirty(int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) grow_dirty_row(y, x0, x1);
}

// Ranges are half-open. A clean row takes the new span as it is, since a union with its zeros
// would stretch it to the left edge. Adding 40 to 50 and then 60 to 70 gives 40 to 70, gap
// included.
void EraseMask::grow_dirty_row(int y, int x0, int x1) {
  glm::ivec2& r = dirty_rows_[size_t(y)];
  r = r.x >= r.y ? glm::ivec2(x0, x1) : glm::ivec2(std::min(r.x, x0), std::max(r.y, x1));
  grow_dirty_box(x0, y, x1, y + 1);
}

void EraseMask::grow_dirty_box(int x0, int y0, int x1, int y1) {
  // The x range alone tells whether the box is empty; y values left from an earlier box are then
  // overwritten.
  if (dirty_x1_ <= dirty_x0_) {
    dirty_x0_ = x0, dirty_y0_ = y0, dirty_x1_ = x1, dirty_y1_ = y1;
    return;
  }
  dirty_x0_ = std::min(dirty_x0_, x0), dirty_y0_ = std::min(dirty_y0_, y0);
  dirty_x1_ = std::max(dirty_x1_, x1), dirty_y1_ = std::max(dirty_y1_, y1);
}

// Resamples the brush to mask texels and caches the result until the brush, its scale or the
// divisor changes. The cache knows the brush by its address, so pixels edited in place are not
// noticed.
void EraseMask::fit_brush() {
  static const EraseBrushPtr fallback = EraseBrush::soft_round(32);
  const EraseBrush& b = Eraser ? *Eraser : *fallback;
  if (fitted_of_ == &b && fitted_scale_ == BrushScale && fitted_divisor_ == divisor_) return;
  fitted_of_ = &b, fitted_scale_ = BrushScale, fitted_divisor_ = divisor_;
  // The brush's size on the picture, as a share of the picture, in mask texels:
  // the divisor changes its texel count, never its size on the picture.
  const float w = float(b.width) * std::abs(BrushScale.x) / float(image_size_.x) * float(mask_w_);
  const float h = float(b.height) * std::abs(BrushScale.y) / float(image_size_.y) * float(mask_h_);
  // A 32-pixel brush at scale 1 on a picture 512 wide with a mask 128 wide becomes 8 texels wide.
  // The minimum of one keeps a tiny brush drawing.
  fitted_w_ = std::max(1, int(std::lround(w)));
  fitted_h_ = std::max(1, int(std::lround(h)));
  // Rows padded with zeros on both sides, so a batch of stamps may run in
  // whole 16-texel steps past each brush's own texels without changing anything.
  fitted_stride_ = kBrushPad + fitted_w_ + kBrushPad;
  fitted_.assign(size_t(fitted_stride_) * size_t(fitted_h_), 0);
  for (int y = 0; y < fitted_h_; ++y) {
    // The nearest source row at the texel's centre: shrinking 32 rows to 8, row 0 reads source row
    // 2.
    const int sy = std::min(b.height - 1, int((float(y) + 0.5f) * float(b.height) / float(fitted_h_)));
    for (int x = 0; x < fitted_w_; ++x) {
      const int sx = std::min(b.width - 1, int((float(x) + 0.5f) * float(b.width) / float(fitted_w_)));
      fitted_[size_t(y) * size_t(fitted_stride_) + size_t(kBrushPad + x)] =
          b.alpha[size_t(sy) * size_t(b.width) + size_t(sx)];
    }
  }
  // A round brush leaves its corners empty: stamps skip them.
  fitted_spans_.assign(size_t(fitted_h_), glm::ivec2(0));
  for (int y = 0; y < fitted_h_; ++y) {
    const uint8_t* row = &fitted_[size_t(y) * size_t(fitted_stride_) + size_t(kBrushPad)];
    int l = 0, r = fitted_w_;
    while (l < r && row[l] == 0) ++l;
    while (r > l && row[r - 1] == 0) --r;
    // A row of zeros ends with both values at fitted_w_, an empty span that stamp_batch skips.
    fitted_spans_[size_t(y)] = {l, r};
  }
}

// Turns a picture position into the mask texel of the brush's first corner, so the brush is
// centred there. Position 256 of 512 on a 128-texel mask is texel 64, and an 8-texel brush starts
// at 60. The result may be negative near the border. It needs fit_brush to have run.
glm::ivec2 EraseMask::stamp_corner(glm::vec2 position) const {
  const float cx = position.x / float(image_size_.x) * float(mask_w_);
  const float cy = position.y / float(image_size_.y) * float(mask_h_);
  return {int(std::lround(cx - float(fitted_w_) * 0.5f)), int(std::lround(cy - float(fitted_h_) * 0.5f))};
}

void EraseMask::ScratchHole(glm::vec2 position) {
  if (!Prepare()) return;
  fit_brush();
  const glm::ivec2 corner = stamp_corner(position);
  stamp_batch(&corner, 1);
}

void EraseMask::ScratchLine(glm::vec2 start, glm::vec2 end) {
  if (!Prepare()) return;
  fit_brush();
  // About one stamp per mask texel of length: 100 pixels with a divisor of 4 give 25 stamps 4
  // pixels apart. The last falls one step short of end.
  const int n = int(glm::length(end - start)) / divisor_;
  // Neighbouring stamps are laid down together, a batch at a time, so each
  // coverage row they share is read and written once for all of them.
  glm::ivec2 batch[kBatch];
  int count = 0, lo = 0, hi = 0;
  for (int i = 0; i < n; ++i) {
    const glm::ivec2 c = stamp_corner(start + (end - start) * (float(i) / float(n)));
    // stamp_batch reads all brush rows of a batch over one shared range. Limiting the sideways
    // spread bounds how far that range runs past each brush, which kBrushPad must cover together
    // with up to 15 texels of rounding.
    if (count > 0 && (count == kBatch || std::max(hi, c.x) - std::min(lo, c.x) > kBatchSpread)) {
      stamp_batch(batch, count);
      count = 0;
    }
    if (count == 0) lo = hi = c.x;
    lo = std::min(lo, c.x), hi = std::max(hi, c.x);
    batch[count++] = c;
  }
  if (count > 0) stamp_batch(batch, count);
}

// Lays up to kBatch stamps of the fitted brush in one pass over the mask rows they touch, keeping
// the coverage, the progress sum and the dirty ranges in step.
void EraseMask::stamp_batch(const glm::ivec2* corners, int count) {
  // Stamps that miss the picture draw nothing and are no change.
  glm::ivec2 kept[kBatch];
  int k = 0;
  int ux0 = INT32_MAX, uy0 = INT32_MAX, ux1 = INT32_MIN, uy1 = INT32_MIN;
  for (int i = 0; i < count; ++i) {
    const glm::ivec2 c = corners[i];
    // Drops only stamps wholly outside; those partly outside are clipped row by row below.
    if (c.x + fitted_w_ <= 0 || c.y + fitted_h_ <= 0 || c.x >= mask_w_ || c.y >= mask_h_) continue;
    kept[k++] = c;
    ux0 = std::min(ux0, c.x), uy0 = std::min(uy0, c.y);
    ux1 = std::max(ux1, c.x + fitted_w_), uy1 = std::max(uy1, c.y + fitted_h_);
  }
  if (k == 0) return;
  const int ry0 = std::max(0, uy0), ry1 = std::min(mask_h_, uy1);
  // In Erase mode the stamps add coverage, and so bring the art into view.
  const bool add = mode_ == ScratchMode::Erase;
  const uint8_t* rows[kBatch];
  int64_t delta = 0;
  for (int y = ry0; y < ry1; ++y) {
    // The stamps that reach this row, and the texels they cover together.
    int m = 0, sx0 = INT32_MAX, sx1 = INT32_MIN;
    for (int i = 0; i < k; ++i) {
      const int r = y - kept[i].y;
      if (r < 0 || r >= fitted_h_) continue;
      const glm::ivec2 span = fitted_spans_[size_t(r)];
      // An empty span sits at the brush's right edge and would widen the shared range for nothing.
      if (span.y <= span.x) continue;
      sx0 = std::min(sx0, kept[i].x + span.x), sx1 = std::max(sx1, kept[i].x + span.y);
      // Brush row r, addressed by mask x: rows are padded on both sides.
      rows[m++] = &fitted_[size_t(r) * size_t(fitted_stride_) + size_t(kBrushPad)] - kept[i].x;
    }
    sx0 = std::max(0, sx0), sx1 = std::min(mask_w_, sx1);
    if (m == 0 || sx1 <= sx0) continue;
    // Whole 16-texel steps where the row allows: the brush's padding adds nothing.
    const int whole = (sx1 - sx0 + 15) & ~15;
    // A range from 10 to 30 is 20 texels and rounds up to 32. That is used if the mask is at least
    // 42 wide; in a narrower one the exact 20 are kept, so no write runs into the next row.
    const int n = sx0 + whole <= mask_w_ ? whole : sx1 - sx0;
    const size_t at = size_t(y) * size_t(mask_w_);
    const uint8_t* weight = counted_.empty() ? nullptr : &counted_[at];
    // The change is summed over counted texels only and is signed, since taking coverage away
    // lowers the progress. A null weight means that all texels count.
    delta += stamp_rows(&cov_[at], rows, m, weight, sx0, sx0 + n, add);
    // The dirty span ends at sx1, not at the rounded end, because the padding changed nothing
    // there.
    glm::ivec2& d = dirty_rows_[size_t(y)];
    d = d.x >= d.y ? glm::ivec2(sx0, sx1) : glm::ivec2(std::min(d.x, sx0), std::max(d.y, sx1));
  }
  // Only the box grows here; grow_dirty would widen the exact row spans to the full box.
  grow_dirty_box(std::max(0, ux0), ry0, std::min(mask_w_, ux1), ry1);
  sum_ = uint64_t(int64_t(sum_) + delta);
  changed_ = true;
}

// Gives the position in picture pixels, counted from the local rectangle's origin. It is not
// clamped, so a point beside the picture still moves the stroke and stamp_batch drops what misses.
std::optional<glm::vec2> EraseMask::screen_to_picture(glm::vec2 screen) const {
  if (!ready_) return std::nullopt;
  const engine::Transform& surface = *Surface;
  Vec3 local;
  if (overlay_) {
    // Overlay canvases lie in screen pixels, so the screen point serves as a world position
    // without a camera.
    local = surface.inverse_transform_point(Vec3(screen, 0.0f));
  } else {
    engine::Camera* cam = MainCamera ? MainCamera.get() : engine::Camera::main(engine());
    if (!cam) return std::nullopt;
    if (cam->orthographic) {
      local = surface.inverse_transform_point(cam->screen_to_world(Vec3(screen, 0.0f)));
    } else {
      // Under perspective the point depends on depth, so the ray through the pointer is cut with
      // the picture's plane.
      const engine::Ray ray = cam->screen_point_to_ray(screen);
      const Vec3 n = surface.forward();
      const float facing = glm::dot(ray.direction, n);
      if (std::abs(facing) < 1e-6f) return std::nullopt;  // the ray runs along the picture
      const float t = glm::dot(surface.position() - ray.origin, n) / facing;
      if (t < 0) return std::nullopt;  // the picture is behind the camera
      local = surface.inverse_transform_point(ray.point_at(t));
    }
  }
  if (local_rect_.width == 0 || local_rect_.height == 0) return std::nullopt;
  // For a rectangle starting at -1, 2 wide and 200 pixels across, local x 0.5 gives 1.5 / 2 * 200
  // = 150.
  return glm::vec2((local.x - local_rect_.x) / local_rect_.width * float(image_size_.x),
                   (local.y - local_rect_.y) / local_rect_.height * float(image_size_.y));
}

// Projects the tool to the screen so that it goes through the same conversion as the pointer.
std::optional<glm::vec2> EraseMask::tool_screen_point() const {
  engine::Object* tool = roller.get();
  if (!tool) return std::nullopt;  // a follow mode with no tool samples nothing
  if (overlay_) return glm::vec2(tool->transform().position());
  engine::Camera* cam = MainCamera ? MainCamera.get() : engine::Camera::main(engine());
  if (!cam) return std::nullopt;
  return glm::vec2(cam->world_to_screen(tool->transform().position()));
}

bool EraseMask::owner_done(const engine::Handle<EraseMaskOwner>& owner) const {
  const EraseMaskOwner* o = owner.get();
  // A missing owner counts as not done, so the tool goes on working without one.
  return o && o->isDone;
}

void EraseMask::end_stroke() {
  running_ = false;
  // Makes the next sample a fresh start, in the same phase as the first one.
  refresh_previous_ = true;
}

void EraseMask::take_sample(glm::vec2 screen) {
  const std::optional<glm::vec2> pos = screen_to_picture(screen);
  if (!pos) return;
  // The segment's start moves up on every second sample only. Samples A, B, C, D, E give the
  // segments A-A, A-B, B-C, B-D and D-E, which join without gaps.
  if (refresh_previous_) previous_ = newest_;
  newest_ = *pos;
  refresh_previous_ = !refresh_previous_;
  if (!running_) {
    // The first sample of a stroke is both ends, so nothing links it to the previous stroke.
    previous_ = newest_;
    running_ = true;
  }
}

void EraseMask::take_input() {
  // Input switched off ends the stroke: nothing keeps stamping behind it.
  if (!InputEnabled) {
    end_stroke();
    return;
  }
  auto& input = engine().service<engine::Input>();
  bool down = false, held = false, up = false;
  glm::vec2 pointer{0.0f};
  if (WorksUnderUi) {
    down = input.mouse_button_down(0), held = input.mouse_button(0), up = input.mouse_button_up(0);
    pointer = input.mouse_position();
  } else {
    const engine::WorldInput& w = input.world();
    down = w.mouse_button_down(0), held = w.mouse_button(0), up = w.mouse_button_up(0);
    pointer = w.mouse_position();
  }
  // Ends any stroke still running before the new press is sampled, or a line would join the two.
  if (down) end_stroke();
  std::optional<glm::vec2> sample;
  // This mode samples the tool in each frame, pressed or not; the others need the button held. If
  // several flags are set, the first one tested here wins.
  if (isCook) {
    sample = tool_screen_point();
  } else if (held) {
    if (isGrassCut) {
      if (!owner_done(GrassCutManager)) sample = tool_screen_point();
    } else if (isPowerWash) {
      if (!owner_done(PowerWashManager)) sample = tool_screen_point();
    } else if (isPaint) {
      sample = tool_screen_point();
    } else {
      sample = pointer;
    }
  }
  if (sample) take_sample(*sample);
  // Comes after sampling, so draw_stroke adds no stamps in the release frame.
  if (up) end_stroke();
}

void EraseMask::draw_stroke() {
  // The clear goes first, so a stroke in the same frame lands on the emptied mask and is kept.
  if (clear_pending_) {
    std::fill(cov_.begin(), cov_.end(), uint8_t(0));
    sum_ = 0;
    clear_pending_ = false;
    // Raised again because a reporter may have consumed the flag set by Clear before the sum
    // dropped to zero.
    changed_ = true;
    grow_dirty(0, 0, mask_w_, mask_h_);
  }
  // A running stroke that got no new sample lays its last segment again.
  if (!running_) return;
  const glm::vec2 d = previous_ - newest_;
  // A tap or a still pointer has no length, and ScratchLine would lay no stamps for it.
  if (glm::dot(d, d) < 1e-10f) {
    ScratchHole(newest_);
  } else {
    // The newest point is passed as the start, because ScratchLine leaves out its end.
    ScratchLine(newest_, previous_);
  }
}

// Built at the first frame's update rather than at start, so a set-up on the
// same object has pointed it at its picture first.
void EraseMask::start() {
  started_ = true;
}

void EraseMask::update() {
  if (!Prepare()) return;
  take_input();
  draw_stroke();
}

// Uploading after the updates gathers a frame's stamps and fills into one texture upload.
void EraseMask::late_update() {
  Upload();
}

void EraseMask::Upload() {
  if (!ready_ || dirty_x1_ <= dirty_x0_) return;
  // The dirty ranges stay as they are, so nothing is lost by waiting.
  if (clear_pending_) return;  // shown once cleared
  const int mx0 = dirty_x0_, my0 = dirty_y0_, mx1 = dirty_x1_, my1 = dirty_y1_;
  dirty_x0_ = dirty_x1_ = 0;
  // Without art there is nothing to show, yet the coverage and progress still work; only the dirty
  // marks are reset.
  if (!shown_ || art_.empty()) {
    for (int y = my0; y < my1; ++y) dirty_rows_[size_t(y)] = glm::ivec2(0);
    return;
  }
  const int aw = art_.width, ah = art_.height;
  // The dirty mask texels as art pixels (the art may be larger or smaller),
  // row by row: a diagonal swipe changes a band, not its bounding box.
  const auto to_art_x0 = [&](int mx) { return int(int64_t(mx) * aw / mask_w_); };
  // Starts round down and ends round up, so no art pixel of a dirty texel is missed. With 3 texels
  // over 10 pixels, texel 1 maps to pixels 3 up to but not including 7.
  const auto to_art_x1 = [&](int mx) { return std::min(aw, int((int64_t(mx) * aw + mask_w_ - 1) / mask_w_)); };
  const int ay0 = int(int64_t(my0) * ah / mask_h_);
  const int ay1 = std::min(ah, int((int64_t(my1) * ah + mask_h_ - 1) / mask_h_));
  engine::Image& out = shown_->pixels();
  const bool same = aw == mask_w_ && ah == mask_h_;
  for (int y = ay0; y < ay1; ++y) {
    const int my = std::min(mask_h_ - 1, int(int64_t(y) * mask_h_ / ah));
    const glm::ivec2 span = dirty_rows_[size_t(my)];
    if (span.x >= span.y) continue;
    const uint8_t* cov = &cov_[size_t(my) * size_t(mask_w_)];
    const size_t base = size_t(y) * size_t(aw) * 4;
    if (same) {
      composite_row_same(&out.rgba[base], &art_.rgba[base], cov, span.x, span.y);
    } else {
      for (int x = to_art_x0(span.x), x1 = to_art_x1(span.y); x < x1; ++x) {
        const int mx = std::min(mask_w_ - 1, int(int64_t(x) * mask_w_ / aw));
        const size_t i = base + size_t(x) * 4 + 3;
        // Computed from the original alpha, so repeated uploads do not fade the picture: alpha 200
        // under coverage 128 shows as about 100. The colour bytes stay untouched.
        out.rgba[i] = mul255(art_.rgba[i], cov[mx]);
      }
    }
  }
  // Cleared only after the loop, because several art rows read the same mask row when the art is
  // taller than the mask.
  for (int y = my0; y < my1; ++y) dirty_rows_[size_t(y)] = glm::ivec2(0);
  const int ax0 = to_art_x0(mx0), ax1 = to_art_x1(mx1);
  shown_->touch(ax0, ay0, ax1 - ax0, ay1 - ay0);
  shown_->apply();
}

// ---- EraseProgress ----

void EraseProgress::AttachOnProgress(const engine::Tracked& owner, Handler fn) {
  // Each owner has one live handler, and attaching again replaces it.
  const engine::SlotId id = owner.slot();
  for (Listener& l : listeners_)
    if (l.owner == id && !l.removed) {
      if (notifying_) {
        // The old handler may be the one now running, and overwriting it would destroy it in
        // mid-call. It is marked instead, and the new one waits in joining_.
        l.removed = true;  // replaced after this round
        break;
      }
      l.fn = std::move(fn);
      return;
    }
  // A further attach in the same round replaces the handler already waiting.
  for (Listener& l : joining_)
    if (l.owner == id) {
      l.fn = std::move(fn);
      return;
    }
  (notifying_ ? joining_ : listeners_).push_back({id, std::move(fn), false});
}

void EraseProgress::DetachOnProgress(const engine::Tracked& owner) {
  const engine::SlotId id = owner.slot();
  // Marking takes effect at once, even within a round: a handler not yet reached is skipped.
  // Erasing waits for the end of the round, since it would shift the entries being walked.
  for (Listener& l : listeners_)
    if (l.owner == id) l.removed = true;
  std::erase_if(joining_, [&](const Listener& l) { return l.owner == id; });
  if (!notifying_) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

bool EraseProgress::IsAttached(const engine::Tracked& owner) const {
  const engine::SlotId id = owner.slot();
  for (const Listener& l : listeners_)
    if (l.owner == id && !l.removed) return true;
  for (const Listener& l : joining_)
    if (l.owner == id) return true;
  return false;
}

size_t EraseProgress::listener_count() const {
  size_t n = joining_.size();
  for (const Listener& l : listeners_) n += l.removed ? 0 : 1;
  return n;
}

void EraseProgress::late_update() {
  EraseMask* mask = Card.get();
  if (!mask || !mask->ready() || !mask->changed()) return;
  // The reporter, not the drawing, consumes the change: a fill or clear made
  // anywhere in the frame is reported.
  mask->reset_changed();
  currentProgress = mask->progress();
  // The changed flag is already down here, so a fill made by a handler raises it again and is
  // reported at the next late_update.
  notifying_ = true;
  // The list keeps its length and order during the round, as attaches go to joining_ and detaches
  // only mark.
  const size_t n = listeners_.size();
  for (size_t i = 0; i < n; ++i)
    if (!listeners_[i].removed) listeners_[i].fn(currentProgress);
  notifying_ = false;
  std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
  // Handlers attached during the round join now and first hear the next change.
  for (Listener& l : joining_) listeners_.push_back(std::move(l));
  joining_.clear();
}

}  // namespace kit
