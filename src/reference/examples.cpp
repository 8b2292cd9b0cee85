// The examples run and shown: each is translated as the page is made, its
// run checked against what the page says of it, and shown with what it
// became or with the message that refused it.
#include "reference/examples.h"

#include <algorithm>

#include "reference/markdown.h"
#include "reference/reference.h"

namespace {

std::string Joined(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += "\n  " + message;
  return text.empty() ? " none" : text;
}

/// Checks that the run is what the example says of it.
void Check(const Example& example, const SampleRun& run) {
  const auto& messages = run.messages;
  const bool warned =
      std::find(messages.begin(), messages.end(), example.message) != messages.end();
  bool holds = false;
  switch (example.outcome) {
    case Outcome::Translated:
      holds = run.status == 0 && messages.empty();
      break;
    case Outcome::Warned:
      holds = run.status == 0 && warned;
      break;
    case Outcome::Refused:
      holds = run.status != 0 && !messages.empty() && messages.back() == example.message;
      break;
  }
  if (!holds)
    throw ReferenceError("the example\n" + std::string(example.qex) + "\nhas status " +
                         std::to_string(run.status) + " and the messages:" + Joined(messages) +
                         "\nwhich is not what the page says of it");
}

std::string MessageList(const std::vector<std::string>& messages) {
  std::string list;
  for (const std::string& message : messages) list += "- " + CodeSpan(message) + "\n";
  return list;
}

}  // namespace

std::string ShowExample(Samples& samples, const Example& example) {
  const SampleRun run = samples.statements(example.qex);
  Check(example, run);
  std::string shown = CodeBlock(example.qex);
  if (example.outcome == Outcome::Refused)
    return shown + "\nis refused: " + CodeSpan(example.message) + "\n\n";
  shown += "\nbecomes\n\n" + CodeBlock(run.vyr) + "\n";
  if (example.outcome == Outcome::Warned)
    shown += "with the warnings\n\n" + MessageList(run.messages) + "\n";
  return shown;
}

std::string Translated(Samples& samples, const std::string& qex) {
  const Example example{qex.c_str(), Outcome::Translated};
  const SampleRun run = samples.statements(qex);
  Check(example, run);
  return run.vyr;
}
