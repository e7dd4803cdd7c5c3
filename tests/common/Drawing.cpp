#include "tests/common/Drawing.h"

#include <oleidl.h>

#include <span>

#include "platform/Handle.h"
#include "platform/window/Window.h"

namespace {

// Our controls make each pen, brush and font just before they use it.
struct Player {
    void Play(const ENHMETARECORD& record);

    Drawing& drawing;
    LOGPEN pen{};
    COLORREF brush = 0;
    bool bold = false;
};

template <class Record>
const Record& As(const ENHMETARECORD& record) {
    return reinterpret_cast<const Record&>(record);
}

void Player::Play(const ENHMETARECORD& record) {
    switch (record.iType) {
        case EMR_CREATEPEN: pen = As<EMRCREATEPEN>(record).lopn; break;
        case EMR_CREATEBRUSHINDIRECT: brush = As<EMRCREATEBRUSHINDIRECT>(record).lb.lbColor; break;
        case EMR_EXTCREATEFONTINDIRECTW:
            bold = As<EMREXTCREATEFONTINDIRECTW>(record).elfw.elfLogFont.lfWeight == FW_BOLD;
            break;
        case EMR_EXTTEXTOUTW: {
            const EMRTEXT& text = As<EMREXTTEXTOUTW>(record).emrtext;
            const auto* characters = reinterpret_cast<const wchar_t*>(&record) + text.offString / sizeof(wchar_t);
            drawing.texts.push_back({{characters, text.nChars}, {text.ptlReference.x, text.ptlReference.y}, bold});
            break;
        }
        case EMR_POLYLINE16: {
            const auto& polyline = As<EMRPOLYLINE16>(record);
            Drawing::Line& line = drawing.lines.emplace_back(std::vector<POINT>(), pen.lopnColor);
            for (const auto [x, y] : std::span(polyline.apts, polyline.cpts)) line.points.push_back({x, y});
            break;
        }
        case EMR_ELLIPSE: {
            const auto [left, top, right, bottom] = As<EMRELLIPSE>(record).rclBox;
            drawing.discs.push_back({{left, top, right, bottom}, brush});
            break;
        }
    }
}

int CALLBACK PlayRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM player) {
    reinterpret_cast<Player*>(player)->Play(*record);
    return TRUE;
}

}  // namespace

Drawing::Drawing(const ComPtr<IUnknown>& control, SIZE size) {
    const auto view = Require<IViewObject>(control);
    const RECTL bounds{0, 0, size.cx, size.cy};
    const HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    const HRESULT drawn =
        view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, recorder, &bounds, nullptr, nullptr, 0);
    const Owned<HENHMETAFILE, DeleteEnhMetaFile> recording(CloseEnhMetaFile(recorder));
    ThrowIfFailed(drawn);
    Player player{*this};
    EnumEnhMetaFile(nullptr, recording.get(), PlayRecord, &player, nullptr);
}

std::vector<std::wstring> Drawing::Texts() const {
    std::vector<std::wstring> all;
    for (const Text& text : texts) all.push_back(text.text);
    return all;
}

std::vector<std::wstring> Drawing::BoldTexts() const {
    std::vector<std::wstring> bold;
    for (const Text& text : texts)
        if (text.bold) bold.push_back(text.text);
    return bold;
}
