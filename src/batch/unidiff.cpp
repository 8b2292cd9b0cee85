// The diff is made with the Diff Template Library over the lines as numbers
// (equal lines get equal numbers), which gives the edit script line by line;
// the script is then cut into hunks: changes closer than twice the context
// share a hunk. A last line without a line feed is followed, as diff marks
// it, by "\ No newline at end of file".
#include "batch/unidiff.h"

#include <algorithm>
#include <cstddef>
#include <dtl/dtl.hpp>
#include <unordered_map>
#include <vector>

#include "batch/textlines.h"

namespace {

/// Lines of context around each change.
constexpr size_t CONTEXT = 3;

using Lines = std::vector<std::string_view>;

/// One step of the edit script: a line both texts keep, or one only the
/// text before or only the text after has.
struct Step {
  char mark;  ///< ' ', '-' or '+', as the diff shows the line
  std::string_view line;
};

std::vector<Step> EditScript(const Lines& before, const Lines& after) {
  std::unordered_map<std::string_view, size_t> numbers;
  auto number = [&numbers](const Lines& lines) {
    std::vector<size_t> result;
    for (std::string_view line : lines)
      result.push_back(numbers.try_emplace(line, numbers.size()).first->second);
    return result;
  };
  std::vector<size_t> a = number(before), b = number(after);
  dtl::Diff<size_t> diff(a, b);
  diff.compose();
  std::vector<Step> steps;
  size_t at = 0, bt = 0;
  for (const auto& step : diff.getSes().getSequence()) {
    if (step.second.type == dtl::SES_COMMON) steps.push_back({' ', before[at++]}), ++bt;
    if (step.second.type == dtl::SES_DELETE) steps.push_back({'-', before[at++]});
    if (step.second.type == dtl::SES_ADD) steps.push_back({'+', after[bt++]});
  }
  // Within each change, the lines removed come before the lines added, as
  // diff writes them: the script may interleave them.
  for (auto from = steps.begin(); from != steps.end();) {
    auto to = std::find_if(from, steps.end(), [](const Step& s) { return s.mark == ' '; });
    std::stable_partition(from, to, [](const Step& s) { return s.mark == '-'; });
    from = to == steps.end() ? to : to + 1;
  }
  return steps;
}

/// "start,count" as a hunk header gives a range: the count left out when it
/// is 1, and the start the line before when it is 0.
std::string Range(size_t linesBefore, size_t count) {
  if (count == 1) return std::to_string(linesBefore + 1);
  return std::to_string(count == 0 ? linesBefore : linesBefore + 1) + "," + std::to_string(count);
}

/// The hunk of the steps [from, to); `beforeAt` and `afterAt` are the lines of
/// each text before it.
std::string Hunk(const std::vector<Step>& steps, size_t from, size_t to, size_t beforeAt,
                 size_t afterAt) {
  size_t beforeCount = 0, afterCount = 0;
  std::string body;
  for (size_t i = from; i < to; ++i) {
    beforeCount += steps[i].mark != '+';
    afterCount += steps[i].mark != '-';
    body += steps[i].mark;
    body += steps[i].line;
    if (!steps[i].line.ends_with('\n')) body += "\n\\ No newline at end of file\n";
  }
  return "@@ -" + Range(beforeAt, beforeCount) + " +" + Range(afterAt, afterCount) + " @@\n" + body;
}

/// The end of the hunk whose first change is at `change`: past its last
/// change and the context after it.
size_t HunkEnd(const std::vector<Step>& steps, size_t change) {
  size_t n = steps.size();
  for (;;) {
    while (change < n && steps[change].mark != ' ') ++change;
    size_t next = change;
    while (next < n && steps[next].mark == ' ') ++next;
    if (next == n || next - change > 2 * CONTEXT) return std::min(change + CONTEXT, n);
    change = next;
  }
}

}  // namespace

std::string UnifiedDiff(const std::string& beforeLabel, const std::string& afterLabel,
                        const std::optional<std::string>& before, std::string_view after) {
  std::string_view old = before ? std::string_view(*before) : std::string_view();
  std::vector<Step> steps = EditScript(SplitLines(old), SplitLines(after));
  std::string hunks;
  size_t beforeAt = 0, afterAt = 0;  // the lines of each text before step i
  for (size_t i = 0; i < steps.size();) {
    if (steps[i].mark == ' ') {
      ++beforeAt, ++afterAt, ++i;
      continue;
    }
    // The context before the change never reaches back into the hunk before
    // it: hunks are more than twice the context apart.
    size_t from = i - std::min(i, CONTEXT);
    size_t to = HunkEnd(steps, i);
    size_t back = i - from;
    hunks += Hunk(steps, from, to, beforeAt - back, afterAt - back);
    for (; i < to; ++i) {
      beforeAt += steps[i].mark != '+';
      afterAt += steps[i].mark != '-';
    }
  }
  if (hunks.empty()) return "";
  // A tab ends each name, so that `patch` takes a name with blanks whole.
  return "--- " + beforeLabel + "\t\n+++ " + afterLabel + "\t\n" + hunks;
}
