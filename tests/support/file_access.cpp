/*
 * Takes the two capabilities that override file permissions out of the calling thread's effective
 * set while the object lives, then raises them again. The permitted set is left alone, which is
 * what allows the return. Capabilities belong to a thread, so the object has to be destroyed on
 * the thread that made it.
 */
#include "file_access.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kachirin::testing {

namespace {

constexpr unsigned kOverrides = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);

bool effective(__user_cap_data_struct (&data)[2])
{
    // Pid 0 means the calling thread. Version 3 splits each set over two 32-bit words; both
    // capabilities lie in the first.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setEffective(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

FileAccess::FileAccess()
{
    __user_cap_data_struct data[2]{};
    if (!effective(data))
        return;
    if ((data[0].effective & kOverrides) == 0) {
        bitsCount_ = true;
        return;
    }
    data[0].effective &= ~kOverrides;
    dropped_ = setEffective(data);
    bitsCount_ = dropped_;
}

FileAccess::~FileAccess()
{
    __user_cap_data_struct data[2]{};
    if (dropped_ && effective(data)) {
        data[0].effective |= kOverrides & data[0].permitted;
        setEffective(data);
    }
}

bool FileAccess::honours(const QString& path) const
{
    const QFileInfo info(path);
    // A named pipe returns here, before an open that could block.
    if (!info.isFile() || (info.permissions() & QFile::ReadOwner) != 0)
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0)
        ::close(fd);
    return bitsCount_ && fd < 0;
}

} // namespace kachirin::testing
