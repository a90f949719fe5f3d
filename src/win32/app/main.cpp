/*
 * Hands the process over to runProgram, whose result becomes the exit code.
 */
#include "program.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return kachirin::win32::runProgram();
}
