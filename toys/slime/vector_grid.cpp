/*
 * Simulates a springy sheet of coloured points and writes it into a mesh. InitGrid lays out the
 * points, ties them with springs and builds the mesh, in that order, because springs measure the
 * points and the mesh copies them. Between updates, outside calls add acceleration and target
 * colours to the points. Each update then lets the springs add their pull, moves the points, eases
 * their colours and rewrites the mesh if something changed. Decorations ride on chosen points and
 * are placed from the finished mesh's normals.
 */
#include "toys/slime/vector_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"
#include "toys/common/ad_panel.h"
#include "toys/slime/slime_catalogue.h"
#include "toys/slime/slime_simulator.h"

namespace toys {

using engine::Color;
using engine::Vec3;

// --- Springs ---

void VectorGridSpring::Init(VectorGridPoint* point1, VectorGridPoint* point2, int springType, float stiffness,
                            float damping, float restDistanceScalar) {
  m_Point1 = point1;
  m_Point2 = point2;
  m_SpringType = springType;
  m_Stiffness = stiffness;
  m_Damping = damping;
  // The rest length comes from the original positions, so both points must be initialised first. A
  // scalar of 0 gives a spring that pulls at any stretch.
  m_RestDistance = glm::length(point1->m_OriginalPosition - point2->m_OriginalPosition) * restDistanceScalar;
}

// Approximates the root as z times 1/sqrt(z), the inverse root coming from a bit-level first guess
// and one Newton step. The callers pass squared lengths, so z is not negative.
float VectorGridSpring::SqrtFast(float z) {
  if (z == 0) return 0;
  const float half = 0.5f * z;
  float y = std::bit_cast<float>(uint32_t(0x5F375A86) - (std::bit_cast<uint32_t>(z) >> 1));
  y = y * (1.5f - half * y * y);
  return y * z;
}

void VectorGridSpring::Update() {
  if (!IsValid()) return;
  // Springs act only while a finger is down or its release timer runs.
  if (!UIMain::m_bDown && UIMain::m_fUpDelay <= 0) return;
  VectorGridPoint& p1 = *m_Point1;
  VectorGridPoint& p2 = *m_Point2;
  const float rest2 = m_RestDistance * m_RestDistance;
  // Type 2 is an anchor: it pulls p2 towards the place where p1 started and leaves p1 alone. The
  // grid passes the same point twice, which ties a point to its own starting place.
  if (m_SpringType == 2) {
    const Vec3 d = p1.m_OriginalPosition - p2.m_Position;
    const float len2 = glm::dot(d, d);
    if (len2 <= rest2) return;
    const float len = SqrtFast(len2);
    const Vec3 u = len > 0 ? d / len : Vec3(0.0f);
    p2.m_Acceleration += (u * (len - m_RestDistance) * m_Stiffness - p2.m_Velocity * m_Damping) * p2.m_InverseMass;
    return;
  }
  const Vec3 d = p1.m_Position - p2.m_Position;
  const float len2 = glm::dot(d, d);
  // Springs pull but never push: at or below the rest length there is no force and no damping
  // either. Comparing squares avoids a root for slack springs.
  if (len2 <= rest2) return;
  const float len = SqrtFast(len2);
  const Vec3 u = len > 0 ? d / len : Vec3(0.0f);
  const Vec3 x = u * (len - m_RestDistance);
  // d points from p2 to p1, so a stretched spring gives p2 plus f and p1 minus f, drawing them
  // together. Damping works on their relative velocity, so two points moving alike are not slowed.
  const Vec3 f = x * m_Stiffness - (p2.m_Velocity - p1.m_Velocity) * m_Damping;
  p1.m_Acceleration -= f * p1.m_InverseMass;
  p2.m_Acceleration += f * p2.m_InverseMass;
}

// --- Points ---

void VectorGridPoint::Init(Vec3 position, float mass, float velocityDamping, Color color, float maxFogDistance,
                           float maxFogAlphaScale, bool twoWayFog) {
  m_Position = m_OriginalPosition = position;
  m_Velocity = m_Acceleration = Vec3(0.0f);
  m_Color = m_InitialColor = m_FoggedColor = m_TargetColor = color;
  // A mass of zero or less gives an inverse mass of 0, so forces cannot accelerate the point. The
  // fog distance below is treated the same way: 0 means no fog.
  m_InverseMass = mass > 0 ? 1.0f / mass : 0.0f;
  m_Damping = m_DefaultDamping = velocityDamping;
  m_InvMaxFogDistance = maxFogDistance > 0 ? 1.0f / maxFogDistance : 0.0f;
  m_MaxFogAlphaScale = maxFogAlphaScale;
  m_TwoWayFog = twoWayFog;
}

void VectorGridPoint::ConnectTo(VectorGridPoint* other, int springType, float stiffness, float damping,
                                float restDistanceScalar) {
  // The type is also the slot: 0 links to the next point in x, 1 to the next in y, 2 is the
  // anchor. Connecting the same type again replaces the earlier spring.
  m_GridSpring[size_t(springType)].Init(this, other, springType, stiffness, damping, restDistanceScalar);
}

void VectorGridPoint::UpdateSprings() {
  for (VectorGridSpring& s : m_GridSpring) s.Update();
}

void VectorGridPoint::UpdatePositionAndColor(bool colorRevertEnabled, float colorRevertDelay, float colorRevertSpeed,
                                             double now) {
  // A clamped point skips the whole motion step and holds its position, while its colour still
  // moves on below.
  if (!m_Clamped) {
    // No frame time enters here: velocity is distance per update, so the stiffness, damping and
    // force settings are tuned per update, not per second.
    m_Velocity += m_Acceleration;
    m_Position += m_Velocity;
    m_Acceleration = Vec3(0.0f);
    // The threshold is compared with the squared speed: a value of 0.01 would stop points slower
    // than 0.1 per update.
    if (glm::dot(m_Velocity, m_Velocity) < s_MinVelocity) m_Velocity = Vec3(0.0f);
    m_Velocity *= m_Damping;
    // Extra drag lasts for one update. AddGridForce multiplies the damping by 0.6, this step uses
    // it, and then the default returns.
    m_Damping = m_DefaultDamping;
  }
  if (colorRevertEnabled && now - m_LastForceTime > double(colorRevertDelay))
    m_TargetColor += (m_InitialColor - m_TargetColor) * std::clamp(colorRevertSpeed, 0.0f, 1.0f);
  // The shown colour covers a tenth of the remaining gap at each update, so about 65% of a change
  // is visible after ten.
  m_Color += (m_TargetColor - m_Color) * 0.1f;
  m_FoggedColor = m_Color;
  if (m_Position.z != 0) {
    // One-way fog counts only negative z; two-way counts depth on both sides. Alpha runs from 1 at
    // no depth to the scale at full distance: with scale 0.2 and half the distance, it is
    // multiplied by 0.6.
    const float depth = m_TwoWayFog ? std::fabs(m_Position.z) : -m_Position.z;
    const float t = std::clamp(depth * m_InvMaxFogDistance, 0.0f, 1.0f);
    m_FoggedColor.a *= (m_MaxFogAlphaScale - 1) * t + 1;
  }
}

// --- The grid ---

void VectorGrid::start() {
  m_meshRenderer = object().get_component<engine::MeshRenderer>();
  m_InitialPosition = transform().local_position();
  InitGrid();
}

bool VectorGrid::size_changed() const {
  auto& screen = const_cast<VectorGrid*>(this)->engine().service<engine::Screen>();
  // Must stay the same formula as in InitGrid, or the sheet would be rebuilt at every update. The
  // width follows the screen's shape: 1080 x 1920 with a grid height of 64 gives 36.
  const int w = screen.height > 0 ? screen.width * m_GridHeight / screen.height : 0;
  return w != built_w_ || m_GridHeight != built_h_;
}

void VectorGrid::InitGrid() {
  // A spacing below 2 becomes 1, which makes every line thick and keeps the remainder below from
  // dividing by zero.
  m_ThickLineSpacingX = m_ThickLineSpacingX < 2 ? 1 : m_ThickLineSpacingX;
  m_ThickLineSpacingY = m_ThickLineSpacingY < 2 ? 1 : m_ThickLineSpacingY;
  const auto& screen = engine().service<engine::Screen>();
  m_GridWidth = screen.height > 0 ? screen.width * m_GridHeight / screen.height : 0;
  // Recorded before the size check, so a refused size counts as handled and is not tried and
  // logged again at each update.
  built_w_ = m_GridWidth;
  built_h_ = m_GridHeight;
  m_VectorGridPoints.clear();
  // A sheet needs two points each way for a single quad and its springs.
  if (m_GridWidth < 2 || m_GridHeight < 2) {
    engine::Log::warning("slime", "a " + std::to_string(m_GridWidth) + " x " + std::to_string(m_GridHeight) +
                                      " sheet is refused: it needs at least 2 x 2 points");
    if (m_Mesh) *m_Mesh = engine::MeshData{};
    return;
  }
  const float s = m_GridScale;
  // Springs keep raw pointers to these points, so the vector must not be resized again without
  // running InitSprings afterwards.
  m_VectorGridPoints.resize(size_t(m_GridWidth) * size_t(m_GridHeight));
  for (int x = 0; x < m_GridWidth; ++x)
    for (int y = 0; y < m_GridHeight; ++y) {
      const bool thick = x % m_ThickLineSpacingX == 0 || y % m_ThickLineSpacingY == 0;
      VectorGridPoint& p = GridPoint(x, y);
      // At scale 1 and width 4 the columns stand at x = -2, -1, 0 and 1.
      p.Init(Vec3(s * float(x) - s * float(m_GridWidth) / 2, s * float(y) - s * float(m_GridHeight) / 2, 0),
             m_VectorGridPointMass, m_VelocityDamping, thick ? m_ThickLineSpawnColor : m_ThinLineSpawnColor,
             m_MaxFogDistance, m_MaxFogAlphaScale, m_TwoWayFog);
      p.m_Color = Color(1, 0, 0, 1);  // blends into its colour over the next frames
    }
  InitSprings();
  BuildMesh();
}

void VectorGrid::InitSprings() {
  const int w = m_GridWidth, h = m_GridHeight;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      VectorGridPoint& p = GridPoint(x, y);
      // Clearing here cannot lose a link: slots 0 and 1 of a point are filled when the loop
      // reaches its next neighbour in x or y, which comes later.
      for (VectorGridSpring& s : p.m_GridSpring) s.Reset();
      p.m_Clamped = false;
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      // The rim is either fixed outright or anchored to its starting place. Inside, every
      // m_LooseSpringInterval-th row and column gets an anchor too, which draws the sheet back to
      // its shape; an interval of 0 leaves the inside to its neighbours.
      if (border) {
        if (m_ClampEdges)
          p.m_Clamped = true;
        else
          p.ConnectTo(&p, 2, m_EdgeSpringStiffness, m_EdgeSpringDamping, 0);
      } else if (m_LooseSpringInterval > 0 && (x % m_LooseSpringInterval == 0 || y % m_LooseSpringInterval == 0)) {
        p.ConnectTo(&p, 2, m_LooseSpringStiffness, m_LooseSpringDamping, 0);
      }
      if (x > 0) GridPoint(x - 1, y).ConnectTo(&p, 0, m_SpringStiffness, m_SpringDamping, m_RestDistanceScalar);
      if (y > 0) GridPoint(x, y - 1).ConnectTo(&p, 1, m_SpringStiffness, m_SpringDamping, m_RestDistanceScalar);
    }
}

