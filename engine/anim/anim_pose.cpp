/*
 * Turns curve paths and property names into slots once, so that sampling, blending and writing
 * work on plain values by slot index. bind must come before sample, which finds its targets in the
 * per-state map that bind fills. Curves on parts of one property share a slot and differ by
 * channel, and a mask bit marks each channel that holds a value. For vectors and colours, write
 * reads the present value, replaces just the masked channels and stores the result, so parts
 * without a curve are kept.
 */
#include "engine/anim/anim_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace {

int axis_of(std::string_view s) {
  if (s == "x") return 0;
  if (s == "y") return 1;
  if (s == "z") return 2;
  return -1;
}

int color_channel_of(std::string_view s) {
  if (s == "r") return 0;
  if (s == "g") return 1;
  if (s == "b") return 2;
  if (s == "a") return 3;
  return -1;
}

// "Type.name" into its parts; false without a dot.
bool split_type(std::string_view base, std::string_view& type, std::string_view& name) {
  // Splits at the first dot. With nothing before or after it the name is refused and the outputs
  // stay untouched.
  const size_t dot = base.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= base.size()) return false;
  type = base.substr(0, dot);
  name = base.substr(dot + 1);
  return true;
}

}  // namespace

int AnimPose::resolve(Transform& root, const std::string& path, const std::string& property, int& channel) {
  // Work out the slot's kind, its key and the channel from the property name.
  Kind kind{};
  std::string base;
  channel = 0;
  // The last dot sets off a possible channel: "SpriteRenderer.color.r" gives the head
  // "SpriteRenderer.color" and the tail "r".
  const size_t last_dot = property.rfind('.');
  const std::string_view head = last_dot == std::string::npos ? std::string_view(property)
                                                              : std::string_view(property).substr(0, last_dot);
  const std::string_view tail = last_dot == std::string::npos ? std::string_view()
                                                              : std::string_view(property).substr(last_dot + 1);
  const AnimBindings::Property* registered = nullptr;
  std::string field_name;
  if (property == "active") {
    kind = Kind::active;
    base = property;
  } else if ((head == "position" || head == "rotation" || head == "scale") && axis_of(tail) >= 0) {
    kind = head == "position" ? Kind::position : head == "rotation" ? Kind::rotation : Kind::scale;
    base = std::string(head);
    channel = axis_of(tail);
  } else if (property.rfind("float.", 0) == 0 && property.size() > 6) {
    kind = Kind::field;
    base = property;
    field_name = property.substr(6);
  } else {
    std::string_view type, name;
    // A tail such as "a" counts as a channel only if the head is a registered colour. A number
    // named "Type.a" has no dot in its head, so it falls through to the next branch.
    if (color_channel_of(tail) >= 0 && split_type(head, type, name) &&
        (registered = AnimBindings::global().find(type, name)) && registered->kind == AnimBindings::Kind::color) {
      kind = Kind::color;
      base = std::string(head);
      channel = color_channel_of(tail);
    } else if (split_type(property, type, name) && (registered = AnimBindings::global().find(type, name)) &&
               registered->kind == AnimBindings::Kind::number) {
      kind = Kind::number;
      base = property;
    } else {
      Log::warning("anim", "unknown animated property '" + property + "' on '" + path + "'");
      return -1;
    }
  }

  // position.x and position.y on one path meet in the same slot, as channels 0 and 1.
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].path == path && slots_[i].base == base) return int(i);

  // The slot is added even if its target turns out to be missing. Further curves on the same
  // property then find it above and don't warn again, and write skips it.
  Slot s;
  s.kind = kind;
  s.path = path;
  s.base = base;
  s.property = registered;
  Transform* target = path.empty() ? &root : root.find(path);
  if (!target) {
    Log::warning("anim", "no child '" + path + "' under '" + root.object().name() + "' to animate");
  } else {
    s.object = &target->object();
    if (registered) {
      s.component = registered->find(target->object());
      if (!s.component)
        Log::warning("anim", "'" + target->object().name() + "' has no " + registered->type + " for " + property);
    } else if (kind == Kind::field) {
      // The first component that returns a float for the name wins. Its handle is kept beside the
      // raw pointer, and write follows the pointer only while the handle still resolves.
      for (const auto& c : target->object().components())
        if (auto* t = dynamic_cast<AnimFloatTarget*>(c.get()))
          if (float* f = t->anim_float(field_name)) {
            s.component = c.get();
            s.field = f;
            break;
          }
      if (!s.field) Log::warning("anim", "'" + target->object().name() + "' has no animated field " + field_name);
    }
  }
  slots_.push_back(std::move(s));
  return int(slots_.size() - 1);
}

