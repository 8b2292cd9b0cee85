// The length-prefixed form that kept generations and journals share: a line
// of the pieces' lengths in decimal, separated by single spaces, then the
// pieces one after the other, adding up to the rest exactly, so that a change
// shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The `count` decimal numbers, separated by single spaces, that make up the
/// whole line; nothing when the line holds anything else or a number does
/// not fit.
std::optional<std::vector<uint64_t>> ReadNumbers(std::string_view line, size_t count);

/// The pieces of the text: its first line gives their lengths, as many as one
/// of `counts` (tried in turn), and the rest is the pieces. Nothing when
/// there is no such line or the lengths do not add up to the rest.
std::optional<std::vector<std::string>> ReadPieces(std::string_view text,
                                                   std::initializer_list<size_t> counts);
