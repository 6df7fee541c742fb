// The toys' in-process tests read their pictures from one cache in the build
// tree, as the program tests do, rather than every test process painting its
// toy's pictures again: under the sanitizers that painting was most of a toy
// test's cost. The cache is versioned by the painters' sources, so a changed
// painter repaints; the painters' own tests (the catalogue's) do not link this
// and paint every picture.
#include "art/art_cache.h"

namespace {

const bool shared_cache_in_use = (art::use_art_cache(FB_TEST_ART_CACHE), true);

}  // namespace
