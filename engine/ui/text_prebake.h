#pragma once
// Glyphs made before they are drawn. Rasterising a glyph, and its grown
// copies for outlines and shadows, costs more than a frame can spare, so a
// canvas' texts get theirs when the canvas starts: the characters each text
// shows and those it will show later (its prepared_glyphs), in every look it
// draws, at the size it comes out on screen. Texts shown at once have theirs
// made right away (they are drawn in that frame); hidden ones (panels shown
// later) are queued and made a few at a time within a small budget a frame.
// A glyph a text still has to make while drawing is logged (debug) as
// "glyph baked during play: ...".
#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace engine {

class Engine;
class Object;

// The glyphs every text under `root` needs (inactive ones included) at the
// screen's current scale, the texts shown now first; `shown_now` counts those.
[[nodiscard]] std::vector<GlyphJob> plan_text_glyphs(Object& root, size_t* shown_now = nullptr);

// Glyphs waiting to be made, shared by every canvas of the engine.
class GlyphQueue {
 public:
  static constexpr double frame_budget_ms = 1.0;

  explicit GlyphQueue(Engine&) {}
  void add(std::vector<GlyphJob> jobs);
  // Makes queued glyphs until the frame's budget is spent; the first call in a frame does it.
  void run(long long frame);
  // Makes every queued glyph now; returns how many were new.
  size_t finish();
  [[nodiscard]] size_t pending() const { return jobs_.size(); }

 private:
  std::deque<GlyphJob> jobs_;
  std::map<GlyphLook, double> cost_ms_;  // of the last glyph made in each look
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
