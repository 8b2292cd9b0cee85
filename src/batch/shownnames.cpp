/*
 * Joins folder, record folder and file names into the text that messages show, and puts counts
 * before their nouns.
 */
#include "batch/shownnames.h"

#include "batch/ownnames.h"
#include "support/shownname.h"

std::string ShownOutput(const std::string& dir, const std::string& name) {
  char last = dir.empty() ? '/' : dir.back();
  // An empty folder counts as ending in a slash, so the name stands alone.
  return ShownName(dir + (last == '/' || last == '\\' ? "" : "/") + name);
}

std::string ShownRecordFile(const std::string& dir, const std::string& file) {
  // Quoted once, as a whole, when it holds a control character.
  return ShownOutput(dir, std::string(RECORD_FOLDER) + (file.empty() ? "" : "/" + file));
}

std::string Count(long n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}
