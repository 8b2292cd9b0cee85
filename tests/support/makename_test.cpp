// Tests of the file-name helpers: how names come apart into directory, name
// and extension parts through both the buffer routines and the string ones,
// the chaining results, null sources, and MakeName.
#include "support/makename.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The expected parts of one file name. path must be a prefix of file and ext a suffix, since the
// test works out pointer positions from their lengths. The three need not add up to file: they may
// overlap or leave characters out.
struct Parts {
  const char* file;
  const char* path;
  const char* name;
  const char* ext;
};

// In these rows the path ends after the last backslash, slash or colon, and the name stops at the
// next dot. The extension starts at the first dot of the whole string, even inside the directory,
// but a leading ".." is stepped over: "...x" gives ".x".
const Parts kParts[] = {
    {"c:\\dir\\file.ext", "c:\\dir\\", "file", ".ext"},
    {"file", "", "file", ""},
    {"dir\\", "dir\\", "", ""},
    {"dir/sub/file.h", "dir/sub/", "file", ".h"},
    {"a.b.c", "", "a", ".b.c"},
    {"dir.x\\file", "dir.x\\", "file", ".x\\file"},
    {"..\\file.cg", "..\\", "file", ".cg"},
    {".\\file.cg", ".\\", "file", ".\\file.cg"},
    {".profile", "", "", ".profile"},
    {"c:", "c:", "", ""},
    {"c:x", "c:", "x", ""},
    {"", "", "", ""},
    {"\\root.cg", "\\", "root", ".cg"},
    {"..", "", "", ""},
    {"...x", "", "", ".x"},
    {"a:b/c\\d.e", "a:b/c\\", "d", ".e"},
};

/// What a copying routine wrote and where its result pointed, as an offset
/// from the start of the buffer.
struct Copy {
  std::string text;
  long offset;
};

/// Calls copy into a buffer exactly as long as the expected part and its
/// terminator, so that a write past the part is caught by the sanitizer.
Copy Copied(char* (*copy)(char*, const char*), const char* file, size_t expectedLength) {
  // Filled with X so that no terminator is there beforehand; the routine has to write its own.
  std::vector<char> buffer(expectedLength + 1, 'X');
  char* returned = copy(buffer.data(), file);
  // The pointer is turned into an offset here because the buffer is gone once the function
  // returns.
  return {std::string(buffer.data()), static_cast<long>(returned - buffer.data())};
}

TEST(MakeName, PartsOfFileNames) {
  for (const Parts& p : kParts) {
    SCOPED_TRACE(std::string("file name \"") + p.file + "\"");
    // These compare addresses, not text. For "dir/sub/file.h" the name starts at offset 8 and the
    // extension at 14 - 2 = 12. With no extension, ExtPtr points at the terminator.
    EXPECT_EQ(NamePtr(p.file), p.file + std::strlen(p.path));
    EXPECT_EQ(ExtPtr(p.file), p.file + std::strlen(p.file) - std::strlen(p.ext));

    struct Routine {
      char* (*chained)(char*, const char*);
      char* (*plain)(char*, const char*);
      const char* part;
    };
    // The End routines return the position of the terminator, so a further part can be written
    // from there; the plain ones return the start of the buffer. For "dir/sub/file.h" GetPathEnd
    // gives offset 8 and GetPath 0.
    const Routine routines[] = {
        {GetPathEnd, GetPath, p.path}, {GetNameEnd, GetName, p.name}, {GetExtEnd, GetExt, p.ext}};
    for (const Routine& r : routines) {
      long length = static_cast<long>(std::strlen(r.part));
      Copy chained = Copied(r.chained, p.file, std::strlen(r.part));
      EXPECT_EQ(chained.text, r.part);
      EXPECT_EQ(chained.offset, length);
      Copy plain = Copied(r.plain, p.file, std::strlen(r.part));
      EXPECT_EQ(plain.text, r.part);
      EXPECT_EQ(plain.offset, 0);
    }
    EXPECT_EQ(GetPath(std::string(p.file)), p.path);
    EXPECT_EQ(GetName(std::string(p.file)), p.name);
    EXPECT_EQ(GetExt(std::string(p.file)), p.ext);
  }
}

TEST(MakeName, NullSourcesGiveEmptyParts) {
  using Routine = char* (*)(char*, const char*);
  // The element type picks the buffer overloads, as some of these names also have a std::string
  // form.
  const Routine routines[] = {GetPath, GetName, GetExt, GetPathEnd, GetNameEnd, GetExtEnd};
  char buffer[4] = "XYZ";
  for (Routine routine : routines) {
    // Refilled for each routine; otherwise the terminator left by the one before would make the
    // check pass.
    std::memcpy(buffer, "XYZ", 4);
    EXPECT_EQ(routine(buffer, nullptr), buffer);
    EXPECT_STREQ(buffer, "");
  }
  std::memcpy(buffer, "XYZ", 4);
  EXPECT_EQ(MakeName(buffer, nullptr, nullptr, nullptr), buffer);
  EXPECT_STREQ(buffer, "");
}

TEST(MakeName, JoinsPathNameAndExtensionParts) {
  struct Case {
    const char* path;
    const char* name;
    const char* ext;
    const char* made;
  };
  // Each argument gives just its own part. "c:\\inc" without a closing separator has the directory
  // "c:\\", so inc is dropped, and "m.n.o" supplies ".n.o".
  const Case cases[] = {
      {"c:\\inc\\", "room.h", "room.h", "c:\\inc\\room.h"},
      {"c:\\inc", "room.h", "room.h", "c:\\room.h"},
      {"src/*.CG", "Rm12.CG", "Rm12.CG", "src/Rm12.CG"},
      {"a\\b.c", "x.y", "m.n.o", "a\\x.n.o"},
      {nullptr, "dir\\f.cg", nullptr, "f"},
      {"d:\\x\\", nullptr, ".h", "d:\\x\\.h"},
      {"*.cg", "a.b.cg", "a.b.cg", "a.b.cg"},
      {"*", ".hidden", ".hidden", ".hidden"},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(std::strlen(c.made) + 1, 'X');
    EXPECT_EQ(MakeName(buffer.data(), c.path, c.name, c.ext), buffer.data());
    EXPECT_STREQ(buffer.data(), c.made);
    // A std::string cannot be built from null, so null becomes empty here; both forms must then
    // make the same name.
    auto text = [](const char* s) { return std::string(s ? s : ""); };
    EXPECT_EQ(MakeName(text(c.path), text(c.name), text(c.ext)), c.made);
  }
}

TEST(MakeName, StringFormsHoldLongNamesWhole) {
  std::string dir(300, 'd');
  std::string name(200, 'n');
  std::string file = dir + "/" + name + ".ext";
  EXPECT_EQ(GetPath(file), dir + "/");
  EXPECT_EQ(GetName(file), name);
  EXPECT_EQ(GetExt(file), ".ext");
  // The same long file supplies directory and extension, while "x.y" gives just x and its ".y" is
  // dropped.
  EXPECT_EQ(MakeName(file, "x.y", file), dir + "/x.ext");
}

}  // namespace
