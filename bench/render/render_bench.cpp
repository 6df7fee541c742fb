// One frame of 2,000 sprites, 50 meshes of 5,000 triangles and 2,000
// particles, submitted through the null renderer and through OpenGL on an
// offscreen context (Mesa's software rasteriser here). CPU time is the
// calling thread's: building the frame (simulation, culling, sorting,
// batching) plus issuing the GL calls; the rasteriser's own threads are not in it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/gl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

constexpr int sprite_count = 2000;
constexpr int mesh_count = 50;
constexpr int particle_count = 2000;

// A sphere of rings * segments * 2 triangles.
std::shared_ptr<MeshData> sphere(float radius, int rings, int segments) {
  auto m = std::make_shared<MeshData>();
  for (int r = 0; r <= rings; ++r) {
    const float phi = float(r) / float(rings) * 3.14159265f;
    for (int s = 0; s <= segments; ++s) {
      const float theta = float(s) / float(segments) * 6.2831853f;
      const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m->positions.push_back(n * radius);
      m->normals.push_back(n);
    }
  }
  const uint32_t row = uint32_t(segments + 1);
  for (uint32_t r = 0; r < uint32_t(rings); ++r)
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      const uint32_t a = r * row + s, b = a + row;
      m->triangles.insert(m->triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return m;
}

struct Scene {
  Engine e;
  std::shared_ptr<GlWindow> window;
  ParticleSystem* particles = nullptr;

  explicit Scene(bool gl, int msaa = 4, bool with_meshes = true) {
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
      if (window) g.set_backend(GlRenderer::create(&GlWindow::proc_address, window, msaa, &error));
      if (!g.draws_pixels()) return;
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-5.5f, 5.5f), y(-9.5f, 9.5f);

    Object* cam = e.create("camera");
    cam->transform().set_position(Vec3(0, 0, -20));
    cam->add_component<Camera>()->orthographic_size = 10;

    // Sprites from eight textures, each texture in its own sorting order (as
    // scenes group their art), so they batch into eight draws.
    std::vector<SpritePtr> sprites;
    for (int t = 0; t < 8; ++t) {
      auto s = std::make_shared<Sprite>();
      s->texture = Texture::make(Image(64, 64, Color(0.3f + 0.08f * float(t), 0.6f, 0.9f, 1)));
      s->pixels_per_unit = 128;
      sprites.push_back(s);
    }
    for (int i = 0; i < sprite_count; ++i) {
      Object* o = e.create("sprite");
      o->transform().set_position(Vec3(x(rng), y(rng), 0));
      o->transform().set_euler_angles(Vec3(0, 0, float(i % 360)));
      auto* r = o->add_component<SpriteRenderer>(sprites[size_t(i % 8)]);
      r->sorting_order = i % 8;
    }

    auto mesh = sphere(0.45f, 50, 50);  // 5,000 triangles
    auto mat = Material::make(rgb(0xFF5A7A));
    for (int i = 0; i < (with_meshes ? mesh_count : 0); ++i) {
      Object* o = e.create("mesh");
      o->transform().set_position(Vec3(-4.5f + float(i % 5) * 2.25f, -9 + float(i / 5) * 2, 2));
      o->add_component<MeshFilter>(mesh);
      o->add_component<MeshRenderer>(mat);
    }

    Object* fx = e.create("particles");
    particles = fx->add_component<ParticleSystem>();
    particles->max_particles = particle_count;
    particles->rate_over_time = float(particle_count) * 2;
    particles->start_lifetime = 1.0f;
    particles->start_speed = MinMaxFloat(1, 4);
    particles->start_size = 0.2f;
    particles->shape.type = ParticleShape::sphere;
    particles->shape.radius = 3;
    // Warm up: particles at their count, meshes and textures uploaded.
    for (int i = 0; i < 90; ++i) e.step(1.0f / 60);
  }
};

void report(benchmark::State& state, Scene& s) {
  const FrameStats& st = s.e.service<Graphics>().stats();
  state.counters["draws"] = double(st.draw_commands);
  state.counters["particles"] = double(s.particles->particle_count());
  state.counters["visible"] = double(st.visible_renderers);
  // Textures and meshes sent to the GPU in the last frame: 0 once everything is up.
  state.counters["uploads"] = double(s.e.service<Graphics>().backend().stats().uploads);
}

// The frame as the render stage makes it: particles advance, every camera's
// renderers are culled, sorted and batched, and the backend takes the frame.
void BM_FrameNullRenderer(benchmark::State& state) {
  Scene s(false);
  Graphics& g = s.e.service<Graphics>();
  for (auto _ : state) g.render();
  report(state, s);
}
BENCHMARK(BM_FrameNullRenderer)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Arguments: multisampling (0 or 4) and whether the 50 meshes are in the frame.
void BM_FrameOpenGL(benchmark::State& state) {
  Scene s(true, int(state.range(0)), state.range(1) != 0);
  Graphics& g = s.e.service<Graphics>();
  if (!g.draws_pixels()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  for (auto _ : state) g.render();
  g.backend().finish();
  report(state, s);
}
BENCHMARK(BM_FrameOpenGL)
    ->ArgNames({"msaa", "meshes"})
    ->Args({4, 1})
    ->Args({0, 1})
    ->Args({4, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The same, waiting for the rasteriser each frame: real time of a whole frame.
void BM_FrameOpenGLFinished(benchmark::State& state) {
  Scene s(true);
  Graphics& g = s.e.service<Graphics>();
  if (!g.draws_pixels()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  for (auto _ : state) {
    g.render();
    g.backend().finish();
  }
  report(state, s);
}
BENCHMARK(BM_FrameOpenGLFinished)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Particle simulation alone (2,000 particles), part of every frame above.
void BM_ParticleStep(benchmark::State& state) {
  Scene s(false);
  for (auto _ : state) s.particles->simulate(1.0f / 60);
  report(state, s);
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
