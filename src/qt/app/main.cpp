#include "program.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
    int code = 1;
    {
        kachirin::app::Program program(argc, argv);
        if (program.start())
            code = program.exec();
    }
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build checks for leaks here, once the program's objects are
    // gone and while Qt's global objects and threads still stand: at exit Qt's
    // threads are still being taken down, and the check then now and then
    // counts the data of one on its way out as a leak.
    __lsan_do_leak_check();
#endif
    return code;
}
