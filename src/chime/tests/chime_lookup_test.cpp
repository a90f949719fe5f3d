/*
 * Checks the two halves of the lookup separately. Reading runs against a fake file in memory that
 * can give short reads or fail midway, while finding runs against real files and folders below the
 * test's temporary directory, because it asks the file system what is a regular file.
 */
#include "chime/chime_lookup.h"
#include "chime/wav_clip.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using kachirin::chime::ChimeFolders;
using kachirin::chime::findChime;
using kachirin::chime::kMaxWavBytes;
using kachirin::chime::readSmallFile;

namespace {

// A file of these bytes as a system hands it out: at most `chunk` bytes a
// read, and a failure once `failAt` bytes have been read.
struct FakeFile {
    std::string bytes;
    std::size_t chunk = 1024;
    // The default is larger than any position, so the read never fails.
    std::size_t failAt = std::string::npos;
    std::size_t at = 0;
    // Counts the calls, also those that give nothing, so that a size refused outright can be told
    // from a read that found no bytes.
    int reads = 0;

    std::size_t read(std::uint8_t* into, std::size_t size)
    {
        ++reads;
        // Tested only on entry, so a read may run past failAt: with chunk 2 and failAt 3, two
        // reads give four bytes, "chim", and the third fails.
        if (at >= failAt)
            return 0;
        // At the end of the bytes this is 0, which the reader takes as the end of the file.
        const std::size_t count = std::min({size, chunk, bytes.size() - at});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), count, into);
        at += count;
        return count;
    }
};

TEST(ChimeLookup, ReadsTheWholeOfASmallRegularFile)
{
    // The announced size and the real content vary independently. With size 8 and "chime", the
    // first read gives 5 bytes and the second 0, so the result is cut to 5; with size 3 only three
    // bytes are asked for.
    const struct {
        const char* name;
        std::optional<std::uintmax_t> regularSize;
        FakeFile file;
        std::string read;
        bool reads; // whether the file is read at all
    } cases[] = {
        {"in one read", 5, {"chime"}, "chime", true},
        {"in reads of two bytes", 5, {"chime", 2}, "chime", true},
        {"shorter than its size: what is there", 8, {"chime"}, "chime", true},
        {"longer than its size: its size", 3, {"chime"}, "chi", true},
        {"a failure: what was read before it", 5, {"chime", 2, 3}, "chim", true},
        {"no regular file", std::nullopt, {"chime"}, "", false},
        {"empty", 0, {""}, "", false},
        {"larger than any chime", kMaxWavBytes + 1, {"chime"}, "", false},
        {"as large as a chime may be", kMaxWavBytes, {"chime"}, "chime", true},
    };
    // Copied, since reading moves the file's position and count and the table is const.
    for (auto one : cases) {
        const std::vector<std::uint8_t> bytes =
            readSmallFile(one.regularSize,
                          [&one](std::uint8_t* into, std::size_t size) { return one.file.read(into, size); });
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), one.read) << one.name;
        EXPECT_EQ(one.file.reads > 0, one.reads) << one.name;
    }
}

TEST(ChimeLookup, FindsTheFirstRegularFileOfTheCandidates)
{
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "chime_lookup_test";
    // Clears what an interrupted earlier run may have left.
    std::filesystem::remove_all(root);
    for (const char* folder : {"cwd", "program", "data/kachirin"})
        std::filesystem::create_directories(root / folder);
    // The data folder is given without its "kachirin" subfolder, which the lookup adds itself.
    const ChimeFolders folders{root / "cwd", root / "program", {root / "data"}};
    const struct {
        const char* name;
        std::vector<const char*> holders; // where a file of that name is
        std::vector<const char*> folders; // where a folder of that name is
        const char* found;                // nullptr: none
    } cases[] = {
        {"the current folder first", {"cwd", "program", "data/kachirin"}, {}, "cwd"},
        {"then the program's", {"program", "data/kachirin"}, {}, "program"},
        {"then the data folder's", {"data/kachirin"}, {}, "data/kachirin"},
        {"a folder of that name is passed over", {"data/kachirin"}, {"cwd"}, "data/kachirin"},
        {"nowhere", {}, {}, nullptr},
    };
    for (const auto& one : cases) {
        // Each case starts without any Chime.wav; remove_all takes away a file and a folder alike.
        for (const char* folder : {"cwd", "program", "data/kachirin"})
            std::filesystem::remove_all(root / folder / "Chime.wav");
        for (const char* folder : one.holders)
            std::ofstream(root / folder / "Chime.wav") << "x";
        // Such a folder exists under the right name but is no regular file, so the search must go
        // on past it.
        for (const char* folder : one.folders)
            std::filesystem::create_directory(root / folder / "Chime.wav");
        const auto found = findChime(folders, "Chime.wav");
        // Stops the test on a mismatch, since a nullptr in one.found could not be joined to a path
        // below.
        ASSERT_EQ(found.has_value(), one.found != nullptr) << one.name;
        if (found) {
            EXPECT_EQ(found->path, root / one.found / "Chime.wav") << one.name;
        }
    }
    std::filesystem::remove_all(root);
}

} // namespace
