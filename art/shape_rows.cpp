/*
 * Evaluates signed distances, negative inside, for a row of points at one height, and builds
 * shapes out of other shapes. Callers pass a range lo to hi: outside it a value need only fall on
 * the correct side, which lets polygons skip edges and combinations skip a part. Wrappers such as
 * GrowRows translate points or range for the shape they hold and the answers back. Rows pass
 * through stack buffers of kRowChunk floats, so n must not exceed that. make_shape() gives rows a
 * per-point function, and rows_of() gives a per-point function rows.
 */
#include "art/shape_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace art {

namespace {

// Rows of a shape known only by its distance function.
class FunctionRows final : public ShapeRows {
 public:
  explicit FunctionRows(std::function<float(Vec2)> d) : d_(std::move(d)) {}
  // The range is ignored, as a plain function costs the same whatever was asked.
  void eval(const float* xs, float y, int n, float, float, float* out) const override {
    for (int i = 0; i < n; ++i) out[i] = d_(Vec2(xs[i], y));
  }

 private:
  std::function<float(Vec2)> d_;
};

// Exact distance to a simple polygon, negative inside (even-odd). Only the
// edges that cross the row decide the sign, and an edge farther from the
// whole stretch than every distance still in question is not measured.
class PolygonRows final : public ShapeRows {
 public:
  // j trails i, starting at the last point, so the first edge closes the outline. At least one
  // point is needed, because eval() reads v_[0].
  explicit PolygonRows(std::vector<Vec2> v) : v_(std::move(v)) {
    for (size_t i = 0, j = v_.size() - 1; i < v_.size(); j = i, ++i) {
      const Vec2 e = v_[j] - v_[i];
      edges_.push_back({v_[i], v_[j], e, glm::dot(e, e), glm::min(v_[i], v_[j]), glm::max(v_[i], v_[j])});
    }
  }

  void eval(const float* xs, float y, int n, float lo, float hi, float* out) const override {
    if (n == 1) {
      *out = at(Vec2(*xs, y));
      return;
    }
    std::array<float, kRowChunk> d, s, cap;
    float x_lo = xs[0], x_hi = xs[0];
    for (int k = 0; k < n; ++k) {
      const Vec2 q = Vec2(xs[k], y) - v_[0];
      // The distance to one corner is an upper bound, which gives the pruning below a finite limit
      // to start from.
      d[size_t(k)] = glm::dot(q, q);
      s[size_t(k)] = 1;
      x_lo = std::min(x_lo, xs[k]), x_hi = std::max(x_hi, xs[k]);
    }
    for (const Edge& g : edges_) {
      // Half-open, so an outline passing through a corner on the row is counted once, and a level
      // edge never crosses: an edge from 0 to 10 is crossed at y = 0 but not at y = 10.
      const bool c1 = y >= g.a.y, c2 = y < g.b.y;
      if (c1 != c2) continue;  // the edge does not cross this row
      for (int k = 0; k < n; ++k) {
        const Vec2 w = Vec2(xs[k], y) - g.a;
        const bool c3 = g.e.x * w.y > g.e.y * w.x;
        // Flips the points to the left of the crossing. In a square from 0 to 10, x = 5 has one
        // crossing to its right and ends negative; x = -5 has two and ends positive.
        if (c3 == c1) s[size_t(k)] = -s[size_t(k)];
      }
    }
    // Squared distances beyond which the answer is only needed on its side.
    const float cap_out = hi > 0 ? (hi + kDistanceSlack) * (hi + kDistanceSlack) : 0.0f;
    const float cap_in = lo < 0 ? (lo - kDistanceSlack) * (lo - kDistanceSlack) : 0.0f;
    float limit = 0;
    for (int k = 0; k < n; ++k) {
      cap[size_t(k)] = s[size_t(k)] > 0 ? cap_out : cap_in;
      // An edge beyond the limit can't change an answer that matters: squared distances of 100 and
      // 400 under a cap of 25 give a limit of 25.
      limit = std::max(limit, std::min(d[size_t(k)], cap[size_t(k)]));
    }
    // How near each edge's box comes to the stretch, squared, less the slack.
    float reach_store[128];
    std::vector<float> reach_heap;
    float* reach2 = reach_store;
    // Up to 128 edges stay on the stack, which spares an allocation per row.
    if (edges_.size() > std::size(reach_store)) reach_heap.resize(edges_.size()), reach2 = reach_heap.data();
    size_t nearest = 0;
    for (size_t i = 0; i < edges_.size(); ++i) {
      const Edge& g = edges_[i];
      // Zero where the two overlap: a stretch from 10 to 20 and a box starting at 23 are 3 apart.
      const float dx = std::max({0.0f, g.lo.x - x_hi, x_lo - g.hi.x});
      const float dy = std::max({0.0f, g.lo.y - y, y - g.hi.y});
      const float reach = std::sqrt(dx * dx + dy * dy) - kDistanceSlack;
      reach2[i] = reach > 0 ? reach * reach : 0.0f;
      if (reach2[i] < reach2[nearest]) nearest = i;
    }
    // The nearest edge first, then round the outline from it: neighbours lie
    // near each other, so the limit falls at once and most edges are passed by.
    const size_t count = edges_.size();
    for (size_t step = 0; step < count; ++step) {
      const size_t i = (nearest + step) % count;
      if (reach2[i] > limit) continue;
      const Edge& g = edges_[i];
      float next_limit = 0;
      for (int k = 0; k < n; ++k) {
        const Vec2 w = Vec2(xs[k], y) - g.a;
        // Measures to the nearest point of the segment: the projection on the edge, held between
        // its ends.
        const Vec2 b = w - g.e * std::clamp(glm::dot(w, g.e) / g.ee, 0.0f, 1.0f);
        d[size_t(k)] = std::min(d[size_t(k)], glm::dot(b, b));
        next_limit = std::max(next_limit, std::min(d[size_t(k)], cap[size_t(k)]));
      }
      // Distances can only fall, so the limit never rises from one measured edge to the next.
      limit = next_limit;
    }
    for (int k = 0; k < n; ++k) out[k] = s[size_t(k)] * std::sqrt(d[size_t(k)]);
  }