void AnimPose::bind(Transform& root, const AnimatorController& controller) {
  clear();
  clip_maps_.resize(controller.states().size());
  for (size_t i = 0; i < controller.states().size(); ++i) {
    const AnimClipPtr& clip = controller.states()[i].clip;
    if (!clip) continue;
    for (const AnimCurve& c : clip->curves()) {
      CurveTarget t;
      t.slot = resolve(root, c.path(), c.property(), t.channel);
      // Failed curves are stored too, with slot -1, so that entry i of the map belongs to curve i
      // of the clip.
      clip_maps_[i].push_back(t);
    }
  }
  // Set even if some targets were missing, so a child added later is found only after another
  // bind.
  bound_ = true;
}

void AnimPose::sample(int state, const AnimClip& clip, float time, AnimPoseBuffer& out) const {
  // Mask bits are added here and not cleared, so the caller passes a cleared buffer; otherwise
  // channels of an earlier sample would be written again.
  out.resize(slots_.size());
  if (state < 0 || size_t(state) >= clip_maps_.size()) return;
  const std::vector<CurveTarget>& map = clip_maps_[size_t(state)];
  const std::vector<AnimCurve>& curves = clip.curves();
  for (size_t i = 0; i < curves.size() && i < map.size(); ++i) {
    const CurveTarget& t = map[i];
    if (t.slot < 0) continue;
    AnimPoseValue& v = out[size_t(t.slot)];
    v.v[t.channel] = curves[i].evaluate(time);
    v.mask = uint8_t(v.mask | (1u << t.channel));
  }
}

void AnimPose::blend(const AnimPoseBuffer& a, const AnimPoseBuffer& b, float w, AnimPoseBuffer& out) {
  out.resize(std::max(a.size(), b.size()));
  for (size_t i = 0; i < out.size(); ++i) {
    const AnimPoseValue none{};
    const AnimPoseValue& x = i < a.size() ? a[i] : none;
    const AnimPoseValue& y = i < b.size() ? b[i] : none;
    AnimPoseValue r;
    r.mask = uint8_t(x.mask | y.mask);
    for (int c = 0; c < 4; ++c) {
      const bool in_x = x.mask & (1u << c), in_y = y.mask & (1u << c);
      // With w = 0.25, values 2 and 4 give 2.5. A channel set on one side only takes that side's
      // value in full, whatever the weight.
      r.v[c] = in_x && in_y ? x.v[c] + (y.v[c] - x.v[c]) * w : in_y ? y.v[c] : x.v[c];
    }
    out[i] = r;
  }
}

void AnimPose::write(const AnimPoseBuffer& pose) {
  for (size_t i = 0; i < slots_.size() && i < pose.size(); ++i) {
    const AnimPoseValue& v = pose[i];
    if (!v.mask) continue;
    Slot& s = slots_[i];
    Object* o = s.object.get();
    if (!o) continue;
    auto apply3 = [&](Vec3 x) {
      for (int c = 0; c < 3; ++c)
        if (v.mask & (1u << c)) x[c] = v.v[c];
      return x;
    };
    switch (s.kind) {
      case Kind::position:
        o->transform().set_local_position(apply3(o->transform().local_position()));
        break;
      case Kind::scale:
        o->transform().set_local_scale(apply3(o->transform().local_scale()));
        break;
      case Kind::rotation: {
        Transform& t = o->transform();
        // Keep the angles written last when nobody else turned the object since.
        const Quat now = t.local_rotation();
        // Many angle triples describe one rotation, so reading them back could change the axes
        // without a curve. The absolute value is there because q and -q are the same rotation; the
        // limit lets a turn of about half a degree pass as unchanged.
        if (!s.has_euler || std::abs(glm::dot(now, s.written)) < 0.99999f) s.euler = t.local_euler_angles();
        s.euler = apply3(s.euler);
        t.set_local_euler_angles(s.euler);
        // Read back from the transform, so the next comparison is with what it really holds.
        s.written = t.local_rotation();
        s.has_euler = true;
        break;
      }
      case Kind::active: {
        // A cross-fade makes this value fractional: from on to off, a weight of 0.25 gives 0.75
        // and stays on, and the switch comes once the weight passes one half.
        const bool on = v.v[0] >= 0.5f;
        if (o->active_self() != on) o->set_active(on);
        break;
      }
      case Kind::number:
        if (Component* c = s.component.get(); c && s.property->set_float) s.property->set_float(*c, v.v[0]);
        break;
      case Kind::color:
        if (Component* c = s.component.get(); c && s.property->get_color && s.property->set_color) {
          Color col = s.property->get_color(*c);
          for (int ch = 0; ch < 4; ++ch)
            if (v.mask & (1u << ch)) col[ch] = v.v[ch];
          s.property->set_color(*c, col);
        }
        break;
      case Kind::field:
        if (s.component.get() && s.field) *s.field = v.v[0];
        break;
    }
  }
}

}  // namespace engine
