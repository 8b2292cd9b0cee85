// Names and counts as the batch's messages show them: an output under the
// folder as the user wrote it, a file of the record folder, and "3 warnings".
#pragma once

#include <string>

/// The output's name as the user wrote the folder, for messages: "vyr/rm1.vyr"
/// (quoted as ShownName quotes it when it holds a control character).
std::string ShownOutput(const std::string& dir, const std::string& name);

/// A file of the output folder's record folder as messages show it:
/// "vyr/.zanto/rm1.vyr"; the record folder itself when `file` is empty.
std::string ShownRecordFile(const std::string& dir, const std::string& file);

/// "1 marked line", "2 marked lines".
std::string Count(long n, const std::string& thing);