 private:
  // One point on its own (shapes made from functions ask so): an edge whose
  // box lies farther than the nearest edge so far is not measured.
  float at(Vec2 p) const {
    float d = glm::dot(p - v_[0], p - v_[0]);
    float s = 1;
    for (const Edge& g : edges_) {
      const Vec2 w = p - g.a;
      const bool c1 = p.y >= g.a.y, c2 = p.y < g.b.y;
      // The sign comes before the skip below, since an edge too far away to measure may still
      // cross the row.
      if (c1 == c2 && (g.e.x * w.y > g.e.y * w.x) == c1) s = -s;
      // The larger of the gaps along x and y is never more than the true distance, so no nearer
      // edge is lost.
      const float gap = std::max({g.lo.x - p.x, p.x - g.hi.x, g.lo.y - p.y, p.y - g.hi.y}) - kDistanceSlack;
      if (gap > 0 && gap * gap > d) continue;
      const Vec2 b = w - g.e * std::clamp(glm::dot(w, g.e) / g.ee, 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
    }
    return s * std::sqrt(d);
  }

  // e runs from a to b, ee is its squared length, and lo and hi are the corners of its box, kept
  // so that a row needn't work them out again.
  struct Edge {
    Vec2 a, b, e;
    float ee;
    Vec2 lo, hi;
  };
  std::vector<Vec2> v_;
  std::vector<Edge> edges_;
};

class GrowRows final : public ShapeRows {
 public:
  GrowRows(std::shared_ptr<const ShapeRows> s, float px) : s_(std::move(s)), px_(px) {}
  void eval(const float* xs, float y, int n, float lo, float hi, float* out) const override {
    // The inner distance is px_ more than the grown one, so the range moves up with it: growing by
    // 3 turns -1 to 1 into 2 to 4, plus the slack.
    s_->eval(xs, y, n, lo + px_ - kDistanceSlack, hi + px_ + kDistanceSlack, out);
    for (int k = 0; k < n; ++k) out[k] = out[k] - px_;
  }

