// The unified diff of two texts, in the form `diff -u` writes and `patch`
// reads: a header with the two labels, then hunks of changed lines with three
// lines of context on each side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The diff that turns `before` into `after`; `before` is nothing for a file
/// that does not exist yet, which the diff makes. Empty when the texts have
/// the same lines.
std::string UnifiedDiff(const std::string& beforeLabel, const std::string& afterLabel,
                        const std::optional<std::string>& before, std::string_view after);
