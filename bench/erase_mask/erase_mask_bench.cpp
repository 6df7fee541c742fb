// One frame of the fastest swipe the toys take: 500 picture pixels in one
// frame with the largest brush they use (128 pixels across) at full
// resolution, on a 512×512 picture. That is 500 brush stamps, then the swept
// band composited into the picture's texture. The goal is 0.5 ms of CPU for
// the frame's stamping and upload.
//   BM_Swipe: stamping and compositing (what every renderer pays).
//   BM_SwipeUploadedGL: the same plus the frame drawn through OpenGL on an
//   offscreen context, which sends the dirty rectangle to the GPU; swipe:0
//   is that frame without a swipe, so the difference is the swipe's cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/gl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "kit/erase_mask.h"

namespace {

using namespace engine;

constexpr int picture_px = 512;
constexpr int largest_brush_px = 128;
constexpr float swipe_px = 500;

struct SwipeScene {
  Engine e;
  std::shared_ptr<GlWindow> window;
  kit::EraseMask* mask = nullptr;

  SwipeScene(bool gl, kit::ScratchMode mode) {
    Log::set_echo(false);
    Graphics& g = e.service<Graphics>();
    g.set_frame_size(540, 960);
    if (gl) {
      GlWindowSettings ws;
      ws.visible = false;
      ws.offscreen = true;
      ws.vsync = false;
      ws.width = 540;
      ws.height = 960;
      std::string error;
      window = GlWindow::open(ws, &error);
      if (window) g.set_backend(GlRenderer::create(&GlWindow::proc_address, window, 0, &error));
    }
    Object* cam = e.create("camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position(Vec3(0, 0, -10));
    cam->add_component<Camera>();
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::make(Image(picture_px, picture_px, rgb(0x9C7A55)));
    sprite->pixels_per_unit = float(picture_px) / 5.0f;
    Object* pic = e.create("picture");
    pic->add_component<SpriteRenderer>(sprite);
    mask = pic->add_component<kit::EraseMask>();
    mask->RenderTextureQuality = kit::Quality::High;
    mask->Eraser = kit::EraseBrush::soft_round(largest_brush_px);
    mask->SetMode(mode);
    mask->InputEnabled = false;  // the benchmark strokes by hand
    mask->Prepare();
    mask->FillInstantly();
    for (int i = 0; i < 3; ++i) e.step(1.0f / 60);
  }
  // A diagonal swipe across the picture's middle, back and forth.
  void swipe(int i) {
    const glm::vec2 a(6.0f + 0, 150.0f), b(a.x + swipe_px * 0.8f, a.y + swipe_px * 0.6f);
    if (i % 2 == 0) {
      mask->ScratchLine(b, a);
    } else {
      mask->ScratchLine(a, b);
    }
    mask->Upload();
  }
};

void BM_Swipe(benchmark::State& state) {
  SwipeScene s(false, state.range(0) == 0 ? kit::ScratchMode::Erase : kit::ScratchMode::Restore);
  int i = 0;
  for (auto _ : state) s.swipe(i++);
  state.counters["progress"] = double(s.mask->progress());
}
BENCHMARK(BM_Swipe)
    ->ArgName("restore")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

// Argument: whether the frame has a swipe (0 is the frame alone, to take off).
void BM_SwipeUploadedGL(benchmark::State& state) {
  SwipeScene s(true, kit::ScratchMode::Restore);
  const bool swiping = state.range(0) != 0;
  Graphics& g = s.e.service<Graphics>();
  if (!g.draws_pixels()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    if (swiping) s.swipe(i++);
    g.render();
  }
  g.backend().finish();
}
BENCHMARK(BM_SwipeUploadedGL)->ArgName("swipe")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
