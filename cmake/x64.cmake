set(VK_TRIPLE x86_64-w64-mingw32)
set(VK_BITS 64)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
