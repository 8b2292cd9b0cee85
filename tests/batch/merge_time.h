// The time an undo shows for the merge it puts back, "YYYY-MM-DD HH:MM" in
// local time, put together here field by field from the run the kept
// generation notes, for the tests to compare with what the undo says.
#pragma once

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "../support/test_util.h"
#include "batch/kept.h"

/// The local minute of a run stamp (microseconds since 1970).
inline std::string LocalMinute(uint64_t run) {
  time_t seconds = static_cast<time_t>(run / 1000000);
  struct tm local;
  if (!localtime_r(&seconds, &local)) return "<no local time>";
  char text[64];
  snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
           local.tm_mday, local.tm_hour, local.tm_min);
  return text;
}

/// The run that the kept generation of the output in the folder notes; 0
/// when it has none, or notes no run.
inline uint64_t KeptRun(const std::filesystem::path& folder, const std::string& output) {
  std::filesystem::path path = folder / ".zanto" / KEPT_FOLDER / output;
  std::optional<KeptGeneration> kept = DecodeKept(ScratchDir::Read(path));
  return kept ? kept->run : 0;
}
