#include "model/text_history.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace model {

namespace {

// Past this many lines added and taken away, two texts are another text.
constexpr int MAX_DIFFERENCE = 2000;

struct Line {
  size_t from, to;  // bytes, with the line's end
};

std::vector<Line> lines_of(const std::string& text) {
  std::vector<Line> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    const size_t to = end == std::string::npos ? text.size() : end + 1;
    lines.push_back({at, to});
    at = to;
  }
  return lines;
}

// One step of a diff: a line of a kept, taken away, or put in from b.
enum class Op { KEEP, ERASE, INSERT };

// Myers' shortest edit script between two sequences of line numbers; false
// past MAX_DIFFERENCE.
bool shortest_script(const std::vector<int>& a, const std::vector<int>& b, std::vector<Op>& script) {
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  const int most = std::min(n + m, MAX_DIFFERENCE);
  // v[k] for k in -d..d, one row a step, to walk back from the end.
  std::vector<std::vector<int>> rows;
  std::vector<int> v(2 * static_cast<size_t>(most) + 3, 0);
  const auto at = [&](int k) -> int& { return v[static_cast<size_t>(k + most + 1)]; };
  for (int d = 0; d <= most; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x = k == -d || (k != d && at(k - 1) < at(k + 1)) ? at(k + 1) : at(k - 1) + 1;
      int y = x - k;
      while (x < n && y < m && a[static_cast<size_t>(x)] == b[static_cast<size_t>(y)]) ++x, ++y;
      at(k) = x;
      if (x >= n && y >= m) {
        rows.emplace_back(v);
        // Back from (n, m), one row a step.
        script.clear();
        int px = n, py = m;
        for (int e = d; e > 0; --e) {
          const std::vector<int>& row = rows[static_cast<size_t>(e - 1)];
          const auto before = [&](int kk) { return row[static_cast<size_t>(kk + most + 1)]; };
          const int kk = px - py;
          const bool down = kk == -e || (kk != e && before(kk - 1) < before(kk + 1));
          const int prev_k = down ? kk + 1 : kk - 1;
          const int prev_x = before(prev_k), prev_y = prev_x - prev_k;
          const int start_x = down ? prev_x : prev_x + 1;
          for (; px > start_x; --px, --py) script.push_back(Op::KEEP);
          script.push_back(down ? Op::INSERT : Op::ERASE);
          px = prev_x, py = prev_y;
        }
        for (; px > 0; --px) script.push_back(Op::KEEP);
        std::reverse(script.begin(), script.end());
        return true;
      }
    }
    rows.emplace_back(v);
  }
  return false;
}

bool touch(const TextRun& a, const TextRun& b) {
  return a.at <= b.at + b.erased.size() && b.at <= a.at + a.erased.size();
}

}  // namespace

bool line_changes(const std::string& before, const std::string& after, TextPatch& change) {
  change.runs.clear();
  const std::vector<Line> old_lines = lines_of(before), new_lines = lines_of(after);
  // Each distinct line a number, so that lines compare at once.
  std::unordered_map<std::string_view, int> numbers;
  const auto numbered = [&](const std::string& text, const std::vector<Line>& lines) {
    std::vector<int> out;
    for (const Line& l : lines)
      out.push_back(
          numbers.emplace(std::string_view(text).substr(l.from, l.to - l.from), numbers.size()).first->second);
    return out;
  };
  const std::vector<int> a = numbered(before, old_lines), b = numbered(after, new_lines);
  std::vector<Op> script;
  if (!shortest_script(a, b, script)) return false;
  const auto slides = [](const std::vector<int>& lines, size_t from, size_t to) {
    if (from == to) return false;
    return (from > 0 && lines[from - 1] == lines[to - 1]) || (to < lines.size() && lines[to] == lines[from]);
  };
  size_t i = 0, j = 0;
  size_t kept_before = 0;  // lines kept since the last run, which it may slide up over
  size_t taken = 0;        // of those, the ones the last run spans already
  for (size_t s = 0; s < script.size();) {
    if (script[s] == Op::KEEP) {
      ++i, ++j, ++s, ++kept_before;
      continue;
    }
    const size_t i0 = i, j0 = j;
    for (; s < script.size() && script[s] != Op::KEEP; ++s) (script[s] == Op::ERASE ? i : j)++;
    size_t kept_after = 0;  // lines kept before the next run, which it may slide down over
    while (s + kept_after < script.size() && script[s + kept_after] == Op::KEEP) ++kept_after;
    // The lines the run spans, in the old text and in the new.
    size_t from_a = i0, to_a = i, from_b = j0, to_b = j;
    if (slides(a, i0, i) || slides(b, j0, j)) {
      // Lines only put in, or only taken away, next to lines like their
      // own: the run spans every place it could be, so that the history
      // outside those lines moves alike whichever it was.
      if (i0 != i && j0 != j) return false;
      const bool inserted = i0 == i;
      const std::vector<int>& lines = inserted ? b : a;
      size_t from = inserted ? j0 : i0, to = inserted ? j : i;
      size_t up = 0, down = 0;
      while (up + taken < kept_before && from - up > 0 && lines[from - up - 1] == lines[to - up - 1]) ++up;
      while (down < kept_after && to + down < lines.size() && lines[to + down] == lines[from + down]) ++down;
      from_a -= up, to_a += down, from_b -= up, to_b += down;
    }
    kept_before = 0, taken = to_a - i;
    const size_t at = from_a < old_lines.size() ? old_lines[from_a].from : before.size();
    const size_t erased_to = to_a > from_a ? old_lines[to_a - 1].to : at;
    const size_t inserted_from = from_b < new_lines.size() ? new_lines[from_b].from : after.size();
    const size_t inserted_to = to_b > from_b ? new_lines[to_b - 1].to : inserted_from;
    change.runs.push_back(
        {at, before.substr(at, erased_to - at), after.substr(inserted_from, inserted_to - inserted_from)});
  }
  return true;
}

bool moved_through(const TextPatch& a, const TextPatch& b, TextPatch& moved) {
  moved.runs.clear();
  for (const TextRun& r : b.runs) {
    ptrdiff_t shift = 0;
    for (const TextRun& s : a.runs) {
      if (touch(r, s)) return false;
      if (s.at < r.at) shift += static_cast<ptrdiff_t>(s.inserted.size()) - static_cast<ptrdiff_t>(s.erased.size());
    }
    moved.runs.push_back({static_cast<size_t>(static_cast<ptrdiff_t>(r.at) + shift), r.erased, r.inserted});
  }
  return true;
}

bool carry_history(const TextPatch& change, std::vector<TextPatch>& undo, std::vector<TextPatch>& redo) {
  std::vector<TextPatch> new_undo(undo.size()), new_redo(redo.size());
  // Back through the acts that made the text: each one's reversal and the
  // change, both made for the text that act made.
  TextPatch here = change;
  for (size_t k = undo.size(); k-- > 0;) {
    const TextPatch back = reversed(undo[k]);
    TextPatch back_moved, earlier;
    if (!moved_through(here, back, back_moved) || !moved_through(back, here, earlier)) return false;
    new_undo[k] = reversed(back_moved);
    here = std::move(earlier);
  }
  // On through the acts that would make it again.
  here = change;
  for (size_t k = redo.size(); k-- > 0;) {
    TextPatch again, later;
    if (!moved_through(here, redo[k], again) || !moved_through(redo[k], here, later)) return false;
    new_redo[k] = std::move(again);
    here = std::move(later);
  }
  undo = std::move(new_undo);
  redo = std::move(new_redo);
  return true;
}

}  // namespace model
