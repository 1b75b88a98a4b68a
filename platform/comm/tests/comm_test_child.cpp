// Opens the COM port given as the only argument in this installation (HORALIS_ROOT from the environment)
// and answers through its exit status: 0 opened (and closed again), 3 refused, with the error on stdout.
#include <cstdlib>
#include <iostream>

#include "platform/comm/ComError.h"
#include "platform/comm/ComPort.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    comm::TComPort port;
    port.SetComNumber(std::atoi(argv[1]));
    try {
        port.Open();
    } catch (const comm::EComError& error) {
        std::cout << error.what() << std::endl;
        return 3;
    }
    port.Close();
    return 0;
}
