#include <gmock/gmock.h>
#include <ole2.h>

#include <cstdio>

// Every test runs as a frame's code does: on a thread that is an OLE apartment.
int main(int count, char** arguments) {
    testing::InitGoogleMock(&count, arguments);
    if (FAILED(OleInitialize(nullptr))) return 1;
    const int result = RUN_ALL_TESTS();
    OleUninitialize();
    // CTest looks for this line: a program that died on its way here may still have exited 0. It comes only after the
    // apartment has closed, since the final releases of whatever the apartment still holds run in there.
    if (result == 0 && !GTEST_FLAG_GET(list_tests)) std::puts(VK_TESTS_ENDED);
    return result;
}
