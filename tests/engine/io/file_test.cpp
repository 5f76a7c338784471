// Files and folders: encodings, the three error kinds, the atomic write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

#include "engine/io/Directory.h"
#include "engine/io/Encoding.h"
#include "engine/io/File.h"
#include "engine/io/FileSystemError.h"
#include "engine/io/IOExceptions.h"
#include "engine/io/Path.h"
#include "TempFolder.h"

using namespace Engine;
using Bytes = std::vector<uint8_t>;

namespace {

// Files, folders and paths are checked against a real temporary folder. WriteRaw and ReadRaw go
// through plain streams, so what File reads or writes is compared with exact bytes and not with
// its own work. The error tests turn each failure into the kind of exception a caller would catch.
// The atomic-write tests put an obstacle in the way and then check two things: the old content is
// still there, and no temporary file of the write stays behind. The path table works on text alone
// and needs no folder.
void WriteRaw(const String& path, const Bytes& bytes) {
    std::ofstream out(path.str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadRaw(const String& path) {
    std::ifstream in(path.str(), std::ios::binary);
    // The stream-buffer iterators take every byte as it is; ordinary formatted reading would skip
    // white space.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The length runs to the first zero byte and leaves the terminator out, so text holding zeros must
// be given as a byte list.
Bytes Utf8(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }

} // namespace

using FileTest = TempFolderTest;

TEST_F(FileTest, ByteOrderMarksSelectTheEncoding) {
    // The text has an ASCII letter, a two-byte UTF-8 character and one beyond U+FFFF, which needs
    // a surrogate pair in UTF-16.
    const String text = "h\u00E9 \U0001F600";
    struct Case {
        const char* name;
        Bytes bytes;
        String expected;
    };
    // The UTF-32 little-endian mark begins with the UTF-16 one, FF FE, so the longer mark has to
    // be tried first. In the pair case the bytes 3D D8 00 DE are the units D83D and DE00, which
    // combine to U+1F600. Broken input becomes U+FFFD and reading goes on after it. The expected
    // text with zero bytes needs an explicit length, or it would end at the first of them.
    const Case cases[] = {
        {"utf8 with mark", {0xEF, 0xBB, 0xBF, 'h', 'i'}, "hi"},
        {"utf8 without mark", Utf8("h\u00E9llo"), "h\u00E9llo"},
        {"utf16 le", {0xFF, 0xFE, 'h', 0, 0xE9, 0}, "h\u00E9"},
        {"utf16 be", {0xFE, 0xFF, 0, 'h', 0, 0xE9}, "h\u00E9"},
        {"utf16 le pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, "\U0001F600"},
        {"utf32 le", {0xFF, 0xFE, 0, 0, 'h', 0, 0, 0, 0x00, 0xF6, 0x01, 0x00}, "h\U0001F600"},
        {"utf32 be", {0, 0, 0xFE, 0xFF, 0, 0, 0, 'h', 0x00, 0x01, 0xF6, 0x00}, "h\U0001F600"},
        {"mark only", {0xEF, 0xBB, 0xBF}, ""},
        {"empty", {}, ""},
        {"invalid utf8", {'a', 0xFF, 'b'}, "a\uFFFDb"},
        {"lone utf16 surrogate", {0xFF, 0xFE, 0x3D, 0xD8, 'x', 0}, "\uFFFDx"},
        {"utf16 without mark reads as utf8", {'h', 0, 'i', 0}, String("h\0i\0", 4)},
        {"encoded utf16 le", Encoding::Encode(text, TextEncoding::UTF16LE, true), text},
        {"encoded utf16 be", Encoding::Encode(text, TextEncoding::UTF16BE, true), text},
        {"encoded utf32 le", Encoding::Encode(text, TextEncoding::UTF32LE, true), text},
        {"encoded utf32 be", Encoding::Encode(text, TextEncoding::UTF32BE, true), text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String path = At("file.txt");
        WriteRaw(path, c.bytes);
        EXPECT_EQ(File::ReadAllText(path), c.expected);
    }
}

TEST_F(FileTest, WritesUtf8WithoutMark) {
    String path = At("out.txt");
    File::WriteAllText(path, "h\u00E9");
    // U+00E9 is C3 A9 in UTF-8, and no EF BB BF comes before it.
    EXPECT_EQ(ReadRaw(path), (Bytes{'h', 0xC3, 0xA9}));
    File::WriteAllText(path, "x");  // truncates
    EXPECT_EQ(ReadRaw(path), (Bytes{'x'}));
    File::WriteAllBytes(path, {1, 2, 3});
    EXPECT_EQ(File::ReadAllBytes(path), (Bytes{1, 2, 3}));
}

TEST_F(FileTest, ErrorKindsStayApart) {
    // The cases share these two: a folder where a file is wanted and a file where a folder is
    // wanted.
    Directory::CreateDirectory(At("folder"));
    File::WriteAllText(At("plain"), "x");
    // Each kind is its own type: none is caught as another.
    auto kind = [](auto&& call) -> std::string {
        // IOException is the base of both not-found types, so its handler must come last or it
        // would catch them first.
        try {
            call();
            return "none";
        } catch (const DirectoryNotFoundException&) {
            return "folder missing";
        } catch (const FileNotFoundException&) {
            return "file missing";
        } catch (const UnauthorizedAccessException&) {
            return "access denied";
        } catch (const IOException&) {
            return "io";
        }
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* expected;
    };
    // Deleting a file that is not there is no error, but a missing folder on the way to it is. A
    // plain file in the middle of a path counts as a missing folder. The last two cases hand an
    // error number straight to the translation, so they need neither a protected file nor a full
    // disk.
    const Case cases[] = {
        {"read in missing folder", [&] { File::ReadAllText(At("nowhere/a.txt")); }, "folder missing"},
        {"read missing file", [&] { File::ReadAllText(At("folder/a.txt")); }, "file missing"},
        {"read a folder", [&] { File::ReadAllText(At("folder")); }, "access denied"},
        {"read below a file", [&] { File::ReadAllText(At("plain/a.txt")); }, "folder missing"},
        {"write in missing folder", [&] { File::WriteAllText(At("nowhere/a.txt"), "x"); }, "folder missing"},
        {"write over a folder", [&] { File::WriteAllText(At("folder"), "x"); }, "access denied"},
        {"delete missing file", [&] { File::Delete(At("folder/a.txt")); }, "none"},
        {"delete in missing folder", [&] { File::Delete(At("nowhere/a.txt")); }, "folder missing"},
        {"delete a folder as a file", [&] { File::Delete(At("folder")); }, "access denied"},
        {"list missing folder", [&] { Directory::GetFiles(At("nowhere")); }, "folder missing"},
        {"delete missing folder", [&] { Directory::Delete(At("nowhere")); }, "folder missing"},
        {"create folder over a file", [&] { Directory::CreateDirectory(At("plain")); }, "io"},
        {"denied by the system", [&] { IoDetail::ThrowForErrno(EACCES, At("x"), false); }, "access denied"},
        {"disk full", [&] { IoDetail::ThrowForErrno(ENOSPC, At("x"), false); }, "io"},
    };
    for (const auto& c : cases) EXPECT_EQ(kind(c.call), c.expected) << c.name;

    // A default String is null, which is a different error from an empty path.
    EXPECT_THROW(File::ReadAllText(String()), ArgumentNullException);
    EXPECT_THROW(File::ReadAllText(""), ArgumentException);
    // Code that catches IOException does not catch a denied access; a caller who wants both needs
    // two handlers.
    static_assert(!std::is_base_of_v<IOException, UnauthorizedAccessException>);
    static_assert(std::is_base_of_v<IOException, DirectoryNotFoundException>);
    static_assert(std::is_base_of_v<IOException, FileNotFoundException>);
}

TEST_F(FileTest, MessagesNameThePath) {
    try {
        File::ReadAllText(At("folder-less/a.txt"));
        // Without this the test would pass silently if no exception came, as the message is only
        // checked in the handler.
        FAIL();
    } catch (const DirectoryNotFoundException& e) {
        EXPECT_EQ(e.Message(), String("Could not find a part of the path '") + At("folder-less/a.txt") + "'.");
    }
    try {
        File::ReadAllText(At("a.txt"));
        FAIL();
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.Message(), String("Could not find file '") + At("a.txt") + "'.");
    }
}

TEST_F(FileTest, AtomicWriteReplacesTheFile) {
    String path = At("save.json");
    File::WriteAllText(path, "old");
    File::WriteAllTextAtomic(path, "new \u00E9");
    EXPECT_EQ(File::ReadAllText(path), String("new \u00E9"));
    // The temporary file must be gone after a successful write too.
    EXPECT_FALSE(File::Exists(File::TemporaryPathFor(path)));
    // The target need not exist beforehand.
    File::WriteAllTextAtomic(At("fresh.json"), "created");
    EXPECT_EQ(File::ReadAllText(At("fresh.json")), String("created"));
}

TEST_F(FileTest, FailedAtomicWriteLeavesTheOldFile_TemporaryPathOccupied) {
    String path = At("save.json");
    File::WriteAllText(path, "old");
    Directory::CreateDirectory(File::TemporaryPathFor(path));  // nothing can be written there
    // A folder in the place of the temporary file is reported as denied access, the same kind as
    // writing over a folder.
    EXPECT_THROW(File::WriteAllTextAtomic(path, "new"), UnauthorizedAccessException);
    EXPECT_EQ(File::ReadAllText(path), String("old"));
    EXPECT_TRUE(Directory::Exists(File::TemporaryPathFor(path)));  // not ours to remove
}

TEST_F(FileTest, FailedAtomicWriteLeavesTheOldFile_WriteFailsMidway) {
    String path = At("save.json");
    File::WriteAllText(path, "old content");
    // A file-size limit makes the write fail part-way, as a full disk does.
    struct Limit {
        rlimit saved{};
        sighandler_t handler;
        // Just the soft limit is lowered. The hard limit stays, which is what allows the
        // destructor to raise the soft one again without special rights.
        Limit() {
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            small.rlim_cur = 4;
            setrlimit(RLIMIT_FSIZE, &small);
            // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
            // signal ignored the write call returns an error instead, and that error is what the
            // test is after.
            handler = signal(SIGXFSZ, SIG_IGN);
        }
        ~Limit() {
            setrlimit(RLIMIT_FSIZE, &saved);
            signal(SIGXFSZ, handler);
        }
    };
    bool threw = false;
    {
        // The limit covers the whole process, so it is kept to this block; the checks below and
        // the test's own output run without it.
        Limit limit;
        try {
            // 1000 bytes against a limit of 4 cannot be written in full.
            File::WriteAllTextAtomic(path, String(std::string(1000, 'n')));
        } catch (const IOException&) {
            threw = true;
        }
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(File::ReadAllText(path), String("old content"));
    // A write that fails midway has already created its temporary file and must remove it.
    EXPECT_FALSE(File::Exists(File::TemporaryPathFor(path)));
}

TEST_F(FileTest, FailedAtomicWriteOverAFolderChangesNothing) {
    // The inner folder shows whether the target was emptied or replaced on the way to the error.
    Directory::CreateDirectory(At("target/inner"));
    EXPECT_THROW(File::WriteAllTextAtomic(At("target"), "x"), UnauthorizedAccessException);
    EXPECT_TRUE(Directory::Exists(At("target/inner")));
    EXPECT_FALSE(File::Exists(File::TemporaryPathFor(At("target"))));
}

TEST_F(FileTest, FoldersCreateListAndDelete) {
    EXPECT_FALSE(Directory::Exists(At("a")));
    Directory::CreateDirectory(At("a/b/c"));
    Directory::CreateDirectory(At("a/b/c"));  // existing is fine
    EXPECT_TRUE(Directory::Exists(At("a/b/c")));
    // A folder is not a file, even though something exists at that path.
    EXPECT_FALSE(File::Exists(At("a/b")));
    File::WriteAllText(At("a/one.json"), "1");
    File::WriteAllText(At("a/two.txt"), "2");
    std::vector<String> files = Directory::GetFiles(At("a"));
    // Sorting keeps the test independent of the order in which the system lists a folder.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<String>{At("a/one.json"), At("a/two.txt")}));  // no subfolder
    EXPECT_TRUE(File::Exists(At("a/one.json")));
    // Without the second argument a folder that has content is refused; passing true removes the
    // content with it.
    EXPECT_THROW(Directory::Delete(At("a")), IOException);  // not empty
    Directory::Delete(At("a"), true);
    EXPECT_FALSE(Directory::Exists(At("a")));
    // A null or empty path simply does not exist here, whereas reading from one throws.
    EXPECT_FALSE(Directory::Exists(String()));
    EXPECT_FALSE(File::Exists(""));
}

TEST(PathText, Table) {
    EXPECT_EQ(Path::Combine("/saves", "a.json"), String("/saves/a.json"));
    EXPECT_EQ(Path::Combine("/saves/", "a.json"), String("/saves/a.json"));
    // A second part that is absolute replaces the first altogether.
    EXPECT_EQ(Path::Combine("/saves", "/abs"), String("/abs"));
    EXPECT_EQ(Path::Combine("", "a"), String("a"));
    EXPECT_EQ(Path::Combine("a", "b", "c"), String("a/b/c"));
    EXPECT_THROW(Path::Combine(String(), "a"), ArgumentNullException);
    EXPECT_EQ(Path::GetFileName("/x/y/save.v2.json"), String("save.v2.json"));
    // Only the last dot starts the extension, so "save.v2.json" keeps its ".v2".
    EXPECT_EQ(Path::GetFileNameWithoutExtension("/x/y/save.v2.json"), String("save.v2"));
    EXPECT_EQ(Path::GetFileNameWithoutExtension("noext"), String("noext"));
    EXPECT_EQ(Path::GetExtension("/x/a.json"), String(".json"));
    // A dot in a folder's name does not count as an extension of the file.
    EXPECT_EQ(Path::GetExtension("/x.d/a"), String(""));
    EXPECT_EQ(Path::GetDirectoryName("/x/y/a.json"), String("/x/y"));
    EXPECT_EQ(Path::GetDirectoryName("/a"), String("/"));
    // The root has no parent and gives null, while a bare name gives an empty string, so callers
    // can tell the two apart.
    EXPECT_TRUE(Path::GetDirectoryName("/").IsNull());
    EXPECT_EQ(Path::GetDirectoryName("a"), String(""));
    EXPECT_TRUE(Path::GetFileName(String()).IsNull());
}
