/*
 * Forwards the command line to InputServiceMain and returns its exit status.
 */
#include "inputd/InputServiceMain.h"

int main(int argc, char** argv)
{
    return clavora::InputServiceMain(argc, argv);
}
