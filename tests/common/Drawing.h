#pragma once

#include <string>
#include <vector>

#include "platform/ComPtr.h"

// What a control draws, recorded stroke by stroke.
struct Drawing {
    static constexpr SIZE kSize{600, 300};

    struct Text {
        std::wstring text;
        POINT origin;
        bool bold;
    };
    struct Line {
        std::vector<POINT> points;
        COLORREF color;
    };
    struct Disc {
        RECT area;
        COLORREF color;
    };

    explicit Drawing(const ComPtr<IUnknown>& control, SIZE size = kSize);

    std::vector<std::wstring> Texts() const;
    std::vector<std::wstring> BoldTexts() const;

    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Disc> discs;
};
