/*
 * Turns edits of a model's placements (moves, quarter turns, copies, pastes and painting) into
 * text patches on the file's own source, so that the rest of the text stays as written. A patch is
 * a list of runs, each erasing some text at an offset and putting other text there, found through
 * the spans the reader kept in each placement's source. Moves and turns share one path: a Remap
 * says how the first translation's numbers change, each_placement reads them and reshaped writes
 * the runs, either editing numbers in place or putting a new translation and turn in front. Copies
 * keep the written text of each step and key, and pasting shifts them to the target and hands the
 * new placements to placement_insertion.
 */
#include "model/shaping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "model/matrices.h"
#include "model/placement_text.h"
#include "model/walls_floors.h"
#include "text_lines.h"

namespace model {

namespace {

// Text between the span's ends, from included and to excluded.
std::string span_text(const std::string& text, TextSpan span) { return text.substr(span.from, span.to - span.from); }

// Whether the file writes its transforms' numbers as reals: as the first
// one it writes does, else as the window writes walls and floors.
std::string step_text(const char* kind, const std::vector<std::string>& numbers) {
  // One transform step as an inline table: kind "translate" with numbers "1", "2", "3" gives "{
  // translate = [1, 2, 3] }".
  std::string s = std::string("{ ") + kind + " = [";
  for (size_t i = 0; i < numbers.size(); ++i) s += (i ? ", " : "") + numbers[i];
  return s + "] }";
}

std::string translate_text(const Decimal (&t)[3], bool reals) {
  return step_text("translate", {written(t[0], reals), written(t[1], reals), written(t[2], reals)});
}

std::string turn_text(int angle, bool reals) {
  // A rotation by angle degrees about the y axis, written as the angle and then axis 0, 1, 0, with
  // every number in the form reals asks for.
  const std::string zero = reals ? "0.0" : "0", one = reals ? "1.0" : "1";
  return step_text("rotate", {written(whole(angle), reals), zero, one, zero});
}

// Whether a placement's transform begins with a translation whose numbers
// the reader found written.
bool begins_translated(const Placement& p) {
  const PlacementSource& s = p.source;
  // The first step must be a translation and every step must have its source step, so that the
  // spans under s.steps[0] belong to p.transform[0].
  if (p.transform.empty() || p.transform[0].rotate || s.steps.size() != p.transform.size()) return false;
  for (int i = 0; i < 3; ++i)
    if (s.steps[0].numbers[i].to <= s.steps[0].numbers[i].from) return false;
  return true;
}

// The runs that give placement n the first translation t, its numbers
// written where `changes` says, and turn it by quarter (0, 90 or -90
// degrees about y) after it.
bool reshaped(const std::string& text, const Lines& lines, const Model& m, size_t n, const bool (&changes)[3],
              const Decimal (&t)[3], int quarter, std::vector<TextRun>& runs, std::string& why) {
  const Placement& p = m.placements[n];
  const PlacementSource& s = p.source;
  const bool reals = m.style.reals;
  // A written translation is edited in place, and each changed number keeps the form, real or
  // whole, that its own text has.
  if (begins_translated(p)) {
    for (int i = 0; i < 3; ++i) {
      const TextSpan at = s.steps[0].numbers[i];
      if (changes[i])
        runs.push_back({at.from, span_text(text, at), written(t[i], written_as_real(span_text(text, at)))});
    }
    if (quarter == 0) return true;
    // A newline between the start of the transform and the first step's table means the steps
    // stand on their own lines. A new step then goes on a line of its own, with the first step's
    // indent; otherwise it follows a single space.
    const bool multiline = text.find('\n', s.transform.from) < s.steps[0].table.from;
    const std::string separation = multiline ? m.style.eol + lines.indent(s.steps[0].table.from) : " ";
    // Only a second step that rotates about the y axis alone can take the quarter into its angle;
    // any other transform gets a new rotate step.
    const bool turned_about_y = p.transform.size() > 1 && p.transform[1].rotate && p.transform[1].x == 0 &&
                                p.transform[1].z == 0 && p.transform[1].y != 0;
    if (!turned_about_y) {
      // Put right after the first table, so the new turn comes straight after the translation and
      // before every other step.
      runs.push_back({s.steps[0].table.to, "", "," + separation + turn_text(quarter, reals)});
      return true;
    }
    const TextSpan at = s.steps[1].numbers[0];
    Decimal angle;
    if (!decimal_of(span_text(text, at), angle)) {
      why = "the angle " + span_text(text, at) + " is not a plain number: turn it in a text editor";
      return false;
    }
    // An axis along -y turns the other way, so the quarter is subtracted. Example: 170 about +y,
    // turned by 90, gives 260, which the lines below bring to -100.
    angle = angle + whole(p.transform[1].y > 0 ? quarter : -quarter);
    // Within -180 to 180: whole turns off at once, then the last one exactly.
    angle = angle + whole(-360 * static_cast<int64_t>(std::trunc(value_of(angle) / 360)));
    while (angle.exact() && compare(angle, whole(180)) > 0) angle = angle + whole(-360);
    while (angle.exact() && compare(angle, whole(-180)) <= 0) angle = angle + whole(360);
    // A turn that comes to nothing drops the whole second step, from the end of the first table to
    // the end of the second, with the comma and spacing between them. Example: -90 about +y turned
    // left by 90.
    if (same(angle, whole(0)))
      runs.push_back({s.steps[0].table.to, span_text(text, {s.steps[0].table.to, s.steps[1].table.to}), ""});
    else
      runs.push_back({at.from, span_text(text, at), written(angle, written_as_real(span_text(text, at)))});
    return true;
  }
  // No translation first: one is put in front, with the turn after it.
  const bool multiline = !s.steps.empty() && text.find('\n', s.transform.from) < s.steps[0].table.from;
  const std::string separation = multiline ? m.style.eol + lines.indent(s.steps[0].table.from) : " ";
  // Here t is the full new translation, worked out from zero, and it goes in front of every
  // existing step.
  std::string steps = translate_text(t, reals);
  if (quarter != 0) steps += "," + separation + turn_text(quarter, reals);
  if (!s.steps.empty()) {
    runs.push_back({s.steps[0].table.from, "", steps + "," + separation});
  } else if (s.transform.to > s.transform.from) {
    runs.push_back({s.transform.from + 1, "", steps});
  } else if (s.inline_table) {
    // An element written as an inline table takes the transform as one more key at its end.
    runs.push_back({s.element.to, "", ", transform = [" + steps + "]"});
  } else {
    // Otherwise a new transform line goes after the element's line, indented like it.
    runs.push_back(
        {lines.line_end(s.element.to), "", m.style.eol + lines.indent(s.element.from) + "transform = [" + steps + "]"});
  }
  return true;
}

// Rejects an empty selection and any index past the model's placements; the message counts
// placements from 1.
bool known(const Model& m, const std::vector<size_t>& placements, std::string& why) {
  if (placements.empty()) {
    why = "nothing selected";
    return false;
  }
  for (size_t n : placements)
    if (n >= m.placements.size()) {
      why = "the file has no placement " + std::to_string(n + 1);
      return false;
    }
  return true;
}

// How an act takes a placement's first translation to its new one: number
// i becomes sign[i] times number from[i], plus add[i] steps; a turn by
// quarter after it.
struct Remap {
  // Index of the old number that new number i is read from; the default keeps each number in its
  // place.
  int from[3] = {0, 1, 2};
  int sign[3] = {1, 1, 1};
  int64_t add[3] = {0, 0, 0};
  int quarter = 0;
  const char* act = "move";
  // True when number i stays as it was, so an already written number need not be read.
  bool keeps(int i) const { return from[i] == i && sign[i] == 1 && add[i] == 0; }
};

// Each placement's runs, in the text's order, as one patch. Only the
// numbers an act changes are read: the others keep their text, whatever
// it is.
bool each_placement(const std::string& text, const Model& m, std::vector<size_t> placements, const Remap& remap,
                    TextPatch& patch, std::string& why) {
  if (!known(m, placements, why)) return false;
  // Sorted and without duplicates, so a placement named twice is patched only once.
  std::sort(placements.begin(), placements.end());
  placements.erase(std::unique(placements.begin(), placements.end()), placements.end());
  const Lines lines(text);
  patch.runs.clear();
  for (size_t n : placements) {
    const Placement& p = m.placements[n];
    const bool translated = begins_translated(p);
    Decimal t[3];
    bool changes[3];
    for (int i = 0; i < 3; ++i) {
      // A placement without a written leading translation gets all three numbers, each read as
      // from "0".
      changes[i] = !translated || !remap.keeps(i);
      if (!changes[i]) continue;
      Decimal was = whole(0);
      const std::string number = translated ? span_text(text, p.source.steps[0].numbers[remap.from[i]]) : "0";
      if (!decimal_of(number, was)) {
        why = "the translation's " + number + " is not a plain number: " + remap.act + " it in a text editor";
        return false;
      }
      t[i] = was * remap.sign[i] + whole(remap.add[i]);
      if (translated) {
        Decimal before;
        const std::string own = span_text(text, p.source.steps[0].numbers[i]);
        // A written number that already equals its new value is left as it is; one whose text is
        // not a plain number is rewritten.
        changes[i] = !decimal_of(own, before) || !same(before, t[i]);
      }
    }
    if (!reshaped(text, lines, m, n, changes, t, remap.quarter, patch.runs, why)) return false;
  }
  // Runs of different placements go into text order; the sort is stable, so runs at one offset
  // keep the order they were made in.
  std::stable_sort(patch.runs.begin(), patch.runs.end(),
                   [](const TextRun& a, const TextRun& b) { return a.at < b.at; });
  return true;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A key's value as written, when it lies on one line; else made from what
// was read.
std::string value_text(const std::string& text, TextSpan span, const std::string& made) {
  const std::string value = span_text(text, span);
  return span.to > span.from && value.find('\n') == std::string::npos ? value : made;
}

std::string list_text(const std::vector<std::string>& items) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
  return s + "]";
}

}  // namespace

Block placement_box(const Placement& p) {
  const Matrix t = placement_matrix(p);
  const double depth = p.depth;
  // The local box spans minx to maxx in x, 0 to depth in y (whichever sign depth has) and miny to
  // maxy in z.
  const double low[3] = {static_cast<double>(p.minx), std::min(0.0, depth), static_cast<double>(p.miny)};
  const double high[3] = {static_cast<double>(p.maxx), std::max(0.0, depth), static_cast<double>(p.maxy)};
  Block box = {{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::infinity()},
               {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity()}};
  for (int corner = 0; corner < 8; ++corner) {
    // Bit 0 of corner picks x, bit 1 y and bit 2 z, so corner 5 is high x, low y, high z; the
    // result holds all eight transformed corners.
    const double in[3] = {corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1], corner & 4 ? high[2] : low[2]};
    double out[3];
    apply(t, in, 1, out);
    for (int i = 0; i < 3; ++i) box.low[i] = std::min(box.low[i], out[i]), box.high[i] = std::max(box.high[i], out[i]);
  }
  return box;
}

