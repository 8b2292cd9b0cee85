// The record folder. Before an existing output changes, the journal
// (.zanto/.zanto-journal) notes its name, its new record and the text it is
// about to get; then the output is written, then its record, then the journal
// goes. A new output needs none: its record is written first, and a record
// whose output is missing stands for an output deleted. A run that finds a journal left by a killed
// run compares the output with the text noted: when they agree the output was written and its
// record is written now; otherwise the output kept its older text and so does the record. Either
// way the pair agrees again before anything else is done. The folder is made when the first record
// is written; the output folder itself is locked for the run.
#include "batch/records.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "support/fatal.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* RECORD_FOLDER = ".zanto";
constexpr const char* JOURNAL_NAME = ".zanto-journal";
constexpr const char* JOURNAL_MAGIC = "zanto journal 1\n";

std::string Slashed(const std::string& dir) {
  return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

/// The journal's text: the magic line, the three lengths on a line, then the
/// name, the record and the output's text one after the other.
std::string JournalText(const std::string& name, const std::string& record,
                        const std::string& out) {
  return JOURNAL_MAGIC + std::to_string(name.size()) + " " + std::to_string(record.size()) + " " +
         std::to_string(out.size()) + "\n" + name + record + out;
}

struct Journal {
  std::string name, record, out;
};

std::optional<Journal> ParseJournal(const std::string& text) {
  std::string magic = JOURNAL_MAGIC;
  if (text.compare(0, magic.size(), magic) != 0) return std::nullopt;
  size_t lineEnd = text.find('\n', magic.size());
  if (lineEnd == std::string::npos) return std::nullopt;
  std::istringstream lengths(text.substr(magic.size(), lineEnd - magic.size()));
  size_t name = 0, record = 0, out = 0;
  if (!(lengths >> name >> record >> out)) return std::nullopt;
  size_t at = lineEnd + 1;
  if (text.size() - at != name + record + out) return std::nullopt;
  Journal journal{text.substr(at, name), text.substr(at + name, record),
                  text.substr(at + name + record, out)};
  // The name is an output's: one name in the folder, never a path.
  if (journal.name.empty() || journal.name.find('/') != std::string::npos || journal.name == "." ||
      journal.name == "..")
    return std::nullopt;
  return journal;
}

}  // namespace

RecordFolder::RecordFolder(const std::string& folder, const std::string& shown)
    : folder_(Slashed(folder)), records_(Slashed(folder) + RECORD_FOLDER) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  lock_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ < 0) Fatal("Can't make the folder " + shown + "\n");
  if (flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    close(lock_);
    lock_ = -1;
    Fatal("Another zanto is translating into " + shown + "; run again when it has finished\n");
  }
  if (fs::is_directory(records_, ec)) {
    RemoveStaleTempFiles(records_);
    Recover();
  }
}

RecordFolder::~RecordFolder() {
  if (lock_ >= 0) close(lock_);
}

std::string RecordFolder::OutputPath(const std::string& name) const {
  return folder_ + name;
}

std::string RecordFolder::RecordPath(const std::string& name) const {
  return records_ + "/" + name;
}

std::string RecordFolder::JournalPath() const {
  return records_ + "/" + JOURNAL_NAME;
}

FileText RecordFolder::read(const std::string& name) const {
  return ReadWholeFile(RecordPath(name));
}

FileText RecordFolder::readOutput(const std::string& name) const {
  return ReadWholeFile(OutputPath(name));
}

void RecordFolder::Recover() {
  FileText journal = ReadWholeFile(JournalPath());
  if (!journal.exists) return;
  if (auto entry = ParseJournal(journal.text)) {
    FileText output = ReadWholeFile(OutputPath(entry->name));
    if (output.exists && output.error.empty() && output.text == entry->out)
      WriteRecord(entry->name, entry->record);
  }
  unlink(JournalPath().c_str());
}

std::unique_ptr<PendingFile> RecordFolder::prepare(const std::string& text,
                                                   std::optional<mode_t> mode) {
  MakeRecordFolder();
  return std::make_unique<PendingFile>(records_, text, mode);
}

std::string RecordFolder::update(const std::string& name, PendingFile* out,
                                 const std::string& outText, const std::string& record,
                                 bool fresh) {
  std::string error = MakeRecordFolder();
  if (!error.empty()) return error;
  if (!out) return WriteRecord(name, record);
  if (!out->error().empty()) return out->error();
  if (fresh) {
    // A new output needs no journal: its record goes first, and a record
    // without its output is an output deleted, which the next run makes again.
    error = WriteRecord(name, record);
    if (!error.empty()) return error;
    out->place(OutputPath(name));
    return out->error();
  }
  error = WriteWholeFile(JournalPath(), records_, JournalText(name, record, outText), std::nullopt,
                         Durability::Cached);
  if (!error.empty()) return error;
  if (!out->place(OutputPath(name))) {
    // The output kept its older text: there is nothing to complete.
    unlink(JournalPath().c_str());
    return out->error();
  }
  // When the record cannot be written, the journal stays for the next run.
  error = WriteRecord(name, record);
  if (error.empty()) unlink(JournalPath().c_str());
  return error;
}

std::string RecordFolder::MakeRecordFolder() {
  if (recordsMade_) return "";
  std::error_code ec;
  fs::create_directory(records_, ec);
  recordsMade_ = !ec;
  return ec ? ec.message() : "";
}

std::string RecordFolder::WriteRecord(const std::string& name, const std::string& record) {
  return WriteWholeFile(RecordPath(name), records_, record, std::nullopt, Durability::Cached);
}
