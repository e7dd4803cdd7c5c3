#include "bench/Figure.h"

#include <algorithm>
#include <cstdio>

#include "platform/Text.h"

void Print(Figure figure) {
    auto& samples = figure.samples;
    std::ranges::sort(samples, {}, &Sample::value);
    const Sample& median = samples.at(samples.size() / 2);

    std::printf("%s\n", figure.title);
    std::printf("  %.3f%s, limit %.2f%s: %s\n", median.value, figure.unit, figure.limit, figure.unit,
                median.value <= figure.limit ? "met" : "MISSED");
    std::printf("  median of %zu from %.3f to %.3f; %s\n\n", samples.size(), samples.front().value,
                samples.back().value, ToAnsi(median.basis).c_str());
    std::fflush(stdout);
}
