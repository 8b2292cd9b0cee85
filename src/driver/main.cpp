// The program entry: runs the translator on the command line over the
// process's standard streams.
#include <malloc.h>
#include <sys/stat.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "batch/tempfiles.h"
#include "driver/zanto.h"

namespace {

/// How standard output and standard error stand to each other.
enum class Streams {
  OneFile,  ///< they write one file (a merged stream, a terminal)
  Apart,    ///< they write different files
  Unknown,  ///< one of them cannot be looked at (it may be closed)
};

Streams HowStreamsStand() {
  struct stat out, err;
  if (fstat(1, &out) != 0 || fstat(2, &err) != 0) return Streams::Unknown;
  bool same = out.st_dev == err.st_dev && out.st_ino == err.st_ino;
  return same ? Streams::OneFile : Streams::Apart;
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
  Streams streams = HowStreamsStand();
  std::vector<std::string> args(argv, argv + argc);
  // When the two streams write one file, the messages go into the
  // translation's stream: one buffer keeps them in their places among the
  // translation's text, and a message costs no write of its own. The buffer
  // is written when it is full, when a batch ends a group of files and when
  // the run ends.
  if (streams == Streams::OneFile) return Run(args, std::cout, std::cout, true);
  // Messages that go to a file of their own need not each be written at
  // once, nor wait for the translation to be written before them: a run that
  // warns about every word of a large file would spend its time writing them
  // one by one. What is left is written when the program ends (a batch writes
  // its report at each group of files).
  if (streams == Streams::Apart) {
    std::cerr.unsetf(std::ios::unitbuf);
    std::cerr.tie(nullptr);
  }
  // Streams that cannot be told apart keep each message in its place
  // after the translation written before it, and each message goes to the
  // error stream at once: one of the two may be closed.
  return Run(args, std::cout, std::cerr, streams != Streams::Apart);
}
