#pragma once

#include <chrono>

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Of all threads of this process, in user and kernel mode. It advances in steps of 10 ms or more.
Milliseconds ProcessorTime();

// The bytes in use on all heaps of this process, which includes those of the C runtime, COM and MSXML.
size_t HeapInUse();
