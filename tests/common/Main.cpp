#include <gmock/gmock.h>
#include <ole2.h>

// Every test runs as a frame's code does: on a thread that is an OLE apartment.
int main(int count, char** arguments) {
    testing::InitGoogleMock(&count, arguments);
    if (FAILED(OleInitialize(nullptr))) return 1;
    const int result = RUN_ALL_TESTS();
    OleUninitialize();
    return result;
}
