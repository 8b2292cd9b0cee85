// Reading the report's page as a person reads it, for the tests that compare
// it with the status: its text without the markup, the rows of its table of
// outputs, and the page's element for a line; and the status's own lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The text of the HTML: the tags left out, the character references the
/// page uses read back.
inline std::string PageText(std::string_view html) {
  std::string text;
  for (size_t at = 0; at < html.size();) {
    if (html[at] == '<') {
      size_t end = html.find('>', at);
      at = end == std::string_view::npos ? html.size() : end + 1;
      continue;
    }
    if (html[at] == '&') {
      static const std::pair<std::string_view, std::string_view> REFERENCES[] = {
          {"&lt;", "<"},
          {"&gt;", ">"},
          {"&amp;", "&"},
          {"&quot;", "\""},
          {"&#39;", "'"},
          {"&middot;", "\xc2\xb7"},
          {"&mdash;", "\xe2\x80\x94"}};
      bool found = false;
      for (const auto& [reference, character] : REFERENCES)
        if (html.substr(at).starts_with(reference)) {
          text += character;
          at += reference.size();
          found = true;
          break;
        }
      if (found) continue;
    }
    text += html[at++];
  }
  return text;
}

/// The HTML between `from` and the first `to` after it; empty when either
/// is missing.
inline std::string_view Between(std::string_view html, std::string_view from, std::string_view to,
                                size_t start = 0) {
  size_t begin = html.find(from, start);
  if (begin == std::string_view::npos) return {};
  begin += from.size();
  size_t end = html.find(to, begin);
  return end == std::string_view::npos ? std::string_view() : html.substr(begin, end - begin);
}

/// The rows of the table of outputs, each the HTML of its cells.
inline std::vector<std::vector<std::string>> TableRows(std::string_view html) {
  std::vector<std::vector<std::string>> rows;
  std::string_view body = Between(html, "<tbody>", "</tbody>");
  for (size_t at = body.find("<tr"); at != std::string_view::npos;) {
    size_t next = body.find("<tr", at + 1);
    std::string_view row = body.substr(at, next == std::string_view::npos ? body.npos : next - at);
    std::vector<std::string> cells;
    for (size_t cell = row.find("<td"); cell != std::string_view::npos;) {
      size_t end = row.find("</td>", cell);
      cells.emplace_back(row.substr(row.find('>', cell) + 1, end - row.find('>', cell) - 1));
      cell = row.find("<td", end);
    }
    rows.push_back(cells);
    at = next;
  }
  return rows;
}

/// The page's element with the id: the one line of the HTML that holds it
/// (each line of an output or a source is one); empty when there is none.
inline std::string_view ElementWithId(std::string_view html, const std::string& id) {
  size_t at = html.find("id=\"" + id + "\"");
  if (at == std::string_view::npos) return {};
  size_t begin = html.rfind('\n', at) + 1;
  return html.substr(begin, html.find('\n', at) - begin);
}

/// A line of the status about one output: "OUT: STATE; NOTES (K marked
/// lines left, U unknown words to check)".
struct StatusOutput {
  std::string shown, stateAndNotes;
  long marked = 0, unknown = 0;
};

/// The status's lines about outputs, in order; its lines about a line of
/// an output go to `listed`.
inline std::vector<StatusOutput> StatusOutputs(const std::string& status,
                                               std::vector<std::string>* listed = nullptr) {
  std::vector<StatusOutput> outputs;
  size_t begin = 0;
  for (size_t end; (end = status.find('\n', begin)) != std::string::npos; begin = end + 1) {
    std::string line = status.substr(begin, end - begin);
    bool aboutOutput = line.ends_with(" left)") || line.ends_with(" to check)");
    if (line.find(" outputs finished (") != std::string::npos) continue;
    if (!aboutOutput) {
      if (listed) listed->push_back(line);
      continue;
    }
    StatusOutput output;
    size_t colon = line.find(": "), counts = line.rfind(" (");
    output.shown = line.substr(0, colon);
    output.stateAndNotes = line.substr(colon + 2, counts - colon - 2);
    output.marked = std::stol(line.substr(counts + 2));
    size_t unknown = line.find(", ", counts);
    output.unknown = unknown == std::string::npos ? 0 : std::stol(line.substr(unknown + 2));
    outputs.push_back(output);
  }
  return outputs;
}

/// The last line of the status, its summary, without its line feed.
inline std::string StatusSummary(const std::string& status) {
  size_t end = status.size() - 1;
  return status.substr(status.rfind('\n', end - 1) + 1, end - status.rfind('\n', end - 1) - 1);
}
