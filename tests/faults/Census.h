#pragma once

#include <string>

// What this process holds. The system's own counters of handles and of GDI and USER objects are always zero under Wine,
// so those are counted one by one.
struct Census {
    static Census Take();

    Census Less(const Census& other, long times = 1) const;
    // Whether any count is lower than the other's.
    bool AnyBelow(const Census& other) const;
    std::string Text() const;

    long handles = 0;
    long pipes = 0;  // among the handles
    long threads = 0;
    long gdiObjects = 0;   // an icon or a cursor shows here, by its bitmaps
    long userObjects = 0;  // windows and menus
    long heapBlocks = 0;
    long heapBytes = 0;
};
