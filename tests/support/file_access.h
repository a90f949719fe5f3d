#pragma once

#include <QString>

namespace kachirin::testing {

// Makes file permission bits count for the calling thread even as root, by
// dropping the capabilities that override them from its effective set; they
// come back when the object goes. Anyone else is bound by the bits anyway.
class FileAccess {
public:
    FileAccess();
    ~FileAccess();
    FileAccess(const FileAccess&) = delete;
    FileAccess& operator=(const FileAccess&) = delete;

    // Whether unreadable files really cannot be read now.
    [[nodiscard]] bool bitsCount() const { return bitsCount_; }
    // False only for a file whose bits deny reading that can be read all the
    // same (no capability control here): a test of it would prove nothing.
    [[nodiscard]] bool honours(const QString& path) const;

private:
    bool dropped_ = false;
    bool bitsCount_ = false;
};

} // namespace kachirin::testing