 private:
  std::shared_ptr<const ShapeRows> s_;
  float px_;
};

class ShiftedRows final : public ShapeRows {
 public:
  ShiftedRows(std::shared_ptr<const ShapeRows> s, Vec2 by) : s_(std::move(s)), by_(by) {}
  void eval(const float* xs, float y, int n, float lo, float hi, float* out) const override {
    std::array<float, kRowChunk> moved;
    // Moving the points back instead of the shape leaves distances as they were, so the range
    // passes through unchanged.
    for (int k = 0; k < n; ++k) moved[size_t(k)] = xs[k] - by_.x;
    s_->eval(moved.data(), y - by_.y, n, lo, hi, out);
  }

 private:
  std::shared_ptr<const ShapeRows> s_;
  Vec2 by_;
};

float area_of(const Bounds& b) {
  // Without the clamp, two negative sides would multiply to a positive area.
  const Vec2 s = glm::max(b.size(), Vec2(0));
  return s.x * s.y;
}

class CombinedRows final : public ShapeRows {
 public:
  // Only an intersection may ask b first, and equal areas keep a first.
  CombinedRows(Combine how, const Shape& a, const Shape& b)
      : how_(how),
        a_(rows_of(a)),
        b_(rows_of(b)),
        b_first_(how == Combine::intersect && area_of(b.bounds) < area_of(a.bounds)) {}

  void eval(const float* xs, float y, int n, float lo, float hi, float* out) const override {
    std::array<float, kRowChunk> other;
    switch (how_) {
      case Combine::unite: {
        a_->eval(xs, y, n, lo, hi, out);
        // The minimum can't rise above a, so once all of a is at or below lo, b would not bring
        // the result back into range.
        if (!any_of(out, n, [lo](float v) { return v > lo; })) return;
        b_->eval(xs, y, n, lo, hi, other.data());
        for (int k = 0; k < n; ++k) out[k] = std::min(out[k], other[size_t(k)]);
        return;
      }
      case Combine::intersect: {
        // The smaller part first: where it is already out, the other need not be asked.
        const ShapeRows& first = b_first_ ? *b_ : *a_;
        const ShapeRows& second = b_first_ ? *a_ : *b_;
        first.eval(xs, y, n, lo, hi, out);
        if (!any_of(out, n, [hi](float v) { return v < hi; })) return;
        second.eval(xs, y, n, lo, hi, other.data());
        // a stays the first argument of max whichever part was asked first, so ties come out the
        // same.
        for (int k = 0; k < n; ++k)
          out[k] = b_first_ ? std::max(other[size_t(k)], out[k]) : std::max(out[k], other[size_t(k)]);
        return;
      }
      case Combine::subtract: {
        a_->eval(xs, y, n, lo, hi, out);
        if (!any_of(out, n, [hi](float v) { return v < hi; })) return;
        // b's distance is used negated, so its range is mirrored: -1 to 4 becomes -4 to 1.
        b_->eval(xs, y, n, -hi, -lo, other.data());
        for (int k = 0; k < n; ++k) out[k] = std::max(out[k], -other[size_t(k)]);
        return;
      }
    }
  }

 private:
  template <class P>
  static bool any_of(const float* v, int n, P p) {
    for (int k = 0; k < n; ++k)
      if (p(v[k])) return true;
    return false;
  }
  Combine how_;
  std::shared_ptr<const ShapeRows> a_, b_;
  bool b_first_;
};

class ScaledRows final : public ShapeRows {
 public:
  ScaledRows(std::shared_ptr<const ShapeRows> s, Vec2 origin, float scale)
      : s_(std::move(s)), origin_(origin), scale_(scale) {}
  void eval(const float* xs, float y, int n, float lo, float hi, float* out) const override {
    std::array<float, kRowChunk> moved;
    for (int k = 0; k < n; ++k) moved[size_t(k)] = (xs[k] - origin_.x) / scale_;
    // Dividing by a negative scale would turn the range round, so the widest range is asked for
    // instead.
    if (scale_ > 0)
      s_->eval(moved.data(), (y - origin_.y) / scale_, n, (lo - kDistanceSlack) / scale_,
               (hi + kDistanceSlack) / scale_, out);
    else
      s_->eval(moved.data(), (y - origin_.y) / scale_, n, -kFar, kFar, out);
    // Back to the outer size: at scale 2 an inner distance of 3 becomes 6.
    for (int k = 0; k < n; ++k) out[k] = out[k] * scale_;
  }

