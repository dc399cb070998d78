// What the engine writes on the process's standard error, caught for a test.
#pragma once

#include <cstdint>
#include <string>

namespace morvex::testing {

// Catches standard error from construction to finish(), from every thread. On Windows the
// engine writes to the standard error handle itself, which GoogleTest's capture does not
// swap, so the handle is pointed at console.bin in the current directory for the time, as a
// host that wants the echo in a file does.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Ends the capture and returns the bytes caught.
    std::string finish();

private:
    bool capturing_ = true;
#ifdef _WIN32
    void* previous_ = nullptr;  // the HANDLEs, kept out of this header with windows.h
    void* file_ = nullptr;
#endif
};

// IMORVEX(4, 0) in the current directory, with what it writes on standard error.
std::int32_t imorvexWithConsole(std::string& console);

}  // namespace morvex::testing
