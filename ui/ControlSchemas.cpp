#include "ui/ControlSchemas.h"

#include <map>
#include <mutex>

namespace {

constexpr const wchar_t* kSchemaFiles[] = {L"FDTDataTypesSchema.xml", L"FDTApplicationIdSchema.xml",
                                           L"DTMFunctionsSchema.xml", L"DTMFunctionCallSchema.xml",
                                           L"FDTOperationPhaseSchema.xml"};

std::mutex g_lock;
std::map<std::pair<DWORD, std::wstring>, std::weak_ptr<CqvFDTXMLHandlerImpl>> g_handlers;

}  // namespace

std::shared_ptr<CqvFDTXMLHandlerImpl> ControlXmlHandler(const std::wstring& schemaFolder) {
    const std::pair key(GetCurrentThreadId(), schemaFolder);
    {
        const std::lock_guard lock(g_lock);
        std::erase_if(g_handlers, [](const auto& entry) { return entry.second.expired(); });
        if (const auto known = g_handlers.find(key); known != g_handlers.end()) return known->second.lock();
    }

    const auto handler = std::make_shared<CqvFDTXMLHandlerImpl>(
        kSchemaFiles, [](const std::wstring& text) { OutputDebugStringW((text + L"\n").c_str()); });
    ThrowIfFailed(handler->InitializeSchemaCache(schemaFolder));

    const std::lock_guard lock(g_lock);
    g_handlers[key] = handler;
    return handler;
}
