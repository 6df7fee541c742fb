#pragma once
// Glyphs made before they are drawn. Rasterising a glyph, and its grown
// copies for outlines and shadows, costs more than a frame can spare, so a
// canvas' texts get theirs when the canvas starts: the characters each text
// shows and those it will show later (its prepared_glyphs), in every look it
// draws, at the size it comes out on screen. Texts shown at once have theirs
// made right away (they are drawn in that frame); hidden ones (panels shown
// later) are queued and made off the frame's path.
// A glyph a text still has to make while drawing is logged (debug) as
// "glyph baked during play: ...".
#include <cstddef>
#include <deque>
#include <future>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace engine {

class Engine;
class Object;

// The glyphs every text under `root` needs (inactive ones included) at the
// screen's current scale, the texts shown now first; `shown_now` counts those.
[[nodiscard]] std::vector<GlyphJob> plan_text_glyphs(Object& root, size_t* shown_now = nullptr);

// Glyphs waiting to be made, shared by every canvas of the engine. Worker
// threads rasterise them a batch each; once a frame the main thread puts what
// they have made into the atlases, a few within a small budget.
class GlyphQueue {
 public:
  static constexpr size_t batch_size = 16;
  static constexpr size_t max_workers = 1;
  static constexpr double insert_budget_ms = 0.1;

  explicit GlyphQueue(Engine&) {}
  ~GlyphQueue();
  GlyphQueue(const GlyphQueue&) = delete;
  GlyphQueue& operator=(const GlyphQueue&) = delete;

  void add(std::vector<GlyphJob> jobs);
  // The frame's share of the work; the first call in a frame does it.
  void run(long long frame);
  // Makes every glyph still waiting now (waiting for the workers' batches); returns how many were new.
  size_t finish();
  // Glyphs queued, being rasterised, or made and not yet in an atlas.
  [[nodiscard]] size_t pending() const { return jobs_.size() + in_flight_ + made_.size(); }

 private:
  struct Made {
    GlyphJob job;
    GlyphBitmap bitmap;
  };
  struct Batch {
    std::vector<Made> glyphs;
    FontPtr font;  // the font a spare page was made for, with it
    TexturePtr spare_page;
  };
  void collect(bool wait);
  void launch();

  std::deque<GlyphJob> jobs_;
  std::vector<std::future<Batch>> batches_;
  size_t in_flight_ = 0;
  std::deque<Made> made_;
  long long last_frame_ = -1;
};

// On a canvas: its texts' glyphs made or queued at its start, again when the
// screen's scale changes the size they are drawn at, and the queue run each frame.
class TextPrebake final : public Cloneable<TextPrebake, Behaviour> {
 protected:
  void start() override;
  void update() override;

 private:
  [[nodiscard]] float screen_scale() const;
  void plan();
  float planned_scale_ = 0;
};

}  // namespace engine
