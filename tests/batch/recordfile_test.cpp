// The gzip form of records and the journal: what is written reads back
// exactly, zcat's way, and any change or malformed length is found.
#include "batch/recordfile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "batch/kept.h"
#include "earlier_record.h"

namespace {

using namespace std::literals;

/// The places of a three-line text: a header line with none, then two lines
/// of rm1.cg, the second holding unknown words.
Places ThreeLines() {
  return {{"../rm1.cg", "../defs.h"}, {{0, 0}, {1, 12}, {1, 14}}, {3}};
}

TEST(RecordFileTest, ARecordReadsBackWithItsSource) {
  const RecordText records[] = {{"", ""},
                                {std::string("a\0b\r\n", 5), "../src/rm1.cg"},
                                {std::string(100000, 'x') + "\n", "rm two.cg"}};
  for (const RecordText& record : records) {
    std::string bytes = EncodeRecord(record);
    EXPECT_TRUE(LooksGzipped(bytes));
    DecodedRecord back = DecodeRecord(bytes);
    EXPECT_EQ(back.error, "");
    EXPECT_EQ(back.record.text, record.text);
    EXPECT_EQ(back.record.source, record.source);
  }
}

TEST(RecordFileTest, ARecordHoldsNoPlainTextAndKeepsThePlacesOfItsLines) {
  const std::string text = ";;; rm1\n(= _gull 1)\nflicker.lantern(3)\n";
  const std::string places = EncodePlaces(ThreeLines());
  const std::string bytes = EncodeRecord({text, "../defs.h", places});
  // No file name and no comment in the header: nothing a text tool could match.
  ASSERT_GE(bytes.size(), 10u);
  EXPECT_EQ(bytes[3] & (8 | 16), 0);
  for (const char* word : {"defs.h", "rm1.cg", "gull", "lantern", "zanto"})
    EXPECT_EQ(bytes.find(word), std::string::npos) << word;
  DecodedRecord back = DecodeRecord(bytes);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.record.text, text);
  EXPECT_EQ(back.record.source, "../defs.h");
  std::optional<Places> read = DecodePlaces(back.record.places, LinesOf(text));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->files, ThreeLines().files);
  EXPECT_EQ(read->lines, ThreeLines().lines);
  EXPECT_EQ(read->unknown, ThreeLines().unknown);
}

TEST(RecordFileTest, ARecordOfAnEarlierFormReadsWithItsSource) {
  DecodedRecord back = DecodeRecord(EarlierRecord("(= _gull 1)\n", "../src/rm1.cg"));
  EXPECT_EQ(back.error, "");
  EXPECT_EQ(back.record.text, "(= _gull 1)\n");
  EXPECT_EQ(back.record.source, "../src/rm1.cg");
  EXPECT_EQ(back.record.places, "");
  // Without a comment, the data must be a body.
  EXPECT_NE(DecodeRecord(Gzip("(= _gull 1)\n")).error, "");
}

TEST(RecordFileTest, PlacesThatDoNotFitTheirTextFailTheRecordsCheck) {
  const std::string text = "a\nb\nc";  // three lines, the last without a line feed
  EXPECT_EQ(LinesOf(text), 3u);
  EXPECT_EQ(LinesOf(""), 0u);
  EXPECT_EQ(LinesOf("a\n"), 1u);
  ASSERT_TRUE(DecodePlaces(EncodePlaces(ThreeLines()), 3));
  // The NULs that end the file names are written \000.
  const std::string_view bad[] = {
      "1 0 1\nrm1.cg\0001 1 2\n"sv,        // two lines of three
      "1 0 1\nrm1.cg\0001 1 4\n"sv,        // four lines of three
      "1 0 1\nrm1.cg\0002 1 3\n"sv,        // a file not listed
      "1 0 1\nrm1.cg\0001 -1 3\n"sv,       // a line before the first
      "1 2 1\nrm1.cg\0003\n2\n1 1 3\n"sv,  // unknown lines out of order
      "1 1 1\nrm1.cg\0004\n1 1 3\n"sv,     // an unknown line past the text
      "1 0 1\nrm1.cg\0001 1 3\nx"sv,       // something after the runs
      "1 0 1\nrm1.cg"sv,                   // cut short
      "x"sv,
  };
  ASSERT_TRUE(DecodePlaces("1 0 1\nrm1.cg\0001 1 3\n"sv, 3));  // each of them mended
  for (std::string_view places : bad) {
    std::string encoded(places);
    EXPECT_FALSE(DecodePlaces(encoded, 3)) << places;
    EXPECT_NE(DecodeRecord(EncodeRecord({text, "rm1.cg", encoded})).error, "") << places;
  }
}