 private:
  std::shared_ptr<const ShapeRows> s_;
  Vec2 origin_;
  float scale_;
};

class SmoothUnionRows final : public ShapeRows {
 public:
  SmoothUnionRows(const Shape& a, const Shape& b, float k) : a_(rows_of(a)), b_(rows_of(b)), k_(k) {}
  void eval(const float* xs, float y, int n, float, float, float* out) const override {
    // The fillet blends both distances, so both are needed exactly.
    std::array<float, kRowChunk> da, db;
    a_->eval(xs, y, n, -kFar, kFar, da.data());
    b_->eval(xs, y, n, -kFar, kFar, db.data());
    for (int i = 0; i < n; ++i) {
      const float a = da[size_t(i)], b = db[size_t(i)];
      // Once the distances differ by k_ or more this is the plain minimum. Equal distances of 2
      // with k_ = 4 give h = 0.5 and 2 - 4 * 0.25 = 1, so the joint swells outward. k_ must not be
      // zero.
      const float h = std::clamp(0.5f + 0.5f * (b - a) / k_, 0.0f, 1.0f);
      out[i] = b * (1 - h) + a * h - k_ * h * (1 - h);
    }
  }

 private:
  std::shared_ptr<const ShapeRows> a_, b_;
  float k_;
};

}  // namespace

Shape make_shape(std::shared_ptr<const ShapeRows> rows, Bounds b) {
  Shape s(
      [rows](Vec2 p) {
        float d;
        rows->eval(&p.x, p.y, 1, -kFar, kFar, &d);
        return d;
      },
      b);
  // Moved only after the function above has taken its own copy; both forms then share one object.
  s.rows = std::move(rows);
  return s;
}

std::shared_ptr<const ShapeRows> rows_of(const Shape& s) {
  // Shapes with rows of their own keep their shortcuts; others are wrapped and asked point by
  // point.
  if (s.rows) return s.rows;
  return std::make_shared<FunctionRows>(s.distance);
}

std::shared_ptr<const ShapeRows> polygon_rows(std::vector<Vec2> pts) {
  return std::make_shared<PolygonRows>(std::move(pts));
}

std::shared_ptr<const ShapeRows> grow_rows(std::shared_ptr<const ShapeRows> s, float px) {
  return std::make_shared<GrowRows>(std::move(s), px);
}

std::shared_ptr<const ShapeRows> shifted_rows(std::shared_ptr<const ShapeRows> s, Vec2 by) {
  return std::make_shared<ShiftedRows>(std::move(s), by);
}

std::shared_ptr<const ShapeRows> combined_rows(Combine how, const Shape& a, const Shape& b) {
  return std::make_shared<CombinedRows>(how, a, b);
}

std::shared_ptr<const ShapeRows> scaled_rows(std::shared_ptr<const ShapeRows> s, Vec2 origin, float scale) {
  return std::make_shared<ScaledRows>(std::move(s), origin, scale);
}

std::shared_ptr<const ShapeRows> smooth_union_rows(const Shape& a, const Shape& b, float k) {
  return std::make_shared<SmoothUnionRows>(a, b, k);
}

void shape_row(const Shape& s, const float* xs, float y, int n, float lo, float hi, float* out) {
  if (s.rows) {
    s.rows->eval(xs, y, n, lo, hi, out);
    return;
  }
  // Calls the function directly, which avoids allocating a wrapper for each row.
  for (int k = 0; k < n; ++k) out[k] = s.distance(Vec2(xs[k], y));
}

}  // namespace art