Block box_of(const Model& m, const std::vector<size_t>& placements) {
  // No placements leave the zero box; otherwise the first box starts it and the others widen it.
  Block box = {{0, 0, 0}, {0, 0, 0}};
  for (size_t k = 0; k < placements.size(); ++k) {
    const Block b = placement_box(m.placements[placements[k]]);
    for (int i = 0; i < 3; ++i) {
      box.low[i] = k == 0 ? b.low[i] : std::min(box.low[i], b.low[i]);
      box.high[i] = k == 0 ? b.high[i] : std::max(box.high[i], b.high[i]);
    }
  }
  return box;
}

bool move_patch(const std::string& text, const Model& m, const std::vector<size_t>& placements, const int32_t (&by)[3],
                TextPatch& patch, std::string& why) {
  if (by[0] == 0 && by[1] == 0 && by[2] == 0) {
    why = "a move of no step changes nothing";
    return false;
  }
  Remap remap;
  for (int i = 0; i < 3; ++i) remap.add[i] = by[i];
  return each_placement(text, m, placements, remap, patch, why);
}

GridPoint turn_centre(const Model& m, const std::vector<size_t>& placements) {
  const Block b = box_of(m, placements);
  // The middle of the selection's box in x and z, rounded to whole steps; height plays no part.
  return {static_cast<int32_t>(std::lround((b.low[0] + b.high[0]) / 2)),
          static_cast<int32_t>(std::lround((b.low[2] + b.high[2]) / 2))};
}

