/*
 * Makes the glyphs of a tree of texts before they are drawn, so that rasterising does not hold up
 * a frame. A plan fits the canvases, gathers the jobs and splits them: glyphs of active texts are
 * made at once, the others join a shared queue. The queue rasterises batches on worker threads,
 * and run puts the finished bitmaps into their fonts a few at a time on the calling thread.
 * TextPrebake plans at start and again when the canvas scale changes, and drives the queue from
 * update.
 */
#include "engine/ui/text_prebake.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Screen pixels per local unit of t, as the UI draws it.
float screen_pixels_per_unit(const Transform& t, const Camera* cam) {
  const Mat4& m = t.local_to_world();
  // Two points 100 local units apart are projected and their distance divided by 100: if they land
  // 150 pixels apart, the scale is 1.5.
  const Vec2 a = ui_world_to_screen(Vec3(m * Vec4(0, 0, 0, 1)), cam);
  const Vec2 b = ui_world_to_screen(Vec3(m * Vec4(100, 0, 0, 1)), cam);
  return glm::length(b - a) / 100.0f;
}

}  // namespace

// Returns the glyphs of active texts first and the rest after them; shown_now receives the length
// of that first part, so the caller can split the list there.
std::vector<GlyphJob> plan_text_glyphs(Object& root, size_t* shown_now) {
  // The sizes the texts come out at follow the canvases' fit to the screen,
  // which the UI otherwise first makes when it draws.
  const Screen& screen = root.engine().service<Screen>();
  for (Canvas* c : root.get_components_in_children<Canvas>(true))
    if (c->enabled() && c->is_root()) {
      // Must come before the texts are measured: both their rects and their pixel scale depend on
      // it, and a glyph made for another scale has a different look.
      c->fit_to_screen(Vec2(float(screen.width), float(screen.height)));
      c->rect_transform().apply_layout();
    }
  std::vector<GlyphJob> now, later;
  for (Text* t : root.get_components_in_children<Text>(true)) {
    const float scale = screen_pixels_per_unit(t->transform(), ui_camera(t->object()));
    t->glyphs_needed(scale, t->is_active_and_enabled() ? now : later);
  }
  const auto made = [](const GlyphJob& j) { return j.font->is_baked(j.codepoint, j.look); };
  // Each glyph once, and none made before.
  std::set<std::tuple<const Font*, uint32_t, GlyphLook>> seen;
  const auto skip = [&](const GlyphJob& j) {
    return !Font::needs_glyph(j.codepoint) || made(j) || !seen.emplace(j.font.get(), j.codepoint, j.look).second;
  };
  // The order matters, as both passes share seen: a glyph wanted by an active and an inactive text
  // stays in now and is dropped from later.
  std::erase_if(now, skip);
  std::erase_if(later, skip);
  if (shown_now) *shown_now = now.size();
  now.insert(now.end(), later.begin(), later.end());
  return now;
}

GlyphQueue::~GlyphQueue() {
  for (auto& b : batches_) b.wait();  // the workers read the fonts the jobs hold
}

void GlyphQueue::add(std::vector<GlyphJob> jobs) {
  jobs_.insert(jobs_.end(), std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
}

// Moves finished batches into made_. Without wait it leaves running ones alone; with wait it
// blocks until each is done. The spare page goes back to the font that launch asked about.
void GlyphQueue::collect(bool wait) {
  std::erase_if(batches_, [&](std::future<Batch>& b) {
    if (!wait && b.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Batch done = b.get();
    in_flight_ -= done.glyphs.size();
    for (Made& m : done.glyphs) made_.push_back(std::move(m));
    if (done.spare_page) done.font->give_spare_page(std::move(done.spare_page));
    return true;
  });
}

void GlyphQueue::launch() {
  std::vector<GlyphJob> jobs;
  while (!jobs_.empty() && jobs.size() < batch_size) {
    GlyphJob j = std::move(jobs_.front());
    jobs_.pop_front();
    if (!j.font->is_baked(j.codepoint, j.look)) jobs.push_back(std::move(j));
  }
  // All the jobs taken may have been made since they were queued. No batch starts then, but jobs_
  // has shrunk, so the loop in run still ends.
  if (jobs.empty()) return;
  in_flight_ += jobs.size();
  // The page the batch's glyphs may need next is made with them, off the frame.
  FontPtr font = jobs.front().font;
  const bool page = font->wants_spare_page();
  // The worker only rasterises into the batch it returns; the bitmaps enter the fonts later, in
  // run or finish. The jobs move into the lambda, so their fonts stay held while it works.
  batches_.push_back(std::async(std::launch::async, [jobs = std::move(jobs), font = std::move(font), page] {
    Batch out;
    out.glyphs.reserve(jobs.size());
    for (const GlyphJob& j : jobs) out.glyphs.push_back({j, j.font->rasterize(j.codepoint, j.look)});
    if (page) out.spare_page = Font::make_spare_page();
    out.font = font;
    return out;
  }));
}

void GlyphQueue::run(long long frame) {
  // The queue is shared, so several TextPrebakes may call this in one frame; only the first call
  // does the work, which keeps the time budget per frame.
  if (frame == last_frame_) return;
  last_frame_ = frame;
  collect(false);
  const Clock::time_point began = Clock::now();
  // The first bitmap goes in whatever the budget, so the queue advances each frame; after that the
  // time is checked before each further one.
  for (bool first = true; !made_.empty() && (first || ms_since(began) < insert_budget_ms); first = false) {
    const Made m = std::move(made_.front());
    made_.pop_front();
    m.job.font->prebake(m.job.codepoint, m.job.look, m.bitmap);
  }
  while (batches_.size() < max_workers && !jobs_.empty()) launch();
}

// Empties the queue before returning: waits for the workers, inserts their bitmaps, then makes the
// jobs that were never launched on this thread. The result adds up what prebake reports.
size_t GlyphQueue::finish() {
  collect(true);
  size_t made = 0;
  for (const Made& m : made_) made += m.job.font->prebake(m.job.codepoint, m.job.look, m.bitmap);
  made_.clear();
  for (const GlyphJob& j : jobs_) made += j.font->prebake(j.codepoint, j.look);
  jobs_.clear();
  return made;
}

float TextPrebake::screen_scale() const {
  const Canvas* c = get_component<Canvas>();
  return c ? c->scale_factor() : 1.0f;
}

void TextPrebake::plan() {
  planned_scale_ = screen_scale();
  const Clock::time_point began = Clock::now();
  size_t shown = 0;
  std::vector<GlyphJob> jobs = plan_text_glyphs(object(), &shown);
  size_t made = 0;
  for (size_t i = 0; i < shown; ++i) made += jobs[i].font->prebake(jobs[i].codepoint, jobs[i].look);
  // The first part has just been made, so only glyphs of inactive texts are queued.
  jobs.erase(jobs.begin(), jobs.begin() + std::ptrdiff_t(shown));
  char took[32];
  std::snprintf(took, sizeof took, "%.2f ms", ms_since(began));
  Log::debug("text", "prebaked " + std::to_string(made) + " glyphs for " + object().name() + " in " + took + ", " +
                         std::to_string(jobs.size()) + " queued");
  engine().service<GlyphQueue>().add(std::move(jobs));
}

void TextPrebake::start() {
  plan();
}

void TextPrebake::update() {
  // A new scale changes the pixel size of the glyphs, so those made for the old one no longer fit;
  // planning again skips what is already baked.
  if (screen_scale() != planned_scale_) plan();
  engine().service<GlyphQueue>().run(engine().time().frame_count());
}

}  // namespace engine