TEST(RecordFileTest, AnyChangeToARecordIsFound) {
  const std::string bytes = EncodeRecord({"(= _gull 1)\n(= _score 2)\n", "rm1.cg"});
  EXPECT_NE(DecodeRecord(bytes.substr(0, bytes.size() - 1)).error, "");  // cut short
  EXPECT_NE(DecodeRecord(bytes + "x").error, "");                        // something after it
  EXPECT_NE(DecodeRecord("(= _gull 1)\n").error, "");                    // no gzip at all
  for (size_t at = 2; at < bytes.size(); ++at) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    EXPECT_NE(DecodeRecord(changed).error, "") << "a change at byte " << at;
  }
}

TEST(RecordFileTest, DataLongerThanItsBoundIsTooLarge) {
  const std::string text(5000, 'x');
  const std::string bytes = Gzip(text);
  EXPECT_EQ(Gunzip(bytes, 5000).data, text);  // exactly the bound
  EXPECT_EQ(Gunzip(bytes, 4999).error, "too large");
  EXPECT_TRUE(Gunzip(bytes, 4999).data.empty());
  EXPECT_EQ(DecodeRecord(EncodeRecord({text, "../rm1.cg"}), 1000).error, "too large");
  // A trailer that understates the length (as one of 4 GB plus a little
  // does, modulo 2^32) is found out while inflating.
  std::string understated = bytes;
  understated.replace(understated.size() - 4, 4, std::string("\x10\0\0\0", 4));
  EXPECT_EQ(Gunzip(understated, 1000).error, "too large");
  EXPECT_NE(Gunzip(understated, 5000).error, "");  // and fails its check within the bound

  JournalEntry entry{"rm1.vyr", {text, "../rm1.cg"}, text};
  EXPECT_TRUE(DecodeJournal(EncodeJournal(entry)));
  EXPECT_FALSE(DecodeJournal(EncodeJournal(entry), 9000));
  const std::string kept = EncodeKept({text, {text, "../rm1.cg"}, text});
  EXPECT_TRUE(DecodeKept(kept));
  std::string why;
  EXPECT_FALSE(DecodeKept(kept, 14000, &why));
  EXPECT_EQ(why, "it is too large");
  EXPECT_FALSE(DecodeKept(kept.substr(1), 16000, &why));
  EXPECT_EQ(why, "it fails its checks");
}

