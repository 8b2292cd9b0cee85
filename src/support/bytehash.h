// A fast 64-bit hash of a run of bytes, taken eight at a time: for telling
// texts apart in tables, and a file changed since it was last read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

inline std::uint64_t HashBytes(std::string_view bytes) {
  constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15u;
  std::uint64_t hash = bytes.size() * MULTIPLIER;
  auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * MULTIPLIER;
    hash ^= hash >> 29;
  };
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    mix(word);
  }
  if (left > 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, left);
    mix(word);
  }
  hash ^= hash >> 32;
  hash *= 0xD6E8FEB86659FD93u;
  return hash ^ (hash >> 32);
}
