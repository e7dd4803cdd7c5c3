// A document type declaration can make a parser read files. Wine's does not, so what is checked here is that no such
// document gets as far as the parser: it would accept every one of them.

#include "support/xml/XmlDocument.h"
#include "tests/faults/Intakes.h"

namespace {

constexpr const wchar_t* kPrologues[] = {
    LR"(<!DOCTYPE FDT SYSTEM "file:///C:/windows/win.ini">)",
    LR"(<!DOCTYPE FDT [<!ENTITY % outside SYSTEM "file:///C:/windows/win.ini"> %outside;]>)",
    LR"(<!-- <FDT> --><?note <FDT> ?> <!DOCTYPE FDT [<!ENTITY outside SYSTEM "file:///C:/windows/win.ini">]>)",
};

class PrologueInserter final : public Spoiler {
public:
    explicit PrologueInserter(const wchar_t* prologue) : m_prologue(prologue) {}

    std::wstring Spoil(std::wstring document) override {
        document.insert(document.starts_with(L"<?xml") ? document.find(L"?>") + 2 : 0, m_prologue);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        CreateXmlDocument()->loadXML(Bstr(document), &loaded);
        EXPECT_TRUE(loaded) << "the parser itself refuses " << ToAnsi(document);
        inserted = true;
        return document;
    }
    std::vector<BYTE> Spoil(std::vector<BYTE> stream) override { return stream; }

    bool inserted = false;

private:
    const wchar_t* m_prologue;
};

TEST(DocumentType, IsRefusedAtEveryIntake) {
    for (const Intake& intake : Intakes()) {
        const Case named(intake.name);
        Subject dtm;
        for (const wchar_t* prologue : kPrologues) {
            dtm.AdvanceTo(intake.state);
            PrologueInserter inserter(prologue);
            const bool accepted = intake.offer(dtm, inserter);
            if (!inserter.inserted) break;
            // A link that is being closed goes whatever the answer.
            EXPECT_TRUE(!accepted || dtm.State() == dsCOMMUNICATIONSET) << ToAnsi(prologue);
        }
    }
}

}  // namespace
