// The names ZANTO keeps for its own files. The record folder holds each
// output's record under the output's name, beside files of ZANTO's own: the
// journal, the temporaries every file is written through, folders moved
// aside, and the folder of kept generations, which bears the record folder's
// name. Those take names no output may have, so that a record is never taken
// for one of them, nor one of them for a record.
#pragma once

#include <string>
#include <string_view>

/// The record folder's name, which its folder of kept generations bears too.
inline constexpr char RECORD_FOLDER[] = ".zanto";
/// What the names of ZANTO's own files in the record folder begin with.
inline constexpr std::string_view OWN_NAME_PREFIX = ".zanto-";

/// Whether the name is one of ZANTO's own: ".zanto" or one beginning with
/// ".zanto-".
constexpr bool IsOwnName(std::string_view name) {
  return name == RECORD_FOLDER || name.starts_with(OWN_NAME_PREFIX);
}

/// Why an output may not take such a name, for messages.
std::string OwnNameReason();
