/*
 * Drives sliders, toggles and text fields both through their setters and through simulated
 * pointers and keys, and compares the resulting value with the notifications heard. Helpers build
 * each control from several objects and wire the parts together by hand. Listeners append to local
 * vectors, so one comparison at the end proves both the order of the events and that nothing extra
 * was reported. Pointer tests depend on the rects given in the helpers, from which the expected
 * values are worked out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace engine::test {
namespace {

class Controls : public UiFixture {
 protected:
  // A left-to-right slider over x 100..500 at y 100..140, with fill and handle.
  Slider* make_slider() {
    UiImage* track = make_graphic("slider", {100, 100, 400, 40});
    auto* s = track->object().add_component<Slider>();
    Object* fill_area = e.create("fill area", &track->transform());
    RectTransform::of(*fill_area).stretch();
    Object* fill = e.create("fill", &fill_area->transform());
    fill->add_component<UiImage>();
    // With no size of its own the fill is sized by its anchors alone, so its right edge can stand
    // for the value.
    RectTransform::of(*fill).set_size_delta(Vec2(0.0f));
    Object* handle_area = e.create("handle area", &track->transform());
    RectTransform::of(*handle_area).stretch();
    Object* handle = e.create("handle", &handle_area->transform());
    handle->add_component<UiImage>();
    // The handle is 40 wide and centred on the value, which the off-centre grab relies on.
    RectTransform::of(*handle).set_size_delta({40, 0});
    s->fill_rect = &RectTransform::of(*fill);
    s->handle_rect = &RectTransform::of(*handle);
    // The two rects were assigned as plain members, so the visuals are brought into line with the
    // value here.
    s->update_visuals();
    return s;
  }
};

TEST_F(Controls, SliderClampsRoundsAndReportsOnlyChanges) {
  Slider* s = make_slider();
  s->set_min_value(0);
  s->set_max_value(10);
  std::vector<float> heard;
  s->on_value_changed.add_listener([&](float v) { heard.push_back(v); });
  struct Case {
    float set, want;
  };
  // The values come in pairs that end up equal after clamping: 4.5 twice, -3 and -1 both 0, 25 and
  // 12 both 10. The second of each pair must stay silent, which leaves three notifications out of
  // six calls.
  for (Case c : {Case{4.5f, 4.5f}, Case{4.5f, 4.5f}, Case{-3, 0}, Case{-1, 0}, Case{25, 10}, Case{12, 10}}) {
    s->set_value(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.want);
  }
  EXPECT_EQ(heard, (std::vector<float>{4.5f, 0, 10}));

  s->set_whole_numbers(true);  // rounds the current value at once
  s->set_value(3.4f);
  EXPECT_FLOAT_EQ(s->value(), 3);
  // 3.2 rounds to the 3 already held, so it is not reported; 6.6 rounds to 7 and is. Turning
  // rounding on reported nothing either, as 10 was whole already.
  s->set_value(3.2f);
  s->set_value(6.6f);
  EXPECT_FLOAT_EQ(s->value(), 7);
  EXPECT_EQ(heard, (std::vector<float>{4.5f, 0, 10, 3, 7}));

  s->set_value_without_notify(5);
  EXPECT_FLOAT_EQ(s->value(), 5);
  // Still the five values from before: the silent setter moved the value without adding one.
  EXPECT_EQ(heard.size(), 5u);
  EXPECT_FLOAT_EQ(s->normalized_value(), 0.5f);
}

TEST_F(Controls, SliderFollowsThePressAndTheDrag) {
  Slider* s = make_slider();
  // The track starts at 100 and is 400 wide, so the value is (200 - 100) / 400 = 0.25 and, after
  // the move, (400 - 100) / 400 = 0.75.
  down({200, 120});  // a quarter along the track
  EXPECT_NEAR(s->value(), 0.25f, 1e-3f);
  move({400, 120});
  EXPECT_NEAR(s->value(), 0.75f, 1e-3f);
  move({900, 120});  // past the end
  EXPECT_FLOAT_EQ(s->value(), 1);
  up({900, 120});
  // The fill ends and the handle stands at the value.
  s->set_value(0.5f);
  const auto fill = s->fill_rect->world_corners();
  // Half of 400 from the left edge at 100 is 300, for the fill's right corner and the handle's
  // centre alike.
  EXPECT_NEAR(fill[2].x, 300, 1e-3f);
  EXPECT_NEAR(s->handle_rect->transform().position().x, 300, 1e-3f);

  // Grabbing the handle off-centre does not make it jump.
  step();
  // The handle covers 280 to 320 and is taken 10 right of its centre. That offset is kept during
  // the drag: 350 - 10 = 340, and (340 - 100) / 400 = 0.6.
  down({310, 120});
  EXPECT_NEAR(s->value(), 0.5f, 1e-3f);
  move({350, 120});
  EXPECT_NEAR(s->value(), 0.6f, 1e-3f);
  up({350, 120});
}

TEST_F(Controls, TogglesFlipOnClickAndKeepOneOnInAGroup) {
  auto make_toggle = [&](const std::string& name, float x) {
    UiImage* box = make_graphic(name, {x, 0, 100, 100});
    auto* t = box->object().add_component<Toggle>();
    // The mark is a child lying over the middle of the box, where the taps land, so a press there
    // must still flip the toggle once.
    t->graphic = make_graphic(name + " mark", {10, 10, 80, 80}, &box->object());
    return t;
  };
  Toggle* a = make_toggle("a", 0);
  Toggle* b = make_toggle("b", 200);
  std::vector<std::string> heard;
  a->on_value_changed.add_listener([&](bool on) { heard.push_back(on ? "a on" : "a off"); });
  b->on_value_changed.add_listener([&](bool on) { heard.push_back(on ? "b on" : "b off"); });

  tap({50, 50});
  EXPECT_TRUE(a->is_on());
  EXPECT_FLOAT_EQ(a->graphic->cross_alpha, 1);
  tap({50, 50});
  EXPECT_FALSE(a->is_on());
  EXPECT_FLOAT_EQ(a->graphic->cross_alpha, 0);

  auto* group = e.create("group")->add_component<ToggleGroup>();
  a->set_group(group);
  b->set_group(group);
  // Drops what the ungrouped taps reported, so that the list below holds the group's events only.
  heard.clear();
  tap({50, 50});
  tap({250, 50});
  EXPECT_FALSE(a->is_on());
  EXPECT_TRUE(b->is_on());
  tap({250, 50});  // the last one on stays on
  EXPECT_TRUE(b->is_on());
  // The group turns the old toggle off before the new one reports on. The third tap is refused and
  // leaves no entry.
  EXPECT_EQ(heard, (std::vector<std::string>{"a on", "a off", "b on"}));
  group->allow_switch_off = true;
  tap({250, 50});
  EXPECT_FALSE(group->any_toggles_on());
}

class InputFieldTest : public UiFixture {
 protected:
  InputField* make_field() {
    UiImage* box = make_graphic("field", {100, 100, 600, 100});
    auto* f = box->object().add_component<InputField>();
    f->text_component = make_graphic<Text>("text", {10, 10, 580, 80}, &box->object());
    f->placeholder = make_graphic<Text>("placeholder", {10, 10, 580, 80}, &box->object());
    // A second control well above the field, there to be pressed when a test needs the field to
    // lose focus.
    make_button("elsewhere", {100, 800, 200, 100}, nullptr);
    return f;
  }
};

// Positions count characters, not bytes, and stay between 0 and the length. Edits that change
// nothing, such as a backspace at the start or a delete at the end, are not reported, which is why
// the list of changes has six entries.
TEST_F(InputFieldTest, CaretInsertAndBackspace) {
  InputField* f = make_field();
  std::vector<std::string> changes;
  f->on_value_changed.add_listener([&](const std::string& s) { changes.push_back(s); });
  f->insert("helo");
  EXPECT_EQ(f->caret_position(), 4);
  f->set_caret_position(3);
  f->insert("l");
  EXPECT_EQ(f->text(), "hello");
  EXPECT_EQ(f->caret_position(), 4);
  // From "hello" with the caret at 4, the first backspace takes one l and the second the other,
  // leaving "heo" with the caret at 2.
  f->backspace();
  f->backspace();
  EXPECT_EQ(f->text(), "heo");
  EXPECT_EQ(f->caret_position(), 2);
  f->set_caret_position(0);
  f->backspace();  // nothing before the caret
  EXPECT_EQ(f->text(), "heo");
  f->set_caret_position(99);
  EXPECT_EQ(f->caret_position(), 3);
  f->delete_forward();    // nothing after it
  f->insert("\xC3\xA9");  // one character, two bytes
  EXPECT_EQ(f->caret_position(), 4);
  f->backspace();
  EXPECT_EQ(f->text(), "heo");
  EXPECT_EQ(changes, (std::vector<std::string>{"helo", "hello", "helo", "heo", "heo\xC3\xA9", "heo"}));
}

TEST_F(InputFieldTest, CharacterLimitCutsInsertsAndText) {
  InputField* f = make_field();
  f->character_limit = 5;
  f->insert("abc");
  // Only two places are left after "abc", so "de" goes in and "fg" is dropped; the insert is cut,
  // not refused.
  f->insert("defg");
  EXPECT_EQ(f->text(), "abcde");
  f->set_text("0123456789");
  EXPECT_EQ(f->text(), "01234");
  EXPECT_EQ(f->caret_position(), 5);
  f->set_caret_position(2);
  // The caret is in the middle, so this also shows that a full field does not push its last
  // character out.
  f->insert("x");  // full: nothing goes in
  EXPECT_EQ(f->text(), "01234");
}

TEST_F(InputFieldTest, PressFocusesTypingEditsAndPressElsewhereEnds) {
  InputField* f = make_field();
  std::vector<std::string> ended;
  f->on_end_edit.add_listener([&](const std::string& s) { ended.push_back(s); });
  events().feed_text("ignored");  // not focused yet
  step();
  // The text fed without focus is gone for good: it does not turn up after the field is focused
  // below.
  EXPECT_EQ(f->text(), "");
  EXPECT_TRUE(f->placeholder->enabled());

  tap({400, 150});
  EXPECT_TRUE(f->is_focused());
  events().feed_text("hi there");
  // Text and key are fed in the same frame and must take effect in that order: eight characters,
  // then one removed.
  events().feed_key(UiKey::backspace);
  step();
  EXPECT_EQ(f->text(), "hi ther");
  EXPECT_FALSE(f->placeholder->enabled());
  EXPECT_EQ(f->text_component->text, "hi ther");
  EXPECT_EQ(f->text_component->caret_index, 7);  // shown while focused (blink on)

  tap({150, 850});  // another control
  EXPECT_FALSE(f->is_focused());
  // -1 means that no caret is drawn.
  EXPECT_EQ(f->text_component->caret_index, -1);
  EXPECT_EQ(ended, (std::vector<std::string>{"hi ther"}));

  // A press at the start of the text puts the caret there.
  tap({111, 150});
  // The text begins at 100 + 10 = 110, so the press at 111 falls just inside the first character,
  // nearer its left side.
  EXPECT_EQ(f->caret_position(), 0);
  events().feed_key(UiKey::enter);
  step();
  EXPECT_FALSE(f->is_focused());
  // Ending the edit reports even though the text did not change this time.
  EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
}  // namespace engine::test