void VectorGrid::BuildMesh() {
  if (!m_Mesh) m_Mesh = std::make_shared<engine::MeshData>();
  const int k = std::max(1, m_Subdivide);
  // Each gap between points becomes k steps: 4 points with k = 3 give 10 vertices, and every third
  // vertex falls on a point. Vertices run column by column, at x * mh + y.
  const int mw = (m_GridWidth - 1) * k + 1, mh = (m_GridHeight - 1) * k + 1;
  engine::MeshData& m = *m_Mesh;
  // The contents are replaced inside the same shared object, so whoever holds the mesh sees the
  // new one.
  m = engine::MeshData{};
  m.positions.resize(size_t(mw) * size_t(mh));
  m.colors.resize(m.positions.size());
  m.uvs.resize(m.positions.size());
  m.normals.assign(m.positions.size(), Vec3(0, 0, -1));
  row_positions_.assign(size_t(mw) * size_t(m_GridHeight), Vec3(0.0f));
  row_colors_.assign(row_positions_.size(), Color(0.0f));
  for (int x = 0; x < mw; ++x)
    for (int y = 0; y < mh; ++y)
      m.uvs[size_t(x * mh + y)] = engine::Vec2(float(x) / float(mw - 1), float(y) / float(mh - 1));
  if (auto* filter = object().get_component<engine::MeshFilter>()) filter->mesh = m_Mesh;
  m.triangles.reserve(size_t(mw - 1) * size_t(mh - 1) * 6);
  for (int x = 1; x < mw; ++x)
    for (int y = 1; y < mh; ++y) {
      const auto at = [mh](int i, int j) { return uint32_t(i * mh + j); };
      m.triangles.insert(m.triangles.end(),
                         {at(x - 1, y - 1), at(x - 1, y), at(x, y), at(x, y), at(x, y - 1), at(x - 1, y - 1)});
    }
  UpdateMesh();
}

