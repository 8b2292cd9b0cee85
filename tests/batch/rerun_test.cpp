// The re-run plan: what becomes of an output, given the output as it stands,
// its record and the new translation; and the counts of markers and conflicts.
#include "batch/rerun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The read-only row of the plan table turns on this pair: its output has no write bit set, while
// the other rows take the writable default.
constexpr mode_t kWritable = 0644;
constexpr mode_t kReadOnly = 0444;
const Labels LABELS{.ours = "hand", .base = "base", .theirs = "new"};

// A null text stands for an output that is not there, which differs from an empty string: that
// would be a file that exists with nothing in it.
FileText Output(const char* text, mode_t mode = kWritable) {
  FileText file;
  file.exists = text != nullptr;
  if (text) file.text = text;
  file.mode = mode;
  return file;
}

// Missing and damaged records leave the text empty, since for them only the kind tells the cases
// apart.
RecordRead Record(RecordRead::Kind kind, const char* text = "") {
  RecordRead record;
  record.kind = kind;
  record.record.text = text;
  return record;
}

// The rows fill this by position, so a member moved or added here has to be matched in each row.
struct PlanCase {
  const char* what;
  FileText current;
  RecordRead record;
  const char* next;
  bool adopt;
  OutputState state;
  // No value means the plan must carry no text for the output, which is not the same as an empty
  // text.
  std::optional<std::string> out;  ///< the text the output gets, if any
  // Independent of `out`: adopting, or finding an output without a record equal to the
  // translation, expects a new record while the output stays as it is.
  bool record_written;
};

TEST(PlanRerunTest, EachCaseOfOutputAndRecord) {
  const RecordRead none = Record(RecordRead::Missing);
  const RecordRead damaged = Record(RecordRead::Damaged);
  const RecordRead a = Record(RecordRead::Good, "a\nb\nc\n");
  // In the merged row the hand put h before a and the translation turned c into C; the two changes
  // lie apart, so both land in "h a b C" without a conflict. The read-only and conflict rows also
  // differ from the record and get a new translation, yet expect to be kept: those checks must win
  // over merging. One leftover marker of any kind is enough to hold an output back.
  const PlanCase cases[] = {
      {"no output", Output(nullptr), none, "a\n", false, OutputState::Fresh, "a\n", true},
      {"no output, a record left", Output(nullptr), a, "x\n", false, OutputState::Fresh, "x\n",
       true},
      {"untouched, the same translation", Output("a\nb\nc\n"), a, "a\nb\nc\n", false,
       OutputState::Unchanged, std::nullopt, false},
      {"untouched, a new translation", Output("a\nb\nc\n"), a, "a\nB\nc\n", false,
       OutputState::Replaced, "a\nB\nc\n", true},
      {"changed by hand, the same translation", Output("a\nh\nc\n"), a, "a\nb\nc\n", false,
       OutputState::KeptByHand, std::nullopt, false},
      {"changed by hand, a new translation elsewhere", Output("h\na\nb\nc\n"), a, "a\nb\nC\n",
       false, OutputState::Merged, "h\na\nb\nC\n", true},
      {"read-only", Output("h\n", kReadOnly), a, "x\n", false, OutputState::KeptReadOnly,
       std::nullopt, false},
      {"a conflict left", Output("<<<<<<< x\nh\n=======\nb\n>>>>>>> y\n"), a, "x\n", false,
       OutputState::KeptConflicts, std::nullopt, false},
      {"a stray closing marker left", Output("a\n>>>>>>> the new\n"), a, "x\n", false,
       OutputState::KeptConflicts, std::nullopt, false},
      {"a base marker with CR LF", Output("a\r\n=======\r\n"), a, "x\n", false,
       OutputState::KeptConflicts, std::nullopt, false},
      {"no record, equal to the translation", Output("a\n"), none, "a\n", false,
       OutputState::Unchanged, std::nullopt, true},
      {"no record, another text", Output("h\n"), none, "a\n", false, OutputState::NoRecord,
       std::nullopt, false},
      {"a damaged record", Output("a\n"), damaged, "a\n", false, OutputState::RecordDamaged,
       std::nullopt, false},
      {"adopt without a record", Output("h\n"), none, "a\n", true, OutputState::Adopted,
       std::nullopt, true},
      {"adopt over a damaged record", Output("h\n"), damaged, "a\n", true, OutputState::Adopted,
       std::nullopt, true},
      {"adopt with a good record", Output("h\n"), a, "a\n", true, OutputState::AlreadyRecorded,
       std::nullopt, false},
      {"adopt with no output", Output(nullptr), none, "a\n", true, OutputState::Fresh, "a\n", true},
  };
  for (const PlanCase& c : cases) {
    Rerun plan = PlanRerun({.next = c.next,
                            .current = c.current,
                            .record = c.record,
                            .adopt = c.adopt,
                            .labels = LABELS});
    // The checks do not stop the loop, so one run reports each failing row, told apart by its
    // description.
    EXPECT_EQ(plan.state, c.state) << c.what;
    EXPECT_EQ(plan.out, c.out) << c.what;
    EXPECT_EQ(plan.record, c.record_written) << c.what;
  }
}

TEST(PlanRerunTest, AConflictingMergeCountsItsConflicts) {
  const FileText current = Output("a\nh\nc\n");
  const RecordRead record = Record(RecordRead::Good, "a\nb\nc\n");
  // Hand and translation both replace line b, one with h and the other with B, so the two changes
  // collide in a single conflict. The state is still Merged; only the count tells it from a clean
  // merge.
  Rerun plan =
      PlanRerun({.next = "a\nB\nc\n", .current = current, .record = record, .labels = LABELS});
  EXPECT_EQ(plan.state, OutputState::Merged);
  EXPECT_EQ(plan.conflicts, 1);
  EXPECT_EQ(StateWords(plan.state, plan.conflicts), " with 1 conflict to resolve");
  EXPECT_EQ(StateWords(OutputState::Merged, 2), " with 2 conflicts to resolve");
  EXPECT_EQ(StateWords(OutputState::Merged, 0), " merged with the changes made by hand");
}

TEST(CountTest, MarkersAnywhereInALineAndConflictsAtLineStarts) {
  EXPECT_EQ(CountMarkers(""), 0);
  EXPECT_EQ(CountMarkers(";============ label :a\nfrob(3);============ label :here\n"), 2);
  // Occurrences are counted, not lines: two markers on one line make 2.
  EXPECT_EQ(CountMarkers(";============ a ;============ b"), 2);
  EXPECT_EQ(CountMarkers(";=========== short\n"), 0);
  // The middle one is not at a line start and does not count; the last does, though no line feed
  // ends it.
  EXPECT_EQ(CountConflicts("<<<<<<< a\nx <<<<<<< b\n<<<<<<< c"), 2);
  // Near misses: a separator followed by text, and an opening marker with no space and label after
  // it.
  EXPECT_FALSE(HasConflictMarkers("a\n======= b\n<<<<<<<\n"));
  EXPECT_TRUE(HasConflictMarkers("a\n||||||| base\n"));
}

}  // namespace