bool turn_patch(const std::string& text, const Model& m, const std::vector<size_t>& placements, GridPoint centre,
                bool left, TextPatch& patch, std::string& why) {
  // Seen from above, x to the right and -z up: a left turn takes +x to -z,
  // as a positive rotation about y does.
  Remap remap;
  remap.act = "turn";
  remap.quarter = left ? 90 : -90;
  // Both turns swap x and z about the centre (cx, cz). A left turn gives x' = z + cx - cz and z' =
  // -x + cz + cx; with centre (10, 0), x = 12 and z = 0 become x' = 10 and z' = -2.
  remap.from[0] = 2, remap.from[2] = 0;
  if (left) {
    remap.sign[2] = -1;
    remap.add[0] = centre.x - centre.z, remap.add[2] = centre.z + centre.x;
  } else {
    remap.sign[0] = -1;
    remap.add[0] = centre.x + centre.z, remap.add[2] = centre.z - centre.x;
  }
  return each_placement(text, m, placements, remap, patch, why);
}

Copy copy_of(const std::string& text, const Model& m, const std::vector<size_t>& placements) {
  Copy copy;
  std::vector<size_t> chosen = placements;
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  // Indexes past the model's placements are dropped, not rejected.
  std::erase_if(chosen, [&](size_t n) { return n >= m.placements.size(); });
  if (chosen.empty()) return copy;
  const Block box = box_of(m, chosen);
  std::copy(box.low, box.low + 3, copy.low);
  std::map<size_t, size_t> groups;  // element -> group
  for (size_t n : chosen) {
    const Placement& p = m.placements[n];
    const PlacementSource& s = p.source;
    Copy::Piece piece;
    // Groups are numbered in the order their element is first met, which paste_patch relies on
    // when it takes piece.group == names.size() as a new group.
    const bool first_of_group = groups.emplace(p.element, groups.size()).second;
    piece.group = groups[p.element];
    piece.element = m.elements[p.element];
    piece.kind = piece.element;
    while (piece.kind.size() > 1 && piece.kind.back() >= '0' && piece.kind.back() <= '9') piece.kind.pop_back();
    for (size_t i = 0; i < p.transform.size(); ++i) {
      const Step& step = p.transform[i];
      Copy::Piece::Step written{step.rotate, {}};
      const float values[4] = {step.angle, step.x, step.y, step.z};
      // A rotation carries four numbers, the angle and then the axis; a translation carries only
      // x, y and z, found at source index k - 1.
      for (int k = step.rotate ? 0 : 1; k < 4; ++k) {
        const int at = step.rotate ? k : k - 1;
        const TextSpan span = i < s.steps.size() ? s.steps[i].numbers[at] : TextSpan{};
        // Each number keeps its written text where the reader found one; otherwise it is written
        // from the value as a real.
        written.numbers.push_back(span.to > span.from ? span_text(text, span) : plain_text(values[k], true));
      }
      piece.steps.push_back(std::move(written));
    }
    piece.bounds = value_text(
        text, s.bounds,
        list_text({std::to_string(p.minx), std::to_string(p.miny), std::to_string(p.maxx), std::to_string(p.maxy)}));
    if (s.has_textures) {
      std::vector<std::string> names;
      // An empty texture slot is copied as "".
      for (int slot : p.textures) names.push_back(quoted(slot < 0 ? "" : m.textures[static_cast<size_t>(slot)].name));
      piece.textures = value_text(text, s.textures, list_text(names));
    }
    if (s.depth.to > s.depth.from) piece.depth = value_text(text, s.depth, plain_text(p.depth, true));
    if (s.scale.to > s.scale.from) {
      std::vector<std::string> scales;
      for (float v : p.scales) scales.push_back(plain_text(v, true));
      piece.scale = value_text(text, s.scale, list_text(scales));
    }
    // The edits of every placement of this element go with its first piece only, so each group
    // carries them once.
    if (first_of_group)
      for (const Placement& other : m.placements)
        if (other.element == p.element) piece.edits.insert(piece.edits.end(), other.edits.begin(), other.edits.end());
    copy.pieces.push_back(std::move(piece));
  }
  return copy;
}