TEST(RecordFileTest, AJournalReadsBackAndOneFailingAnyCheckReadsAsNone) {
  const std::string places = EncodePlaces({{"../rm1.cg"}, {{1, 4}}, {}});
  JournalEntry entry{"rm1.vyr",  {"record\n", "../rm1.cg", places}, "merged\n", true,
                     "before\n", {"older\n", "../rm0.cg", places}};
  auto back = DecodeJournal(EncodeJournal(entry));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, entry.name);
  EXPECT_EQ(back->record.text, entry.record.text);
  EXPECT_EQ(back->record.source, entry.record.source);
  EXPECT_EQ(back->record.places, places);
  EXPECT_EQ(back->out, entry.out);
  EXPECT_TRUE(back->keeps);
  EXPECT_EQ(back->before, entry.before);
  EXPECT_EQ(back->beforeRecord.text, entry.beforeRecord.text);
  EXPECT_EQ(back->beforeRecord.source, entry.beforeRecord.source);
  EXPECT_EQ(back->beforeRecord.places, places);
  // The journal of the version before, its record's pieces its own.
  auto third = DecodeJournal(Gzip("zanto journal 3\n7 9 3 2 1 0 1\nrm1.vyr../rm1.cgrecabBB"));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->record.source, "../rm1.cg");
  EXPECT_EQ(third->record.text, "rec");
  EXPECT_EQ(third->out, "ab");
  EXPECT_EQ(third->before, "B");
  EXPECT_EQ(third->beforeRecord.text, "B");
  auto plain = DecodeJournal("zanto journal 1\n7 3 2\nrm1.vyrrecab");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->record.text, "rec");
  EXPECT_EQ(plain->out, "ab");
  const char* bad[] = {
      "zanto journal 1\n7 18446744073709551613 1\nrm1.vyr",  // lengths that overflow
      "zanto journal 1\n7 -3 1\nrm1.vyrab",                  // a negative length
      "zanto journal 1\n7 3 2\nrm1.vyrrecabc",               // a byte too many
      "zanto journal 1\n7 3 2\nrm1.vyrreca",                 // a byte too few
      "zanto journal 1\n7 3\nrm1.vyrrec",                    // a length missing
      "zanto journal 1\n2 0 0\n..",                          // a name that climbs out
      "zanto journal 1\n5 0 0\na/b.c",                       // a path, no name
      "zanto journal 1\n0 0 0\n",                            // no name
      "zanto journal 9\n0 0 0\n",                            // an unknown form
      "\x1f\x8b\x08 cut",                                    // a gzip member cut short
  };
  for (const char* text : bad) EXPECT_FALSE(DecodeJournal(text)) << text;
}

TEST(RecordFileTest, TheJournalOfARenameReadsBackAndNoOtherJournalIsTakenForIt) {
  const JournalMove move{"rm4.vyr", "rm5.vyr"};
  EXPECT_EQ(DecodeMoveJournal(EncodeMoveJournal(move)), move);
  // Neither form is read as the other: an update is never taken for a rename.
  EXPECT_FALSE(DecodeJournal(EncodeMoveJournal(move)));
  EXPECT_FALSE(DecodeMoveJournal(EncodeJournal({"rm4.vyr", {"a\n", "../rm4.cg"}, "a\n"})));
  const char* bad[] = {
      "zanto journal move 1\n7 7\nrm4.vyrrm5.vy",           // a byte too few
      "zanto journal move 1\n7 7\nrm4.vyrrm5.vyrr",         // a byte too many
      "zanto journal move 1\n7\nrm4.vyr",                   // a name missing
      "zanto journal move 1\n7 2\nrm4.vyr..",               // a name that climbs out
      "zanto journal move 1\n7 9\nrm4.vyrsub/a.vyr",        // a path, no name
      "zanto journal move 1\n7 0\nrm4.vyr",                 // no name
      "zanto journal move 1\n7 14\nrm4.vyr.zanto-journal",  // a name of ZANTO's own
      "zanto journal move 1\n6 7\n.zantorm5.vyr",           // the folder of kept copies
      "zanto journal move 9\n7 7\nrm4.vyrrm5.vyr",          // an unknown form
  };
  for (const char* text : bad) EXPECT_FALSE(DecodeMoveJournal(Gzip(text))) << text;
  // Only the gzip form is written, and only it is read.
  EXPECT_FALSE(DecodeMoveJournal("zanto journal move 1\n7 7\nrm4.vyrrm5.vyr"));
  EXPECT_TRUE(DecodeMoveJournal(Gzip("zanto journal move 1\n7 7\nrm4.vyrrm5.vyr")));
}

}  // namespace
