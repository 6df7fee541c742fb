#pragma once
// The soap cutting's look and voice: the soap kinds and the pictures on their
// pieces, the bar's piece meshes, the bathroom's tiles, marble and wood, the
// steel kitchen knife, the crumbs, the item cards, the sounds and the menu
// picture.
//
// Each piece is a plain block of the bar: its faces on the bar's outside
// follow the bar's rounded edges and take their normals and texture
// coordinates from the whole bar, so the pieces of a whole bar read as one
// smooth bar with no seams. The picture's lower half is the outer skin, its
// upper half the lighter freshly cut inside shown on the faces that were
// inside the bar.
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"

namespace engine {
class ParticleSystem;
}

namespace toys::soap_art {

using engine::Color;
using engine::MeshData;
using engine::Quat;
using engine::Vec3;

// --- The soap ---

// The bar: centred on `center` (its local space), `half` its half extents, edges rounded by `round`.
struct BarShape {
  Vec3 center{0.0f};
  Vec3 half{0.3f, 0.15f, 0.88f};
  float round = 0.06f;
  bool layered = false;  // the faces take their colour from their height (layered soaps)
};

// One piece of the bar: its cell (centre and size in the bar's space) as a
// block in the piece's own space (to_piece turns bar directions into the piece's).
[[nodiscard]] MeshData piece(const BarShape& bar, Vec3 cell_center, Vec3 cell_size, const Quat& to_piece);

// The soap kinds' looks.
enum class Look { plain, stripes, swirl, two_layer, speckled, marbled };
struct SoapLook {
  Color base;
  Color accent;
  Look look = Look::plain;
};
// The picture a soap's pieces are textured with (square, `size` pixels).
[[nodiscard]] engine::Image pattern(const SoapLook& look, int size = 256);

// One kind of soap: its template's name, its look and its pieces along the bar.
struct SoapKind {
  const char* name;
  SoapLook look;
  int cells_along = 8;
};
// The kinds in item order.
[[nodiscard]] std::span<const SoapKind> soap_kinds();
// The matte material of kind `kind`'s pieces.
[[nodiscard]] engine::MaterialPtr soap_material(int kind);
// Kind `kind`'s item card: its bar with its pattern in a few strokes.
[[nodiscard]] engine::SpritePtr soap_card(engine::Engine& e, int kind);

// --- The bathroom ---

// A quad in the x-y plane turned to lie along the wall (the y-z plane), facing -x or +x.
[[nodiscard]] std::shared_ptr<MeshData> wall_quad(engine::Vec2 size, Color bottom, Color top, float facing_x);
// The far mint backdrop, seen past the wall's end during a swing (unlit, both faces).
[[nodiscard]] engine::MaterialPtr backdrop_material();
// Pale glossy tiles, `repeats` across and up the wall, both faces.
[[nodiscard]] engine::MaterialPtr tiles_material(engine::Vec2 repeats);
// The counter's lilac marble, `repeats` times across its top.
[[nodiscard]] engine::MaterialPtr counter_material(engine::Vec2 repeats);
// The two stands: polished white marble and warm wood.
[[nodiscard]] engine::MaterialPtr marble_stand_material();
[[nodiscard]] engine::MaterialPtr wood_stand_material();

// --- The knife ---

// A kitchen knife's blade lying flat: the heel at x = 0, the tip at x = length,
// the cutting edge along z = 0 and the spine at z = width, curving to the tip.
// Vertex colours shade it from a bright ground edge to a darker spine; uvs run
// along the blade (u) and across it (v).
[[nodiscard]] MeshData knife_blade(float length, float width, float thickness);
// Fine streaks along u: the brushed finish of the blade.
[[nodiscard]] engine::Image brushed_steel(int width = 256, int height = 64);
// The mesh mirrored in x, its triangles turned so it still faces out.
[[nodiscard]] MeshData mirrored_x(MeshData m);

// The brushed steel the knife's blades share.
[[nodiscard]] engine::TexturePtr knife_steel();
// One look of the knife under `knife`, every part on `layer`: the blade with
// its glints, the bolster, and the candy handle with its rivets towards -x
// (`toward` -1) or +x (+1).
engine::Object* build_knife_look(engine::Engine& e, engine::Object* knife, float toward, engine::TexturePtr steel,
                                 int layer);
// The return stroke's shine under `knife`: a bright streak over the blade, hidden.
engine::Object* build_knife_shine(engine::Engine& e, engine::Object* knife);

// --- Effects and sounds ---

// Little soap flakes, emitted by hand where a piece breaks.
engine::ParticleSystem* build_soap_crumbs(engine::Engine& e);
// A piece breaking loose, and a card's press.
[[nodiscard]] engine::ClipPtr soap_cut_sound();
[[nodiscard]] engine::ClipPtr soap_click_sound();

// The menu picture (square, any size): a smooth pink bar on a marble stand, a
// kitchen knife slicing its top, a curl peeling off and slices tumbling down.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::soap_art

