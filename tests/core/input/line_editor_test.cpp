/*
 * Checks line editing at two levels: single keys handed straight to the editor's take, and whole
 * lines pulled through read_line from a keyboard. The first kind places the cursor, begins a line,
 * feeds keys and compares the line, index, insert mode, cells, cursor and sounds. The second
 * covers breaks, the end of input, the cursor shape and display refreshes, partly with scripted
 * keyboards that note the state at each wait. The editor draws on the same screen and speaker that
 * the checks read; positions are one-based on 80 columns, so long answers wrap and may scroll.
 */
#include "core/input/line_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "consoles/memory/memory_devices.h"
#include "consoles/memory/memory_keyboard.h"
#include "core/device/interruption.h"
#include "support/console_support.h"

namespace core {
namespace {

using E = ExtendedKey;

std::vector<Key> typed(std::string_view text) {
  std::vector<Key> keys;
  // The cast to an unsigned byte keeps codes above 127 from turning negative where char is signed.
  for (char ch : text) keys.push_back(character(static_cast<uint8_t>(ch)));
  return keys;
}

// Takes the left list by value so that it can grow in place and be returned, which lets the table
// rows chain several pieces of typing.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Zero times gives an empty list, which the Tab cases with nothing typed before them rely on.
std::vector<Key> repeated(Key key, int times) {
  return std::vector<Key>(times, key);
}

// Reads on across the right edge as the text itself wraps. From row 5, column 75 on 80 columns,
// the seventh cell has offset 74 + 6 = 80, which gives row 5 + 1 and column 0 + 1.
std::string cells(const Screen& screen, Position from, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const int offset = from.column - 1 + i;
    text.push_back(static_cast<char>(
        screen.cell(from.row + offset / screen.width(), offset % screen.width() + 1).code));
  }
  return text;
}

// The devices are declared before the objects built on them, because members are constructed in
// declaration order: the speaker before the screen, the interruption before the keyboard, and the
// editor last.
class LineEditorTest : public ::testing::Test {
 protected:
  // The cursor has to be moved first, since the editor takes the place where the cursor stands as
  // the start of the answer.
  void begin_at(Position p) {
    screen_.move_cursor(p);
    editor_.begin();
  }
  // Drops what take returns, so an Enter among these keys would go unnoticed; finishing keys are
  // passed to take directly where the result matters.
  void take_all(const std::vector<Key>& keys) {
    for (Key key : keys) editor_.take(key);
  }
  // Copies the sounds made after the first `count` ones. The speaker keeps its list for the whole
  // test, so callers note the size beforehand; `count` must not exceed the present size.
  std::vector<Sound> sounds_since(std::size_t count) const {
    return {speaker_.sounds().begin() + static_cast<std::ptrdiff_t>(count),
            speaker_.sounds().end()};
  }

