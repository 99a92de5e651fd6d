/*
 * Passes the command line to RunBackend and returns its result as exit status.
 */
#include "cupsbackend/Backend.h"

int main(int argc, char* argv[])
{
    return Corvanta::CupsBackend::RunBackend(argc, argv);
}
