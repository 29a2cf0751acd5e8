// The editors' status lines broken into rows, judged by the text field
// itself: a row is one the field shows on one line, and a break is needed
// where the field would have to break the row with the next word on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/FlxText.h"
#include "platform/TextField.h"
#include "source/editors/StatusWrap.h"
#include "tests/source/GameScreenEnv.h"

namespace status_wrap_test {

class StatusWrapTest : public GameOnPlainScreen {
 protected:
  static std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
      const size_t end = text.find(at, from);
      parts.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) return parts;
      from = end + 1;
    }
  }
  // True when `row` stands on one line of a field as wide as `like`'s.
  bool oneLine(const FlxText& like, const std::string& row) {
    Ref<FlxText> probe = make<FlxText>(0, 0, like.get_fieldWidth(), row, like.get_size());
    return probe->textField->numLines() <= 1;
  }
};

bool isSeparator(char c) { return std::string("/\\-_.,:").find(c) != std::string::npos; }

TEST_F(StatusWrapTest, RowsBreakBetweenWordsAndCutAWordOnlyWhenItAloneIsWiderThanARow) {
  const struct {
    const char* name;
    std::string message;
  } cases[] = {
      {"words", "Could not save the chart: the folder chosen is not one the game may write to, so nothing changed."},
      {"a path", "Saved /tmp/some-long-folder-name/another_folder/charts/first-light-hard.json just now"},
      {"one long word", "Refused " + std::string(90, 'w') + " as a name"},
      {"lines of its own", "First line of the message\nand a second one that runs on past the row's end a while"},
      {"spaces doubled", "two  spaces  between   these words that run on past the row's end"},
  };
  Ref<FlxText> field = make<FlxText>(0, 0, 200, std::string(), 16);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = editor_status::wrapAtWords(c.message, *field, 40);
    field->set_text(shown);
    const std::vector<std::string> rows = split(shown, '\n');
    EXPECT_EQ(field->textField->numLines(), static_cast<int>(rows.size())) << "the field breaks no row again";
    ASSERT_GE(rows.size(), 2u) << shown;

    // The rows are the message in order, broken at spaces, at its own line
    // breaks, or inside a word too wide for a row.
    size_t at = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r) + ": " + rows[r]);
      EXPECT_TRUE(oneLine(*field, rows[r]));
      while (at < c.message.size() && c.message[at] == ' ') ++at;  // spaces at a break are dropped
      ASSERT_EQ(c.message.compare(at, rows[r].size(), rows[r]), 0) << "the message in order";
      at += rows[r].size();
      if (r + 1 == rows.size()) {
        EXPECT_EQ(at, c.message.size()) << "nothing left out";
        break;
      }
      if (c.message[at] == '\n') {
        ++at;
        continue;
      }
      const bool cut = c.message[at] != ' ';
      size_t from = at;  // where the word after the break starts
      while (from < c.message.size() && c.message[from] == ' ') ++from;
      const size_t start = cut ? c.message.find_last_of(" \n", at) + 1 : from;  // npos + 1 is 0
      const size_t end = std::min(c.message.find_first_of(" \n", from), c.message.size());
      const std::string word = c.message.substr(start, end - start);
      if (!cut) {
        // The next word would not have fit on this row.
        EXPECT_FALSE(oneLine(*field, rows[r] + c.message.substr(at, from - at) + word)) << "broken before it had to";
        continue;
      }
      // Cut inside a word only when the word alone is wider than a row: after
      // its last separator that fits, else after its last character that fits.
      EXPECT_FALSE(oneLine(*field, word)) << "a word cut that fits a row";
      if (rows[r].find_first_of("/\\-_.,:") != std::string::npos) {
        EXPECT_TRUE(isSeparator(rows[r].back())) << "cut after no separator";
        const size_t separator = c.message.find_first_of("/\\-_.,:", at);
        if (separator < end) {
          EXPECT_FALSE(oneLine(*field, rows[r] + c.message.substr(at, separator + 1 - at))) << "a later separator fit";
        }
      } else {
        EXPECT_FALSE(oneLine(*field, rows[r] + c.message[at])) << "a further character fit";
      }
    }
  }
}

TEST_F(StatusWrapTest, RowsPastTheMostAreLeftOutAndTheLastEndsInDots) {
  Ref<FlxText> field = make<FlxText>(0, 0, 200, std::string(), 16);
  std::string message;
  for (int i = 0; i < 60; ++i) message += "word" + std::to_string(i) + " ";
  const std::string shown = editor_status::wrapAtWords(message, *field, 3);
  const std::vector<std::string> rows = split(shown, '\n');
  ASSERT_EQ(rows.size(), 3u) << shown;
  ASSERT_GE(rows[2].size(), 3u);
  EXPECT_EQ(rows[2].substr(rows[2].size() - 3), "...");
  EXPECT_TRUE(oneLine(*field, rows[2]));
  EXPECT_EQ(message.rfind(rows[0], 0), 0u);

  EXPECT_EQ(editor_status::wrapAtWords("", *field, 3), "");
  EXPECT_EQ(editor_status::wrapAtWords("short", *field, 3), "short");
  // A message far past what rows could show is not measured whole.
  const std::string huge(1 << 20, 'x');
  const std::string cut = editor_status::wrapAtWords(huge, *field, 2);
  EXPECT_EQ(split(cut, '\n').size(), 2u);
  EXPECT_LT(cut.size(), 200u);
}

}  // namespace status_wrap_test