  consoles::memory::MemorySpeaker speaker_;
  Screen screen_{80, speaker_};
  Interruption interruption_;
  consoles::memory::MemoryKeyboard keyboard_{interruption_};
  consoles::memory::MemoryDisplay display_;
  LineEditor editor_{screen_, keyboard_, display_, speaker_, interruption_};
};

// The answer starts at row 5, column 11; `before` is typed, then `key`.
struct KeyCase {
  const char* name;
  std::vector<Key> before;
  Key key;
  std::string line;
  // Zero-based offset of the cursor in the line, so the cursor is expected at column 11 + index.
  int index;
  bool insert_mode;
  std::string screen;  // columns 11 to 20 of row 5
  // Sounds made by `key` alone; those made while typing `before` are left out.
  std::vector<Sound> sounds;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const KeyCase& k, std::ostream* os) {
  *os << k.name;
}

// These constants stand above the table because it copies them while it is initialised, and
// objects at namespace scope in one source file are initialised in order of definition.
const std::vector<Sound> kSilent;
const std::vector<Sound> kRefused{Sound::kRefusal};
const Key kLeft = extended(E::kLeft);
const Key kIns = extended(E::kIns);

// Each row gives the keys before, the key under test and the state expected after it. In
// "Overwrite", abcd leaves the index at 4, two Lefts bring it to 2, and x replaces c: the line is
// abxd and the index 3. In "TabOverwrites" the cursor is back at column 11, so 8 - 11 mod 8 = 5
// spaces replace abcde and fgh stays.
const KeyCase kKeyCases[] = {
    {"Overwrite", typed("abcd") + repeated(kLeft, 2), character('x'), "abxd", 3, false, "abxd",
     kSilent},
    {"InsertInside", typed("abcd") + repeated(kLeft, 2) + std::vector{kIns}, character('x'),
     "abxcd", 3, true, "abxcd", kSilent},
    {"InsertAtEndAppends", {kIns, character('a')}, character('b'), "ab", 2, true, "ab", kSilent},
    {"InsTurnsInsertOn", typed("ab"), kIns, "ab", 2, true, "ab", kSilent},
    {"InsTurnsInsertOff", {kIns}, kIns, "", 0, false, "", kSilent},
    {"CtrlRTogglesLikeIns", {}, character(18), "", 0, true, "", kSilent},
    {"Left", typed("abcd"), kLeft, "abcd", 3, false, "abcd", kSilent},
    {"LeftAtStartIsSilent", typed("a") + std::vector{kLeft}, kLeft, "a", 0, false, "a", kSilent},
    {"LeftTurnsInsertOff", typed("ab") + std::vector{kIns}, kLeft, "ab", 1, false, "ab", kSilent},
    {"CtrlRightBracketIsLeft", typed("ab"), character(29), "ab", 1, false, "ab", kSilent},
    {"Right", typed("abcd") + repeated(kLeft, 2), extended(E::kRight), "abcd", 3, false, "abcd",
     kSilent},
    {"RightAtEndIsSilentAndEndsInsert", typed("ab") + std::vector{kIns}, extended(E::kRight), "ab",
     2, false, "ab", kSilent},
    {"CtrlBackslashIsRight", typed("ab") + std::vector{kLeft}, character(28), "ab", 2, false, "ab",
     kSilent},
    {"Backspace", typed("abcd") + repeated(kLeft, 2), character(8), "acd", 1, false, "acd",
     kSilent},
    {"BackspaceAtEnd", typed("abcd"), character(8), "abc", 3, false, "abc", kSilent},
    {"BackspaceAfterTheFirstCharacter", typed("ab") + std::vector{kLeft}, character(8), "b", 0,
     false, "b", kSilent},
    {"BackspaceAtStartIsSilent", typed("ab") + repeated(kLeft, 2), character(8), "ab", 0, false,
     "ab", kSilent},
    {"BackspaceKeepsInsert", typed("ab") + std::vector{kIns}, character(8), "a", 1, true, "a",
     kSilent},
    {"Del", typed("abcd") + repeated(kLeft, 2), extended(E::kDel), "abd", 2, false, "abd", kSilent},
    {"DelAtEndIsSilent", typed("ab"), extended(E::kDel), "ab", 2, false, "ab", kSilent},
    {"DelKeepsInsert", typed("ab") + std::vector{kLeft, kIns}, character(127), "a", 1, true, "a",
     kSilent},
    {"Esc", typed("abcd") + std::vector{kLeft, kIns}, character(27), "", 0, false, "", kSilent},
    {"CtrlE", typed("abcd") + repeated(kLeft, 2) + std::vector{kIns}, character(5), "ab", 2, false,
     "ab", kSilent},
    {"CtrlEnd", typed("abcd") + repeated(kLeft, 3), extended(E::kCtrlEnd), "a", 1, false, "a",
     kSilent},
    {"End", typed("abcd") + repeated(kLeft, 3) + std::vector{kIns}, extended(E::kEnd), "abcd", 4,
     false, "abcd", kSilent},
    {"CtrlN", typed("abcd") + repeated(kLeft, 3), character(14), "abcd", 4, false, "abcd", kSilent},
    {"HomeIsRefused", typed("abcd") + std::vector{kIns}, extended(E::kHome), "abcd", 4, true,
     "abcd", kRefused},
    {"CtrlKIsRefused", typed("ab"), character(11), "ab", 2, false, "ab", kRefused},
    {"CtrlHomeIsRefused", typed("ab"), extended(E::kCtrlHome), "ab", 2, false, "ab", kRefused},
    {"CtrlLIsRefusedAndKeepsTheScreen", typed("ab"), character(12), "ab", 2, false, "ab", kRefused},
    {"UpIsRefused", typed("ab"), extended(E::kUp), "ab", 2, false, "ab", kRefused},
    {"DownIsRefused", typed("ab"), extended(E::kDown), "ab", 2, false, "ab", kRefused},
    {"Ctrl6IsRefused", typed("ab"), character(30), "ab", 2, false, "ab", kRefused},
    {"CtrlMinusIsRefused", typed("ab"), character(31), "ab", 2, false, "ab", kRefused},
    {"CtrlLeftIsRefused", typed("ab"), extended(E::kCtrlLeft), "ab", 2, false, "ab", kRefused},
    {"CtrlBIsRefused", typed("ab"), character(2), "ab", 2, false, "ab", kRefused},
    {"CtrlRightIsRefused", typed("ab"), extended(E::kCtrlRight), "ab", 2, false, "ab", kRefused},
    {"CtrlFIsRefused", typed("ab"), character(6), "ab", 2, false, "ab", kRefused},
    {"AltEnterIsRefused", typed("ab"), extended(E::kAltEnter), "ab", 2, false, "ab", kRefused},
    {"CtrlJIsRefused", typed("ab"), character(10), "ab", 2, false, "ab", kRefused},
    {"OtherExtendedKeysAreRefused", typed("ab") + std::vector{kIns}, extended(E::kOther), "ab", 2,
     true, "ab", kRefused},
    {"CtrlPgDnEntersCode1", typed("ab"), extended(E::kCtrlPgDn), "ab\x01", 3, false, "ab\x01",
     kSilent},
    {"ControlCodesAreEntered", typed("ab"), character(26), "ab\x1a", 3, false, "ab\x1a", kSilent},
    {"HighCodesAreEntered", typed("ab"), character(130), "ab\x82", 3, false, "ab\x82", kSilent},
    {"BellIsStoredDrawnAndRings",
     typed("ab"),
     character(7),
     "ab\x07",
     3,
     false,
     "ab\x07",
     {Sound::kBell}},
    {"BellInsertedInside",
     typed("ab") + std::vector{kLeft, kIns},
     character(7),
     "a\x07"
     "b",
     2,
     true,
     "a\x07"
     "b",
     {Sound::kBell}},
    // From column 13, 8 - 13 mod 8 = 3 spaces reach column 16.
    {"Tab", typed("ab"), character(9), "ab   ", 5, false, "ab   ", kSilent},
    {"TabOverwrites", typed("abcdefgh") + repeated(kLeft, 8), character(9), "     fgh", 5, false,
     "     fgh", kSilent},
    {"TabInserts", typed("abc") + repeated(kLeft, 3) + std::vector{kIns}, character(9), "     abc",
     5, true, "     abc", kSilent},
};

class EditorKeyTest : public LineEditorTest, public ::testing::WithParamInterface<KeyCase> {};

// Runs one table row on a fresh fixture and compares everything the key could have changed,
// including what should have stayed as it was.
TEST_P(EditorKeyTest, ActsOnLineScreenCursorAndSpeaker) {
  const KeyCase& k = GetParam();
  const Position start{5, 11};
  begin_at(start);
  take_all(k.before);
  // Counted after the preparatory keys, so that only the sound of the key under test is compared.
  const std::size_t sounds = speaker_.sounds().size();
  // False means that the line goes on; Enter is the key that makes take return true.
  EXPECT_FALSE(editor_.take(k.key));
  const EditorState& s = editor_.state();
  EXPECT_EQ(editor_.line(), k.line);
  // The buffer keeps a zero right behind the last character, also after a deletion has made the
  // line shorter.
  EXPECT_EQ(s.line[static_cast<std::size_t>(s.length)], 0);
  EXPECT_EQ(s.index, k.index);
  EXPECT_EQ(s.insert_mode, k.insert_mode);
  EXPECT_EQ(s.start, start);
  // The end is the cell after the last character. Plain addition is enough here, as no row of the
  // table makes a line long enough to wrap.
  EXPECT_EQ(s.end, (Position{5, 11 + s.length}));
  EXPECT_EQ(screen_.cursor(), (Position{5, 11 + k.index}));
  std::string expected = k.screen;
  // Padding to ten columns also checks that a shortened line leaves no old characters behind:
  // after Del turns abcd into abd, column 14 must be blank.
  expected.resize(10, ' ');
  EXPECT_EQ(cells(screen_, start, 10), expected);
  EXPECT_EQ(sounds_since(sounds), k.sounds);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, EditorKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two Lefts from index 3 put the cursor at index 1, column 12. Enter returns the whole line rather
// than the part before the cursor, and leaves the cursor where it is.
TEST_F(LineEditorTest, EnterAcceptsTheWholeLineWhereverTheCursorIsAndEndsInsert) {
  begin_at({5, 11});
  take_all(typed("abc") + std::vector{kLeft, kLeft, kIns});
  EXPECT_TRUE(editor_.take(character(13)));
  EXPECT_EQ(editor_.line(), "abc");
  EXPECT_FALSE(editor_.state().insert_mode);
  EXPECT_EQ(screen_.cursor(), (Position{5, 12}));
}

// The 255th character is still taken silently and the 256th is refused. Three full rows hold 240
// characters, so the 254 a's end at row 4, column 14, b stands in column 15, and column 16 must
// stay blank.
TEST_F(LineEditorTest, TheLineHoldsAtMost255Characters) {
  begin_at({1, 1});
  take_all(repeated(character('a'), 254));
  EXPECT_TRUE(speaker_.sounds().empty());
  editor_.take(character('b'));
  EXPECT_TRUE(speaker_.sounds().empty());
  editor_.take(character('c'));
  EXPECT_EQ(speaker_.sounds(), kRefused);
  EXPECT_EQ(editor_.line(), std::string(254, 'a') + "b");
  EXPECT_EQ(cells(screen_, {4, 15}, 2), "b ");
  // Overwriting inside a full line still works; inserting does not.
  take_all({kLeft, character('z'), kLeft, kIns, character('y')});
  // Left moves onto the b, which z overwrites. The second Left returns to that place, and the y
  // typed in insert mode is refused because it would lengthen the line; this is the second
  // refusal.
  EXPECT_EQ(editor_.line(), std::string(254, 'a') + "z");
  EXPECT_EQ(speaker_.sounds(), (std::vector{Sound::kRefusal, Sound::kRefusal}));
}

struct TabCase {
  int start_column;
  int length_before;
  bool accepted;
  int spaces;
};

// Tab has a tighter limit than typing, which may fill the 255th place. Starting at column 10 with
// 250 characters, the cursor is at column 20 and 8 - 20 mod 8 = 4 spaces make 254. Starting at
// column 9 it is at column 19, where 5 spaces would make 255, so nothing is entered.
TEST_F(LineEditorTest, TabEntersSpacesToTheNextMultipleOfEightUnlessTheLineWouldReach255) {
  const TabCase cases[] = {
      {1, 0, true, 7},    {8, 0, true, 8},    {16, 0, true, 8},
      {15, 0, true, 1},   {10, 250, true, 4},  // 254 characters
      {9, 250, false, 0},                      // 255 would be too many
  };
  for (const TabCase& t : cases) {
    SCOPED_TRACE(testing::Message() << "column " << t.start_column << ", " << t.length_before);
    // All cases share one screen and editor: the text of the last case is cleared away here, and
    // beginning a new line empties the editor.
    screen_.clear();
    begin_at({1, t.start_column});
    take_all(repeated(character('a'), t.length_before));
    const std::size_t sounds = speaker_.sounds().size();
    editor_.take(character(9));
    EXPECT_EQ(editor_.line(), std::string(t.length_before, 'a') + std::string(t.spaces, ' '));
    EXPECT_EQ(sounds_since(sounds), t.accepted ? kSilent : kRefused);
  }
}

// Six of the ten characters fit in columns 75 to 80, and the other four take row 6, which leaves
// the cursor at column 5. Five Lefts go back over the edge to index 5 at column 80.
TEST_F(LineEditorTest, ALineWrapsOntoTheNextRowAndMovesBackAcrossIt) {
  begin_at({5, 75});
  take_all(typed("0123456789"));
  EXPECT_EQ(cells(screen_, {5, 75}, 10), "0123456789");
  EXPECT_EQ(screen_.cursor(), (Position{6, 5}));
  EXPECT_EQ(editor_.state().end, (Position{6, 5}));
  take_all(repeated(kLeft, 5));
  EXPECT_EQ(screen_.cursor(), (Position{5, 80}));
  // Code 127 deletes the 5 under the cursor, pulling the 6 back from row 6 to row 5; the cell
  // freed at the end must turn blank.
  editor_.take(character(127));
  EXPECT_EQ(cells(screen_, {5, 75}, 10), "012346789 ");
  EXPECT_EQ(editor_.state().end, (Position{6, 4}));
  take_all({kIns, character('x'), character('y')});
  EXPECT_EQ(cells(screen_, {5, 75}, 11), "01234xy6789");
  EXPECT_EQ(screen_.cursor(), (Position{6, 2}));
  EXPECT_EQ(editor_.state().end, (Position{6, 6}));
  editor_.take(character(27));
  EXPECT_EQ(cells(screen_, {5, 75}, 11), std::string(11, ' '));
  EXPECT_EQ(screen_.cursor(), (Position{5, 75}));
}

// The T in the top row shows that the whole screen moved, as it is gone after the scroll. The
// editor must move its stored start from row 24 to row 23 too, otherwise Left and Esc would work
// one row too low.
TEST_F(LineEditorTest, TypingPastRow24ScrollsAndTheStartMovesUpWithTheText) {
  screen_.write_at({1, 1}, 'T');
  begin_at({24, 75});
  take_all(typed("0123456789"));
  EXPECT_EQ(screen_.scroll_count(), 1u);
  EXPECT_EQ(screen_.cell(1, 1).code, ' ');
  EXPECT_EQ(editor_.state().start, (Position{23, 75}));
  EXPECT_EQ(editor_.state().end, (Position{24, 5}));
  EXPECT_EQ(cells(screen_, {23, 75}, 10), "0123456789");
  EXPECT_EQ(screen_.cursor(), (Position{24, 5}));
  take_all(repeated(kLeft, 6));
  EXPECT_EQ(screen_.cursor(), (Position{23, 79}));
  editor_.take(character(27));
  EXPECT_EQ(cells(screen_, {23, 75}, 10), std::string(10, ' '));
  EXPECT_EQ(screen_.cursor(), (Position{23, 75}));
}

// Nine characters end at column 79, and Left puts the cursor on the 8. Inserting x fills the row
// up to column 80, so the end needs a new row and the screen scrolls. The cursor stays on the 8,
// now at index 9 and column 80 of row 23.
TEST_F(LineEditorTest, AnInsertThatPushesTheLinePastRow24ScrollsAndKeepsTheCursorOnItsCharacter) {
  begin_at({24, 71});
  take_all(typed("012345678") + std::vector{kLeft, kIns, character('x')});
  EXPECT_EQ(screen_.scroll_count(), 1u);
  EXPECT_EQ(editor_.state().start, (Position{23, 71}));
  EXPECT_EQ(editor_.state().end, (Position{24, 1}));
  EXPECT_EQ(cells(screen_, {23, 71}, 10), "01234567x8");
  EXPECT_EQ(screen_.cursor(), (Position{23, 80}));
  EXPECT_EQ(editor_.state().index, 9);
}

// The cursor doesn't linger at column 80 after the last cell is filled, and End reaches the same
// place as typing did.
TEST_F(LineEditorTest, ALineEndingAtTheRightEdgeLeavesTheCursorOnTheNextRow) {
  begin_at({10, 71});
  take_all(typed("0123456789"));
  EXPECT_EQ(screen_.cursor(), (Position{11, 1}));
  EXPECT_EQ(editor_.state().end, (Position{11, 1}));
  take_all({kLeft, extended(E::kEnd)});
  EXPECT_EQ(screen_.cursor(), (Position{11, 1}));
}

// Foreground 15 and background 1 make the attribute 0x1F. Cells blanked by Esc carry it as well as
// cells that are typed into.
TEST_F(LineEditorTest, DrawsInTheCurrentAttribute) {
  screen_.set_colours(15, 1, 4);
  begin_at({3, 1});
  take_all(typed("ab") + std::vector{character(27)});
  EXPECT_EQ(screen_.cell(3, 1), (Cell{' ', 0x1F}));
  editor_.take(character('q'));
  EXPECT_EQ(screen_.cell(3, 1), (Cell{'q', 0x1F}));
}

// Notes the cursor shape at each wait.
class ShapeKeyboard : public Keyboard {
 public:
  // Keeps a reference to the screen, which therefore has to outlive the keyboard.
  ShapeKeyboard(const Screen& screen, std::vector<Key> keys) : screen_(screen), keys_(keys) {}
  std::optional<Key> read_key() override {
    shapes.push_back(screen_.cursor_shape());
    // Once the script is used up, the end of input makes read_line throw a break, so a wrong key
    // count fails instead of waiting forever.
    if (keys_.empty()) return kEndOfInput;
    const Key key = keys_.front();
    keys_.erase(keys_.begin());
    return key;
  }
  std::vector<CursorShape> shapes;

 private:
  const Screen& screen_;
  std::vector<Key> keys_;
};

// The six waits are those before a, Ins, b and Enter, then before c and Enter. Ins turns the
// underline into a block from the third wait on, and the second line starts with the underline
// again.
TEST_F(LineEditorTest, ShowsTheCursorOnlyWhileWaitingAndEveryLineBeginsInOverwrite) {
  ShapeKeyboard keyboard(screen_, {character('a'), kIns, character('b'), character(13),
                                   character('c'), character(13)});
  LineEditor editor(screen_, keyboard, display_, speaker_, interruption_);
  EXPECT_EQ(editor.read_line(), "ab");
  EXPECT_EQ(screen_.cursor_shape(), CursorShape::kHidden);
  EXPECT_EQ(editor.read_line(), "c");
  using S = CursorShape;
  EXPECT_EQ(keyboard.shapes, (std::vector{S::kUnderline, S::kUnderline, S::kBlock, S::kBlock,
                                          S::kUnderline, S::kUnderline}));
}

// Notes how often the display was refreshed by each wait.
class RefreshKeyboard : public Keyboard {
 public:
  RefreshKeyboard(const consoles::memory::MemoryDisplay& display,
                  std::vector<std::optional<Key>> keys)
      : display_(display), keys_(keys) {}
  std::optional<Key> read_key() override {
    // Noted on entry, so the count includes a refresh made just before this wait.
    refreshes.push_back(display_.refreshes());
    if (keys_.empty()) return kEndOfInput;
    // An empty entry in the script plays a wait that ended without a key.
    const std::optional<Key> key = keys_.front();
    keys_.erase(keys_.begin());
    return key;
  }
  std::vector<int> refreshes;

 private:
  const consoles::memory::MemoryDisplay& display_;
  std::vector<std::optional<Key>> keys_;
};

// Four waits, the second of them without a key, must see the counts 1 to 4: one refresh for each
// wait, and the empty one doesn't end the line.
TEST_F(LineEditorTest, RefreshesTheDisplayBeforeEveryWaitAlsoAfterOneCutShort) {
  RefreshKeyboard keyboard(display_, {character('a'), std::nullopt, character('b'), character(13)});
  LineEditor editor(screen_, keyboard, display_, speaker_, interruption_);
  EXPECT_EQ(editor.read_line(), "ab");
  EXPECT_EQ(keyboard.refreshes, (std::vector{1, 2, 3, 4}));
}

// Both answers are queued at once; the first read must stop at its Enter and leave the d for the
// second.
TEST_F(LineEditorTest, EveryLineStartsEmptyAtTheCursor) {
  keyboard_.add_bytes("abc\rd\r");
  screen_.move_cursor({2, 5});
  EXPECT_EQ(editor_.read_line(), "abc");
  screen_.move_cursor({3, 1});
  EXPECT_EQ(editor_.read_line(), "d");
  EXPECT_EQ(editor_.state().start, (Position{3, 1}));
}

TEST_F(LineEditorTest, TypedCtrlCThrowsBreak) {
  // The literal is split because a hex escape takes in every hex digit that follows, so \x03 and 3
  // would merge into one code.
  keyboard_.add_bytes(
      "12\x03"
      "3\r");
  EXPECT_THROW(editor_.read_line(), BreakRequested);
  EXPECT_EQ(keyboard_.remaining(), 2u);
}

// The break is reported before any key is read, so all three bytes remain. Throwing also uses the
// break up, which is why take_break then finds none.
TEST_F(LineEditorTest, APendingBreakComesBeforeTheKeysTypedAfterIt) {
  keyboard_.add_bytes("12\r");
  interruption_.post_break();
  EXPECT_THROW(editor_.read_line(), BreakRequested);
  EXPECT_EQ(keyboard_.remaining(), 3u);
  EXPECT_FALSE(interruption_.take_break());
}

// The signal arrives after the 1 has been read; the 2 and the Enter behind it stay unread.
TEST_F(LineEditorTest, ABreakSignalDuringTheWaitThrowsBreak) {
  keyboard_.add_bytes("1");
  keyboard_.add_break_signal();
  keyboard_.add_bytes("2\r");
  EXPECT_THROW(editor_.read_line(), BreakRequested);
  EXPECT_EQ(keyboard_.remaining(), 2u);
}

// Without an Enter the 12 typed so far isn't returned as an answer.
TEST_F(LineEditorTest, TheEndOfInputIsABreak) {
  keyboard_.add_bytes("12");
  EXPECT_THROW(editor_.read_line(), BreakRequested);
}

// Left goes to index 1, insert mode puts 5 between 1 and 2, End moves behind the 2, and 9 is
// appended. The line feed finishes the line here, although code 10 given to the editor directly is
// refused.
TEST_F(LineEditorTest, PlainInputWithAnEscapeSequenceEditsTheLine) {
  keyboard_.add_bytes("12\x1b[D\x1b[2~5\x1b[F9\n");
  EXPECT_EQ(editor_.read_line(), "1529");
}

}  // namespace
}  // namespace core