void VectorGrid::update() {
  if (ad_panel_open()) {
    if (UIMain* ui = uimain.get()) ui->PauseTheSound();
    // Nothing pressed in while the block is up is applied after it.
    for (VectorGridPoint& p : m_VectorGridPoints) p.m_Acceleration = Vec3(0.0f);
    return;
  }
  if (size_changed()) InitGrid();
  if (!built()) return;
  UpdateGrid();
  if (m_FirstUpdate || changed_) UpdateMesh();
  m_FirstUpdate = false;
}

void VectorGrid::UpdateGrid() {
  // All springs run before any point moves, so every spring sees the same moment and the order of
  // the points does not matter.
  for (VectorGridPoint& p : m_VectorGridPoints) p.UpdateSprings();
  const double now = engine().time().time();
  changed_ = false;
  for (VectorGridPoint& p : m_VectorGridPoints) {
    const Vec3 was = p.m_Position;
    const Color shown = p.m_FoggedColor;
    // Kept outside the test below, which stops comparing after the first change; every point must
    // still advance.
    p.UpdatePositionAndColor(m_ColorRevertEnabled, m_ColorRevertDelay, m_ColorRevertSpeed, now);
    // A sheet at rest keeps last frame's mesh.
    changed_ =
        changed_ || p.m_Position != was || glm::any(glm::greaterThan(glm::abs(p.m_FoggedColor - shown), Color(1e-4f)));
  }
}

