#pragma once
// The slime sheet: a rectangle of mass points joined by springs, pushed and
// tinted by fingers, pulled back slowly by its springs while the finger is
// down or its release timer runs, and drawn as a mesh rebuilt every frame.
// Everything is one step per frame, not scaled by the frame's time.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"

namespace engine {
class MeshRenderer;
}

namespace toys {

class UIMain;
class VectorGridPoint;

class VectorGridSpring {
 public:
  VectorGridPoint* m_Point1 = nullptr;
  VectorGridPoint* m_Point2 = nullptr;
  int m_SpringType = 0;  // 0 right-hand neighbour, 1 upper neighbour, 2 anchor to the home position
  float m_Stiffness = 0;
  float m_Damping = 0;
  float m_RestDistance = 0;

  void Init(VectorGridPoint* point1, VectorGridPoint* point2, int springType, float stiffness, float damping,
            float restDistanceScalar);
  // The spring's pull on its points' accelerations; it never pushes.
  void Update();
  void Reset() { m_Point1 = m_Point2 = nullptr; }
  [[nodiscard]] bool IsValid() const { return m_Point1 != nullptr; }
  // z times an approximation of 1/sqrt(z): one Newton step from the magic constant.
  [[nodiscard]] static float SqrtFast(float z);
};

class VectorGridPoint {
 public:
  static constexpr float s_MinVelocity = 0.000001f;

  std::array<VectorGridSpring, 3> m_GridSpring{};
  engine::Vec3 m_Position{0.0f}, m_OriginalPosition{0.0f}, m_Velocity{0.0f}, m_Acceleration{0.0f};
  engine::Color m_Color{1.0f}, m_InitialColor{1.0f}, m_FoggedColor{1.0f}, m_TargetColor{1.0f};
  float m_InverseMass = 0;
  float m_Damping = 0.98f, m_DefaultDamping = 0.98f;
  double m_LastForceTime = 0;
  bool m_Clamped = false;
  float m_MaxFogAlphaScale = 1, m_InvMaxFogDistance = 1;
  bool m_TwoWayFog = true;
  engine::Handle<engine::Object> m_objEffect;
  bool m_bStiff = false;

  void Init(engine::Vec3 position, float mass, float velocityDamping, engine::Color color, float maxFogDistance,
            float maxFogAlphaScale, bool twoWayFog);
  void ConnectTo(VectorGridPoint* other, int springType, float stiffness, float damping, float restDistanceScalar);
  void ApplyForce(engine::Vec3 force) { m_Acceleration += force * m_InverseMass; }
  void UpdateSprings();
  // `now` is the game time, for the colour's return after the last touch.
  void UpdatePositionAndColor(bool colorRevertEnabled, float colorRevertDelay, float colorRevertSpeed, double now);
};

class VectorGrid : public engine::Behaviour {
 public:
  // --- Editor-set ---
  int m_GridWidth = 16;  // recomputed at build from the screen's aspect
  int m_GridHeight = 16;
  float m_GridScale = 0.1f;
  float m_MaxFogDistance = 1, m_MaxFogAlphaScale = 1;
  bool m_TwoWayFog = true;
  int m_RenderMode = 0;  // 1: the mesh follows the points every frame
  float m_VectorGridPointMass = 1, m_VelocityDamping = 0.98f;
  engine::Color m_ThickLineSpawnColor{0, 1, 0, 1}, m_ThinLineSpawnColor{1, 1, 1, 0.5f};
  int m_ThickLineSpacingX = 6, m_ThickLineSpacingY = 6;
  float m_SpringStiffness = 0.28f, m_SpringDamping = 0.06f;
  float m_EdgeSpringStiffness = 1, m_EdgeSpringDamping = 0.1f;
  bool m_ClampEdges = true;
  float m_LooseSpringStiffness = 0.002f, m_LooseSpringDamping = 0.002f;
  int m_LooseSpringInterval = 3;
  float m_RestDistanceScalar = 1;
  bool m_ColorRevertEnabled = false;
  float m_ColorRevertDelay = 10, m_ColorRevertSpeed = 0.1f;
  bool m_CalculateNormals = true;
  // The drawn mesh has this many rows of vertices per row of points (a
  // smooth surface through them); 1 draws the points themselves.
  int m_Subdivide = 1;
  // How much deeper points look denser and darker (0: not at all), as thick
  // slime looks where it is pushed in.
  float m_DepthShade = 0;
  // Decorations: what each one looks like (a quad under the "Effect" object).
  std::shared_ptr<engine::MeshData> m_EffectMesh;
  engine::Handle<UIMain> uimain;

  // --- State ---
  engine::Handle<engine::MeshRenderer> m_meshRenderer;
  std::shared_ptr<engine::MeshData> m_Mesh;
  std::vector<VectorGridPoint> m_VectorGridPoints;  // [x * height + y]
  int m_XRowStart = 0, m_YRowStart = 0;
  engine::Vec3 m_InitialPosition{0.0f};
  bool m_FirstUpdate = true;

  void InitGrid();
  void InitSprings();
  void BuildMesh();
  void UpdateGrid();
  void UpdateMesh();
  void Reset(engine::Color color);
  void AddGridForce(engine::Vec3 curPosition, engine::Vec3 prePosition, float force, float radius, engine::Color color,
                    bool hasColor);
  void AddGridColor(engine::Vec3 worldPosition, float force, float radius, engine::Color color);
  void ClearGridForce();
  void ChangeTexture(const std::string& strTexture);
  void SetTexture(const engine::TexturePtr& tex);
  void ChangeMaterial(const std::string& strMaterial);
  void SetEffect(int nIndex, bool fFull);

  [[nodiscard]] int width() const { return m_GridWidth; }
  [[nodiscard]] int height() const { return m_GridHeight; }
  [[nodiscard]] bool built() const { return !m_VectorGridPoints.empty(); }
  [[nodiscard]] VectorGridPoint& GridPoint(int x, int y) { return m_VectorGridPoints[size_t(x * m_GridHeight + y)]; }
  [[nodiscard]] std::vector<VectorGridPoint>& GridPoints() { return m_VectorGridPoints; }
  // Decorations riding on the sheet now.
  [[nodiscard]] int effect_count() const;

 protected:
  void start() override;
  void update() override;

 private:
  [[nodiscard]] bool size_changed() const;
  void write_smooth_mesh();
  void write_normals();
  // Each output column along every row of points, for the smooth mesh.
  std::vector<engine::Vec3> row_positions_;
  std::vector<engine::Color> row_colors_;
  void place_effects();
  int built_w_ = 0, built_h_ = 0;
  bool changed_ = true;  // a point moved or changed colour in the last step
  engine::Handle<engine::Object> effects_;
};

}  // namespace toys
