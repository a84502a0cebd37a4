#include "CommandLine.h"
#include "ConvertCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    const orbelin::Utf8Output output;
    return orbelin::runConvertCommand(orbelin::commandLineArguments(argc, argv), std::cout, std::cerr);
}