namespace {

// The rotation turning direction a onto direction b (both of unit length).
engine::Quat from_to(Vec3 a, Vec3 b) {
  const float c = glm::dot(a, b);
  // For opposite directions both the axis and 1 + c vanish, leaving nothing to normalise. The
  // caller's first direction is along z, so a half turn about x reverses it.
  if (c < -0.9999f) return engine::Quat(0, 1, 0, 0);  // half a turn about x
  const Vec3 axis = glm::cross(a, b);
  // Adding 1 to the cosine halves the angle: at right angles this is (1, axis), which normalises
  // to a quarter turn.
  return glm::normalize(engine::Quat(1 + c, axis.x, axis.y, axis.z));
}

}  // namespace

void VectorGrid::UpdateMesh() {
  if (!m_Mesh || !built() || m_RenderMode != 1) return;
  engine::MeshData& m = *m_Mesh;
  if (m_Subdivide <= 1) {
    for (size_t i = 0; i < m_VectorGridPoints.size(); ++i) {
      // Straight copy by index, which needs the points stored in the same column order as the
      // vertices.
      m.positions[i] = m_VectorGridPoints[i].m_Position;
      m.colors[i] = m_VectorGridPoints[i].m_FoggedColor;
    }
  } else {
    write_smooth_mesh();
  }
  // An opaque sheet shows its colours whole: a tint's alpha only says whether there is one.
  const engine::MeshRenderer* r = m_meshRenderer.get();
  if (!r || !r->shared_material() || !r->shared_material()->transparent)
    for (Color& c : m.colors) c.a = 1;
  // Normals must be ready before place_effects reads them. With the setting off they stay at the
  // flat -z that BuildMesh wrote.
  if (m_CalculateNormals) write_normals();
  m.mark_changed();
  place_effects();
}

