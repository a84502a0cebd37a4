#include "ConvertCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    return orbelin::runConvertCommand({argv + 1, argv + argc}, std::cout, std::cerr);
}
