// A file that is written whole or not at all. The text goes to a temporary
// file made next to the final name; commit() writes it out to the disk and
// renames it into place, so the final name always holds either its older
// content or the complete new one. A temporary that is not committed is
// removed, also when a fatal error unwinds past it or the process is
// interrupted.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

/// A stream buffer over a file descriptor with a buffer of its own. It
/// remembers a failed write; every later write fails too.
class FileBuffer : public std::streambuf {
 public:
  explicit FileBuffer(int fd);
  ~FileBuffer() override;
  FileBuffer(const FileBuffer&) = delete;
  FileBuffer& operator=(const FileBuffer&) = delete;

  /// False once a write has failed.
  bool good() const { return good_; }

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int sync() override;

 private:
  bool WriteOut(const char* text, size_t n);

  int fd_;
  bool good_ = true;
  std::unique_ptr<char[]> buffer_;
};

class AtomicFile {
 public:
  /// Makes a temporary file in the folder of `path` (which must exist);
  /// isOpen() tells whether that worked.
  explicit AtomicFile(const std::string& path);
  /// Removes the temporary unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  /// The stream that writes the temporary file.
  std::ostream& stream() { return stream_; }
  /// Flushes, writes the file to the disk and renames it to the final name.
  /// False when any write failed or the rename did not happen; the temporary
  /// is then removed and the final name keeps what it held.
  bool commit();

 private:
  void Discard();

  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
  std::unique_ptr<FileBuffer> buffer_;
  std::ostream stream_{nullptr};
};

/// Removes the temporaries that writers of `path` were killed before they
/// could remove (SIGKILL, a power cut): the files ".NAME.zanto-XXXXXX" beside
/// it. Returns how many were removed.
int RemoveStaleTempFiles(const std::string& path);

/// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file being written
/// before the process ends as the signal would end it. Called once by the
/// program's entry.
void RemoveTempFileOnSignal();