void VectorGrid::write_smooth_mesh() {
  engine::MeshData& m = *m_Mesh;
  const int k = m_Subdivide, w = m_GridWidth, h = m_GridHeight;
  const int mw = (w - 1) * k + 1, mh = (h - 1) * k + 1;
  // Catmull-Rom through the points, one way and then the other: each output
  // column along every row of points, then each output vertex down its column.
  const auto weights = [k](int i) {
    const float t = float(i) / float(k), t2 = t * t, t3 = t2 * t;
    // The four weights add up to 1. At t = 0 they are 0, 1, 0, 0, so the surface passes through
    // the points; halfway they are -0.0625, 0.5625, 0.5625, -0.0625.
    return glm::vec4(-t + 2 * t2 - t3, 2 - 5 * t2 + 3 * t3, t + 4 * t2 - 3 * t3, -t2 + t3) * 0.5f;
  };
  for (int x = 0; x < mw; ++x) {
    // The last vertex has no cell of its own and takes the end of the last one: with 4 points and
    // k = 3, vertex 9 uses cell 2 at t = 1, which is point 3.
    const int cx = std::min(x / k, w - 2);
    const glm::vec4 wt = weights(x - cx * k);
    for (int y = 0; y < h; ++y) {
      Vec3 p(0.0f);
      Color c(0.0f);
      for (int j = 0; j < 4; ++j) {
        // Past the rim the edge point stands in for the missing neighbour.
        const VectorGridPoint& g = GridPoint(std::clamp(cx - 1 + j, 0, w - 1), y);
        p += g.m_Position * wt[j];
        c += g.m_FoggedColor * wt[j];
      }
      row_positions_[size_t(y * mw + x)] = p;
      row_colors_[size_t(y * mw + x)] = c;
    }
  }
  for (int y = 0; y < mh; ++y) {
    const int cy = std::min(y / k, h - 2);
    const glm::vec4 wt = weights(y - cy * k);
    int rows[4];
    for (int j = 0; j < 4; ++j) rows[j] = std::clamp(cy - 1 + j, 0, h - 1) * mw;
    for (int x = 0; x < mw; ++x) {
      Vec3 p(0.0f);
      Color c(0.0f);
      for (int j = 0; j < 4; ++j) {
        p += row_positions_[size_t(rows[j] + x)] * wt[j];
        c += row_colors_[size_t(rows[j] + x)] * wt[j];
      }
      // The negative weights can carry a colour past its neighbours, so it is brought back into
      // range before shading.
      c = glm::clamp(c, Color(0.0f), Color(1.0f));
      if (m_DepthShade > 0) {
        // Shading starts above z = 0 and is full from z = 2. With m_DepthShade at 1, a channel of
        // 0.5 then falls to 0.2125; squaring dims weak channels more, so the hue deepens.
        const float t = std::clamp(p.z * 0.5f, 0.0f, 1.0f) * m_DepthShade;
        const Vec3 rgb(c);
        c = Color(glm::mix(rgb, rgb * rgb * 0.85f, t), c.a);
      }
      const size_t i = size_t(x * mh + y);
      m.positions[i] = p;
      m.colors[i] = c;
    }
  }
}

void VectorGrid::write_normals() {
  engine::MeshData& m = *m_Mesh;
  const int k = std::max(1, m_Subdivide);
  const int mw = (m_GridWidth - 1) * k + 1, mh = (m_GridHeight - 1) * k + 1;
  const Vec3* p = m.positions.data();
  // Across the vertex both ways (one-sided at the rim), wound as the
  // triangles are: a flat sheet faces -z.
  for (int x = 0; x < mw; ++x) {
    const int x0 = std::max(x - 1, 0) * mh, x1 = std::min(x + 1, mw - 1) * mh;
    for (int y = 0; y < mh; ++y) {
      const int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, mh - 1);
      const Vec3 n = glm::cross(p[x * mh + y1] - p[x * mh + y0], p[x1 + y] - p[x0 + y]);
      const float len2 = glm::dot(n, n);
      // Where neighbouring vertices coincide the cross product has no direction, so the flat
      // normal stands in and no division by zero occurs.
      m.normals[size_t(x * mh + y)] = len2 > 1e-24f ? n / std::sqrt(len2) : Vec3(0, 0, -1);
    }
  }
}

