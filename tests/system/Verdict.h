#pragma once

#include "tests/common/DtmUnderTest.h"

// The result and the flag of an FDT request, such as "S_OK TRUE".
template <class Interface, class... Parameters, class... Arguments>
std::string Verdict(const HostedDtm& dtm, HRESULT (STDMETHODCALLTYPE Interface::*request)(Parameters...),
                    const Arguments&... arguments) {
    VARIANT_BOOL flag = 1;  // neither of the two answers
    const HRESULT result = (dtm.As<Interface>().Get()->*request)(arguments..., &flag);
    const auto code = result == S_OK ? L"S_OK" : result == S_FALSE ? L"S_FALSE" : FormatBSTR(L"%08X", result);
    return ToAnsi(code) + (flag == VARIANT_TRUE ? " TRUE" : flag == VARIANT_FALSE ? " FALSE" : " unset");
}

inline constexpr char kAccepted[] = "S_OK TRUE";
inline constexpr char kRefused[] = "S_FALSE FALSE";
inline constexpr char kAnsweredNo[] = "S_OK FALSE";
