#include "model/edit_tools.h"

#include <algorithm>
#include <cmath>

namespace model {

const char* tool_name(Tool tool) {
  switch (tool) {
    case Tool::LOOK: return "look";
    case Tool::DOOR: return "door";
    case Tool::WINDOW: return "window";
    case Tool::STAIR: return "stair";
    case Tool::REMOVE: return "remove";
    case Tool::OCTAGON: return "octagon";
    case Tool::WALL: return "wall";
    case Tool::FLOOR: return "floor";
    case Tool::MOVE: return "move";
    case Tool::PAINT: return "paint";
    case Tool::RULER: return "ruler";
  }
  return "";
}

namespace {

// The points an edit removes or moves, inclusive.
Cells points_of(const Edit& e) {
  const Reach r = reach_of(e);
  return {e.x + r.left, e.y + r.low, e.x + r.right, e.y + r.high};
}

// The height of an element point in the model, after the placement's transform.
double model_height(const Placement& p, double x, double y) {
  const Matrix t = placement_matrix(p);
  return t.m[1] * x + t.m[13] + t.m[9] * y;
}

// The row of a placement's lower edge, where a door stands on it (MAXY or
// MINY); false for a placement lying level, a floor.
bool lower_edge(const Placement& p, int32_t& row) {
  const double middle = (static_cast<double>(p.minx) + p.maxx) / 2;
  const double first = model_height(p, middle, p.miny), last = model_height(p, middle, p.maxy);
  if (std::fabs(first - last) < 1e-6) return false;
  row = last < first ? p.maxy : p.miny;
  return true;
}

}  // namespace

Cells footprint(const Edit& edit) {
  // A point belongs to the four cells around it.
  const Cells p = points_of(edit);
  return {p.x0 - 1, p.y0 - 1, p.x1, p.y1};
}

bool covers(const Cells& c, int32_t x, int32_t y) { return x >= c.x0 && x <= c.x1 + 1 && y >= c.y0 && y <= c.y1 + 1; }

bool edit_for(const Model& m, const Pick& pick, Tool tool, float rise, Edit& edit, std::string& why) {
  const Placement& p = m.placements[pick.placement];
  const int32_t x = pick.point_x, y = pick.point_y;
  edit = {};
  edit.x = x, edit.y = y;
  switch (tool) {
    case Tool::LOOK:
    case Tool::MOVE:
    case Tool::PAINT:
    case Tool::RULER: why = std::string("the ") + tool_name(tool) + " tool edits nothing"; return false;
    case Tool::WALL:
    case Tool::FLOOR: why = std::string("the ") + tool_name(tool) + " tool draws on the plane"; return false;
    case Tool::OCTAGON: edit.kind = EditKind::OCTAGON; break;
    case Tool::REMOVE: edit.kind = EditKind::REMOVE; break;
    case Tool::WINDOW:
      // Its two columns of points either side of the pointed cell's middle,
      // its opening's rows Y-5..Y-3 around the point.
      edit.kind = EditKind::WINDOW;
      edit.x = pick.i;
      edit.y = y + 4;
      break;
    case Tool::DOOR: {
      edit.kind = EditKind::DOOR;
      edit.x = pick.i;
      // The opening, rows Y-5..Y, stands on whichever edge is lower.
      int32_t row;
      if (!lower_edge(p, row))
        edit.y = y;
      else
        edit.y = row == p.maxy ? p.maxy : p.miny + 5;
      break;
    }
    case Tool::STAIR: {
      edit.kind = EditKind::STAIR;
      edit.h = rise, edit.d = 0;
      for (auto e = p.edits.rbegin(); e != p.edits.rend(); ++e) {
        if (e->kind != EditKind::STAIR) continue;
        if (e->x == x && (e->y == y - 2 || e->y == y + 2)) edit.h = e->h + rise, edit.d = e->d + 1;
        break;
      }
      break;
    }
  }
  const Cells reach = points_of(edit);
  if (!elements::on_lattice(reach.x0, reach.y0) || !elements::on_lattice(reach.x1, reach.y1)) {
    why = std::string("the ") + tool_name(tool) + " would reach off the lattice";
    return false;
  }
  return true;
}

bool dragged_opening(const Model& m, size_t placement, Tool tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     Edit& edit, std::string& why) {
  const Placement& p = m.placements[placement];
  edit = {};
  edit.kind = EditKind::OPENING;
  edit.x = std::min(x0, x1) + 1, edit.x1 = std::max(x0, x1) - 1;
  edit.y = std::min(y0, y1) + 1, edit.y1 = std::max(y0, y1) - 1;
  int32_t row;
  if (tool == Tool::DOOR && lower_edge(p, row)) {
    if (row == p.maxy)
      edit.y1 = std::max(edit.y1, p.maxy);
    else
      edit.y = std::min(edit.y, p.miny);
  }
  // Said into why's own room: an outline drawn each frame of a drag asks.
  if (edit.x > edit.x1 || edit.y > edit.y1) {
    why.assign("a ").append(tool_name(tool)).append(" needs two steps each way at least: nothing cut");
    return false;
  }
  if (!elements::on_lattice(edit.x, edit.y) || !elements::on_lattice(edit.x1, edit.y1)) {
    why.assign("the ").append(tool_name(tool)).append(" would reach off the lattice");
    return false;
  }
  return true;
}

void hole_size(const Model& m, size_t placement, const Edit& edit, int32_t& across, int32_t& up) {
  const Placement& p = m.placements[placement];
  const Cells f = footprint(edit);
  across = std::max(0, std::min(f.x1, p.maxx - 1) - std::max(f.x0, p.minx) + 1);
  up = std::max(0, std::min(f.y1, p.maxy - 1) - std::max(f.y0, p.miny) + 1);
}

bool edit_under(const Model& m, size_t placement, int32_t x, int32_t y, EditPlace& found) {
  if (placement >= m.placements.size()) return false;
  const auto look_in = [&](size_t n) {
    const std::vector<Edit>& edits = m.placements[n].edits;
    for (size_t e = edits.size(); e-- > 0;)
      if (covers(footprint(edits[e]), x, y)) {
        found = {n, e};
        return true;
      }
    return false;
  };
  if (look_in(placement)) return true;
  for (size_t n = 0; n < m.placements.size(); ++n)
    if (n != placement && m.placements[n].element == m.placements[placement].element && look_in(n)) return true;
  return false;
}

}  // namespace model
