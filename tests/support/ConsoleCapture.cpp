#include "support/ConsoleCapture.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include "morvex/morvex.h"

namespace morvex::testing {

std::int32_t imorvexWithConsole(std::string& console) {
#ifdef _WIN32
    const HANDLE previous = GetStdHandle(STD_ERROR_HANDLE);
    const HANDLE file = CreateFileA("console.bin", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, file);
    const std::int32_t status = IMORVEX(4, 0);
    SetStdHandle(STD_ERROR_HANDLE, previous);
    CloseHandle(file);
    std::ifstream in("console.bin", std::ios::binary);
    console.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#else
    ::testing::internal::CaptureStderr();
    const std::int32_t status = IMORVEX(4, 0);
    console = ::testing::internal::GetCapturedStderr();
#endif
    return status;
}

}  // namespace morvex::testing