bool paste_patch(const std::string& text, const Model& m, const Copy& copy, GridPoint to, int32_t storey,
                 Pasting pasting, TextPatch& patch, std::string& why, Pasted* pasted) {
  if (copy.pieces.empty()) {
    why = "nothing copied: select placements and press Ctrl+C";
    return false;
  }
  // The storey the copy's lowest point stands on, from the model's storey base and height.
  const int32_t from_storey = static_cast<int32_t>(std::lround((copy.low[1] - m.storey_base) / m.storey_height));
  // Example: copy low (3, 6, -2) with storey base 0 and height 3 lies on storey 2; pasting at (10,
  // 5) on storey 4 shifts by (7, 6, 7).
  const int32_t by[3] = {to.x - static_cast<int32_t>(std::lround(copy.low[0])),
                         static_cast<int32_t>(std::lround((storey - from_storey) * m.storey_height)),
                         to.z - static_cast<int32_t>(std::lround(copy.low[2]))};
  const bool reals = m.style.reals;
  // Each copied element a new one, named after its kind, unless shared and
  // still there.
  Model named;
  named.elements = m.elements;
  std::vector<std::string> names;
  std::vector<bool> shared;
  Pasted count;
  // One name per group, in group order; named collects each new name so that free_element_name
  // sees the names already given in this paste.
  for (const Copy::Piece& piece : copy.pieces)
    if (piece.group == names.size()) {
      // Sharing reuses an element only when its name is still among the model's elements.
      shared.push_back(pasting == Pasting::SHARING &&
                       std::find(m.elements.begin(), m.elements.end(), piece.element) != m.elements.end());
      names.push_back(shared.back() ? piece.element : free_element_name(named, piece.kind));
      if (!shared.back()) named.elements.push_back(names.back());
      ++(shared.back() ? count.shared : count.made);
    }
  if (!room_for(m, copy.pieces.size(), "the paste", why)) return false;
  std::vector<NewPlacement> placements;
  for (const Copy::Piece& piece : copy.pieces) {
    std::vector<std::string> steps;
    const bool translated = !piece.steps.empty() && !piece.steps[0].rotate;
    // A piece whose steps don't begin with a translation gets one in front, but only when the
    // shift is not zero.
    if (!translated && (by[0] != 0 || by[1] != 0 || by[2] != 0)) {
      const Decimal t[3] = {whole(by[0]), whole(by[1]), whole(by[2])};
      steps.push_back(translate_text(t, reals));
    }
    for (size_t i = 0; i < piece.steps.size(); ++i) {
      std::vector<std::string> numbers = piece.steps[i].numbers;
      if (i == 0 && translated)
        for (int k = 0; k < 3; ++k) {
          Decimal d;
          // Only shifted numbers are read, so a number in an unshifted axis is copied as written.
          if (by[k] == 0) continue;
          if (!decimal_of(numbers[k], d)) {
            why = "the translation's " + numbers[k] + " is not a plain number: copy it in a text editor";
            return false;
          }
          numbers[k] = written(d + whole(by[k]), written_as_real(numbers[k]));
        }
      steps.push_back(step_text(piece.steps[i].rotate ? "rotate" : "translate", numbers));
    }
    placements.push_back({names[piece.group], std::move(steps), piece.bounds, piece.textures, piece.depth,
                          piece.scale, shared[piece.group] ? std::vector<Edit>() : piece.edits});
  }
  if (!placement_insertion(text, m, placements, patch, why)) return false;
  if (pasted != nullptr) *pasted = count;
  return true;
}

