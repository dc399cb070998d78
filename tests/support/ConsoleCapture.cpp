/*
 * Captures standard error from construction to finish(). On Windows the process handle is pointed
 * at a freshly truncated console.bin, and finish() puts the old handle back and reads the file.
 * Elsewhere GoogleTest's capture does the work.
 */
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

ConsoleCapture::ConsoleCapture() {
#ifdef _WIN32
    previous_ = GetStdHandle(STD_ERROR_HANDLE);
    file_ = CreateFileA("console.bin", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, file_);
#else
    ::testing::internal::CaptureStderr();
#endif
}

ConsoleCapture::~ConsoleCapture() {
    // Ends a capture that finish() never ended, so a test that leaves early still gets standard
    // error back.
    if (capturing_) finish();
}

std::string ConsoleCapture::finish() {
    capturing_ = false;
#ifdef _WIN32
    // The old handle goes back before the file's handle is closed, so nothing writes to a closed
    // handle meanwhile.
    SetStdHandle(STD_ERROR_HANDLE, previous_);
    CloseHandle(file_);
    std::ifstream in("console.bin", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#else
    return ::testing::internal::GetCapturedStderr();
#endif
}

std::int32_t imorvexWithConsole(std::string& console) {
    ConsoleCapture capture;
    const std::int32_t status = IMORVEX(4, 0);
    console = capture.finish();
    return status;
}

}  // namespace morvex::testing
