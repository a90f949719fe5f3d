/*
 * Only composes paths, so the order of the pushes is the search order and finding out which path
 * exists is left to the caller.
 */
#include "chime_candidates.h"

namespace kachirin::chime {

std::vector<std::filesystem::path> chimeCandidates(const ChimeFolders& folders,
                                                   const std::filesystem::path& fileName)
{
    if (fileName.empty())
        return {};
    if (fileName.has_parent_path() || fileName.has_root_path())
        return {fileName};
    std::vector<std::filesystem::path> candidates;
    for (const std::filesystem::path& folder : {folders.current, folders.program}) {
        // An empty folder joined with the name would give the bare name, which the system resolves
        // against the process's working folder.
        if (!folder.empty())
            candidates.push_back(folder / fileName);
    }
    for (const std::filesystem::path& folder : folders.data) {
        if (!folder.empty())
            candidates.push_back(folder / kDataSubfolder / fileName);
    }
    return candidates;
}

} // namespace kachirin::chime
