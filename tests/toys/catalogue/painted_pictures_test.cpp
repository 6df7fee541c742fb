// Painted pictures held to the pixel: every catalogue thumbnail, a few of the
// toys' scene pictures, the art kit's finishes and the shell's own art. A
// painter made faster must paint the very same bytes; when one of these
// fails, the new picture is written next to the test binary to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "art/sprites.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/png.h"
#include "shell/catalogue_entry.h"
#include "shell/shell_art.h"
#include "toys/catalogue.h"
#include "toys/light_sound/light_saber_art.h"
#include "toys/mechanical/fidget_spinners_art.h"
#include "toys/pop/bubble_wrap_art.h"
#include "toys/pop/bubble_wrap_layout.h"
#include "toys/pop/pop_it_art.h"

namespace toys {
namespace {

// FNV-1a over the size and every byte.
uint64_t picture_hash(const engine::Image& img) {
  // Each held number below depends on this starting value, on the multiplier and on the order in
  // which bytes are eaten. Change any of these and all the held hashes must be taken again.
  uint64_t h = 1469598103934665603ull;
  // The byte is mixed in before the multiplication, so the same bytes in another order give
  // another hash. The product wraps at 64 bits, which is well defined for unsigned numbers.
  auto eat = [&h](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  // The size goes in first, so a 2 by 3 picture and a 3 by 2 one with equal bytes still differ.
  // Each number is eaten as four bytes, lowest first, whatever the machine's byte order: 320 gives
  // 0x40, 0x01, 0, 0.
  for (int v : {img.width, img.height})
    for (int i = 0; i < 4; ++i) eat(uint8_t(uint32_t(v) >> (8 * i)));
  for (uint8_t b : img.rgba) eat(b);
  return h;
}

struct Held {
  std::string name;
  uint64_t hash;
};

// Compares one picture with its held hash and stays silent on a match. The fatal check for an
// empty picture leaves only this function, so a caller's loop goes on to its next picture.
void expect_held(const std::string& name, const engine::Image& img, uint64_t expected) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(img.empty());
  const uint64_t got = picture_hash(img);
  if (got == expected) return;
  std::string file = std::string(FB_TEST_BINARY_DIR) + "/changed " + name + ".png";
  // Names may hold slashes, which would point into folders that needn't exist. The comparison
  // skips the separator right after the directory, so "a/b" becomes "changed a_b.png" inside the
  // test's own folder.
  for (char& c : file)
    if (c == '/' && &c > file.data() + std::string(FB_TEST_BINARY_DIR).size()) c = '_';
  engine::write_png(img, file);
  // The text needs 22 bytes: "0x", sixteen digits padded with zeros, "ull" and the closing null.
  // It has the form of the literals in the tables, so an intended change can be pasted in.
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(got));
  ADD_FAILURE() << name << " changed: its hash is now " << hex << " (picture written to " << file << ")";
}

// The thumbnails as the menu asks for them (before its rounded corners).
const Held thumbnails[] = {
    {"HydraulicPress", 0x83cf382da61068acull}, {"PopIt", 0x42e4071f244c700bull},
    {"BubbleWrap", 0x827cf58f71315de0ull},     {"FidgetSpinners", 0x4826ee0430f92b05ull},
    {"SoapCutting", 0x9644403b57d7c2a7ull},    {"LightSaber", 0xb0002a2aae9ccfe6ull},
    {"IceCream", 0x8386aaeda9fb9c41ull},
    {"Book", 0x7c100db7934a801bull},
    {"MirrorCleaning", 0xea5630dcb8cdcfacull}, {"CarpetCleaning", 0x6122e0052a05e079ull},
    {"SlimeToy", 0x3535372ee675b254ull},
    {"ClickPens", 0x21b0937fec2e9dd1ull},      {"Taser", 0x2e9cd42a3a772a44ull},
    {"CandyNeedle", 0x452319799c4fa918ull},
    {"ProtectorPeeling", 0xeb4e5f082de074aaull},
    {"SlimeSimulator", 0x5d9735adf19f89e3ull},
    {"PowerWash", 0x5cb880dab1915cf9ull},      {"GrassCutting", 0x6561b2af123a9c99ull},
    {"FencePainting", 0x85f7bdc69d6d2742ull},
    {"PaperShredder", 0x13454404ef7815aaull},
    {"PopItShapes", 0x51504a0be19c5c61ull},
    {"PopItToys", 0xc3010604e17eb341ull},
    {"TeethTrap", 0x61be07324f28c699ull},
    {"BalloonPump", 0x87ac1c268dcfc522ull},
    {"BalloonPop", 0x65e7627e99f99269ull},
    {"RisingBubbles", 0x45b8380a2fa7413cull},
    {"PeaPods", 0xd00a9faa9d23c939ull},
    {"PuzzlePop", 0xf953c8c1eb76ecfdull},
};

TEST(PaintedPictures, ThumbnailsAreUnchanged) {
  const shell::CatalogueList& list = game_catalogue();
  // Equal sizes, together with the lookup of each entry below, keep the table and the catalogue in
  // step. A mismatch ends the test before anything is painted.
  ASSERT_EQ(list.size(), std::size(thumbnails)) << "a toy joined or left the catalogue: hold its thumbnail here";
  for (const shell::CatalogueEntry& entry : list) {
    // Rows are found by scene name, so the table's order is free and needn't follow the
    // catalogue's.
    const Held* held = nullptr;
    for (const Held& h : thumbnails)
      if (h.name == entry.scene) held = &h;
    ASSERT_NE(held, nullptr) << entry.scene;
    // Each painter gets a fresh square already filled with this colour. Whatever it leaves
    // unpainted or blends over keeps some of the fill, so the colour is part of what the hash
    // holds.
    engine::Image img(shell::thumbnail_size, shell::thumbnail_size, engine::rgb(0xEAF4FF));
    entry.paint_thumbnail(img);
    expect_held("thumbnail " + entry.scene, img, held->hash);
  }
}

// Holds the painter rather than the picture, so painting waits until the check runs and one
// picture at a time is in memory.
struct HeldPicture {
  std::string name;
  std::function<engine::Image()> paint;
  uint64_t hash;
};

// A changed picture adds a failure without ending the loop, so one run reports each changed hash
// in the list.
void expect_all_held(const std::vector<HeldPicture>& pictures) {
  for (const HeldPicture& p : pictures) expect_held(p.name, p.paint(), p.hash);
}

TEST(PaintedPictures, ArtKitFinishesAreUnchanged) {
  using namespace ::art;
  // The painters below capture these tones by reference. That works because expect_all_held calls
  // them before it returns, while the locals still live; painters kept for later would need
  // copies.
  const Tone pink = tone(Candy::pink), blue = tone(Candy::blue);
  expect_all_held({
      {"glossy circle", [&] { return circle_sprite(96, pink); }, 0xeefb135974f335f2ull},
      {"metal star", [&] { return star_sprite(110, 5, 0.5f, blue, {Finish::metal}); }, 0xb63c7a289d7b8259ull},
      {"glass heart, outlined",
       [&] {
         return heart_sprite(90, pink, {Finish::glass, true, 3, ink::plum});
       },
       0x8c53bc8e4a4b2a72ull},
      {"matte hexagon", [&] { return polygon_sprite(80, 6, blue, {Finish::matte}); }, 0x63697a7eb533a1c4ull},
      {"flat ring",
       [&] {
         return ring_sprite(70, 18, pink, {Finish::flat, false});
       },
       0x8738d3f8d273c443ull},
      {"pressed button", [&] { return glossy_button(200, 80, blue, true); }, 0xaac5c952250e9474ull},
      {"card", [] { return card_image(150, 110); }, 0x4083c847323049bfull},
      {"contact shadow", [] { return soft_shadow_image(96, 64); }, 0x32486544339e10c3ull},
      {"highlight", [] { return highlight_image(64, 48); }, 0x8cb0ff7290e7eaabull},
      {"radial gradient", [] { return radial_gradient_image(40, ink::white, ink::slate); }, 0xb4fdf38c54b3cdebull},
      {"soft dot", [] { return soft_dot_image(32); }, 0xf93663136e8e2ed3ull},
  });
}

TEST(PaintedPictures, ScenePicturesAreUnchanged) {
  // The bubble painter takes the third look by index, so the list must hold at least three, and
  // reordering the looks changes that hash.
  const std::vector<bubble_art::BubbleLook> looks = bubble_art::bubble_looks();
  // The product is cut to whole pixels when the film is painted, so a change in the layout's film
  // size alters this picture even if its painter is untouched.
  const glm::vec2 film = bubble_wrap_layout::film_size() * 50.0f;  // the scene's 50 px a unit
  expect_all_held({
      {"bubble", [&] { return bubble_art::bubble_image(146, looks[2]); }, 0xa1cb5c50f91e3234ull},
      {"popped bubble", [] { return bubble_art::popped_image(146, 7); }, 0xcc35041f6d098efcull},
      {"film", [&] { return bubble_art::film_image(int(film.x), int(film.y), 24, 30); }, 0x498d78fe9be02cfcull},
      {"spinner body", [] { return spinner_art::body(0, 224); }, 0xa3255dd931de01c7ull},
      {"shuriken spinner body", [] { return spinner_art::body(spinner_art::kDesignCount - 1, 224); },
       0x57126cb4ff7ae83dull},
      {"pop-it board", [] { return pop_it::paint_board_texture(pop_it::board_designs()[0], 256); },
       0x104db7a52d0117ceull},
      {"saber card", [] { return saber_art::design_card(150); }, 0x719f9ac625de98acull},
      {"ignition button", [] { return saber_art::ignition_button(250, false); }, 0x81b9efac4ac5282aull},
      {"colour wheel", [] { return saber_art::color_wheel_button(150); }, 0x4b07804d8eb0babfull},
  });
}

TEST(PaintedPictures, ShellArtIsUnchanged) {
  using shell::artwork::Glyph;
  // Declared before the art that is built on it, so it is destroyed after it.
  engine::Engine e;
  shell::artwork::ShellArt shell_art(e);
  // Shell pictures come as sprites, so their pixels are read back through the texture. The lambda
  // returns an image by value, which stays valid once the temporary sprite pointer is gone.
  auto pixels = [](const engine::SpritePtr& s) { return s->texture->image(); };
  expect_all_held({
      {"menu header", [&] { return pixels(shell_art.header(1)); }, 0x4633e2c08a08962full},
      {"menu card", [&] { return pixels(shell_art.card()); }, 0x15e3ebcf1f4f5553ull},
      {"pill", [&] { return pixels(shell_art.pill(::art::Candy::green)); }, 0x5ef2c442876809c0ull},
      {"badge new", [&] { return pixels(shell_art.badge_new()); }, 0x9c8ae9c04ad6c359ull},
      {"badge ad", [&] { return pixels(shell_art.badge_ad()); }, 0x83a4af85bbcaa37aull},
      {"gear button", [&] { return pixels(shell_art.round_button(::art::Candy::blue, Glyph::gear)); },
       0xe81b79d3747613e6ull},
      {"sound button", [&] { return pixels(shell_art.round_button(::art::Candy::pink, Glyph::sound)); },
       0x49f2747c6288962cull},
      {"switch on", [&] { return pixels(shell_art.switch_image(true)); }, 0xbfae7b9b41332babull},
      {"logo", [&] { return pixels(shell_art.logo()); }, 0x441a6adaf1185b2bull},
      {"shine", [&] { return pixels(shell_art.shine()); }, 0x4012fdfdf329bcf8ull},
  });
}

}  // namespace
}  // namespace toys
