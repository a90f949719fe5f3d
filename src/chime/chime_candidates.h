#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace kachirin::chime {

// The folders a chime file is looked for in. Each front end fills them its
// own way; a folder left empty is passed over.
struct ChimeFolders {
    std::filesystem::path current; // the folder the program was started from
    std::filesystem::path program; // the folder of the program itself
    // The data folders, the user's own first; the file is looked for in their
    // "kachirin" subfolder.
    std::vector<std::filesystem::path> data;
};

// The folder under each data folder that holds the program's chime.
inline constexpr std::string_view kDataSubfolder = "kachirin";

// The paths to try for a sound file, in order: a bare name in the current
// folder, beside the program, then in each data folder; a name with a folder
// is taken as it stands. Empty for an empty name. Touches no file.
[[nodiscard]] std::vector<std::filesystem::path> chimeCandidates(const ChimeFolders& folders,
                                                                 const std::filesystem::path& fileName);

} // namespace kachirin::chime