void VectorGrid::place_effects() {
  if (!effects_) return;
  const engine::MeshData& m = *m_Mesh;
  const int k = std::max(1, m_Subdivide), mh = (m_GridHeight - 1) * k + 1;
  for (int x = 0; x < m_GridWidth; ++x)
    for (int y = 0; y < m_GridHeight; ++y) {
      VectorGridPoint& p = GridPoint(x, y);
      engine::Object* fx = p.m_objEffect.get();
      if (!fx) continue;
      fx->transform().set_local_position(p.m_Position + Vec3(0, 0, -0.2f));
      // Point (x, y) is vertex (x * k, y * k): with k = 3 and mh = 10, point (1, 2) is vertex 36.
      const Vec3 n = m.normals[size_t(x * k * mh + y * k)];
      // The decoration's face looks out of the sheet, against the vertex normal.
      if (glm::dot(n, n) > 1e-8f) fx->transform().set_local_rotation(from_to(Vec3(0, 0, -1), -glm::normalize(n)));
    }
}

void VectorGrid::Reset(Color color) {
  for (VectorGridPoint& p : m_VectorGridPoints) {
    const bool clamped = p.m_Clamped;
    const auto springs = p.m_GridSpring;
    // Puts the point back at its starting place, at rest. The given colour also becomes its
    // initial colour, so later reverts return to it and not to the line colours.
    p.Init(p.m_OriginalPosition, m_VectorGridPointMass, m_VelocityDamping, color, m_MaxFogDistance, m_MaxFogAlphaScale,
           m_TwoWayFog);
    p.m_Clamped = clamped;
    p.m_GridSpring = springs;
  }
  m_FirstUpdate = true;
  UpdateMesh();
}

void VectorGrid::AddGridForce(Vec3 curPosition, Vec3 prePosition, float force, float radius, Color color,
                              bool hasColor) {
  const Vec3 cur = transform().inverse_transform_point(curPosition);
  const Vec3 pre = transform().inverse_transform_point(prePosition);
  const engine::Vec2 d(pre.x - cur.x, pre.y - cur.y);
  const double now = engine().time().time();
  for (VectorGridPoint& p : m_VectorGridPoints) {
    const float dx = cur.x - p.m_Position.x, dy = cur.y - p.m_Position.y;
    const float dist2 = dx * dx + dy * dy;
    // The radius bounds the squared distance: a value of 4 reaches 2 units. AddGridColor takes a
    // plain distance instead.
    if (!(dist2 < radius)) continue;
    const float f = radius - dist2;
    // Points already more than 2 units from the flat sheet get no further push in depth, only the
    // sideways drag.
    const float z = std::fabs(p.m_Position.z) <= 2 ? -f : 0.0f;
    Vec3 dir(d.x, d.y, z);
    const float len = glm::length(dir);
    dir = len > 0.00001f ? dir / len : Vec3(0.0f);
    // With radius 4, a still finger and a point 1 unit away, f is 3 and the direction is (0, 0,
    // -1), so the push is 3 * force * inverse mass along -z. A negative force reverses it.
    p.m_Acceleration += dir * f * force * p.m_InverseMass;
    p.m_Damping *= 0.6f;
    // Restarts the wait before the colour reverts; AddGridColor does not.
    p.m_LastForceTime = now;
    p.m_bStiff = true;
    if (hasColor) {
      // At most the whole way to the colour in one step: a larger gain overshoots and diverges.
      const float gain = std::min(f * 7.0f, 1.0f);
      for (int c = 0; c < 3; ++c) p.m_TargetColor[c] += (color[c] - p.m_TargetColor[c]) * gain;
    }
  }
}

