#pragma once

#include <string>
#include <vector>

#include "tests/faults/FaultRun.h"

// Turns a sound input into the one that the DTM gets.
class Spoiler {
public:
    virtual std::wstring Spoil(std::wstring document) = 0;
    virtual std::vector<BYTE> Spoil(std::vector<BYTE> stream) = 0;

protected:
    ~Spoiler() = default;
};

// Makes one to three random changes. Most changes to a document keep it well formed, so that they get past the parser.
class Mutator final : public Spoiler {
public:
    std::wstring Spoil(std::wstring document) override;
    std::vector<BYTE> Spoil(std::vector<BYTE> stream) override;

    // What was made last, for the report of a failure.
    std::string LastInput() const;

private:
    void ChangeOnce(std::wstring& document);
    void ChangeOnce(std::vector<BYTE>& stream);
    std::wstring OddValue(std::wstring value);
    size_t PlaceIn(const std::vector<BYTE>& stream);
    template <class Sequence>
    void Rearrange(Sequence& sequence, size_t place);

    Dice m_dice;
    std::wstring m_last;
};
