/*
 * Lays out a string in a rectangle and turns it into textured quads, keeping the layout until the
 * text or anything in its Key changes. Drawing runs from populate through layout to emit, once for
 * each look: shadow, outline, then fill, so that later ones cover earlier ones. The same looks
 * decide which glyphs glyphs_needed lists, so glyphs can be made ahead of the first draw. The
 * caret goes on top, last of all.
 */
#include "engine/ui/text.h"

#include "engine/core/log.h"

namespace engine {

void Text::use_outlined_look() {
  color = Color(1.0f);
  bold = true;
  outline_color = Color(0.1f, 0.07f, 0.16f, 0.8f);
  // The effects scale with the font but never drop below 2 units: size 40 gives an outline of 3.2,
  // while size 20 would give 1.6 and gets 2.
  outline_width = std::max(2.0f, font_size * 0.08f);
  shadow_color = Color(0.05f, 0.03f, 0.1f, 0.35f);
  shadow_offset = Vec2(0.0f, -std::max(2.0f, font_size * 0.06f));
  shadow_softness = std::max(2.0f, font_size * 0.1f);
}

Font* Text::resolved_font() const {
  if (font) return font.get();
  return Font::dejavu(bold ? FontStyle::bold : FontStyle::regular).get();
}

FontPtr Text::resolved_font_ptr() const {
  return font ? font : Font::dejavu(bold ? FontStyle::bold : FontStyle::regular);
}

TextStyle Text::style() const {
  TextStyle s;
  s.size = font_size;
  s.h_align = h_align;
  s.v_align = v_align;
  s.wrap = wrap;
  s.clip_lines = clip_lines;
  s.line_spacing = line_spacing;
  s.best_fit = best_fit;
  s.min_size = min_size;
  s.max_size = max_size;
  return s;
}

Text::Key Text::key() const {
  Key k;
  k.font = resolved_font();
  k.size = font_size, k.line_spacing = line_spacing, k.min_size = min_size, k.max_size = max_size;
  k.h = h_align, k.v = v_align;
  k.wrap = wrap, k.clip = clip_lines, k.best = best_fit;
  k.area = rect_transform().rect();
  return k;
}

// The reference is to the one cached layout, which a later call overwrites if the text, style,
// font or rect has changed. Without a font the layout is empty, and that is cached as well.
const TextLayout& Text::layout() {
  const Key k = key();
  if (has_cache_ && k == cached_key_ && text == cached_text_) return cached_;
  if (k.font)
    k.font->layout(text, style(), k.area, cached_);
  else
    cached_ = TextLayout{};
  cached_key_ = k;
  cached_text_ = text;
  has_cache_ = true;
  return cached_;
}

Vec2 Text::preferred_size() {
  Font* f = resolved_font();
  if (!f) return Vec2(0.0f);
  // Measured with a wrap width of 0, meaning no wrapping, so the preferred width does not depend
  // on the rect's present width; only the height does.
  const float width = f->measure(text, font_size, 0, line_spacing).x;
  const float wrap_at = wrap ? rect_transform().rect().width : 0.0f;
  const float height = f->measure(text, font_size, wrap_at, line_spacing).y;
  return {width, height};
}

// Reads cached_ directly, so layout() must have run first, as populate does. The glyph quads pass
// through scratch_, which keeps its storage between calls.
void Text::emit(std::vector<UiQuad>& out, Font& f, float pixel_scale, float grow, Vec2 offset, Color c) {
  scratch_.clear();
  f.glyph_quads(cached_, pixel_scale, grow, scratch_);
  for (GlyphQuad& g : scratch_) {
    UiQuad q;
    for (size_t i = 0; i < 4; ++i) q.corners[i] = g.corners[i] + offset;
    q.uvs = g.uvs;
    q.color = c;
    q.texture = std::move(g.texture);
    q.alpha_is_coverage = true;
    out.push_back(std::move(q));
  }
}

// The conditions and growths must match those in populate: a look missing here would have its
// glyphs made during drawing instead. The shadow grows at least as far as the outline, so it is
// not narrower than the outlined text.
std::vector<float> Text::looks() const {
  std::vector<float> grows;
  if (shadow_offset != Vec2(0.0f) && shadow_color.a > 0) grows.push_back(std::max(shadow_softness, outline_width));
  if (outline_width > 0 && outline_color.a > 0) grows.push_back(outline_width);
  grows.push_back(0);
  return grows;
}

void Text::glyphs_needed(float pixel_scale, std::vector<GlyphJob>& out) {
  FontPtr f = resolved_font_ptr();
  if (!f) return;
  prepared_ = true;  // whoever asks makes them: the first draw need not
  const TextLayout& shown = layout();
  // The later characters at the size the text is set in now (best fit may change it).
  const float size = shown.font_size > 0 ? shown.font_size : font_size;
  const std::vector<uint32_t> later = utf8_decode(prepared_glyphs);
  // Each look needs its own glyphs: 5 placed and 10 prepared characters with shadow, outline and
  // fill make 45 jobs. Repeats are left in; plan_text_glyphs drops them.
  for (float grow : looks()) {
    const GlyphLook look = glyph_look(size, pixel_scale, grow);
    for (const PlacedGlyph& g : shown.glyphs) out.push_back({f, g.codepoint, look});
    for (uint32_t cp : later) out.push_back({f, cp, look});
  }
}

void Text::prebake_glyphs(float pixel_scale) {
  std::vector<GlyphJob> jobs;
  glyphs_needed(pixel_scale, jobs);
  for (const GlyphJob& j : jobs) j.font->prebake(j.codepoint, j.look);
}

void Text::populate(std::vector<UiQuad>& out, const GraphicContext& ctx) {
  Font* f = resolved_font();
  if (!f) return;
  const size_t made_before = f->glyph_count();
  if (!prepared_ && !prepared_glyphs.empty()) prebake_glyphs(ctx.pixel_scale);
  const TextLayout& l = layout();
  const Color c = draw_color();
  if (!l.glyphs.empty()) {
    // The share of the text's own alpha that survives: color.a 0.5 drawn at 0.25 gives 0.5, so a
    // shadow alpha of 0.3 becomes 0.15. The floor avoids dividing by zero for fully transparent
    // text.
    const float fade = c.a / std::max(color.a, 1e-4f);  // tints and fades also reach the effects
    if (shadow_offset != Vec2(0.0f) && shadow_color.a > 0) {
      Color s = shadow_color;
      s.a *= fade;
      emit(out, *f, ctx.pixel_scale, std::max(shadow_softness, outline_width), shadow_offset, s);
    }
    if (outline_width > 0 && outline_color.a > 0) {
      Color o = outline_color;
      o.a *= fade;
      emit(out, *f, ctx.pixel_scale, outline_width, Vec2(0.0f), o);
    }
    emit(out, *f, ctx.pixel_scale, 0, Vec2(0.0f), c);
  }
  if (f->glyph_count() != made_before)
    Log::debug("text", "glyph baked during play: \"" + text + "\" (" + object().name() + ", size " +
                           std::to_string(int(l.font_size)) + ")");
  if (caret_index >= 0) {
    // Here x is the caret's middle, y its lower edge and z its height. This stands outside the
    // glyph check, so an empty text can show a caret too.
    const glm::vec3 caret = l.caret(caret_index, f->ascent(l.font_size), f->descent(l.font_size));
    add_rect(out, {caret.x - caret_width * 0.5f, caret.y, caret_width, caret.z}, {0, 0, 1, 1}, caret_color, nullptr);
  }
}

}  // namespace engine