void VectorGrid::AddGridColor(Vec3 worldPosition, float /*force*/, float radius, Color color) {
  const Vec3 at = transform().inverse_transform_point(worldPosition);
  const float w = radius > 0 ? 1.0f / radius : 0.0f;
  for (VectorGridPoint& p : m_VectorGridPoints) {
    const Vec3 d = p.m_Position - at;
    const float dist2 = glm::dot(d, d);
    if (!(dist2 < radius * radius)) continue;
    // Falls off in a straight line: at 0.5 from the centre of a radius of 2, the target moves 75%
    // of the way. Alpha is left alone.
    const float t = 1 - w * std::sqrt(dist2);
    for (int c = 0; c < 3; ++c) p.m_TargetColor[c] += (color[c] - p.m_TargetColor[c]) * t;
  }
}

void VectorGrid::ClearGridForce() {
  for (VectorGridPoint& p : m_VectorGridPoints) p.m_bStiff = false;
}

void VectorGrid::SetTexture(const engine::TexturePtr& tex) {
  if (engine::MeshRenderer* r = m_meshRenderer.get()) r->material().texture = tex;
}

void VectorGrid::ChangeTexture(const std::string& strTexture) {
  if (engine::TexturePtr t = ResMgr::GetTexture(strTexture)) SetTexture(t);
}

void VectorGrid::ChangeMaterial(const std::string& strMaterial) {
  engine::MeshRenderer* r = m_meshRenderer.get();
  const engine::MaterialPtr m = ResMgr::GetMaterial(strMaterial);
  if (!r || !m) return;
  // The sheet's own copy: its texture changes with every card.
  const engine::TexturePtr keep = r->shared_material() ? r->shared_material()->texture : nullptr;
  // The old texture has to be read before this swap and put back after it, so a new material keeps
  // the picture shown.
  r->set_shared_material(std::make_shared<engine::Material>(*m));
  r->material().texture = keep;
}

int VectorGrid::effect_count() const {
  int n = 0;
  for (const VectorGridPoint& p : m_VectorGridPoints) n += bool(p.m_objEffect);
  return n;
}

void VectorGrid::SetEffect(int nIndex, bool fFull) {
  if (engine::Object* old = effects_.get()) {
    old->set_active(false);
    engine().destroy(old);
  }
  effects_ = nullptr;
  for (VectorGridPoint& p : m_VectorGridPoints) p.m_objEffect = nullptr;
  // A negative index just removes the old decorations.
  if (nIndex < 0 || !built() || !m_EffectMesh) return;
  engine::Object* root = engine().create("Effect", &transform());
  effects_ = root;
  const engine::TexturePtr tex = ResMgr::GetTexture("effect" + std::to_string(nIndex));
  // Unless the full sheet is asked for, the lowest third stays bare: a height of 60 starts at row
  // 20.
  const int y0 = fFull ? 0 : m_GridHeight / 3;
  for (int attempt = 0, made = 0; attempt < 30; ++attempt) {
    const int x = engine::Random::range(0, m_GridWidth);
    const int y = engine::Random::range(y0, m_GridHeight);
    VectorGridPoint& p = GridPoint(x, y);
    // A taken point uses up its attempt, so there are at most 30 decorations and the loop ends
    // even on a tiny sheet.
    if (p.m_objEffect) continue;
    engine::Object* fx = engine().create("Effect " + std::to_string(made++), &root->transform());
    fx->add_component<engine::MeshFilter>(m_EffectMesh);
    auto* r = fx->add_component<engine::MeshRenderer>(ResMgr::GetMaterial("effect"));
    engine::Material& mat = r->material();
    mat.texture = tex;
    const auto& tints = Global::COLOR_EFFECT;
    // The tint's alpha is how much of its colour the decoration takes.
    const Color tint = Global::color_of(tints[size_t(made % int(tints.size()))], Color(1.0f));
    // Mixes from white by the tint's alpha: red at 0.5 gives (1, 0.5, 0.5).
    mat.color = Color(glm::mix(engine::Vec3(1.0f), engine::Vec3(tint), tint.a), 1);
    p.m_objEffect = fx;
  }
  // Placed at once, because a sheet at rest does not rewrite its mesh and would leave them where
  // they were created.
  place_effects();
}

}  // namespace toys
