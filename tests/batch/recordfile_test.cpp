// The gzip form of records and the journal: what is written reads back
// exactly, zcat's way, and any change or malformed length is found.
#include "batch/recordfile.h"

#include <gtest/gtest.h>

#include <string>

#include "batch/kept.h"

namespace {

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
  const std::string bytes = EncodeRecord({text, "../rm1.cg"});
  EXPECT_EQ(Gunzip(bytes, 5000).data, text);  // exactly the bound
  EXPECT_EQ(Gunzip(bytes, 4999).error, "too large");
  EXPECT_TRUE(Gunzip(bytes, 4999).data.empty());
  EXPECT_EQ(DecodeRecord(bytes, 1000).error, "too large");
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
  JournalEntry entry{"rm1.vyr", {"record\n", "../rm1.cg"}, "merged\n"};
  auto back = DecodeJournal(EncodeJournal(entry));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, entry.name);
  EXPECT_EQ(back->record.text, entry.record.text);
  EXPECT_EQ(back->record.source, entry.record.source);
  EXPECT_EQ(back->out, entry.out);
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

}  // namespace
