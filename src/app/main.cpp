/*
 * Runs exec() only after start() succeeds; a failed start exits with 1.
 */
#include "program.h"

int main(int argc, char** argv)
{
    kachirin::app::Program program(argc, argv);
    if (!program.start())
        return 1;
    return program.exec();
}
