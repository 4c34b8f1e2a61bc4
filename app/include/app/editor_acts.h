// The editor's acts, one row each: its key and the modifiers it answers,
// where it holds (whatever the tool, with one tool, while a tool holds a
// drag), the tool it chooses or the command it runs, its toolbar button and
// its words in F1's help. The key dispatch, the toolbar and the help are
// all made from this one table, so that a key is defined once; a test
// refuses two acts on one key in one scope, and an act without words.
// Adding a tool is a row and a file of its gestures; a command, a row and
// a function in the file of what it acts on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/edit_tools.h"
#include "modelli/platform/platform.h"

namespace scene {

struct Editor;
struct EditorTool;

// The tools, each in its file under app/editor.
extern const EditorTool LOOK_TOOL, EDIT_TOOL, DRAW_TOOL, MOVE_TOOL, PAINT_TOOL, RULER_TOOL;

// A key as an act receives it.
struct KeyPress {
  int32_t key = 0;
  int32_t repeats = 1;  // the presses this message stands for, one at least
  bool shift = false, control = false;
  bool repeat = false;  // the key held down: not its first press
};

// The four ways Shift and Ctrl can be held, as a set.
enum Held : uint8_t { PLAIN = 1, SHIFT = 2, CTRL = 4, CTRL_SHIFT = 8 };
constexpr uint8_t SHIFT_OR_NOT = PLAIN | SHIFT;
constexpr uint8_t CTRL_SHIFT_OR_NOT = CTRL | CTRL_SHIFT;
constexpr uint8_t ANY_HELD = PLAIN | SHIFT | CTRL | CTRL_SHIFT;

enum class Scope : uint8_t {
  EVERYWHERE,  // whatever the tool
  TOOL,        // with one tool only
  GESTURE,     // while a tool holds a drag, before everything else
  POINTER,     // not a key but a gesture of the pointer: F1's words only
  WINDOW,      // taken by the window's own procedure once the editor passes the key on
};

// A command: true when it used the key up, so that the window's own
// procedure does not see it.
using Command = bool (*)(Editor&, const KeyPress&);

// How soon a second Escape must follow the one that asked to close the window.
constexpr uint32_t CLOSE_WITHIN_MS = 2000;

struct Act {
  int32_t key, last_key;  // a key, or a run of keys ('1' to '9'); 0 for a gesture of the pointer
  uint8_t held;           // Held values
  Scope scope;
  model::Tool tool;        // the tool it chooses (no command), or that it holds with (Scope::TOOL)
  Command run;             // the command, or null: the act chooses `tool`
  const EditorTool* does;  // for an act that chooses a tool: what the tool does
  const char* button;      // its toolbar button's pictures, PREFIX "N.BMP", "H.BMP", "P.BMP"; or null
  int help_line;           // its line of F1's help, from 0
  const char* help;        // its words there; acts that share words are said once
};

// The commands, by what they act on. The history (history_commands.cpp).
bool undo(Editor&, const KeyPress&);
bool redo(Editor&, const KeyPress&);
bool write_file_back(Editor&, const KeyPress&);
// The selection (selection_commands.cpp).
bool select_all(Editor&, const KeyPress&);
bool select_storey(Editor&, const KeyPress&);
bool copy_selection(Editor&, const KeyPress&);
bool paste(Editor&, const KeyPress&);
bool paste_sharing(Editor&, const KeyPress&);
bool delete_chosen(Editor&, const KeyPress&);
bool move_by_arrow(Editor&, const KeyPress&);
bool move_storeys(Editor&, const KeyPress&);
bool turn_left(Editor&, const KeyPress&);
bool turn_right(Editor&, const KeyPress&);
// The view, the file and the window (view_commands.cpp).
bool change_storey(Editor&, const KeyPress&);
bool cut_view(Editor&, const KeyPress&);
bool save_picture(Editor&, const KeyPress&);
bool frame_times(Editor&, const KeyPress&);
bool show_help(Editor&, const KeyPress&);
bool read_again(Editor&, const KeyPress&);
bool escape(Editor&, const KeyPress&);
// The camera (camera_controls.cpp).
bool starting_view(Editor&, const KeyPress&);
bool plan_view(Editor&, const KeyPress&);
bool frame_chosen(Editor&, const KeyPress&);
// The tools' own (paint_tool.cpp, edit_tool.cpp).
bool choose_texture(Editor&, const KeyPress&);
bool lower_rise(Editor&, const KeyPress&);
bool raise_rise(Editor&, const KeyPress&);
// The walls' (draw_tool.cpp).
bool thinner_wall(Editor&, const KeyPress&);
bool thicker_wall(Editor&, const KeyPress&);
bool lower_wall(Editor&, const KeyPress&);
bool higher_wall(Editor&, const KeyPress&);
// Drawing to what is there and to measure (draw_tool.cpp).
bool toggle_snapping(Editor&, const KeyPress&);
bool type_length(Editor&, const KeyPress&);
bool enter_typed(Editor&, const KeyPress&);

using model::Tool;
using enum Scope;
inline constexpr const char* TYPING = "Drawing, moving: every key types: 12, 4.5m or 12,8, Enter";
inline constexpr Act ACTS[] = {
    // key, last key, held, scope, tool, command, what the tool does, button, help line, words
    {'V', 'V', SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, nullptr, &LOOK_TOOL, "tool_look_", 0, "V look"},
    {'D', 'D', SHIFT_OR_NOT, EVERYWHERE, Tool::DOOR, nullptr, &EDIT_TOOL, "tool_door_", 0, "D door"},
    {'W', 'W', SHIFT_OR_NOT, EVERYWHERE, Tool::WINDOW, nullptr, &EDIT_TOOL, "tool_window_", 0, "W window"},
    {'S', 'S', SHIFT_OR_NOT, EVERYWHERE, Tool::STAIR, nullptr, &EDIT_TOOL, "tool_stair_", 0, "S stair"},
    {'R', 'R', SHIFT_OR_NOT, EVERYWHERE, Tool::REMOVE, nullptr, &EDIT_TOOL, "tool_remove_", 0, "R remove a point"},
    {'O', 'O', SHIFT_OR_NOT, EVERYWHERE, Tool::OCTAGON, nullptr, &EDIT_TOOL, "tool_octagon_", 0, "O octagon"},
    {'L', 'L', SHIFT_OR_NOT, EVERYWHERE, Tool::WALL, nullptr, &DRAW_TOOL, "tool_wall_", 0, "L wall"},
    {'F', 'F', SHIFT_OR_NOT, EVERYWHERE, Tool::FLOOR, nullptr, &DRAW_TOOL, "tool_floor_", 0, "F floor"},
    {'M', 'M', SHIFT_OR_NOT, EVERYWHERE, Tool::MOVE, nullptr, &MOVE_TOOL, "tool_move_", 0, "M move"},
    {'T', 'T', SHIFT_OR_NOT, EVERYWHERE, Tool::PAINT, nullptr, &PAINT_TOOL, "tool_paint_", 0, "T paint"},
    {'U', 'U', SHIFT_OR_NOT, EVERYWHERE, Tool::RULER, nullptr, &RULER_TOOL, "tool_ruler_", 0, "U ruler"},
    {0, 0, PLAIN, POINTER, Tool::WALL, nullptr, nullptr, nullptr, 1,
     "Wall, floor: drag, or click and click, on the plane"},
    {platform::VK_PRIOR, platform::VK_NEXT, PLAIN, EVERYWHERE, Tool::LOOK, change_storey, nullptr, nullptr, 1,
     "Page Up, Page Down: the storey"},
    {platform::VK_ESCAPE, platform::VK_ESCAPE, ANY_HELD, EVERYWHERE, Tool::LOOK, escape, nullptr, nullptr, 1,
     "Esc: step back (typing, piece, selection, tool)"},
    {'G', 'G', SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, toggle_snapping, nullptr, nullptr, 2,
     "G: snapping to ends, middles, lines on, off"},
    // While a piece is drawn or a move made, every key that types a
    // character types it: a letter never chooses a tool mid-piece.
    {'0', '9', SHIFT_OR_NOT, GESTURE, Tool::LOOK, type_length, nullptr, nullptr, 2, TYPING},
    {'A', 'Z', SHIFT_OR_NOT, GESTURE, Tool::LOOK, type_length, nullptr, nullptr, 2, TYPING},
    {platform::VK_NUMPAD0, platform::VK_DIVIDE, SHIFT_OR_NOT, GESTURE, Tool::LOOK, type_length, nullptr, nullptr, 2,
     TYPING},
    {platform::VK_OEM_1, platform::VK_OEM_3, SHIFT_OR_NOT, GESTURE, Tool::LOOK, type_length, nullptr, nullptr, 2,
     TYPING},
    {platform::VK_OEM_4, platform::VK_OEM_7, SHIFT_OR_NOT, GESTURE, Tool::LOOK, type_length, nullptr, nullptr, 2,
     TYPING},
    {platform::VK_BACK, platform::VK_BACK, SHIFT_OR_NOT, GESTURE, Tool::LOOK, type_length, nullptr, nullptr, 2, TYPING},
    {platform::VK_RETURN, platform::VK_RETURN, SHIFT_OR_NOT, GESTURE, Tool::LOOK, enter_typed, nullptr, nullptr, 2,
     TYPING},
    {0, 0, PLAIN, POINTER, Tool::LOOK, nullptr, nullptr, nullptr, 3, "Look, move: click selects, Shift+click adds"},
    {0, 0, PLAIN, POINTER, Tool::LOOK, nullptr, nullptr, nullptr, 3, "Ctrl+drag: a box"},
    {'A', 'A', CTRL_SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, select_all, nullptr, nullptr, 3, "Ctrl+A: all"},
    {'A', 'A', SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, select_storey, nullptr, nullptr, 3, "A: the storey's"},
    {platform::VK_DELETE, platform::VK_DELETE, SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, delete_chosen, nullptr, nullptr, 4,
     "Delete: the selection, else the edit there"},
    {platform::VK_LEFT, platform::VK_DOWN, SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, move_by_arrow, nullptr, nullptr, 5,
     "Arrows: move the selection a step (Shift: ten)"},
    {platform::VK_PRIOR, platform::VK_NEXT, SHIFT, EVERYWHERE, Tool::LOOK, move_storeys, nullptr, nullptr, 5,
     "Shift+Page Up, Page Down: a storey"},
    {0, 0, PLAIN, POINTER, Tool::MOVE, nullptr, nullptr, nullptr, 4, "M: drag it"},
    {'Q', 'Q', SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, turn_left, nullptr, nullptr, 6,
     "Q, E: turn it a quarter left, right"},
    {'E', 'E', SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, turn_right, nullptr, nullptr, 6,
     "Q, E: turn it a quarter left, right"},
    {'C', 'C', CTRL_SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, copy_selection, nullptr, nullptr, 6,
     "Ctrl+C, Ctrl+V: copy, paste (Shift: sharing)"},
    {'V', 'V', CTRL, EVERYWHERE, Tool::LOOK, paste, nullptr, nullptr, 6,
     "Ctrl+C, Ctrl+V: copy, paste (Shift: sharing)"},
    {'V', 'V', CTRL_SHIFT, EVERYWHERE, Tool::LOOK, paste_sharing, nullptr, nullptr, 6,
     "Ctrl+C, Ctrl+V: copy, paste (Shift: sharing)"},
    {'1', '9', SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, choose_texture, nullptr, nullptr, 6, "1 to 9: a texture"},
    {0, 0, PLAIN, POINTER, Tool::LOOK, nullptr, nullptr, nullptr, 7,
     "Click: the tool's edit, or T's texture, where the pointer is"},
    {0, 0, PLAIN, POINTER, Tool::DOOR, nullptr, nullptr, nullptr, 7, "Door, window: drag for any size"},
    {'C', 'C', SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, cut_view, nullptr, nullptr, 7,
     "C: cut the storey open at 1.2 m, the cut filled"},
    {platform::VK_OEM_4, platform::VK_OEM_4, SHIFT_OR_NOT, TOOL, Tool::STAIR, lower_rise, nullptr, nullptr, 8,
     "[ and ]: a stair step's rise, a wall's height (Shift: a storey)"},
    {platform::VK_OEM_6, platform::VK_OEM_6, SHIFT_OR_NOT, TOOL, Tool::STAIR, raise_rise, nullptr, nullptr, 8,
     "[ and ]: a stair step's rise, a wall's height (Shift: a storey)"},
    {platform::VK_OEM_4, platform::VK_OEM_4, SHIFT_OR_NOT, TOOL, Tool::WALL, lower_wall, nullptr, nullptr, 8,
     "[ and ]: a stair step's rise, a wall's height (Shift: a storey)"},
    {platform::VK_OEM_6, platform::VK_OEM_6, SHIFT_OR_NOT, TOOL, Tool::WALL, higher_wall, nullptr, nullptr, 8,
     "[ and ]: a stair step's rise, a wall's height (Shift: a storey)"},
    {platform::VK_OEM_MINUS, platform::VK_OEM_MINUS, SHIFT_OR_NOT, TOOL, Tool::WALL, thinner_wall, nullptr, nullptr, 8,
     "- and =: a wall's thickness"},
    {platform::VK_OEM_PLUS, platform::VK_OEM_PLUS, SHIFT_OR_NOT, TOOL, Tool::WALL, thicker_wall, nullptr, nullptr, 8,
     "- and =: a wall's thickness"},
    {'Z', 'Z', CTRL, EVERYWHERE, Tool::LOOK, undo, nullptr, nullptr, 9, "Ctrl+Z: undo"},
    {'Y', 'Y', CTRL_SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, redo, nullptr, nullptr, 9, "Ctrl+Y, Ctrl+Shift+Z: redo"},
    {'Z', 'Z', CTRL_SHIFT, EVERYWHERE, Tool::LOOK, redo, nullptr, nullptr, 9, "Ctrl+Y, Ctrl+Shift+Z: redo"},
    {'S', 'S', CTRL_SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, write_file_back, nullptr, nullptr, 9,
     "Ctrl+S: a deleted file back"},
    {0, 0, PLAIN, POINTER, Tool::LOOK, nullptr, nullptr, nullptr, 10, "Left, middle drag: turn about the point"},
    {0, 0, PLAIN, POINTER, Tool::LOOK, nullptr, nullptr, nullptr, 10, "Shift+drag: pan"},
    {0, 0, PLAIN, POINTER, Tool::LOOK, nullptr, nullptr, nullptr, 10, "Wheel, right drag: nearer, farther"},
    {'P', 'P', SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, plan_view, nullptr, nullptr, 11, "P: the storey's plan"},
    {'Z', 'Z', SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, frame_chosen, nullptr, nullptr, 11,
     "Z: frame the selection, or all"},
    {platform::VK_HOME, platform::VK_HOME, SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, starting_view, nullptr, nullptr, 11,
     "Home: the starting view"},
    {platform::VK_F5, platform::VK_F5, ANY_HELD, EVERYWHERE, Tool::LOOK, read_again, nullptr, nullptr, 12,
     "F5: read the file again"},
    {platform::VK_F12, platform::VK_F12, SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, save_picture, nullptr, nullptr, 12,
     "F12: save the picture"},
    {platform::VK_F3, platform::VK_F3, SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, frame_times, nullptr, nullptr, 12,
     "F3: frame times"},
    {platform::VK_F1, platform::VK_F1, SHIFT_OR_NOT, EVERYWHERE, Tool::LOOK, show_help, nullptr, nullptr, 12,
     "F1: this help"},
    {platform::VK_ESCAPE, platform::VK_ESCAPE, ANY_HELD, WINDOW, Tool::LOOK, nullptr, nullptr, nullptr, 12,
     "Esc twice: close"},
};

// Whether an act chooses a tool rather than runs a command.
constexpr bool chooses_tool(const Act& a) { return a.run == nullptr && a.scope == Scope::EVERYWHERE; }

// The Held value of a key pressed with these modifiers.
constexpr uint8_t held_as(bool shift, bool control) {
  return control ? (shift ? CTRL_SHIFT : CTRL) : (shift ? SHIFT : PLAIN);
}

// Whether an act answers a key held so.
constexpr bool answers(const Act& a, int32_t key, uint8_t held) {
  return a.key != 0 && key >= a.key && key <= a.last_key && (a.held & held) != 0;
}

// The act a key held so runs, with this tool chosen and a drag held or not:
// one of the gesture's, else the tool's, else one for everywhere; null
// when none answers.
const Act* act_for(int32_t key, bool shift, bool control, model::Tool tool, bool gesture);

// F1's lines, made from the acts' words in the table's order: the tools'
// letters three spaces apart, the rest five.
std::vector<std::string> help_lines();

// The toolbar's buttons: one a tool, in the table's order.
struct ToolButton {
  model::Tool tool;
  char key;            // the key that chooses it too
  const char* prefix;  // of its pictures: PREFIX "N.BMP", "H.BMP", "P.BMP"
};
constexpr size_t button_count() {
  size_t n = 0;
  for (const Act& a : ACTS) n += a.button != nullptr;
  return n;
}
constexpr int32_t TOOL_COUNT = static_cast<int32_t>(button_count());
inline constexpr std::array<ToolButton, TOOL_COUNT> TOOL_BUTTONS = [] {
  std::array<ToolButton, TOOL_COUNT> buttons{};
  size_t n = 0;
  for (const Act& a : ACTS)
    if (a.button != nullptr) buttons[n++] = {a.tool, static_cast<char>(a.key), a.button};
  return buttons;
}();

}  // namespace scene
