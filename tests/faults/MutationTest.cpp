// Spoilt input at every intake of the DTM.

#include <set>

#include "support/xml/XmlDocument.h"
#include "tests/faults/Intakes.h"

using namespace testing;

namespace {

constexpr int kShortRunDivisor = 50;

class Mutations : public TestWithParam<Intake> {
protected:
    const Intake& intake = GetParam();
    Mutator mutator;

    // Whether the input was accepted.
    bool Try() {
        if (!m_dtm || m_dtm->State() > intake.state) m_dtm.emplace();
        Subject& dtm = *m_dtm;
        dtm.AdvanceTo(intake.state);
        if (intake.state >= dsCONFIGURED && dtm.IsDirty()) dtm.Save();
        dtm.frame->calls.clear();
        dtm.channel->log.clear();

        const ParameterValues before = dtm.Values();
        const bool dirty = dtm.IsDirty();
        if (intake.offer(dtm, mutator)) {
            ExpectSavesAndLoads(dtm);
            return true;
        }
        EXPECT_THAT(Differences(before, dtm.Values()), IsEmpty());
        EXPECT_EQ(dtm.IsDirty(), dirty);
        EXPECT_EQ(dtm.State(), intake.state);
        return false;
    }

private:
    void ExpectSavesAndLoads(Subject& dtm) {
        dtm.AdvanceTo(dsCONFIGURED);
        const std::vector<BYTE> image = dtm.Save();
        if (!m_loadedImages.insert(std::hash<std::string>()({image.begin(), image.end()})).second) return;

        Subject loaded;
        loaded.Load(image);
        Bstr document;
        const bool described = dtm.As<IDtmParameter>()->GetParameters(nullptr, document.Receive()) == S_OK;
        EXPECT_TRUE(!described || LoadXmlString(document.Text())) << "the parameter document does not parse";

        EXPECT_TRUE(described);
        EXPECT_THAT(Differences(dtm.StoredValues(), loaded.StoredValues()), IsEmpty());
    }

    std::optional<Subject> m_dtm;
    std::set<size_t> m_loadedImages;
};

INSTANTIATE_TEST_SUITE_P(Of, Mutations, ValuesIn(Intakes().begin(), Intakes().end()), PrintToStringParamName());

TEST_P(Mutations, AreRefusedWithoutATraceOrAcceptedForGood) {
    const int count = IsLongRun() ? intake.mutations : intake.mutations / kShortRunDivisor;
    int accepted = 0;
    for (int number = 1; number <= count; ++number) {
        const Case named("mutation " + std::to_string(number));
        EXPECT_EQ(THROWN_BY(accepted += Try()), S_OK);
        ASSERT_FALSE(HasFailure()) << "with the input " << mutator.LastInput();
    }
    ReportFigures(std::to_string(count) + " mutations, " + std::to_string(accepted) + " accepted");
}

}  // namespace
