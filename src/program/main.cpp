/*
 * Hands the process to runProgram, whose result becomes the exit status.
 */
#include "program/run_program.h"

int main() {
    return vantric::runProgram();
}
