/*
 * Passes the command line to runHost and returns its status.
 */
#include "app/host.h"

int main(int argc, char** argv) {
    return pelmora::runHost(argc, argv);
}
