#include "CommandLine.h"
#include "ConvertCommand.h"
#include "SystemLanguage.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv)
{
#ifndef _WIN32
    // A closed pipe or a file over its size limit fails the write that meets it, which is then
    // reported, instead of killing the run with a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const orbelin::Utf8Output output;
    return orbelin::runConvertCommand(orbelin::commandLineArguments(argc, argv), std::cout, std::cerr,
                                      orbelin::systemLanguage());
}
