// The program entry: runs the translator on the command line over the
// process's standard streams.
#include <malloc.h>
#include <sys/stat.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "driver/zanto.h"
#include "batch/tempfiles.h"

namespace {

/// True when standard output and standard error write one file (a merged
/// stream, a terminal), so that each message must keep its place after the
/// translation written before it.
bool OutputAndErrorShareAFile() {
  struct stat out, err;
  if (fstat(1, &out) != 0 || fstat(2, &err) != 0) return true;
  return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe must show as a failed write, reported with exit status 1,
  // not as a silent end of the process.
  std::signal(SIGPIPE, SIG_IGN);
  // A file-size limit must show as a failed write too: the batch reports the
  // file it could not write and goes on with the next.
  std::signal(SIGXFSZ, SIG_IGN);
  // An interrupted batch leaves no temporary file behind.
  RemoveTempFileOnSignal();
  // A batch makes and frees a translation for each file: the heap keeps
  // what it freed instead of giving it back to the system and asking for it
  // again at the next file. Large blocks (the tables of a file of many
  // definitions, as they grow) come from the heap too, so that a block given
  // up for a larger one serves later requests instead of fresh pages, each
  // of which costs the system a page fault.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  std::ios::sync_with_stdio(false);
  bool sharedFile = OutputAndErrorShareAFile();
  // Messages that go to a file of their own need not each be written at
  // once, nor wait for the translation to be written before them: a run that
  // warns about every word of a large file would spend its time writing them
  // one by one. What is left is written when the program ends (a batch writes
  // its report at each group of files).
  if (!sharedFile) {
    std::cerr.unsetf(std::ios::unitbuf);
    std::cerr.tie(nullptr);
  }
  std::vector<std::string> args(argv, argv + argc);
  return Run(args, std::cout, std::cerr, sharedFile);
}
