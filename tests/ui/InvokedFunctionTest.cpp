#include "ui/InvokedFunction.h"

#include "tests/common/Testing.h"

namespace {

TEST(InvokedFunction, TakesTheDialogTypeFromTheApplicationId) {
    const XmlDocument functions = LoadXmlString(
        LR"(
        <FDT xmlns="x-schema:DTMFunctionsSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"
             xmlns:appId="x-schema:FDTApplicationIdSchema.xml"><Functions>
          <StandardFunction functionId="1" fdt:name="a"><appId:ApplicationId applicationId="fdtOnlineParameterize"/></StandardFunction>
          <StandardFunction functionId="2" fdt:name="b"><appId:ApplicationId applicationId="fdtConfiguration"/></StandardFunction>
          <StandardFunction functionId="3" fdt:name="c"><appId:ApplicationId applicationId="fdtForce"/></StandardFunction>
          <Functions><appId:ApplicationId applicationId="fdtDiagnosis"/><Function functionId="4" fdt:name="d"/></Functions>
          <Function functionId="5" fdt:name="MainOperation"/>
          <Function functionId="6" fdt:name="mainoperation"/>
        </Functions></FDT>)");
    const std::pair<long, std::optional<DialogType>> cases[] = {
        {1, AXDLG_ONLINE}, {2, AXDLG_OFFLINE}, {3, {}}, {4, AXDLG_ONLINE}, {5, AXDLG_OFFLINE}, {6, {}}, {99, {}}};
    for (const auto& [id, type] : cases) {
        InvokedFunction function{.id = id};
        function.LookUp(functions);
        EXPECT_EQ(function.WantedDialogType(), type) << id;
    }
}

}  // namespace
