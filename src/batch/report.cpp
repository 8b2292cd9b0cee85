// The page of the port. It is made from the survey the status makes
// (survey.h), so that its numbers are the status's. As each output is
// surveyed it is kept with the kind of each of its lines; once every output
// is in, the head (the summary and the table of outputs, sorted by the work
// left in each, most first) is written, then each output's section in the
// table's order, then the QEX sources the outputs came from, each drawn into
// one buffer and written at once.
//
// Every text from a file or a name reaches the page through AppendHtml. Ids
// are made of numbers only (o3 for the third output, o3-17 for its line 17,
// s2-40 for line 40 of the second source), so no name reaches an attribute.
// The page needs no script: the table comes sorted, a line that a link
// points at is highlighted by CSS (:target), and the script only adds
// conveniences (the table sorted by any column, the lines as translated
// hidden). A content security policy lets no other script run.
//
// Each line of a file is one <p> on a line of the page, without the end tag
// HTML infers. A line as translated is no more than "<p>TEXT", numbered by a
// CSS counter; the lines of the other kinds carry their number, their word
// and an id as text. The page of a large port so stays under three times the
// size of its outputs.
#include "batch/report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "batch/rerun.h"
#include "batch/shownnames.h"
#include "batch/survey.h"
#include "batch/textlines.h"
#include "support/htmltext.h"
#include "support/shownname.h"

