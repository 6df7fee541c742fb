#pragma once
// An erasable (or restorable) mask over a picture: a sprite, a textured mesh
// or a UI image. The mask is a CPU coverage buffer, one byte a texel (0 =
// untouched, 255 = fully worked); a brush stamped where the player rubs, or
// where a tool object passes, raises it (Erase) or lowers it (Restore). The
// picture shows its own art with its alpha multiplied by the coverage, so a
// worked texel shows the picture and an untouched one shows what lies
// behind: what "worked" means (dirt gone, paint on) is the art's business.
// Only the rectangle changed in a frame is composited and uploaded.
//
// The progress (the mean coverage, in steps of 1/255) comes from a running
// sum kept while stamping, so it costs nothing to read and is the same with
// the null renderer and headless. EraseProgress hands it to the toys after
// every change.
//
//   auto* mask = layer->add_component<kit::EraseMask>();
//   mask->Surface = &layer->transform();   // carries the SpriteRenderer
//   mask->Eraser = kit::EraseBrush::soft_round(64);
//   mask->SetMode(kit::ScratchMode::Restore);
//   auto* progress = layer->add_component<kit::EraseProgress>();
//   progress->Card = mask;
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace engine {
class Camera;
class Object;
class Transform;
}  // namespace engine

namespace kit {

// Integer divisor of the mask's resolution.
enum class Quality : uint8_t { Low, Medium, High };
[[nodiscard]] constexpr int quality_divisor(Quality q) {
  return q == Quality::Low ? 4 : q == Quality::Medium ? 2 : 1;
}

// Erase: the brush raises coverage; Restore: it lowers it.
enum class ScratchMode : uint8_t { Erase = 0, Restore = 1 };

// The brush shape: one strength byte a texel, row 0 at the bottom.
struct EraseBrush {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;

  // A round brush of that many pixels across, full in its core and fading to
  // nothing at its rim over `soft_edge` of its radius.
  static std::shared_ptr<const EraseBrush> soft_round(int diameter, float soft_edge = 0.35f);
  // The alpha channel of a picture as a brush.
  static std::shared_ptr<const EraseBrush> from_image(const engine::Image& img);
};
using EraseBrushPtr = std::shared_ptr<const EraseBrush>;

// What a tool-follow mode reads from its owning toy: once `isDone`, the tool
// samples nothing new. The power-wash and grass toys' managers derive from it.
class EraseMaskOwner : public engine::Behaviour {
 public:
  bool isDone = false;
};

class EraseProgress;

class EraseMask final : public engine::Cloneable<EraseMask> {
 public:
  // Maps screen points onto the picture; the main camera when empty.
  engine::Handle<engine::Camera> MainCamera;
  // The picture: its object carries a SpriteRenderer, a MeshRenderer with a
  // textured material, or a UiImage / RawImage in a RectTransform.
  engine::Handle<engine::Transform> Surface;
  Quality RenderTextureQuality = Quality::High;
  EraseBrushPtr Eraser;  // a 32-pixel soft round when empty
  // Brush size as a multiple of the brush's pixel size, in picture pixels.
  glm::vec2 BrushScale{1.0f, 1.0f};
  bool InputEnabled = true;
  // Tool-follow modes (tested in the order isCook, isGrassCut, isPowerWash,
  // isPaint): the stroke follows `roller`'s screen point instead of the pointer.
  bool isPaint = false, isPowerWash = false, isGrassCut = false, isCook = false;
  engine::Handle<EraseMaskOwner> PowerWashManager, GrassCutManager;
  engine::Handle<engine::Object> roller;
  engine::Handle<EraseProgress> eProgress;  // this mask's reporter, for toys that reach it here
  // Pictures with transparency: only texels whose picture alpha is at least
  // half count towards the progress (the others can never be seen worked).
  bool ProgressOpaqueOnly = false;
  // Presses that began on the UI also work the mask (they never do otherwise).
  bool WorksUnderUi = false;

  EraseMask() = default;
  EraseMask(const EraseMask& o);

  [[nodiscard]] ScratchMode Mode() const { return mode_; }
  void SetMode(ScratchMode m) { mode_ = m; }

  void FillInstantly();       // coverage 255 everywhere
  void ClearInstantly();      // coverage 0 everywhere
  void Clear();               // clears at the next frame
  void ResetRenderTexture();  // rebuilds the mask from the picture, then clears at the next frame
  // Stamp the brush at a picture position (pixels from the lower-left corner),
  // or along a segment (the start stamped, the end not).
  void ScratchHole(glm::vec2 position);
  void ScratchLine(glm::vec2 start, glm::vec2 end);

  // Set by every stamp, fill and clear; only the reporter resets it.
  [[nodiscard]] bool changed() const { return changed_; }
  void reset_changed() { changed_ = false; }
  // The mean coverage in 1/255 steps (of the counted texels).
  [[nodiscard]] uint8_t progress_byte() const;
  [[nodiscard]] float progress() const { return float(progress_byte()) / 255.0f; }

