#pragma once
// A contact sheet: one picture of several frames, each scaled down into a cell
// of a grid, four cells to a row, with its name in a band under it.
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace app {

struct SheetCell {
  std::string label;
  engine::Image frame;  // any size, scaled to fit; empty: the cell says so
};

// The grid's measures in pixels.
struct SheetLayout {
  static constexpr int columns = 4;
  static constexpr int frame_width = 270, frame_height = 480;  // half the headless frame
  static constexpr int label_height = 44;
  static constexpr int gap = 12;  // around and between the cells
  [[nodiscard]] static int rows(int cells) { return (cells + columns - 1) / columns; }
  [[nodiscard]] static int width(int cells) {
    const int used = cells < columns ? cells : columns;
    return used * frame_width + (used + 1) * gap;
  }
  [[nodiscard]] static int height(int cells) {
    return rows(cells) * (frame_height + label_height) + (rows(cells) + 1) * gap;
  }
};

// The sheet of the cells in order, left to right and top down.
[[nodiscard]] engine::Image compose_contact_sheet(const std::vector<SheetCell>& cells);

// An image scaled to a size by averaging the source pixels each one covers.
[[nodiscard]] engine::Image scaled_image(const engine::Image& source, int width, int height);

}  // namespace app