bool paint_patch(const std::string& text, const Model& m, size_t placement, FaceGroup group, size_t texture,
                 TextPatch& patch, std::string& why) {
  const size_t slot = texture_index(group);
  if (!known(m, {placement}, why)) return false;
  if (texture >= m.textures.size()) {
    why = "the model has no texture " + std::to_string(texture + 1);
    return false;
  }
  const Placement& p = m.placements[placement];
  const PlacementSource& s = p.source;
  const std::string name = quoted(m.textures[texture].name);
  if (p.textures[slot] == static_cast<int>(texture)) {
    why = name + " is on its " + face_group_name(group) + " already";
    return false;
  }
  if (s.has_textures) {
    // Textures already written: only this slot's name is replaced.
    const TextSpan at = s.texture_names[slot];
    patch.runs = {{at.from, span_text(text, at), name}};
    return true;
  }
  // Otherwise a full list is added after the bounds, with the other two slots empty.
  std::vector<std::string> names = {"\"\"", "\"\"", "\"\""};
  names[slot] = name;
  const Lines lines(text);
  if (s.inline_table)
    patch.runs = {{s.bounds.to, "", ", textures = " + list_text(names)}};
  else
    patch.runs = {{lines.line_end(s.bounds.to), "",
                   m.style.eol + lines.indent(s.bounds.from) + "textures = " + list_text(names)}};
  return true;
}

}  // namespace model
