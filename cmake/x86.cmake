set(VK_TRIPLE i686-w64-mingw32)
set(VK_BITS 32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
