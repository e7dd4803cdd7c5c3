#include "parameters/ParameterBlock.h"

#include "support/StreamRecords.h"
#include "support/VariantConversion.h"

namespace {

constexpr int kLegacyValues = 3;

// What is read from, written to and transferred with the device is the positioner's.
constexpr ULONG kDecidedByTheTable = PARAM_DEVICE_READ | PARAM_DEVICE_WRITE | PARAM_TRANSFER;
// What may be edited and what applies at present depended on the user and the relations of whoever saved the data set,
// and must not bind whoever loads it.
constexpr ULONG kDecidedBySetUp = PARAM_OFFLINE_WRITE | PARAM_INVALID | PARAM_UNDECIDED;

StoredParameter ReadRecord(IStream* stream, ParameterBlockFormat format) {
    StoredParameter record{};
    record.id = VariantToULong(ReadExtendedVariantRecord(stream));
    record.value = ReadExtendedVariantRecord(stream);
    for (int i = 0; format.legacyRecords && i < kLegacyValues; ++i) ReadExtendedVariantRecord(stream);
    record.flags = VariantToULong(ReadExtendedVariantRecord(stream));
    if (format.privateProperties) record.privateProperties = ReadVariantRecord(stream);
    return record;
}

void WriteRecord(IStream* stream, ParInfo record, ParameterBlockFormat format) {
    record.m_vValue.ChangeType(record.m_vtDataType);  // one that does not convert is kept as it is
    WriteExtendedVariantRecord(stream, CFdtVariant(record.m_lId));
    WriteExtendedVariantRecord(stream, record.m_vValue);
    // A change that is being stored is no change for whoever loads it, and what this link does not know is its own.
    WriteExtendedVariantRecord(stream, CFdtVariant(WithFlag(record.m_lFlags, PARAM_CHANGED | PARAM_UNDECIDED, false)));
    if (format.privateProperties) WriteVariantRecord(stream, record.m_vPrivateProperties);
}

}  // namespace

// A value of another type would be taken, and then fail everything that describes the parameter; one that changed on
// its way in would be a value that nobody stored.
ParameterBlock ReadParameterBlock(IStream* stream, ParameterBlockFormat format, const CParamCollection& parameters) {
    const LONG count = Converted(ReadVariantRecord(stream), VT_I4).lVal;
    if (count < 0) Throw(E_FAIL);
    ParameterBlock block;
    for (LONG i = 0; i < count; ++i) {
        StoredParameter record = ReadRecord(stream, format);
        if (!parameters.Contains(record.id)) continue;
        record.value = ConvertedLosslessly(record.value, parameters.Referent(record.id).m_vtDataType);
        block.push_back(std::move(record));
    }
    return block;
}

void WriteParameterBlock(IStream* stream, const CParamCollection& parameters, ParameterBlockFormat format) {
    std::vector<ParameterId> ids = parameters.Ids();
    std::erase_if(ids, [&](ParameterId id) { return !parameters.At(id).m_bPersistent; });
    WriteVariantRecord(stream, CFdtVariant(static_cast<LONG>(ids.size())));
    for (const ParameterId id : ids) WriteRecord(stream, parameters.GetResolvedInfo(id), format);
}

void MergeParameterBlock(const ParameterBlock& block, CParamCollection& parameters, SetUpFlags setUp) {
    for (const StoredParameter& stored : block) {
        if (!parameters.Contains(stored.id)) continue;
        ParInfo& record = parameters.Referent(stored.id);
        record.m_vValue = stored.value;
        // The image keeps the state of the value; what the parameter may be is no file's to decide, and the cyclic
        // lists are this instance's own.
        ULONG flags = WithFlags(stored.flags, kDecidedByTheTable, record.m_lRegisteredFlags);
        flags = WithFlags(flags, kDecidedBySetUp,
                          setUp == SetUpFlags::FromTheTable ? record.m_lRegisteredFlags : record.m_lFlags);
        flags = WithFlags(flags, PARAM_CYCLIC, record.m_lFlags);
        // Older data sets hold it, and the first change document of this instance would undo the edits of others.
        record.m_lFlags = WithFlag(flags, PARAM_CHANGED, false);
        if (record.InDevice()) record.m_lFlags |= PARAM_DEVICE_ERROR;
        if (stored.privateProperties) parameters.At(stored.id).m_vPrivateProperties = *stored.privateProperties;
    }
}
