// Entry point of Paperlynx Viewer.
#include "mainwindow/zomain.h"

int main(int argc, char *argv[])
{
    ZoMain program;
    return program.run(argc, argv);
}
