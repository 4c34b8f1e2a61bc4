// Byte offsets of a text's lines, to turn toml++'s line and column (counted
// in characters, from 1) into positions in the text, and to find the lines
// around a position.
#pragma once

#include <toml++/toml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace model {

struct Lines {
  const std::string& text;
  std::vector<size_t> starts;

  explicit Lines(const std::string& t) : text(t) {
    starts.push_back(0);
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] == '\n') starts.push_back(i + 1);
  }
  size_t offset(const toml::source_position& p) const {
    if (p.line == 0 || p.line > starts.size()) return text.size();
    size_t at = starts[p.line - 1];
    for (uint32_t column = 1; column < p.column && at < text.size(); ++column) {
      ++at;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
  }
  // The line and column (in characters, from 1) of a byte.
  toml::source_position position(size_t at) const {
    const auto line = std::upper_bound(starts.begin(), starts.end(), at) - 1;
    uint32_t column = 1;
    for (size_t i = *line; i < at && i < text.size(); ++i) column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return {static_cast<uint32_t>(line - starts.begin() + 1), column};
  }
  // Where the line holding byte at ends, before its line end.
  size_t line_end(size_t at) const {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return text.size();
    if (end > 0 && text[end - 1] == '\r') --end;
    return end;
  }
  size_t line_start(size_t at) const {
    const size_t nl = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    return nl == std::string::npos ? 0 : nl + 1;
  }
  std::string indent(size_t at) const {
    const size_t start = line_start(at);
    size_t end = start;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    return text.substr(start, end - start);
  }
  // The line end the file uses; a file without one gets "\n".
  std::string eol() const {
    const size_t nl = text.find('\n');
    return nl != std::string::npos && nl > 0 && text[nl - 1] == '\r' ? "\r\n" : "\n";
  }
};

// Whether the line starting at start holds only blanks.
inline bool blank_line(const Lines& lines, size_t start) {
  const std::string& t = lines.text;
  size_t at = start;
  while (at < t.size() && (t[at] == ' ' || t[at] == '\t' || t[at] == '\r')) ++at;
  return at >= t.size() || t[at] == '\n';
}

// Whether the line starting at start is a comment.
inline bool comment_line(const Lines& lines, size_t start) {
  const std::string& t = lines.text;
  size_t at = start;
  while (at < t.size() && (t[at] == ' ' || t[at] == '\t')) ++at;
  return at < t.size() && t[at] == '#';
}

inline size_t previous_line(const Lines& lines, size_t start) { return start == 0 ? 0 : lines.line_start(start - 1); }

// The start of the first of the comment lines directly above a line.
inline size_t comments_above(const Lines& lines, size_t start) {
  while (start > 0 && comment_line(lines, previous_line(lines, start))) start = previous_line(lines, start);
  return start;
}

}  // namespace model
