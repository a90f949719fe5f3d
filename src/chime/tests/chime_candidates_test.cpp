/*
 * Compares whole candidate lists, so a wrong order, a missing path and an extra one all fail. The
 * paths are only composed, never looked up, so none of these folders has to exist.
 */
#include "chime/chime_candidates.h"

#include <gtest/gtest.h>

using kachirin::chime::chimeCandidates;
using kachirin::chime::ChimeFolders;
using Paths = std::vector<std::filesystem::path>;

namespace {

TEST(ChimeCandidates, FollowTheFoldersInOrder)
{
    // The five folders all differ, so two of them swapped in the result would show.
    const ChimeFolders all{
        "/cwd", "/opt/kachirin/bin", {"/home/u/.local/share", "/usr/local/share", "/usr/share"}};
    // Each row gives the folders, the name asked for and the complete list expected; an empty list
    // means there is nothing to try.
    const struct {
        const char* name;
        ChimeFolders folders;
        std::filesystem::path file;
        Paths expected;
    } cases[] = {
        {"current, program, then the data folders, the user's first",
         all,
         "Chime.wav",
         {"/cwd/Chime.wav", "/opt/kachirin/bin/Chime.wav", "/home/u/.local/share/kachirin/Chime.wav",
          "/usr/local/share/kachirin/Chime.wav", "/usr/share/kachirin/Chime.wav"}},
        {"empty folders are passed over",
         {"", "/bin", {"", "/usr/share"}},
         "Chime.wav",
         {"/bin/Chime.wav", "/usr/share/kachirin/Chime.wav"}},
        {"no folders at all", {}, "Chime.wav", {}},
        {"a name with a folder is taken as it stands", all, "sounds/Chime.wav", {"sounds/Chime.wav"}},
        {"an absolute name is taken as it stands", all, "/tmp/x.wav", {"/tmp/x.wav"}},
        {"an empty name has no candidate", all, "", {}},
    };
    // EXPECT_EQ goes on after a failure, and the row's name tells which one failed.
    for (const auto& one : cases)
        EXPECT_EQ(chimeCandidates(one.folders, one.file), one.expected) << one.name;
}

} // namespace
