#pragma once

#include <string>
#include <string_view>

// What a reader sees of an HTML file in UTF-8 or in the system's code page, with CR LF between its lines.
std::wstring PlainTextOfHtml(std::string_view file);