namespace {

/// What a line of an output is, to the page.
enum LineKind { AsTranslated, ByHand, Marked, UnknownWords, InConflict, NotCompared, KINDS };

struct KindLook {
  const char* tag;     ///< its class, on rows and on the bar's segments
  const char* word;    ///< the word beside such a line; none beside a line as translated
  const char* legend;  ///< what the bar and the legend call such lines
};
constexpr std::array<KindLook, KINDS> LOOKS = {{
    {"t", "", "as translated"},
    {"h", "hand", "changed by hand"},
    {"m", "marked", "marked"},
    {"u", "unknown", "with unknown words"},
    {"c", "conflict", "in conflict"},
    {"n", "", "not compared"},
}};

using KindCounts = std::array<long, KINDS>;

/// The styles of the page. The colours of the kinds of line are paired with
/// words everywhere they stand.
constexpr const char* STYLE = R"(
body{font:14px/1.45 system-ui,sans-serif;margin:1em 2em 4em;color:#1d1d1d;background:#fff}
h1{font-size:1.5em;margin:.2em 0}h2{font-size:1.15em;margin:0 0 .3em}h2 small{font-weight:normal;color:#666}
a{color:#0645ad}
code,.lines{font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}
.summary{font-size:1.1em;font-weight:600}
.legend span{display:inline-block;padding:0 .4em;border-radius:3px}
table{border-collapse:collapse}
#outputs th,#outputs td{padding:.25em .6em;border-bottom:1px solid #ddd;text-align:left;vertical-align:top}
#outputs thead th{background:#f3f3f3;border-bottom:2px solid #bbb}
#outputs td.num{text-align:right;font-variant-numeric:tabular-nums}
.bar{display:inline-flex;width:14em;height:.95em;border:1px solid #888;vertical-align:-.1em;background:#fff}
.bar span{min-width:2px;flex:0 1 auto}
.count{color:#555;font-size:.9em}#outputs .count{display:block}
.bar .t,.legend .t{background:#a8d8a8}.bar .h,.legend .h,.lines .h .n{background:#8fb8ea}
.bar .m,.legend .m,.lines .m .n{background:#f2a541}.bar .u,.legend .u,.lines .u .n{background:#f3dc6b}
.bar .c,.legend .c,.lines .c .n{background:#e45d5f}.bar .n,.legend .n{background:#c8c8c8}
section{margin-top:2.2em;padding-top:.6em;border-top:1px solid #ccc}
section p{margin:.2em 0}
.notes{color:#8a3a00}
.lines{counter-reset:line;overflow-x:auto;border:1px solid #e4e4e4;padding:.3em 0;margin-top:.5em}
.lines p{margin:0;padding-right:1em;white-space:pre;tab-size:8;min-height:1.45em;counter-increment:line}
.lines p::before{content:counter(line);display:inline-block;box-sizing:border-box;width:3.6em;padding-right:.6em;text-align:right;color:#888;margin-right:64px}
.lines p[class]::before{content:none}
.lines .n{display:inline-block;box-sizing:border-box;width:3.6em;padding-right:.6em;text-align:right;color:#222;text-decoration:none;user-select:none}
.lines i{display:inline-block;width:56px;margin-right:8px;padding-left:4px;box-sizing:border-box;font:11px system-ui,sans-serif;user-select:none}
.lines p.h{background:#e6effb}.lines p.m{background:#fde3bd}.lines p.u{background:#fbf1bf}
.lines p.c{background:#f8caca}.lines p.p{background:#fdf2d9}.lines .p .n{background:#f2c27b}
.from{margin-left:2.5em;font:12px system-ui,sans-serif;color:#333}
.from code{background:#fff8;padding:0 .3em;white-space:pre}
.lines p:target{background:#ffe066;outline:2px solid #c9a200}
body.only .out p:not([class]){display:none}
)";

/// The conveniences a script adds; the page shows the same without them.
/// The table sorts by any column it is clicked on, and the lines as
/// translated can be hidden. Its last act marks the page as read by it.
constexpr const char* SCRIPT = R"(
(function () {
  var table = document.getElementById('outputs');
  var heads = table.tHead.rows[0].cells;
  function key(row, col, numeric) {
    var text = row.cells[col] ? row.cells[col].textContent : '';
    return numeric ? Number(text) || 0 : text;
  }
  function sortBy(col) {
    var head = heads[col], numeric = head.getAttribute('data-sort') === 'n';
    var first = numeric ? 'descending' : 'ascending';
    var order = head.getAttribute('aria-sort') !== first ? first
        : first === 'descending' ? 'ascending' : 'descending';
    var sign = order === 'descending' ? -1 : 1;
    var body = table.tBodies[0], rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = key(a, col, numeric), y = key(b, col, numeric);
      var d = numeric ? x - y : x.localeCompare(y);
      return sign * d || Number(a.getAttribute('data-order')) - Number(b.getAttribute('data-order'));
    });
    for (var i = 0; i < heads.length; i++) heads[i].removeAttribute('aria-sort');
    head.setAttribute('aria-sort', order);
    rows.forEach(function (row) { body.appendChild(row); });
  }
  Array.prototype.forEach.call(heads, function (head, col) {
    if (!head.hasAttribute('data-sort')) return;
    head.tabIndex = 0;
    head.title = 'Sort by this column';
    head.style.cursor = 'pointer';
    head.addEventListener('click', function () { sortBy(col); });
    head.addEventListener('keydown', function (e) { if (e.key === 'Enter') sortBy(col); });
  });
  var box = document.createElement('label');
  box.innerHTML = '<input type="checkbox"> show only the lines left for a person and those changed by hand';
  box.firstChild.addEventListener('change', function (e) {
    document.body.classList.toggle('only', e.target.checked);
  });
  table.parentNode.insertBefore(box, table.nextSibling);
  document.body.setAttribute('data-script', 'ready');
})();
)";

/// The script's hash, as the content security policy names it: the
/// base64 of the SHA-256 of SCRIPT's text. Any change of SCRIPT needs a new
/// one (a test checks it), or the browser runs no script on the page.
constexpr const char* SCRIPT_HASH = "sha256-mz+0+sBMlcZ6x15NFVoarTPxVu4JDmqPlWY9ZcX6C8E=";

std::string Percent(long part, long whole) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f%%", whole > 0 ? 100.0 * part / whole : 0.0);
  return buffer;
}

/// A QEX source the page shows.
struct SourceShown {
  size_t id = 0;         ///< s1, s2...: in the order first met
  bool changed = false;  ///< whether an output came from it as it was before
  /// Where each of its lines begins, once a line of it is looked up.
  std::vector<size_t> lineStarts;
  bool split = false;
  /// The lines of outputs left for a person that came from its lines, by
  /// its line: the word of the first (marked, unknown), and the links to
  /// each.
  std::map<uint32_t, std::pair<std::string, std::string>> pointedFrom;
};

/// An output as the page shows it: its standing and the kind of each line.
struct OutputShown {
  size_t id = 0;  ///< o1, o2...: in the order of the names
  OutputStanding standing;
  std::vector<uint8_t> kinds;  ///< a LineKind for each line
  KindCounts counts{};
  long work() const { return standing.marked + standing.unknown + standing.conflicts; }
};

std::string_view WithoutCr(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

class ReportPage {
 public:
  ReportPage(const BatchOptions& options, Disk& disk, std::ostream& err)
      : options_(options), survey_(options, disk, err, true) {}

  int write(std::ostream& out) {
    survey_.run([this](OutputStanding& standing) { add(standing); });
    // Every source is read before the page is begun, so that a read that
    // ends the run leaves no half page.
    for (const auto& [path, source] : sources_) survey_.source(path);
    std::vector<const OutputShown*> order = sorted();
    std::string page;
    head(page);
    table(page, order);
    out << page;
    // Each section is drawn into the one buffer and written at once.
    for (const OutputShown* output : order) {
      page.clear();
      section(page, *output);
      out << page;
    }
    for (auto& [path, source] : sources_) {
      page.clear();
      sourceSection(page, path, source);
      out << page;
    }
    page.clear();
    page += "<script>";
    page += SCRIPT;
    page += "</script>\n</body>\n</html>\n";
    out << page;
    return SurveyStatus(survey_.totals());
  }

 private:
  /// Keeps the output, the kind of each of its lines, and the sources it
  /// came from.
  void add(OutputStanding& standing) {
    OutputShown& output = outputs_.emplace_back();
    output.id = outputs_.size();
    output.standing = std::move(standing);
    const OutputStanding& kept = output.standing;
    if (!kept.unreadable.empty()) return;
    output.kinds = KindsOf(kept);
    for (uint8_t kind : output.kinds) ++output.counts[kind];
    for (const std::string& path : kept.placeFiles) sourceOf(path);
    for (const ListedLine& left : kept.listed)
      if (left.place) pointAt(output, left);
    // What the kinds of line were found from is not needed again: its memory
    // goes to the next output's.
    std::vector<long>().swap(output.standing.recordLine);
    std::vector<LinePlace>().swap(output.standing.places.lines);
  }

  /// The kind of each line of the output. Every conflict marker is a line
  /// listed, so the lines listed tell the conflict hunks (from a line
  /// "<<<<<<< " to a line ">>>>>>> ", or to the end when none closes it):
  /// the text need not be read again.
  static std::vector<uint8_t> KindsOf(const OutputStanding& standing) {
    std::vector<uint8_t> kinds(
        standing.traced ? standing.recordLine.size() : LinesOf(standing.text),
        standing.traced ? AsTranslated : NotCompared);
    if (standing.traced)
      for (size_t i = 0; i < kinds.size(); ++i)
        if (standing.recordLine[i] < 0) kinds[i] = ByHand;
    constexpr size_t NONE = static_cast<size_t>(-1);
    size_t hunk = NONE;  // where the open conflict hunk began
    for (const ListedLine& left : standing.listed) {
      std::string_view line = standing.lineText(left);
      if (!HasConflictMarkers(line)) {
        kinds[left.index] = left.unknown ? UnknownWords : Marked;
        continue;
      }
      kinds[left.index] = InConflict;
      if (line.starts_with("<<<<<<< ") && hunk == NONE) hunk = left.index;
      if (line.starts_with(">>>>>>> ") && hunk != NONE) {
        std::fill(kinds.begin() + static_cast<long>(hunk),
                  kinds.begin() + static_cast<long>(left.index), InConflict);
        hunk = NONE;
      }
    }
    if (hunk != NONE) std::fill(kinds.begin() + static_cast<long>(hunk), kinds.end(), InConflict);
    return kinds;
  }

  SourceShown& sourceOf(const std::string& path) {
    auto [at, added] = sources_.try_emplace(path);
    if (added) at->second.id = sources_.size();
    return at->second;
  }

  /// Notes the output's line left for a person on the source line it came
  /// from, for the link back.
  void pointAt(const OutputShown& output, const ListedLine& left) {
    const OutputStanding& standing = output.standing;
    const std::string& path = standing.fileOf(*left.place);
    SourceShown& source = sourceOf(path);
    source.changed = source.changed || ChangedFor(standing, path);
    auto& [word, back] = source.pointedFrom[left.place->line];
    if (word.empty()) word = left.unknown ? "unknown" : "marked";
    if (!back.empty()) back += ", ";
    std::string number = std::to_string(left.index + 1);
    back += "<a href=\"#o" + std::to_string(output.id) + "-" + number + "\">";
    AppendHtml(back, standing.shown + ":" + number);
    back += "</a>";
  }

  static bool ChangedFor(const OutputStanding& standing, const std::string& path) {
    return std::find(standing.changed.begin(), standing.changed.end(), path) !=
           standing.changed.end();
  }

  void head(std::string& page) {
    page +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; script-src '";
    page += SCRIPT_HASH;
    page +=
        "'\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>The port in ";
    AppendHtml(page, options_.dir);
    page += "</title>\n<style>";
    page += STYLE;
    page += "</style>\n</head>\n<body>\n<h1>The port in ";
    AppendHtml(page, options_.dir);
    page += "</h1>\n<p class=\"summary\">";
    AppendHtml(page, SummaryLine(survey_.totals()));
    page += "</p>\n";
    KindCounts all{};
    for (const OutputShown& output : outputs_)
      for (size_t kind = 0; kind < KINDS; ++kind) all[kind] += output.counts[kind];
    page += "<p>All their lines: ";
    Bar(page, all);
    page += "</p>\n<p class=\"legend\">Lines ";
    for (size_t kind = 0; kind < KINDS; ++kind) {
      page += "<span class=\"";
      page += LOOKS[kind].tag;
      page += "\">";
      page += LOOKS[kind].legend;
      page += "</span> ";
    }
    page +=
        "&mdash; beside each line of an output, its word: hand, marked, unknown (words copied "
        "untranslated), conflict; none beside a line as translated.</p>\n";
  }

  /// The bar of the lines, each segment as wide as its share, with the
  /// counts in words after it.
  static void Bar(std::string& page, const KindCounts& counts) {
    long total = 0;
    for (long count : counts) total += count;
    std::string words;
    page += "<span class=\"bar\">";
    for (size_t kind = 0; kind < KINDS; ++kind) {
      if (counts[kind] == 0) continue;
      std::string said = std::to_string(counts[kind]) + " " + LOOKS[kind].legend;
      page += "<span class=\"";
      page += LOOKS[kind].tag;
      page +=
          "\" style=\"width:" + Percent(counts[kind], total) + "\" title=\"" + said + "\"></span>";
      words += (words.empty() ? ": " : ", ") + said;
    }
    page += "</span> <span class=\"count\">" + Count(total, "line") + words + "</span>";
  }

  /// The outputs in the table's order: those that could not be read first,
  /// then by the work left (marked lines, unknown words and conflicts), most
  /// first, then those not finished before those finished, else by name.
  std::vector<const OutputShown*> sorted() const {
    std::vector<const OutputShown*> order;
    for (const OutputShown& output : outputs_) order.push_back(&output);
    std::stable_sort(order.begin(), order.end(), [](const OutputShown* a, const OutputShown* b) {
      auto rank = [](const OutputShown* output) {
        return std::make_tuple(output->standing.unreadable.empty(), -output->work(),
                               output->standing.finished);
      };
      return rank(a) < rank(b);
    });
    return order;
  }

  static void StateAndNotes(std::string& page, const OutputStanding& standing) {
    if (!standing.unreadable.empty()) {
      page += "can't be read: ";
      AppendHtml(page, standing.unreadable);
      return;
    }
    AppendHtml(page, standing.state);
    for (const std::string& note : standing.notes) {
      page += "; ";
      AppendHtml(page, note);
    }
  }

  void table(std::string& page, const std::vector<const OutputShown*>& order) {
    page +=
        "<h2>Outputs, most work left first</h2>\n"
        "<table id=\"outputs\">\n<thead><tr><th data-sort=\"t\">output<th data-sort=\"t\">state "
        "and notes<th data-sort=\"n\">marked lines<th data-sort=\"n\">unknown words"
        "<th data-sort=\"n\">conflicts<th data-sort=\"n\" aria-sort=\"descending\">work left"
        "<th>lines</thead>\n<tbody>\n";
    for (size_t i = 0; i < order.size(); ++i) {
      const OutputShown& output = *order[i];
      const OutputStanding& standing = output.standing;
      page += "<tr data-order=\"" + std::to_string(i) + "\"><td><a href=\"#o" +
              std::to_string(output.id) + "\">";
      AppendHtml(page, standing.shown);
      page += "</a></td><td>";
      StateAndNotes(page, standing);
      if (!standing.unreadable.empty()) {
        page += "</td><td></td><td></td><td></td><td></td><td></td></tr>\n";
        continue;
      }
      page += "</td><td class=\"num\">" + std::to_string(standing.marked) +
              "</td><td class=\"num\">" + std::to_string(standing.unknown) +
              "</td><td class=\"num\">" + std::to_string(standing.conflicts) +
              "</td><td class=\"num\">" + std::to_string(output.work()) + "</td><td>";
      if (standing.exists)
        Bar(page, output.counts);
      else
        page += "not written";
      page += "</td></tr>\n";
    }
    page += "</tbody>\n</table>\n";
  }

  /// The output: its state, its counts, and its lines, numbered, each with
  /// its kind, and beside each line left for a person the source line it
  /// came from.
  void section(std::string& page, const OutputShown& output) {
    const OutputStanding& standing = output.standing;
    std::string id = "o" + std::to_string(output.id);
    page += "<section id=\"" + id + "\">\n<h2>";
    AppendHtml(page, standing.shown);
    page += "</h2>\n<p>";
    StateAndNotes(page, standing);
    if (standing.unreadable.empty())
      page += " &middot; " + Count(standing.marked, "marked line") + " left, " +
              Count(standing.unknown, "unknown word") + " to check, " +
              Count(standing.conflicts, "conflict");
    page += " &middot; <a href=\"#outputs\">the table of outputs</a></p>\n";
    if (!standing.placeFiles.empty()) {
      page += "<p>From ";
      for (size_t i = 0; i < standing.placeFiles.size(); ++i) {
        const std::string& path = standing.placeFiles[i];
        page += (i == 0 ? "" : ", ");
        page += "<a href=\"#s" + std::to_string(sources_.at(path).id) + "\">";
        AppendHtml(page, ShownName(path));
        page += "</a>";
      }
      page += "</p>\n";
    }
    if (!standing.exists) {
      page += "</section>\n";
      return;
    }
    page.reserve(page.size() + standing.text.size() + standing.text.size() / 4);
    page += "<div class=\"lines out\">\n";
    auto listed = standing.listed.begin();
    ForEachLine(standing.text, [&](size_t index, std::string_view line) {
      auto kind = static_cast<LineKind>(index < output.kinds.size() ? output.kinds[index]
                                                                    : uint8_t{NotCompared});
      if (kind == AsTranslated || kind == NotCompared) {
        page += "<p>";
        AppendHtml(page, WithoutCr(line));
        page += '\n';
        return;
      }
      const ListedLine* left =
          listed != standing.listed.end() && listed->index == index ? &*listed++ : nullptr;
      std::string number = std::to_string(index + 1);
      page += "<p class=\"";
      page += LOOKS[kind].tag;
      page += "\" id=\"" + id + "-" + number + "\"><a class=\"n\" href=\"#" + id + "-" + number +
              "\">" + number + "</a><i>";
      page += LOOKS[kind].word;
      page += "</i>";
      AppendHtml(page, WithoutCr(line));
      if (left && left->place) from(page, standing, *left->place);
      page += '\n';
    });
    page += "</div>\n</section>\n";
  }

  /// Beside a line left for a person: the source line it came from, linked
  /// to that line further down, with its text as the source holds it now.
  void from(std::string& page, const OutputStanding& standing, const LinePlace& place) {
    const std::string& path = standing.fileOf(place);
    SourceShown& source = sources_.at(path);
    std::string where = ShownName(path) + ":" + std::to_string(place.line);
    std::string target = "s" + std::to_string(source.id);
    page += "<span class=\"from\">from <a href=\"#";
    const std::optional<SourceNow>& now = survey_.source(path);
    if (!now) {
      page += target + "\">";
      AppendHtml(page, where);
      page += "</a>: the source is gone</span>";
      return;
    }
    page += target + "-" + std::to_string(place.line) + "\">";
    AppendHtml(page, where);
    page += "</a>";
    std::optional<std::string_view> text = LineOf(source, now->text, place.line);
    if (text) {
      page += ": <code>";
      AppendHtml(page, *text);
      page += "</code>";
    } else {
      page += ": the source has no such line now";
    }
    if (ChangedFor(standing, path))
      page += " (changed since the last run: the line may have moved)";
    page += "</span>";
  }

  /// The source's line (counted from 1), without its line end.
  static std::optional<std::string_view> LineOf(SourceShown& source, std::string_view text,
                                                uint32_t line) {
    if (!source.split) {
      source.split = true;
      ForEachLine(text, [&](size_t, std::string_view each) {
        source.lineStarts.push_back(static_cast<size_t>(each.data() - text.data()));
      });
    }
    if (line == 0 || line > source.lineStarts.size()) return std::nullopt;
    size_t begin = source.lineStarts[line - 1];
    return WithoutCr(text.substr(begin, std::min(text.find('\n', begin), text.size()) - begin));
  }

  /// A QEX source the outputs came from: each line numbered, the lines that
  /// lines left for a person came from marked, with links back to those.
  void sourceSection(std::string& page, const std::string& path, const SourceShown& source) {
    std::string id = "s" + std::to_string(source.id);
    page += "<section id=\"" + id + "\" class=\"source\">\n<h2>";
    AppendHtml(page, ShownName(path));
    page += " <small>QEX source</small></h2>\n";
    const std::optional<SourceNow>& now = survey_.source(path);
    if (!now) {
      page += "<p class=\"notes\">";
      AppendHtml(page, ShownName(path));
      page += " is gone: its lines cannot be shown.</p>\n</section>\n";
      return;
    }
    if (source.changed) {
      page += "<p class=\"notes\">";
      AppendHtml(page, ShownName(path));
      page +=
          " changed since the last run of an output that came from it: shown as it is now, "
          "its lines may have moved.</p>\n";
    }
    page.reserve(page.size() + now->text.size() + now->text.size() / 4);
    page += "<div class=\"lines\">\n";
    auto back = source.pointedFrom.begin();
    ForEachLine(now->text, [&](size_t index, std::string_view line) {
      auto number = static_cast<uint32_t>(index + 1);
      if (back == source.pointedFrom.end() || back->first != number) {
        page += "<p>";
        AppendHtml(page, WithoutCr(line));
        page += '\n';
        return;
      }
      std::string shown = std::to_string(number);
      page += "<p class=\"p\" id=\"" + id + "-" + shown + "\"><a class=\"n\" href=\"#" + id + "-" +
              shown + "\">" + shown + "</a><i>" + back->second.first + "</i>";
      AppendHtml(page, WithoutCr(line));
      page += "<span class=\"from\">at " + back->second.second + "</span>\n";
      ++back;
    });
    page += "</div>\n</section>\n";
  }

  const BatchOptions& options_;
  PortSurvey survey_;
  std::vector<OutputShown> outputs_;
  std::map<std::string, SourceShown> sources_;
};

}  // namespace

int WriteReport(const BatchOptions& options, Disk& disk, std::ostream& out, std::ostream& err) {
  return ReportPage(options, disk, err).write(out);
}
