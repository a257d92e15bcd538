// Widget settings read from a level document: faults are refused with a message that names the widget and the
// setting, and the level does not build (nothing crashes on bad input).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/widget_refusal.h"

namespace kh {
namespace {

using nlohmann::json;

// Feeds faulty widget nodes to the level build and checks the error that comes back. Each row
// carries a node as JSON text and a piece of the message it must cause; the one test parses the
// node, hands it to `refusal` and looks for that piece in the text returned. Rows share no state
// and run as separate tests, so one that fails does not hide the others. A new check in a widget's
// settings needs just a new row, with a node whose other settings are valid enough for the
// expected message to be reached.
struct BadSettings {
  // Becomes the last part of the test's name, so it must be unique in the table and hold just
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // Held as text and parsed inside the test, so a row with broken JSON fails its own test instead
  // of the whole program at start-up.
  const char* node;     // the widget node, as JSON
  // Compared as a substring, so it can leave out what comes before it; the first row spells out
  // the widget's kind and symbol to pin that part down as well.
  const char* message;  // part of the error expected
};

// Has no members of its own; it is there so that TEST_P can reach the row through GetParam().
class WidgetSettings : public ::testing::TestWithParam<BadSettings> {};

TEST_P(WidgetSettings, FaultIsReportedWithTheWidgetAndTheSetting) {
  // json::parse throws on malformed text, so a typo in a row shows up as an exception and is not
  // mistaken for a refusal.
  std::string all = refusal(json::parse(GetParam().node));
  // The whole text is searched because a node may have several faults: symbol_not_a_text also
  // gives `name` and `frames` the wrong type, and the complaint about the symbol must still be
  // there. A mismatch prints the full text.
  EXPECT_NE(all.find(GetParam().message), std::string::npos) << all;
}

// Some rows rest on sums. Target 4 of b2 exceeds three symbols. Input frames off 2 and on 25 break
// the order because the "end" label puts rest at 20. A 2 by 1 tile board needs 4 state flags, so
// starting at g98 would run to g101. The tiles "ILI" in one row cannot join left to right, as the
// L in the middle turns the path out of the row whichever way it is turned. A film that stops at
// 500 does not fit a clip of 100 frames.
INSTANTIATE_TEST_SUITE_P(
    Refused, WidgetSettings,
    ::testing::Values(
        BadSettings{"lock_without_solved_flag", R"({"kind": "code_lock", "frames": 15, "labels": {"end": 15},
            "settings": {"symbol": "X_lock", "targets": [1, 2, 3], "symbols": ["a", "b", "c"]}})", "code_lock X_lock settings: needs its solved flag"},
        BadSettings{"lock_target_past_symbols", R"({"kind": "code_lock", "frames": 15, "labels": {"end": 15},
            "settings": {"targets": [1, 4], "solved": "code_c1", "symbols": ["a", "b", "c"]}})", "target 4 of b2 is past the last symbol"},
        BadSettings{"lock_target_zero", R"({"kind": "code_lock", "frames": 15, "labels": {"end": 15},
            "settings": {"targets": [0, 2], "solved": "code_c1", "symbols": ["a", "b"]}})", "targets must hold whole numbers from 1"},
        BadSettings{"gate_not_a_flag", R"({"kind": "code_lock", "frames": 15, "labels": {"end": 15},
            "settings": {"targets": [1], "solved": "code_c1", "gates": ["seen"], "symbols": ["a"]}})", "gates must hold flag names"},
        BadSettings{"count_lock_three_pads", R"({"kind": "count_lock", "frames": 15, "labels": {"end": 15},
            "settings": {"targets": [1, 2, 3], "solved": "code_c3"}})", "targets must list 4 whole numbers"},
        BadSettings{"board_without_rest", R"({"kind": "item_board", "frames": 20, "settings": {"item": 5}})",
                    "needs a rest frame"},
        BadSettings{"board_input_frames_out_of_order", R"({"kind": "item_board", "frames": 20, "labels": {"end": 20},
            "settings": {"item": 5, "off": 2, "on": 25}})", "input frames must run off <= on < rest"},
        BadSettings{"board_rest_past_last_frame", R"({"kind": "item_board", "frames": 20, "settings": {"item": 5, "rest": 30}})",
                    "rest frame 30 is past the last frame 20"},
        BadSettings{"board_without_item", R"({"kind": "item_board", "frames": 20, "labels": {"end": 20}})",
                    "needs its item"},
        BadSettings{"phased_one_phase", R"({"kind": "phased_board", "frames": 9, "labels": {"end": 9},
            "settings": {"phases": [{"item": 1}]}})", "phases must list two or three phases"},
        BadSettings{"phased_first_triggered", R"({"kind": "phased_board", "frames": 9, "labels": {"end": 4, "end1": 9},
            "settings": {"phases": [{"item": 1, "trigger": "notes"}, {"item": 2}]}})", "phases[0]: the first phase cannot wait"},
        BadSettings{"part_without_end", R"({"kind": "part_clip", "frames": 30})", "needs its end frame"},
        BadSettings{"film_past_its_frames", R"({"kind": "film_clip", "frames": 100, "settings": {"item": 17, "from": 12, "stopAt": 500}})",
                    "the film must run from <= stopAt <= its last frame"},
        BadSettings{"door_without_number", R"({"kind": "door_clip", "frames": 14, "labels": {"end": 14}})",
                    "needs its door number"},
        BadSettings{"motion_keys_out_of_order", R"({"kind": "door_clip", "frames": 14, "labels": {"end": 14},
            "settings": {"door": 1, "motion": {"leaf": [[5, {"x": 1}], [3, {"x": 2}]]}}})", "motion of \"leaf\" must be keys"},
        BadSettings{"motion_unknown_property", R"({"kind": "door_clip", "frames": 14, "labels": {"end": 14},
            "settings": {"door": 1, "motion": {"leaf": [[1, {"colour": 1}]]}}})", "motion of \"leaf\" must be keys"},
        BadSettings{"link_without_url", R"({"kind": "link_button", "art": {"rect": [0, 0, 9, 9]}})", "needs the address it opens"},
        BadSettings{"zoom_spot_without_area", R"({"kind": "zoom_spot"})", "needs art for the area it takes presses on"},
        BadSettings{"gate_prompt_without_target", R"({"kind": "gate_prompt", "settings": {"gate": "seen_c12"}})",
                    "needs the scene it opens"},
        BadSettings{"lock_missing_button", R"({"kind": "code_lock", "frames": 15, "labels": {"end": 15},
            "settings": {"targets": [1, 2], "solved": "code_c1"}, "children": [{"name": "b1"}]})", "has no button b2"},
        BadSettings{"reveal_not_held", R"({"kind": "door_clip", "frames": 14, "labels": {"end": 14},
            "settings": {"door": 1, "reveal": [7]}, "children": [{"name": "obj_mc6"}]})", "reveals obj_mc7, which it does not hold"},
        BadSettings{"symbol_not_a_text", R"({"kind": "item_holder", "name": 4, "frames": "x", "settings": {"symbol": 3}})",
                    "symbol must be a text"},
        BadSettings{"tiles_wrong_count", R"({"kind": "tile_board", "frames": 9, "labels": {"end": 9}, "settings": {"solved": "code_c2", "state": "g1", "grid": [3, 1], "tiles": "IL",
            "start": [0, 0, "left"], "end": [2, 0, "right"]}})", "tiles must give 3 letters, row by row"},
        BadSettings{"tiles_unknown_shape", R"({"kind": "tile_board", "frames": 9, "labels": {"end": 9}, "settings": {"solved": "code_c2", "state": "g1", "grid": [2, 1], "tiles": "IQ",
            "start": [0, 0, "left"], "end": [1, 0, "right"]}})", "each I, L, T, X or ."},
        BadSettings{"tiles_start_off_the_grid", R"({"kind": "tile_board", "frames": 9, "labels": {"end": 9}, "settings": {"solved": "code_c2", "state": "g1", "grid": [2, 1], "tiles": "II",
            "start": [2, 0, "left"], "end": [1, 0, "right"]}})", "start must be [column, row"},
        BadSettings{"tiles_turn_past_three", R"({"kind": "tile_board", "frames": 9, "labels": {"end": 9}, "settings": {"solved": "code_c2", "state": "g1", "grid": [2, 1], "tiles": "II", "turns": [0, 4],
            "start": [0, 0, "left"], "end": [1, 0, "right"]}})", "turns must give 2 quarter turns, each 0 to 3"},
        BadSettings{"tiles_state_not_g", R"({"kind": "tile_board", "frames": 9, "labels": {"end": 9}, "settings": {"solved": "code_c2",
            "state": "r1", "grid": [2, 1], "tiles": "II", "start": [0, 0, "left"], "end": [1, 0, "right"]}})", "state must name the first of 4 flags"},
        BadSettings{"tiles_state_past_g100", R"({"kind": "tile_board", "frames": 9, "labels": {"end": 9}, "settings": {"solved": "code_c2",
            "state": "g98", "grid": [2, 1], "tiles": "II", "start": [0, 0, "left"], "end": [1, 0, "right"]}})", "state must name the first of 4 flags"},
        BadSettings{"tiles_unsolvable", R"({"kind": "tile_board", "frames": 9, "labels": {"end": 9}, "settings": {"solved": "code_c2", "state": "g1", "grid": [3, 1], "tiles": "ILI",
            "start": [0, 0, "left"], "end": [2, 0, "right"]}})", "no turning of its tiles joins the start to the end"},
        BadSettings{"tiles_start_solved", R"({"kind": "tile_board", "frames": 9, "labels": {"end": 9}, "settings": {"solved": "code_c2", "state": "g1", "grid": [2, 1], "tiles": "II", "turns": [1, 1],
            "start": [0, 0, "left"], "end": [1, 0, "right"]}})", "its tiles join the path as they start"},
        BadSettings{"tiles_without_solved_flag", R"({"kind": "tile_board", "frames": 9, "labels": {"end": 9}, "settings": {"state": "g1",
            "grid": [2, 1], "tiles": "II", "start": [0, 0, "left"], "end": [1, 0, "right"]}})", "tile_board settings: needs its solved flag"},
        BadSettings{"settings_not_an_object", R"({"kind": "item_holder", "settings": [1]})", "settings must be an object"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kh