  // The picture was found and the mask built.
  [[nodiscard]] bool ready() const { return ready_; }
  [[nodiscard]] int mask_width() const { return mask_w_; }
  [[nodiscard]] int mask_height() const { return mask_h_; }
  [[nodiscard]] glm::ivec2 image_size() const { return image_size_; }
  [[nodiscard]] uint8_t coverage(int x, int y) const { return cov_[size_t(y) * size_t(mask_w_) + size_t(x)]; }
  [[nodiscard]] bool stroke_running() const { return running_; }
  // The texture the picture shows (its art through the mask).
  [[nodiscard]] const engine::TexturePtr& ScratchSurface() const { return shown_; }
  // A screen point as a picture position; empty when it cannot meet the picture.
  [[nodiscard]] std::optional<glm::vec2> screen_to_picture(glm::vec2 screen) const;

  // Builds the mask now (it builds itself at start or at the first fill).
  bool Prepare();
  // Composites what changed into the picture's texture (done each frame).
  void Upload();

 protected:
  void start() override;
  void update() override;
  void late_update() override;

 private:
  struct Stamp {
    int x0, y0, x1, y1;  // mask texels, half-open
  };
  void take_input();
  void draw_stroke();
  void take_sample(glm::vec2 screen);
  void end_stroke();
  [[nodiscard]] std::optional<glm::vec2> tool_screen_point() const;
  [[nodiscard]] bool owner_done(const engine::Handle<EraseMaskOwner>& owner) const;
  void fit_brush();
  [[nodiscard]] glm::ivec2 stamp_corner(glm::vec2 position) const;
  // Stamps laid down together: their lower-left corners in mask texels.
  void stamp_batch(const glm::ivec2* corners, int count);
  static constexpr int kBatch = 16;
  static constexpr int kBatchSpread = 32;  // texels between a batch's leftmost and rightmost stamp
  static constexpr int kBrushPad = 64;     // zeros each side of a brush row: more than spread + 16
  void set_all(uint8_t v);
  void grow_dirty(int x0, int y0, int x1, int y1);
  void grow_dirty_row(int y, int x0, int x1);
  void grow_dirty_box(int x0, int y0, int x1, int y1);

  ScratchMode mode_ = ScratchMode::Erase;
  bool ready_ = false, failed_ = false, started_ = false;
  bool clear_pending_ = true;  // the first frame clears the mask
  bool changed_ = false;
  bool overlay_ = false;  // a UI image on a screen-space overlay canvas
  // Picture geometry: pixel size and the local rectangle it covers.
  glm::ivec2 image_size_{0};
  engine::Rect local_rect_;
  int divisor_ = 1;
  int mask_w_ = 0, mask_h_ = 0;
  std::vector<uint8_t> cov_;
  std::vector<uint8_t> counted_;  // 0xFF where a texel counts (ProgressOpaqueOnly)
  uint64_t sum_ = 0;              // of the counted coverage
  uint64_t counted_n_ = 0;
  // The brush resampled to mask texels, for the scale and divisor it was made at.
  std::vector<uint8_t> fitted_;
  std::vector<glm::ivec2> fitted_spans_;  // per brush row: its non-zero texels, half-open
  int fitted_w_ = 0, fitted_h_ = 0, fitted_stride_ = 0;
  const EraseBrush* fitted_of_ = nullptr;
  glm::vec2 fitted_scale_{0.0f};
  int fitted_divisor_ = 0;
  // The picture's own art, and what it shows.
  engine::Image art_;
  engine::TexturePtr shown_;
  int dirty_x0_ = 0, dirty_y0_ = 0, dirty_x1_ = 0, dirty_y1_ = 0;  // mask texels, empty when x1 <= x0
  std::vector<glm::ivec2> dirty_rows_;  // per mask row: the changed texels, half-open (empty: x >= y)
  // Slot 0 of the stroke input.
  glm::vec2 newest_{0.0f}, previous_{0.0f};
  bool running_ = false;
  bool refresh_previous_ = true;
};

// Hands a mask's progress to its listeners after every change of it.
class EraseProgress final : public engine::Cloneable<EraseProgress> {
 public:
  using Handler = std::function<void(float)>;
  engine::Handle<EraseMask> Card;
  float currentProgress = 0.0f;

  // Attaching again for the same owner replaces its handler: attaching twice
  // never makes two calls. Handlers may attach and detach while called.
  void AttachOnProgress(const engine::Tracked& owner, Handler fn);
  void DetachOnProgress(const engine::Tracked& owner);
  [[nodiscard]] bool IsAttached(const engine::Tracked& owner) const;
  [[nodiscard]] size_t listener_count() const;
  [[nodiscard]] float GetProgress() const { return currentProgress; }

 protected:
  void late_update() override;

 private:
  struct Listener {
    engine::SlotId owner;
    Handler fn;
    bool removed = false;
  };
  std::vector<Listener> listeners_;
  std::vector<Listener> joining_;  // attached while notifying
  bool notifying_ = false;
};

}  // namespace kit
